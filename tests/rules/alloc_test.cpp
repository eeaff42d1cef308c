// The opponent copies and plays light states hundreds of times per decision:
// those copies and steps must stay off the heap.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "probe.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

// Heap allocations made by f on this thread's watch.
template <class F>
long allocations_in(F&& f) {
    allocations = 0;
    counting = true;
    f();
    counting = false;
    return allocations.load();
}
}  // namespace

// Every unaligned form, so that whatever allocates through one frees through its pair.
namespace {
void* counted(std::size_t n) noexcept {
    if (counting) ++allocations;
    return std::malloc(n ? n : 1);
}
void* counted_or_throw(std::size_t n) {
    if (void* p = counted(n)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return counted_or_throw(n); }
void* operator new[](std::size_t n) { return counted_or_throw(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

TEST(Alloc, LightCopiesTouchNoHeap) {
    GameState g = GameState::new_game(21);
    for (int i = 0; i < 40; ++i) g.log.push_back({0, "une ligne assez longue pour le tas"});
    g.overboard.push_back(SwimmerRecord{99, 5, 200.0, 1, 0});
    GameState l;
    EXPECT_EQ(allocations_in([&] { l = g.sim_clone(); }), 0);
    GameState ll;
    EXPECT_EQ(allocations_in([&] { ll = l.sim_clone(); }), 0);
    EXPECT_TRUE(ll.lite);
    // The count itself works: a full copy carries the log.
    EXPECT_GT(allocations_in([&] { l = g.clone(); }), 40);
}

// Once its event list has room, a light state plays every card of the table
// and passes without allocating.
TEST(Alloc, LightStepsTouchNoHeap) {
    for (int i = 0; i < Cards::N_CARDS; ++i) {
        const CardId c = static_cast<CardId>(i);
        SCOPED_TRACE(Cards::key(c));
        GameState g = quiet(22);
        g.ships[0].coque = 12;  // every repair card has work
        g.ships[0].leaks = 1;
        g.ships[1].nets = i % 2 == 0;
        g.hands[0][0] = c;
        GameState l = g.sim_clone();
        l.preview = i % 3 == 0;
        l.events.reserve(256);
        ASSERT_TRUE(l.can_play(0, c));
        EXPECT_EQ(allocations_in([&] { ASSERT_TRUE(l.play(0, 0)); }), 0);
        EXPECT_EQ(allocations_in([&] { ASSERT_TRUE(l.pass_turn(l.current)); }), 0);
    }
}
