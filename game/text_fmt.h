// printf into a std::string, for the texts built when something changes (a
// tooltip, a hint, a chapter's page), never for the ones drawn every frame.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "rules/fixed_vec.h"  // InlineText

// The text is cut at 511 bytes; every text built this way is a line or two.
template <class... A>
std::string fmt(const char* f, A... a) {
    char buf[512];
    const int n = std::snprintf(buf, sizeof buf, f, a...);
    return n <= 0 ? std::string{} : std::string(buf, std::min<size_t>(static_cast<size_t>(n), sizeof buf - 1));
}

// The same into an inline text of N bytes, for the texts drawn every frame:
// nothing allocated, a longer text cut at N bytes.
template <size_t N, class... A>
InlineText<N> fmt_inline(const char* f, A... a) {
    std::array<char, N + 1> buf{};
    const int n = std::snprintf(buf.data(), buf.size(), f, a...);
    return InlineText<N>(std::string_view(buf.data(), n <= 0 ? 0 : std::min(static_cast<size_t>(n), N)));
}

// The French plural's "s": none for 0 and 1.
inline const char* plural(int64_t n) { return n > 1 ? "s" : ""; }
