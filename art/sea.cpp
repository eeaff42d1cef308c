// The water half of the backdrop: the open sea, the water in front of the
// hulls, lapping, wakes and bob, the wreck, what floats, gun smoke and rain.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "art/pal.h"
#include "art/sea_art.h"
#include "art/ship_art.h"
#include "rules/game_state.h"

namespace {
constexpr double PI = std::numbers::pi;
constexpr int BOTTOM = 360;

// The match's swell and wind as the art reads them, whatever the record holds.
int64_t swell_of(int64_t houle) { return std::clamp<int64_t>(houle, 0, 3); }
// Clamped because the rain's slant and drift are computed from it.
int64_t wind_of(int64_t wind) { return std::clamp<int64_t>(wind, -2, 2); }
// The finite test comes first because std::clamp would let a NaN through into every colour blend;
// such a storm counts as calm.
double storm_of(double storm) { return std::isfinite(storm) ? std::clamp(storm, 0.0, 1.0) : 0.0; }
double time_of(double t) { return SeaArt::_time(t); }
// Positions from a record: a non-finite one is left out, a far one is
// pulled in (it is off screen either way).
bool place(double x, double& out) {
    // On false, out is left untouched, so the caller must skip the item or supply its own
    // position.
    if (!std::isfinite(x)) return false;
    out = std::clamp(x, -1000.0, 1640.0);
    return true;
}
// Adding 3 before the second remainder keeps negatives in range: -1 gives 2, where a plain % would
// give -1.
int64_t mod3(int64_t v) { return ((v % 3) + 3) % 3; }

// The front water's height for the even column x.
double front_y(double x, double t, double amp) {
    // Rounding gives whole-pixel heights, which lets sea_front join neighbouring columns by exact
    // comparison. At the highest swell amp is 3, so the sum stays within 4.2 and the height within
    // 211 to 219.
    return 215 + std::round(std::sin(1.6 * t + 0.05 * x) * amp + std::sin(2.3 * t + 0.11 * x) * amp * 0.4);
}
}  // namespace

