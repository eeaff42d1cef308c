/*
 * Paints the colours the art code draws with as bordered squares, so that they can be judged by
 * eye. The entry point places everything at fixed sheet coordinates: named colours on top, the
 * palette arrays as labelled rows on the left, and flags, ramps, extra colours and a noise field
 * on the right. The arrays share one running y, so another array pushes down the rows after it,
 * while the right side stays put.
 */
#include <string>

#include "art/card_art.h"
#include "art/pal.h"
#include "art/ship_art.h"
#include "sheets.h"

namespace {
const Color LABEL = Color::rgb(0xc9c1d6);

// The square is 16 pixels wide but its border lies one pixel outside, so a swatch covers 18 by 18
// from (x - 1, y - 1). Callers step by 22, which leaves 4 pixels between borders.
void swatch(Canvas& c, double x, double y, const Color& col) {
    // A checker under it shows what is transparent.
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            Pal::r(c, x + i * 8, y + j * 8, 8, 8, (i + j) % 2 ? Color::rgb(0x777777) : Color::rgb(0xaaaaaa));
    Pal::r(c, x, y, 16, 16, col);
    Pal::frame(c, {x - 1, y - 1, 18, 18}, Color::rgb(0x000000));
}

// N is deduced from the array, so a palette that gains or loses a colour needs no change here. An
// empty name leaves the row without a label.
template <size_t N>
void row(Canvas& c, double y, std::string_view name, const std::array<Color, N>& cols) {
    CardArt::text(c, {8, y + 12}, name, LABEL);
    for (size_t i = 0; i < N; ++i) swatch(c, 110 + 22.0 * static_cast<double>(i), y, cols[i]);
}
}  // namespace

void sheet_palette(Canvas& c) {
    const std::pair<std::string_view, Color> named[] = {
        {"INK", Pal::INK},           {"GOLD", Pal::GOLD},         {"GOLD_DARK", Pal::GOLD_DARK},
        {"BLUE", Pal::BLUE},         {"ROPE", Pal::ROPE},         {"WOOD", Pal::WOOD},
        {"WOOD_DARK", Pal::WOOD_DARK}, {"WOOD_LIGHT", Pal::WOOD_LIGHT}, {"MAST", Pal::MAST},
        {"MAST_LIGHT", Pal::MAST_LIGHT}, {"IRON", Pal::IRON},     {"IRON_LIGHT", Pal::IRON_LIGHT},
        {"SMOKE", Pal::SMOKE},       {"WATER_HI", Pal::WATER_HI},
    };
    for (size_t i = 0; i < std::size(named); ++i) {
        const double x = 8 + static_cast<double>(i % 7) * 90, y = 6 + static_cast<double>(i / 7) * 26;
        swatch(c, x, y, named[i].second);
        std::string label(named[i].first);
        for (char& ch : label)
            if (ch == '_') ch = ' ';  // the font has no underscore
        CardArt::text(c, {x + 20, y + 12}, label, LABEL);
    }
    double y = 62;
    row(c, y, "FIRE", Pal::FIRE), y += 22;
    // The comma keeps the step of y inside the loop body, so each hull gets its own line. Only the
    // first carries the label.
    for (size_t h = 0; h < Pal::HULLS.size(); ++h) row(c, y, h ? "" : "HULLS", Pal::HULLS[h]), y += 22;
    row(c, y, "STRIPES", Pal::STRIPES), y += 22;
    row(c, y, "SAILS", Pal::SAILS), y += 22;
    row(c, y, "SKINS", Pal::SKINS), y += 22;
    row(c, y, "SHIRTS", Pal::SHIRTS), y += 22;
    row(c, y, "HATS", Pal::HATS), y += 22;

    // Flags as three bands, and the lightened / darkened / blended ramps.
    CardArt::text(c, {260, 74}, "FLAG COLORS", LABEL);
    for (size_t f = 0; f < Pal::FLAG_COLORS.size(); ++f)
        for (size_t b = 0; b < 3; ++b)
            Pal::r(c, 260 + 34.0 * static_cast<double>(f), 80 + 6.0 * static_cast<double>(b), 28, 6, Pal::FLAG_COLORS[f][b]);
    CardArt::text(c, {260, 120}, "éclairci / assombri / mélange", LABEL);
    // Eleven steps, so both ends show: i = 0 gives an amount of 0, i = 5 gives 0.5 and i = 10
    // exactly 1.
    for (int i = 0; i <= 10; ++i) {
        Pal::r(c, 260 + i * 16, 126, 16, 12, Pal::WOOD.lightened(i / 10.0));
        Pal::r(c, 260 + i * 16, 140, 16, 12, Pal::WOOD.darkened(i / 10.0));
        Pal::r(c, 260 + i * 16, 154, 16, 12, Pal::lerp_col(Pal::BLUE, Pal::GOLD, i / 10.0));
    }
    CardArt::text(c, {260, 186}, "contour du marin, barbe, cheveux, pompon, pantalon, chaud", LABEL);
    const Color extra[] = {ShipArt::SAILOR_OUTLINE, ShipArt::BEARD,    ShipArt::HAIR,     ShipArt::POMPOM,
                           ShipArt::TROUSERS,       ShipArt::HOT_SHIRT, ShipArt::HOT_SKIN};
    for (size_t i = 0; i < std::size(extra); ++i) swatch(c, 260 + 22.0 * static_cast<double>(i), 192, extra[i]);
    CardArt::text(c, {260, 228}, "Texte de carte : coque, marins, or, texte, atténué", LABEL);
    const Color inks[] = {CardArt::INK_COQUE, CardArt::INK_MORAL, CardArt::INK_OR, CardArt::TXT, CardArt::DIM};
    for (size_t i = 0; i < std::size(inks); ++i) swatch(c, 260 + 22.0 * static_cast<double>(i), 234, inks[i]);
    // hash3 as noise: should look even, without stripes.
    CardArt::text(c, {260, 272}, "hash3", LABEL);
    for (int j = 0; j < 72; ++j)
        for (int i = 0; i < 360; ++i) {
            // For a non-negative hash the remainder runs from 0 to 255, and dividing by 255.0
            // spreads it over the full range from black to white: 51 gives 0.2.
            const int64_t v = Pal::hash3(i, j, 7) % 256;
            Pal::px(c, 260 + i, 278 + j, Color{v / 255.0, v / 255.0, v / 255.0, 1});
        }
}
