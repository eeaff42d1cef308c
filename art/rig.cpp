#include <cmath>

#include "art/pal.h"
#include "art/ship_art.h"

namespace {
// Nearest whole number, halves away from zero.
int nearest(double v) { return static_cast<int>(std::lround(v)); }

// The emblems read left to right as stored; the flag mirrors them so that
// they face the fly.
constexpr std::string_view SKULL_BONES[] = {
    "..www..", ".wwwww.", ".wkwkw.", ".wwwww.", "..w.w..",
    "w.....w", ".ww.ww.", "...w...", ".ww.ww.", "w.....w"};
constexpr std::string_view SABRES[] = {
    "w.......w", ".w.....w.", "..w...w..", "...w.w...", "....w....",
    "...w.w...", ".yyy.yyy.", "..y...y..", ".y.....y."};
constexpr std::string_view ANCHOR[] = {
    "..yyy..", "..y.y..", "..yyy..", "yyyyyyy", "...y...", "...y...", "y..y..y", "yy.y.yy", ".yyyyy."};
}  // namespace

const SpriteColors& ShipArt::chest_colors() {
    static const SpriteColors k{{'b', Color::rgb(0x6b3b1f)}, {'y', Pal::GOLD}};
    return k;
}

const SpriteColors& ShipArt::barrel_colors() {
    static const SpriteColors k{{'b', Color::rgb(0x8a5a2b)}, {'k', Pal::IRON}};
    return k;
}

std::span<const ShipArt::PavStyle> ShipArt::pav_styles() {
    static const PavStyle all[] = {
        {"noir", Color::rgb(0x1b1b22), Color::rgb(0x0b0b0f), SKULL_BONES},
        {"rouge", Color::rgb(0xb8241b), Color::rgb(0x6e120c), SABRES},
        {"or", Color::rgb(0xe0aa2a), Color::rgb(0x8a5e12), ANCHOR},
    };
    return all;
}

const ShipArt::PavStyle* ShipArt::pav_style(std::string_view id) {
    for (const PavStyle& s : pav_styles())
        if (s.id == id) return &s;
    return nullptr;
}

void ShipArt::draw_pavillon(DrawingSurface& c, Vec2 pos, std::string_view id, double t) {
    const PavStyle* st = pav_style(id);
    if (!st) return;
    const int ew = static_cast<int>(st->emblem[0].size()), eh = static_cast<int>(st->emblem.size());
    const int ex = (PAV_W - ew) / 2, ey = (PAV_H - eh) / 2;
    const double px = std::floor(pos.x), py = std::floor(pos.y);
    for (int i = 0; i < PAV_W; ++i) {
        const double ph = 4.5 * t - 0.5 * i;
        const int yo = nearest(std::sin(ph) * (0.3 + 1.5 * i / 19.0));
        const double fold = std::cos(ph);
        const Color col = fold > 0.45 ? st->field.lightened(0.16) : fold < -0.45 ? st->field.darkened(0.2) : st->field;
        const double x = px - 1 - i;
        // One column in runs: hem rows, field and emblem inks between.
        int run_start = 0;
        Color run_col = st->hem;
        auto colour_at = [&](int j) -> Color {
            if (j == 0 || j == PAV_H - 1 || i == PAV_W - 1) return st->hem;
            const int k = i - ex, r = j - ey;
            if (k >= 0 && k < ew && r >= 0 && r < eh) {
                switch (st->emblem[r][ew - 1 - k]) {
                    case 'w': return PAV_INK_W;
                    case 'k': return PAV_INK_K;
                    case 'y': return PAV_INK_Y;
                    default: break;
                }
            }
            return col;
        };
        for (int j = 1; j <= PAV_H; ++j) {
            const Color cj = j < PAV_H ? colour_at(j) : Color{};
            if (j == PAV_H || !(cj == run_col)) {
                Pal::r(c, x, py + run_start + yo, 1, j - run_start, run_col);
                run_start = j;
                run_col = cj;
            }
        }
    }
    Pal::r(c, px - 1, py - 1, 1, 15, Pal::ROPE);
}