// Paints from back to front, so the order of the blocks matters: water gradient, light path,
// sparkles, wave dashes, dolphins, then cloud shadows over them all. Clock sets the time of day,
// while t drives the motion.
void SeaArt::sea_back(DrawingSurface& c, const GameState& g, double clock, double t, double storm) {
    t = time_of(t);
    storm = storm_of(storm);
    const double phase = day_phase(g, clock);
    const double night = night_of(phase);
    const SkyCols sc = _sky_cols(phase);
    Color top = Pal::lerp_col(sc.horizon.darkened(0.25), Color::rgb(0x2a6f99), 0.5).darkened(0.5 * night);
    Color deep = Color::rgb(0x0d3550).darkened(0.55 * night);
    if (storm > 0) {
        // The storm tint goes on after the night darkening and stops at 70 percent, so some of the
        // hour's colour still shows in a full storm.
        top = Pal::lerp_col(top, Color::rgb(0x2b3a40), 0.7 * storm);
        deep = Pal::lerp_col(deep, Color::rgb(0x10181c), 0.7 * storm);
    }
    // The exponent 0.7 brings in the deep colour early: halfway down, at i = 105, the blend is
    // already about 0.62.
    for (int i = 0; i < 210; i += 3)
        Pal::r(c, 0, HORIZON + i, 640, 3, Pal::lerp_col(top, deep, std::pow(i / 210.0, 0.7)));
    Pal::r(c, 0, HORIZON, 640, 1, sc.horizon.lightened(0.2));

    // The light path under the sun, or under the moon once the sun is down.
    const double lx = phase < 0.58 ? 30 + 580 * phase / 0.58 : 40 + 560 * (phase - 0.5) / 0.5;
    const Color glint = night < 0.5 ? Color{1, 0.95, 0.75, 0.55} : Color{0.85, 0.9, 1.0, 0.35};
    const auto beat = static_cast<int64_t>(std::floor(3 * t));
    for (int k = 0; k < 18; ++k) {
        // Leaves out every third bar. The beat advances three times a second, so the gaps travel
        // along the path and it seems to shimmer.
        if (mod3(beat + k) == 0) continue;
        const double gw = 2 + 0.7 * k;
        const double cx = lx + std::sin(2 * t + 1.3 * k) * (2 + 0.2 * k);
        Pal::r(c, cx - gw / 2, 152 + 3 * k, gw, 1, glint);
    }

    if (night < 0.6 && storm < 0.5) {
        for (int k = 0; k < 10; ++k) {
            const double per = 2.6 + 0.7 * (k % 5);
            const double tk = t + 0.77 * k;
            const double u = _wrap(tk, per) / per;
            // Each sparkle shows for the first 30 percent of its period and is dark for the rest.
            if (u > 0.3) continue;
            // The cycle number feeds the hash, so a sparkle holds its place while lit and moves
            // only between flashes. It must come from the same tk and per as u, or it would jump
            // while visible.
            const auto cycle = static_cast<int64_t>(std::floor(tk / per));
            // The last two factors reach zero at night 0.6 and storm 0.5, the limits tested above,
            // so sparkles fade out instead of vanishing at once.
            const double a = std::sin(PI * u / 0.3) * (1 - night / 0.6) * (1 - 2 * storm);
            const double x = 20 + static_cast<double>(Pal::hash3(k, cycle, 5) % 600);
            const double y = 158 + static_cast<double>(Pal::hash3(k, cycle, 9) % 44);
            const Color s{1, 0.98, 0.85, 0.75 * a};
            Pal::px(c, x, y, s);
            if (a > 0.5) {
                const Color n = s.at_alpha(0.75 * a * (a - 0.5));
                Pal::px(c, x - 1, y, n), Pal::px(c, x + 1, y, n);
                Pal::px(c, x, y - 1, n), Pal::px(c, x, y + 1, n);
            }
        }
    }

    // Wave dashes: nearer rows have more, longer, faster and brighter ones.
    const double amp = 0.6 + 0.7 * static_cast<double>(swell_of(g.houle));
    for (int r = 0; r < 22; ++r) {
        const double speed = 4 + 0.5 * r;
        const double len = 3 + 0.25 * r + amp;
        const Color col = Pal::WATER_HI.at_alpha(0.18 + 0.006 * r);
        const double drift = sea_drift * speed;
        for (int k = 0; k < 6 + r; ++k) {
            // Wrapping over 700 and shifting by 30 gives starts from -30 up to 670, so dashes
            // enter and leave beyond the edges of the 640-pixel screen.
            const double x = _wrap(static_cast<double>(Pal::hash3(r, k, 31) % 700) + drift, 700) - 30;
            Pal::r(c, x, 154 + 5 * r + std::sin(1.4 * t + k + r) * amp * 0.5, len, 1, col);
        }
    }

    // The dolphins fade as the storm rises: 0.15 leaves them at half strength, and from 0.3 on
    // they are not drawn.
    dolphins(c, t, night, std::clamp(1 - storm / 0.3, 0.0, 1.0));

    const double shadow = 0.08 * (1 - night) * (1 - storm);
    // Too faint to see below this, so the work is skipped at night and in heavy weather.
    if (shadow > 0.005) {
        static constexpr double ROWS[4] = {0.6, 0.9, 1.0, 0.75};
        const Color col{0.02, 0.08, 0.16, shadow};
        for (int k = 0; k < 6; ++k) {
            const double w = 26 + static_cast<double>(Pal::hash3(g.seed, k, 3) % 40);
            const double x = std::round(_cloud_x(g.seed, k) + w / 2);
            const double y = 156 + (11 * k) % 48;
            for (int j = 0; j < 4; ++j) {
                // Four rows of different widths make a rough oval: a w of 30 gives 24, 36, 40 and
                // 30 pixels.
                const double width = std::round((w + 10) * ROWS[j]);
                Pal::r(c, x - std::floor(width / 2), y + j, width, 1, col);
            }
        }
    }
}

