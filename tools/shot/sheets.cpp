#include "sheets.h"

#include <array>

std::span<const Sheet> sheets() {
    static const std::array<Sheet, 5> all = {{
        {"font", 640, 360, Color::rgb(0x1e1a26), sheet_font},
        {"palette", 640, 360, Color::rgb(0x1e1a26), sheet_palette},
        {"sailors", 640, 380, Color::rgb(0x6f9fc4), sheet_sailors},
        {"primitives", 640, 360, Color::rgb(0x1e1a26), sheet_primitives},
        {"scenes", 640, 410, Color::rgb(0x1e1a26), sheet_scenes},
    }};
    return all;
}
