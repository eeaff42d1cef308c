// The strict whole-number reader that setup and action records go through.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "rules/json_read.h"

using json = nlohmann::ordered_json;

// The stored kind decides, not the value: 2.0 and 1e3 are whole but parsed as floating point, so
// they are refused. Numbers past the signed range are stored unsigned and must not wrap to
// negative.
TEST(JsonRead, ExactIntTakesStoredWholeNumbersOnly) {
    constexpr auto top = std::numeric_limits<std::int64_t>::max();
    constexpr auto bottom = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* text;
        std::optional<std::int64_t> want;
    };
    const Case cases[] = {
        {"7", 7},
        {"-3", -3},
        {"9223372036854775807", top},
        {"-9223372036854775808", bottom},
        {"9223372036854775808", std::nullopt},   // past 64 bits signed
        {"18446744073709551615", std::nullopt},  // past 64 bits signed
        {"2.0", std::nullopt},
        {"1e3", std::nullopt},
        {"true", std::nullopt},
        {"\"5\"", std::nullopt},
        {"null", std::nullopt},
        {"[1]", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(json_read::exact_int(json::parse(c.text)), c.want) << c.text;
}

// Counts characters, not bytes: in UTF-8 the accented letter takes two, so "Frégate" is 8 bytes
// but 7 code points.
TEST(JsonRead, CodePointsCountWhatThePlayerSees) {
    EXPECT_EQ(json_read::code_points(""), 0u);
    EXPECT_EQ(json_read::code_points("Frégate"), 7u);
    EXPECT_EQ(json_read::code_points("À l'abordage !"), 14u);
}
