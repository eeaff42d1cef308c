#include <string>

#include "art/card_art.h"
#include "art/pal.h"
#include "art/ship_art.h"
#include "rules/game_state.h"
#include "sheets.h"

namespace {
// Draws one sailor into a small image and blits it three times as large,
// so the faces can be read on the sheet itself.
void zoomed(Canvas& c, double x, double y, int64_t look, std::string_view pose, double t, bool hot,
            bool outline) {
    constexpr int W = 9, H = 11, Z = 3;
    Image im(W, H);
    Canvas ic(im);
    Pal::r(ic, 0, H - 1, W, 1, Color::rgb(0x6b4226));  // the deck under the feet
    ShipArt::draw_sailor(ic, {4, H - 1}, look, pose, t, hot, outline);
    c.blit_region(Texture(std::move(im)), {x, y, W * Z, H * Z}, {0, 0, W, H});
}
}  // namespace

// Every pose in rows; columns are looks, each at two moments half a cycle
// apart, then outlined and hot. Below, a crowd at its true size.
void sheet_sailors(Canvas& c) {
    const std::string_view poses[] = {"stand", "walk", "climb", "cheer", "pump",
                                      "helm",  "row",  "port",  "swim",  "dead"};
    const int64_t looks[] = {0, 1, 12, 18, 31, 77, 145, 217, GameState::KID + 26, GameState::KID + 1};
    const Color label = Color::rgb(0x10202e);
    for (size_t p = 0; p < std::size(poses); ++p) {
        const double y = 4 + 33.0 * static_cast<double>(p);
        CardArt::text(c, {2, y + 22}, poses[p], label);
        for (size_t l = 0; l < std::size(looks); ++l)
            for (int f = 0; f < 2; ++f) {
                // Times chosen so the two frames fall in the two half cycles.
                const double t = (0.25 * f + 0.1 - 0.065 * static_cast<double>(looks[l] % 97));
                zoomed(c, 36 + 54.0 * static_cast<double>(l) + 27.0 * f, y, looks[l], poses[p], t, false, false);
            }
        zoomed(c, 36 + 54.0 * 10 + 4, y, 5, poses[p], 0, false, true);
        zoomed(c, 36 + 54.0 * 10 + 34, y, 5, poses[p], 0, true, false);
    }
    CardArt::text(c, {36, 345}, "0 barbu · 1 rayé · 12 pompon · 18 cheveux · 31 · 77 · 145 · 217 · enfants · contour · chaud",
                  label);
    // A crowd of looks, grown and children, at the size the game draws them.
    for (int i = 0; i < 60; ++i) {
        const int64_t look = (i % 5 == 4 ? GameState::KID : 0) + Pal::hash3(i, 3) % 100000;
        ShipArt::draw_sailor(c, {8.0 + i * 10.5, 372}, look, i % 3 ? "stand" : "cheer", 0.1 * i);
    }
    Pal::r(c, 0, 372, 640, 2, Color::rgb(0x6b4226));
}
