#pragma once

#include <span>
#include <string_view>

#include "art/canvas.h"

// A named picture of the art to look at. Later sheets (cards, ships, sea,
// screens) join the table in sheets.cpp.
struct Sheet {
    std::string_view name;
    int w, h;
    Color background;
    void (*draw)(Canvas& c);
};

std::span<const Sheet> sheets();

void sheet_scenes(Canvas& c);
void sheet_font(Canvas& c);
void sheet_palette(Canvas& c);
void sheet_sailors(Canvas& c);
void sheet_primitives(Canvas& c);
void sheet_sky(Canvas& c);
void sheet_sea(Canvas& c);
void sheet_harbours(Canvas& c);
void sheet_fx(Canvas& c);
void sheet_cards(Canvas& c);
void sheet_menu(Canvas& c);
void sheet_ships(Canvas& c);
void sheet_sails(Canvas& c);
void sheet_flags(Canvas& c);
// Four match screens drawn by the real redraw (needs the game's library).
void sheet_hud(Canvas& c);
// The menu widgets in each state (needs the game's library).
void sheet_widgets(Canvas& c);
