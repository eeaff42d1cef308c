#pragma once
// The number keys of a ship's look dictionary and their ranges. Every reader
// of a look (setup records, the settings file, the story) takes the ranges
// from here; what a missing or ill-typed key means stays each reader's choice.
#include <array>

#include "rules/ship_types.h"

struct LookKey {
    const char* key;
    int lo;
    int hi;
};

struct ShipLook {
    // The paint keys in record order: "name" comes before them, "type" after.
    static constexpr std::array<LookKey, 8> PAINT = {{
        {"hull", 0, 4},
        {"stripe", 0, 5},
        {"sail_tint", 0, 3},
        {"figure", 0, 5},
        {"flag", 0, 5},
        {"windows", 3, 5},
        {"lanterns", 1, 3},
        {"trim", 0, 2},
    }};
    static constexpr LookKey TYPE = {"type", 0, ShipTypes::N_TYPES - 1};

    // Calls f(key, field...) for each paint key, passing the field of that
    // name from every record given: the records name their fields after the keys.
    template <class F, class... Looks>
    static void each_paint(F&& f, Looks&... l) {
        f(PAINT[0], l.hull...);
        f(PAINT[1], l.stripe...);
        f(PAINT[2], l.sail_tint...);
        f(PAINT[3], l.figure...);
        f(PAINT[4], l.flag...);
        f(PAINT[5], l.windows...);
        f(PAINT[6], l.lanterns...);
        f(PAINT[7], l.trim...);
    }

    // Copies the paint of one record into another of any look-shaped type
    // (the name and the type are each caller's own).
    template <class To, class From>
    static void copy_paint(To& to, const From& from) {
        each_paint([](const LookKey&, auto& t, const auto& f) { t = f; }, to, from);
    }

    // The paint keys, then "type".
    template <class F, class... Looks>
    static void each(F&& f, Looks&... l) {
        each_paint(f, l...);
        f(TYPE, l.type...);
    }
};
