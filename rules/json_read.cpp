/*
 * Turns loosely typed JSON values into 64-bit whole numbers and measures UTF-8 text. safe_int
 * branches on the stored type and falls back to a clamped default, while exact_int converts
 * nothing and refuses what does not fit. The functions share no state and can be called in any
 * order.
 */
#include "rules/json_read.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace json_read {

std::int64_t safe_int(const nlohmann::ordered_json& v, std::int64_t def, std::int64_t lo, std::int64_t hi) {
    if (v.is_number_unsigned()) {
        const std::uint64_t u = v.get<std::uint64_t>();
        // A value above the signed maximum would wrap negative in the cast. Unsigned values are
        // handled first because is_number_integer accepts them too.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return hi;
        return std::clamp(static_cast<std::int64_t>(u), lo, hi);
    }
    if (v.is_number_integer()) return std::clamp(v.get<std::int64_t>(), lo, hi);
    if (v.is_number_float()) {
        // Clamp as a real first: casting NaN, infinities or 1e300 is undefined.
        const double d = v.get<double>();
        if (std::isnan(d)) return std::clamp(def, lo, hi);
        const double t = std::trunc(d);
        if (t <= static_cast<double>(lo)) return lo;
        // A bound near 2^63 rounds up as a double, so >= keeps the cast below in range.
        if (t >= static_cast<double>(hi)) return hi;
        return std::clamp(static_cast<std::int64_t>(t), lo, hi);
    }
    if (v.is_string()) {
        std::string_view t = v.get_ref<const std::string&>();
        const bool plus = !t.empty() && t.front() == '+';
        // from_chars takes a minus but no plus: "+7" gives 7 once the plus is dropped, while "1.5"
        // fails the digit test.
        if (plus) t.remove_prefix(1);
        const bool neg = !plus && !t.empty() && t.front() == '-';  // "+-5" is no number
        const std::string_view digits = neg ? t.substr(1) : t;
        if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::clamp(def, lo, hi);
        std::int64_t x = 0;
        const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), x);
        if (ec == std::errc::result_out_of_range) return neg ? lo : hi;
        if (ec != std::errc() || p != t.data() + t.size()) return std::clamp(def, lo, hi);
        return std::clamp(x, lo, hi);
    }
    return std::clamp(def, lo, hi);
}

std::optional<std::int64_t> exact_int(const nlohmann::ordered_json& v) {
    if (!v.is_number_integer()) return std::nullopt;
    if (v.is_number_unsigned()) {
        const std::uint64_t u = v.get<std::uint64_t>();
        constexpr auto top = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        if (u > top) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    return v.get<std::int64_t>();
}

std::size_t code_points(std::string_view s) {
    std::size_t n = 0;
    // Continuation bytes have the form 10xxxxxx, so the two bytes of "é" count once.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

}  // namespace json_read