// Shows a group of three leaping dolphins once every 23 seconds. Everything about a visit is
// hashed from its cycle number, so no state is needed and the same t draws the same picture. Calm
// is the opacity, from 0 to 1.
void SeaArt::dolphins(DrawingSurface& c, double t, double night, double calm) {
    // Written as a negated test so that a NaN also returns here.
    if (!(calm > 0)) return;
    t = time_of(t);
    calm = std::min(calm, 1.0);
    const auto cycle = static_cast<int64_t>(std::floor((t + 9) / 23));
    const double u0 = _wrap(t + 9, 23);
    // The third dolphin starts at 0.9 and its last splash ends at u = 1.31, which is 0.9 + 1.31 *
    // 1.1, or about 2.34 seconds, so this limit cuts nothing short.
    if (u0 > 3.2) return;
    const double dir = Pal::hash3(cycle, 3) % 2 == 0 ? 1 : -1;
    const double bx = 180 + static_cast<double>(Pal::hash3(cycle, 7) % 240);
    const double wy = 166 + static_cast<double>(Pal::hash3(cycle, 11) % 14);
    const Color body = Color::rgb(0x3a5468).darkened(0.5 * night).at_alpha(calm);
    const Color belly = Color::rgb(0x8fa7b4).darkened(0.5 * night).at_alpha(calm);
    for (int d = 0; d < 3; ++d) {
        // Progress of one leap, 0 at the exit from the water and 1 at the return. A leap takes 1.1
        // seconds and each dolphin starts 0.45 seconds after the one before.
        const double u = (u0 - 0.45 * d) / 1.1;
        const double x0 = bx + dir * (7 * d - 12);
        for (int s = 0; s < 2; ++s) {
            // Splash 0 marks the exit and splash 1 the return, which starts a little early at u =
            // 0.86 and lasts until 1.31. That is past the end of the leap, so splashes must be
            // drawn before the range test on u below.
            const double su = u - 0.86 * s;
            if (su < 0 || su > 0.45) continue;
            const double x = std::round(x0 + dir * 26 * s);
            const Color w = WHITE.at_alpha(std::sin(PI * su / 0.45) * 0.7 * calm);
            const double hgt = std::round(3 * su / 0.45);
            Pal::px(c, x, wy - 1 - hgt, w);
            Pal::px(c, x - 2, wy - 1 - std::floor(hgt / 2), w);
            Pal::px(c, x + 2, wy - 1 - std::floor(hgt / 2), w);
        }
        if (u < 0 || u > 1) continue;
        const std::span<const std::string_view> rows =
            u < 0.36 ? std::span<const std::string_view>(DOLPHIN_RISE)
            : u > 0.64 ? std::span<const std::string_view>(DOLPHIN_DIVE)
                       : std::span<const std::string_view>(DOLPHIN_LEVEL);
        const auto h = static_cast<double>(rows.size());
        const double cx = std::round(x0 + dir * 26 * u);
        const double cy = std::round(wy + std::ceil(h / 2) - 14 * std::sin(PI * u));
        for (size_t j = 0; j < rows.size(); ++j) {
            const double y = cy - std::floor(h / 2) + static_cast<double>(j);
            if (y >= wy) continue;  // under water
            // Runs of one key, placed about column 5 (mirrored when leftward).
            const std::string_view row = rows[j];
            for (size_t i = 0; i < row.size();) {
                const char ch = row[i];
                size_t e = i + 1;
                while (e < row.size() && row[e] == ch) ++e;
                if (ch == 'k' || ch == 'b') {
                    const double a = static_cast<double>(i) - 5, b = static_cast<double>(e - 1) - 5;
                    // Mirroring swaps the ends of the run, so its last column becomes the left
                    // edge. Columns 2 to 4 have a = -3 and b = -1: rightward they cover cx - 3 to
                    // cx - 1, leftward cx + 1 to cx + 3.
                    const double left = dir > 0 ? cx + a : cx - b;
                    Pal::r(c, left, y, static_cast<double>(e - i), 1, ch == 'k' ? body : belly);
                }
                i = e;
            }
        }
    }
}

double SeaArt::surface_y(double x, double t, int64_t houle) {
    // Must stay the same formula as amp in sea_front, and the column must be snapped to even as it
    // is there, or whatever rests on this height would part from the drawn water line.
    const double amp = 0.6 + 0.8 * static_cast<double>(swell_of(houle));
    return front_y(2 * std::floor(x / 2), time_of(t), amp);
}

