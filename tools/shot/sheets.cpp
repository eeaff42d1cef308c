/*
 * Ties each sheet's name to its canvas size, background and drawing function, so a caller can pick
 * a sheet by name and draw it without knowing its function.
 */
#include "sheets.h"

#include <array>

std::span<const Sheet> sheets() {
    // The array size must match the entries: one too many fails to compile, one too few leaves a
    // last sheet with a null draw. Being static, the table outlives the returned span.
    static const std::array<Sheet, 16> all = {{
        {"font", 640, 360, Color::rgb(0x1e1a26), sheet_font},
        {"palette", 640, 360, Color::rgb(0x1e1a26), sheet_palette},
        {"sailors", 640, 380, Color::rgb(0x6f9fc4), sheet_sailors},
        {"primitives", 640, 360, Color::rgb(0x1e1a26), sheet_primitives},
        {"sky", 640, 1232, Color::rgb(0x1e1a26), sheet_sky},
        {"sea", 640, 1064, Color::rgb(0x1e1a26), sheet_sea},
        {"harbours", 640, 788, Color::rgb(0x1e1a26), sheet_harbours},
        {"fx", 640, 552, Color::rgb(0x1e1a26), sheet_fx},
        {"cards", 640, 484, Color::rgb(0x1e1a26), sheet_cards},
        {"menu", 640, 360, Color::rgb(0x2e4a66), sheet_menu},
        {"scenes", 640, 410, Color::rgb(0x1e1a26), sheet_scenes},
        {"ships", 1072, 708, Color::rgb(0x9cc4dc), sheet_ships},
        {"sails", 1072, 708, Color::rgb(0x9cc4dc), sheet_sails},
        {"flags", 780, 450, Color::rgb(0x9cc4dc), sheet_flags},
        {"hud", 1280, 720, Color::rgb(0x1e1a26), sheet_hud},
        {"widgets", 640, 720, Color::rgb(0x1e1a26), sheet_widgets},
    }};
    return all;
}
