#include "sheets.h"

#include <array>

std::span<const Sheet> sheets() {
    static const std::array<Sheet, 7> all = {{
        {"font", 640, 360, Color::rgb(0x1e1a26), sheet_font},
        {"palette", 640, 360, Color::rgb(0x1e1a26), sheet_palette},
        {"sailors", 640, 380, Color::rgb(0x6f9fc4), sheet_sailors},
        {"primitives", 640, 360, Color::rgb(0x1e1a26), sheet_primitives},
        {"ships", 1072, 708, Color::rgb(0x9cc4dc), sheet_ships},
        {"sails", 1072, 708, Color::rgb(0x9cc4dc), sheet_sails},
        {"flags", 780, 450, Color::rgb(0x9cc4dc), sheet_flags},
    }};
    return all;
}
