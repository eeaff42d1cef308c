#pragma once
// Heap allocations made so far by the whole benchmark binary: the timed loops
// read it before and after to show that a warm frame stays off the heap.
long heap_allocations();