void SeaArt::sea_front(DrawingSurface& c, const GameState& g, double clock, double t, double storm) {
    t = time_of(t);
    storm = storm_of(storm);
    const double night = night_of(day_phase(g, clock));
    Color col = Color::rgb(0x195a80).darkened(0.5 * night);
    if (storm > 0) col = Pal::lerp_col(col, Color::rgb(0x1d2a30), 0.7 * storm);
    const double amp = 0.6 + 0.8 * static_cast<double>(swell_of(g.houle));
    const Color band = col.at_alpha(0.72), below = col.darkened(0.2).at_alpha(0.92),
                line = Pal::WATER_HI.at_alpha(0.55);

    // Runs of equal height over the 2-pixel columns. Under the lowest band
    // every run's deep water is one colour, so that part is one full-width
    // fill: the same pixels, composited once each, in one span.
    std::array<double, 320> ys;
    // Bottom of the lowest band over all columns; below it the fill no longer depends on the
    // waves.
    double deepest = 0;
    for (int i = 0; i < 320; ++i) {
        ys[static_cast<size_t>(i)] = front_y(2.0 * i, t, amp);
        deepest = std::max(deepest, ys[static_cast<size_t>(i)] + 12);
    }
    for (int i = 0; i < 320;) {
        int j = i + 1;
        while (j < 320 && ys[static_cast<size_t>(j)] == ys[static_cast<size_t>(i)]) ++j;
        const double x0 = 2.0 * i, w = 2.0 * (j - i), y = ys[static_cast<size_t>(i)];
        Pal::r(c, x0, y, w, 12, band);
        // Fills only from this run's band down to deepest. The colours are translucent, so an
        // overlap with the band or the full-width fill would show as a darker or denser strip.
        Pal::r(c, x0, y + 12, w, deepest - (y + 12), below);
        Pal::r(c, x0, y, w, 1, line);
        i = j;
    }
    Pal::r(c, 0, deepest, 640, BOTTOM - deepest, below);

    const Color foam = Pal::WATER_HI.at_alpha(0.25);
    for (int k = 0; k < 30; ++k) {
        const double x = _wrap(static_cast<double>(Pal::hash3(k, 41) % 700) + 9 * foam_drift, 700) - 30;
        Pal::r(c, x, 220 + 5 * (k % 8), 4 + k % 4, 1, foam);
    }
}

void SeaArt::lap(DrawingSurface& c, Vec2 origin, double t, int64_t houle) {
    t = time_of(t);
    double ox = 0;
    if (!place(origin.x, ox)) return;
    for (int i = -50; i <= 50; i += 2) {
        const double a = 0.5 + 0.5 * std::sin(2.1 * t + 0.35 * i);
        if (a < 0.45) continue;
        // Snaps to the 2-pixel columns of the front water. As i also steps by 2, each column is
        // hit once and no foam is blended twice.
        const double x = 2 * std::floor((ox + i) / 2);
        // Opacity starts from 0 at the threshold 0.45 and reaches 0.5 at the crest, so patches of
        // foam swell and shrink smoothly.
        Pal::r(c, x, surface_y(x, t, houle), 2, 1, WHITE.at_alpha(0.5 * (a - 0.45) / 0.55));
    }
}

int SeaArt::bob(int side, double t, int64_t houle) {
    const double s = side == 0 ? 0 : 1;
    // Whole pixels, with the two sides out of phase. Swell 0 gives at most 0.4, which rounds to no
    // movement; swell 1 reaches 1 pixel and swell 3 reaches 2.
    return static_cast<int>(
        std::round(std::sin(1.25 * time_of(t) + 1.7 * s) * (0.4 + 0.55 * static_cast<double>(swell_of(houle)))));
}

void SeaArt::wake(DrawingSurface& c, int side, Vec2 origin, int speed, double t) {
    t = time_of(t);
    double ox = 0;
    if (!place(origin.x, ox)) return;
    speed = std::clamp(speed, 0, 9);
    // The heading along x: side 0 points right, any other side left. Bow and stern lie 58 pixels
    // either side of the origin.
    const double d = side == 0 ? 1 : -1;
    const double bow = ox + 58 * d;
    for (int k = 0; k < 2 + speed; ++k) {
        const double ph = _frac(t * (0.8 + 0.12 * speed) + 0.37 * k);
        // Each streak starts at the bow, slides back towards the stern and fades as ph goes from 0
        // to 1. Speed adds both streaks and reach: 2 streaks over 10 pixels at speed 0, 11 over 46
        // at speed 9.
        Pal::r(c, bow - d * ph * (10 + 4 * speed), 215 + k % 3 - 1.5 * ph, 2 + k % 2, 1,
               WHITE.at_alpha(0.8 * (1 - ph)));
    }
    const double stern = ox - 58 * d;
    // At least one stern streak is drawn, even at speed 0; speed 9 gives four.
    for (int k = 0; k < std::max(1, speed / 2); ++k) {
        const double ph = _frac(0.6 * t + 0.5 * k);
        Pal::r(c, stern - d * (4 + 18 * ph), 216 + k, 4, 1, WHITE.at_alpha(0.5 * (1 - ph)));
    }
}

