#include "sheets.h"

#include <array>

std::span<const Sheet> sheets() {
    static const std::array<Sheet, 6> all = {{
        {"font", 640, 360, Color::rgb(0x1e1a26), sheet_font},
        {"palette", 640, 360, Color::rgb(0x1e1a26), sheet_palette},
        {"sailors", 640, 380, Color::rgb(0x6f9fc4), sheet_sailors},
        {"primitives", 640, 360, Color::rgb(0x1e1a26), sheet_primitives},
        {"cards", 640, 484, Color::rgb(0x1e1a26), sheet_cards},
        {"menu", 640, 360, Color::rgb(0x2e4a66), sheet_menu},
    }};
    return all;
}
