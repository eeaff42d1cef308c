// printf into a std::string, for the texts built when something changes (a
// tooltip, a hint, a chapter's page), never for the ones drawn every frame.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

// The text is cut at 511 bytes; every text built this way is a line or two.
template <class... A>
std::string fmt(const char* f, A... a) {
    char buf[512];
    const int n = std::snprintf(buf, sizeof buf, f, a...);
    return n <= 0 ? std::string{} : std::string(buf, std::min<size_t>(static_cast<size_t>(n), sizeof buf - 1));
}

// The French plural's "s": none for 0 and 1.
inline const char* plural(int64_t n) { return n > 1 ? "s" : ""; }
