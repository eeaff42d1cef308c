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

void sheet_font(Canvas& c);
void sheet_palette(Canvas& c);
void sheet_sailors(Canvas& c);
void sheet_primitives(Canvas& c);
void sheet_ships(Canvas& c);
void sheet_sails(Canvas& c);
void sheet_flags(Canvas& c);