void SeaArt::wreck(DrawingSurface& c, const GameState& g, double t) {
    t = time_of(t);
    double x = 320;
    // Unlike the floating things below, a wreck without a usable position is still drawn, in the
    // middle of the screen.
    if (!place(g.wreck_x, x)) x = 320;
    const double y = Geo::WATER_Y;
    Pal::line(c, {x - 6, y + 2}, {x - 14, y - 30}, Pal::WOOD_DARK);
    Pal::line(c, {x - 5, y + 2}, {x - 13, y - 30}, Pal::MAST);
    Pal::r(c, x - 20, y - 24, 12, 1, Pal::WOOD_DARK);
    const Color rag = Color::rgb(0xa89e88);
    // The torn sail is six strips of uneven base length, 4, 7, 6, 5, 4 and 7, whose lower ends
    // flutter with t.
    for (int i = 0; i < 6; ++i) Pal::r(c, x - 19 + i, y - 23, 1, 4 + (7 * i) % 4 + 0.8 * std::sin(3 * t + i), rag);
    Pal::line(c, {x + 8, y + 2}, {x + 14, y - 16}, Pal::MAST);
    Pal::px(c, x + 14, y - 17, Pal::WOOD_LIGHT);
    Pal::r(c, x - 15, y - 33, 3, 2, Color::rgb(0xf0f0ea));
    Pal::px(c, x - 13, y - 33, Color::rgb(0xe8b923));
    Pal::r(c, x - 18, y + 4, 34, 3, Color::rgb(0x2c3f45).at_alpha(0.6));
    for (int k = 0; k < 3; ++k) {
        // The offset of 1.9 per coin keeps the three from glinting together.
        const Color coin = std::sin(3 * t + 1.9 * k) > 0.2 ? Color::rgb(0xffd84a) : Color::rgb(0xb08a2a).at_alpha(0.7);
        Pal::px(c, x - 12 + 6 * k, y + 6 + k % 2, coin);
    }
}

// Draws debris, then chests, then swimmers, so people in the water come out on top. Using x in the
// phase of each bob keeps neighbours from moving in step.
void SeaArt::floats(DrawingSurface& c, const GameState& g, double t) {
    t = time_of(t);
    for (const DebrisRecord& d : g.debris) {
        double x = 0;
        if (!place(d.x, x)) continue;
        const double y = 216 + 0.8 * std::sin(1.5 * t + x);
        if (d.kind == SPAR) {
            Pal::r(c, x - 8, y, 16, 1, Pal::MAST);
            Pal::r(c, x - 2, y - 2, 1, 3, Pal::WOOD_DARK);
            Pal::r(c, x + 1, y - 1, 5, 1, Color::rgb(0xa89e88));
        } else {
            // A plank floats centred on its place, as a spar does.
            const int len = 5 + ((d.shape % 3) + 3) % 3;
            Pal::r(c, x - len / 2, y, len, 1, Color::rgb(0x9a6a3e));
        }
    }
    const Color hi = Pal::WATER_HI;
    for (const ChestRecord& ch : g.items) {
        double x = 0;
        if (!place(ch.x, x)) continue;
        const double y = 213 + std::round(std::sin(1.8 * t + 0.3 * x));
        Pal::sprite(c, x - 2, y - 2, ShipArt::CHEST, ShipArt::chest_colors());
        // A glint of a tenth of a second, repeated every 1.33 seconds, as the phase runs at 1.5
        // per second over a span of 2.
        if (_wrap(1.5 * t + x, 2) < 0.15) Pal::px(c, x + 2, y - 3, WHITE);
        Pal::r(c, x - 3, y + 2, 7, 1, hi.at_alpha(0.6));
    }
    for (const SwimmerRecord& s : g.overboard) {
        double x = 0;
        if (!place(s.x, x)) continue;
        const int age = std::clamp(s.age, 0, 4);
        const double y = 217 + std::round(0.8 * std::sin(3 * t + x));
        // Scaling t speeds up the arm strokes with age, to 3.4 times the normal rate at age 4. A
        // negative look is drawn as look 0.
        ShipArt::draw_sailor(c, {x, y}, std::max(s.look, 0), SailorPose::swim, t * (1 + 0.6 * age), false, true);
        Pal::r(c, x - 2, y, 6, 1, hi.at_alpha(0.7));
        // From age 2 a white mark blinks above the swimmer, on for half of each second.
        if (age >= 2 && _frac(t) < 0.5) Pal::r(c, x + 3, y - 6, 1, 3, WHITE);
    }
}

