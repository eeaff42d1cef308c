// A card's picture: the dithered backdrop of its family, baked once, and
// the card's scene drawn live over it.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "art/card_art.h"
#include "art/card_scenes.h"
#include "art/image.h"
#include "rules/cards.h"

namespace {
// The 4 × 4 ordered-dither threshold of a pixel, in (0, 1).
double threshold(int x, int y) {
    static constexpr int M[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
    return (M[(y & 3) * 4 + (x & 3)] + 0.5) / 16.0;
}

// The sparks, stars and glints must stand in the same places on every
// machine, so they come from this small generator (SplitMix64) rather than
// from the standard library's distributions, whose output varies.
class Gen {
public:
    explicit Gen(uint64_t seed) : s_(seed) {}
    uint64_t next() {
        uint64_t z = (s_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // A whole number in [lo, hi]; lo when the range is empty.
    int64_t in(int64_t lo, int64_t hi) {
        if (hi <= lo) return lo;
        return lo + static_cast<int64_t>(next() % static_cast<uint64_t>(hi - lo + 1));
    }

private:
    uint64_t s_;
};

struct Look {
    uint32_t sky[3], sea_hi, sea_lo, horizon;
};
constexpr Look LOOKS[3] = {
    {{0x3a0f1e, 0x7a2430, 0xc8553a}, 0x2a0e18, 0x1e0a12, 0xe8873a},
    {{0x0f1640, 0x1c2c6a, 0x2f4f94}, 0x13204e, 0x0c1030, 0x69d2e7},
    {{0x33231a, 0x48311f, 0x5a3c22}, 0x1c2a2c, 0x142022, 0x4a7a80},
};

// Larger than any picture the game draws; a hostile size makes no image.
constexpr int MAX_SIDE = 1024;
// Backdrops kept for the run, far more than the game's three.
constexpr size_t BACKDROP_LIMIT = 24;

Image make_backdrop(int f, int w, int h) {
    const Look& lk = LOOKS[f];
    std::vector<Color> px(static_cast<size_t>(w) * h);
    auto at = [&](int x, int y) -> Color& { return px[static_cast<size_t>(y) * w + x]; };
    const int s = static_cast<int>(std::floor(0.62 * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double th = threshold(x, y);
            Color col;
            if (y < s) {
                const double v = y / static_cast<double>(std::max(1, s - 1)) * 2;
                int band = static_cast<int>(std::floor(v));
                if (v - band > th) ++band;
                col = Color::rgb(lk.sky[std::min(band, 2)]);
                if (f == Cards::TRESOR) {
                    const int p = y / 5;
                    if (y % 5 == 4 || (x + 7 * p) % 23 == 22)
                        col = Color::rgb(0x24170e);
                    else if (y % 5 == 0)
                        col = col.lightened(0.06);
                }
            } else {
                const double v = (y - s) / static_cast<double>(std::max(1, h - s - 1));
                col = Color::rgb(v > th ? lk.sea_lo : lk.sea_hi);
            }
            at(x, y) = col;
        }
    if (s < h)
        for (int x = 0; x < w; ++x)
            at(x, s) = f == Cards::TRESOR && x % 3 == 0 ? Color::rgb(lk.horizon).darkened(0.3)
                                                        : Color::rgb(lk.horizon);
    auto dot = [&](int64_t x, int64_t y, uint32_t rgb) {
        if (x >= 0 && y >= 0 && x < w && y < h) at(static_cast<int>(x), static_cast<int>(y)) = Color::rgb(rgb);
    };
    Gen g(900 + static_cast<uint64_t>(f));
    if (f == Cards::CANONS) {
        for (int k = 0; k < 9; ++k) {
            const int64_t x = g.in(1, w - 2);
            const int64_t y = g.in(1, std::max(2, s - 4));
            dot(x, y, k % 2 == 0 ? 0xf5d061 : 0xe8873a);
        }
        for (int k = 0; k < 5; ++k) {
            const int y = s + 2 + k % 3;
            if (y < h) dot(w / 2 - 6 + 3 * k, y, 0xc8553a);
        }
    } else if (f == Cards::EQUIPAGE) {
        for (int k = 0; k < 14; ++k) {
            const int64_t x = g.in(1, w - 2);
            const int64_t y = g.in(1, std::max(2, s - 3));
            dot(x, y, k % 3 == 0 ? 0xf2f0e6 : 0x69d2e7);
        }
        for (int k = 0; k < 4; ++k) {
            const int y = s + 2 + k % 3;
            if (y < h) dot(g.in(2, w - 3), y, 0x3a5aa0);
        }
    }
    // The vignette: the edges darken in a dithered fade.
    Image im(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double e = std::max(std::fabs(x - (w - 1) / 2.0) / (w / 2.0),
                                      std::fabs(y - (h - 1) / 2.0) / (h / 2.0));
            Color col = at(x, y);
            if (e > 0.82 && threshold(x, y) < (e - 0.82) * 4) col = col.darkened(0.4);
            im.set(x, y, Rgba8::of(col));
        }
    return im;
}
}  // namespace

// Only the main thread draws cards: the backdrops are not guarded. The game
// asks for three (one size per family) and keeps them for the run; a caller
// asking for many sizes must not grow memory without end, so past the
// limit a new key lives in one spare slot, valid until the next such key.
const Texture& CardArt::backdrop(int family, int w, int h) {
    static const Texture none;
    if (family < 0 || family > 2 || w <= 0 || h <= 0 || w > MAX_SIDE || h > MAX_SIDE) return none;
    using Key = std::tuple<int, int, int>;
    static std::map<Key, Texture> backdrops;
    static Key spare_key{-1, 0, 0};
    static Texture spare;
    const Key key{family, w, h};
    if (auto it = backdrops.find(key); it != backdrops.end()) return it->second;
    if (backdrops.size() < BACKDROP_LIMIT)
        return backdrops.emplace(key, Texture(make_backdrop(family, w, h))).first->second;
    if (spare_key != key) spare = Texture(make_backdrop(family, w, h)), spare_key = key;
    return spare;
}

void CardArt::icon(DrawingSurface& c, std::string_view id, const Rect& r, double t) {
    const CardId card = Cards::id_of(id);
    if (!Cards::valid(card)) return;
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.w) || !std::isfinite(r.h)) return;
    const Rect at{std::floor(r.x), std::floor(r.y), r.w, r.h};
    const double w = std::floor(r.w), h = std::floor(r.h);
    if (w >= 1 && h >= 1 && w <= MAX_SIDE && h <= MAX_SIDE)
        c.blit(backdrop(Cards::fam(card), static_cast<int>(w), static_cast<int>(h)), {at.x, at.y});
    CardScenes::draw(c, id, at, t);
}
