#pragma once
// Readers shared by everything that loads a stored or received JSON value:
// a whole number checked for type and range, and the length of a text as the
// player sees it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace json_read {

// A whole number from a stored value: numbers are cut toward zero and
// clamped, a text holding a whole number is converted and clamped (one too
// long for 64 bits gives the bound on its side), anything else (booleans,
// NaN, lists...) gives the default, clamped.
std::int64_t safe_int(const nlohmann::ordered_json& v, std::int64_t def, std::int64_t lo, std::int64_t hi);

// A value that is a whole number as stored (not a boolean, not a real, not a
// text) and fits 64 bits: itself; anything else none.
std::optional<std::int64_t> exact_int(const nlohmann::ordered_json& v);

// The number of code points of a UTF-8 text (the bytes that do not continue
// a sequence).
std::size_t code_points(std::string_view s);

}  // namespace json_read