void SeaArt::smoke(DrawingSurface& c, const GameState& g, const std::array<double, 2>& ship_distances, double t) {
    t = time_of(t);
    const double push = std::isfinite(wind_s) ? 6 * wind_s : 0;
    for (const SmokeRecord& s : g.smoke) {
        // Must come before the lookup below, since side indexes a two-element array.
        if (s.side != 0 && s.side != 1) continue;
        if (s.age < 0 || s.age > 2) continue;  // gone after its three turns
        const double dist = ship_distances[static_cast<size_t>(s.side)];
        if (!std::isfinite(dist)) continue;
        // Limits how far a distance can shift the smoke from its usual place.
        const double bow = Geo::bow_x(s.side, std::clamp(dist, -40.0, 40.0));
        const double facing = Geo::dir(s.side);
        const Color col{0.85, 0.85, 0.85, 0.45 - 0.13 * s.age};
        for (int k = 0; k < 9; ++k)
            _disc(c, bow + facing * (6 + 7 * k) + 3 * std::sin(0.7 * t + k) + push,
                  200 - 5 * (k % 3) - 4 * s.age, 5 + k % 3, col);
    }
}

Vec2 SeaArt::_rain_streak(int k, double t, int64_t wind) {
    t = time_of(t);
    // Ranges from -1 at wind -2 to 5 at wind 2, so rain leans right even in still air. Rain
    // repeats this formula for the lean of each line, and the two must agree or streaks would tilt
    // against their drift.
    const double slant = 2 + 1.5 * static_cast<double>(wind_of(wind));
    // Non-negative remainders: with the wind at -2 the streaks drift left
    // and must wrap back in from the right, not leave the screen.
    const double x = _wrap(static_cast<double>(Pal::hash3(k, 51) % 700) + 18 * slant * t, 700) - 30;
    // Tops run from -20 up to 280, so a streak wraps back in from above the screen.
    const double y = _wrap(static_cast<double>(Pal::hash3(k, 52) % 300) + 260 * t, 300) - 20;
    return {x, y};
}

void SeaArt::rain(DrawingSurface& c, const GameState& g, double t, double force) {
    if (!std::isfinite(force) || !(force > 0)) return;
    force = std::min(force, 1.0);
    t = time_of(t);
    const double slant = 2 + 1.5 * static_cast<double>(wind_of(g.wind));
    const Color streak{0.75, 0.82, 0.95, 0.45 * force};
    for (int k = 0; k < 140; ++k) {
        const Vec2 p = _rain_streak(k, t, g.wind);
        Pal::line(c, p, {p.x + slant, p.y + 6}, streak);
    }
    for (int k = 0; k < 36; ++k) {
        const double per = 0.45 + 0.08 * (k % 5);
        const double tk = t + 0.37 * k;
        const double u = _wrap(tk, per) / per;
        // As with the sparkles, the hash takes the cycle number, so a splash stays put for its
        // whole life and the next one lands elsewhere.
        const auto cycle = static_cast<int64_t>(std::floor(tk / per));
        const double x = static_cast<double>(Pal::hash3(k, cycle, 53) % 640);
        const double y = 220 + static_cast<double>(Pal::hash3(k, cycle, 54) % 40);
        const double a = 0.5 * std::sin(PI * u) * force;
        // Steps through 0, 1 and 2 pixels, changing at u = 0.25 and 0.75: the middle drop rises
        // while the two side drops spread apart.
        const double hop = std::round(2 * u);
        const Color col{0.85, 0.9, 1.0, a};
        Pal::px(c, x, y - hop, col);
        Pal::px(c, x - 1 - hop, y, col.at_alpha(0.7 * a));
        Pal::px(c, x + 1 + hop, y, col.at_alpha(0.7 * a));
    }
}
