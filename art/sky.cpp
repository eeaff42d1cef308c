// The sky half of the backdrop: time of day, sky bands, stars, sun and
// moon, clouds, gulls and far islands, and the drift state.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "art/pal.h"
#include "art/sea_art.h"
#include "rules/game_state.h"

// Paints the sky from back to front and keeps the drift that moves it. The match seed and the
// clock give a day phase, from which night_of derives darkness and _sky_cols the two band colours;
// sky then uses these to tint and fade the stars, sun, moon, clouds, gulls and islands. Places
// come from hashes of the seed, so they hold still from frame to frame without being stored.
// advance is the step that changes state: it eases the wind and accumulates the drifts, and
// _cloud_x reads sky_drift.
double SeaArt::day_phase(const GameState& g, double clock) {
    const double start = 0.04 + 0.3 * static_cast<double>(Pal::hash3(g.seed, 11) % 1000) / 1000.0;
    // A clock that is not finite shows the starting hour. Otherwise a full day takes 1 / 0.018,
    // about 55.6 clock units: a start of 0.19 and a clock of 20 give phase 0.55.
    if (!std::isfinite(clock)) clock = 0;
    return _frac(start + 0.018 * clock);
}

// Darkness ramps up from 0.48 to 0.6, holds at 1 until 0.88 and is back to 0 at phase 1, so the
// jump to phase 0 does not show. Phase 0.55 gives 0.07 / 0.12, about 0.58.
double SeaArt::night_of(double phase) {
    if (!(phase >= 0.48)) return 0;  // NaN included
    if (phase < 0.6) return (phase - 0.48) / 0.12;
    if (phase < 0.88) return 1;
    return std::clamp(1 - (phase - 0.88) / 0.12, 0.0, 1.0);
}

SeaArt::SkyCols SeaArt::_sky_cols(double phase) {
    const auto mix = [](const SkyCols& a, const SkyCols& b, double k) {
        return SkyCols{Pal::lerp_col(a.zenith, b.zenith, k), Pal::lerp_col(a.horizon, b.horizon, k)};
    };
    // The negated test sends NaN to the day colours too. Colours start turning at 0.42, before
    // night_of leaves 0 at 0.48, and the last mix ends on SKY_DAY so the day closes without a
    // jump.
    if (!(phase >= 0.42)) return SKY_DAY;
    if (phase < 0.52) return mix(SKY_DAY, SKY_DUSK, (phase - 0.42) / 0.1);
    if (phase < 0.62) return mix(SKY_DUSK, SKY_NIGHT, (phase - 0.52) / 0.1);
    if (phase < 0.86) return SKY_NIGHT;
    if (phase < 0.93) return mix(SKY_NIGHT, SKY_DAWN, (phase - 0.86) / 0.07);
    return mix(SKY_DAWN, SKY_DAY, (phase - 0.93) / 0.07);
}

void SeaArt::advance(double dt, double wind) {
    // A stalled or backward clock moves nothing; a bad wind counts as calm.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    wind = std::isfinite(wind) ? std::clamp(wind, -2.0, 2.0) : 0.0;
    const double step = 0.6 * dt;
    // Moves wind_s toward the target by at most 0.6 per unit of time, and min or max stops it from
    // overshooting. A change from 0 to 2 takes about 3.3 units, so a sudden shift of wind does not
    // jerk the clouds. The drifts below use the value just updated.
    wind_s = wind > wind_s ? std::min(wind, wind_s + step) : std::max(wind, wind_s - step);
    // Clouds creep forward at 0.3 in a calm, stand still at wind_s = -0.3 and run backward below
    // that; at 2 the rate is 1 * 3 = 3. Sea and foam only slow down: at -2 their rates are still
    // 0.4 and 0.2.
    sky_drift += dt * std::clamp(wind_s + 0.3, -1.0, 1.0) * (1 + std::fabs(wind_s));
    sea_drift += dt * (1 + 0.3 * wind_s);
    foam_drift += dt * (1 + 0.4 * wind_s);
}

double SeaArt::_cloud_x(int64_t seed, int k) {
    const double home = static_cast<double>(Pal::hash3(seed, k, 4) % 900);
    // Higher k drifts faster, from 1.5 for the first cloud to 3 for the sixth. The wrap length
    // exceeds the 640 width and the 130 offset starts a cloud left of the screen, so its jump
    // happens out of sight.
    return _wrap(home + sky_drift * (1.5 + 0.3 * k), 900) - 130;
}

int SeaArt::_island_count(int64_t seed) { return 1 + static_cast<int>(Pal::hash3(seed, 21) % 3); }

void SeaArt::_cloud(DrawingSurface& c, double x, double y, double w, int k, const Color& light,
                    const Color& shade) {
    const int parts = 3 + k % 3;
    for (int i = 0; i < parts; ++i) {
        // The radii alternate between two sizes within a cloud: k = 1 gives 6, 9, 6, 9. Odd puffs
        // are also raised, and the two flat strips drawn afterwards form the shaded base.
        const double rr = 5 + (7 * k + 3 * i) % 6;
        _disc(c, x + w * i / parts, i % 2 == 0 ? y : y - 0.4 * rr, rr, light);
    }
    Pal::r(c, x - 3, y + 2, w + 4, 3, shade.lightened(0.15));
    Pal::r(c, x - 1, y + 4, w, 1, shade);
}

void SeaArt::_islands(DrawingSurface& c, const GameState& g, const Color& col) {
    const int n = _island_count(g.seed);
    for (int k = 0; k < n; ++k) {
        const double cx = 40 + static_cast<double>(Pal::hash3(g.seed, k, 22) % 560);
        // The remainder is at most 69, so w stays at or below 99 and fits the 100 entries of top.
        // Widening the range means enlarging that array.
        const int w = 30 + static_cast<int>(Pal::hash3(g.seed, k, 23) % 70);
        const double h = 4 + static_cast<double>(Pal::hash3(g.seed, k, 24) % 10);
        const int kind = static_cast<int>(Pal::hash3(g.seed, k, 25) % 3);
        // Column i stands on the horizon, its height rounded, so no row of
        // sky shows between island and sea; equal neighbours merge.
        std::array<int, 100> top{};
        const int left = static_cast<int>(std::floor(cx - w / 2.0));
        for (int i = 0; i < w; ++i) {
            const double u = static_cast<double>(i) / w;
            // The half sine brings the outline down to the horizon at both ends, and the second
            // factor, between 0.6 and 1, roughens it without exceeding h.
            const double hh = h * std::sin(std::numbers::pi * u) * (0.8 + 0.2 * std::sin(9 * u + k));
            top[i] = HORIZON - static_cast<int>(std::round(std::max(hh, 0.0)));
        }
        for (int i = 0; i < w;) {
            int j = i + 1;
            while (j < w && top[j] == top[i]) ++j;
            Pal::r(c, left + i, top[i], j - i, HORIZON - top[i], col);
            i = j;
        }
        // The marks stand on the island where they are, not on its highest
        // point (which would leave them hanging in the sky).
        const auto ground = [&](int x) { return top[std::clamp(x - left, 0, w - 1)]; };
        const int ix = static_cast<int>(cx);
        if (kind == 0) {
            // The larger y is the lower ground, so neither column of the two-wide mark hangs above
            // a slope.
            const int base = std::max(ground(ix), ground(ix + 1));
            Pal::r(c, ix, base - 7, 2, 7, col.lightened(0.1));
            Pal::px(c, ix, base - 8, Color::rgb(0xffe08a));
        } else if (kind == 1) {
            for (const int x : {ix - 6, ix + 3}) {
                const int base = ground(x);
                Pal::r(c, x, base - 5, 1, 5, col);
                Pal::r(c, x - 2, base - 6, 5, 1, col);
            }
        }
    }
}

void SeaArt::gulls(DrawingSurface& c, double t, const Color& col) {
    static constexpr int SEQ[4] = {0, 1, 2, 1};
    SpriteColors keys;
    keys.set('k', col);
    t = _time(t);
    for (int f = 0; f < 2; ++f) {
        const double period = 31 + 13 * f;
        const double tt = t + 17 * f;
        const double u = _wrap(tt, period) / period;
        // Each flock is visible for the first 60% of its period and absent for the rest. With
        // periods 31 and 44 the two flocks keep changing their spacing.
        if (!(u < 0.6)) continue;
        const auto pass = static_cast<int64_t>(std::floor(tt / period));
        // The pass number flips the direction on each crossing, and adding f makes the flocks
        // differ for the same pass number. The change happens while the flock is absent.
        const double dir = (pass + f) % 2 == 0 ? 1 : -1;
        const double p = u / 0.6;
        const double x0 = dir > 0 ? -10 + 690 * p : 650 - 690 * p;
        const double y0 = 96 + 16 * f + std::round(4 * std::sin(0.7 * tt));
        for (int b = 0; b < 3; ++b) {
            const double x = std::round(x0 - dir * 11 * b);
            const double y = y0 + 5 * (b % 2) + std::round(2 * std::sin(1.3 * tt + b));
            // Plays three frames back and forth, one cycle per 0.8 units of t, with 0.6 of a frame
            // between birds. The mask keeps the index inside SEQ even if the wrapped value rounds
            // up to 4.
            const int frame = SEQ[static_cast<int>(std::floor(_wrap(5 * tt + 0.6 * b, 4))) & 3];
            Pal::sprite(c, x - 3, y - 1, GULL[frame], keys);
        }
    }
}

void SeaArt::sky(DrawingSurface& c, const GameState& g, double clock, double t, double storm) {
    t = _time(t);
    storm = std::isfinite(storm) ? std::clamp(storm, 0.0, 1.0) : 0.0;
    const double phase = day_phase(g, clock);
    SkyCols sc = _sky_cols(phase);
    if (storm > 0) {
        sc.zenith = Pal::lerp_col(sc.zenith, Color::rgb(0x1d2128), 0.8 * storm);
        sc.horizon = Pal::lerp_col(sc.horizon, Color::rgb(0x4a5058), 0.8 * storm);
    }
    const Color& zen = sc.zenith;
    const Color& hor = sc.horizon;
    // Bands step by 5 but are 6 high, so each overlaps the next by a row and no seam opens between
    // them.
    for (int i = 0; i < 30; ++i) Pal::r(c, 0, 5 * i, 640, 6, Pal::lerp_col(zen, hor, i / 29.0));

    const double night = night_of(phase);
    if (night > 0.05) {
        for (int k = 0; k < 70; ++k) {
            const double x = static_cast<double>(Pal::hash3(g.seed, k, 1) % 640);
            const double y = static_cast<double>(Pal::hash3(g.seed, k, 2) % 130);
            const double tw = 0.6 + 0.4 * std::sin(t * (1 + k % 5) + k);
            const double m = k % 3 == 0 ? 1 : 0.5;
            Pal::px(c, x, y, Color{1, 1, 0.9, night * tw * m});
        }
        // One shooting star per 13 units of t, lasting 0.8: su runs from 0 to 1 during the flight
        // and stays above 1 until the next window.
        const double su = _wrap(t, 13) / 0.8;
        if (su < 1 && storm < 0.3) {
            const auto n = static_cast<int64_t>(std::floor(t / 13));
            const double x0 = 150 + static_cast<double>(Pal::hash3(n, 77) % 340);
            const double y0 = 90 + static_cast<double>(Pal::hash3(n, 78) % 20);
            const double dir = n % 2 == 0 ? 1 : -1;
            const double calm = std::clamp(1 - storm / 0.3, 0.0, 1.0);
            const double fade = std::sin(std::numbers::pi * su);
            for (int j = 0; j < 7; ++j) {
                const double u = 60 * su - 2 * j;
                // The tail follows 2 units apart and grows out of the start point: at su = 0.1, u
                // is 6, 4, 2, 0 and then negative. Later pixels lie further back, so the loop can
                // stop.
                if (u < 0) break;
                Pal::px(c, std::round(x0 + dir * u), std::round(y0 + 0.45 * u),
                       Color{1, 1, 0.92, night * fade * calm * (1 - j / 7.0)});
            }
        }
    }

    // The sun's arc runs from y = 144 up to 26 at phase 0.29 and back to 144 at 0.58. The moon
    // starts at 0.5, so for a while both are in the sky.
    if (phase < 0.58) {
        const double u = phase / 0.58;
        const double x = 30 + 580 * u, y = 144 - 118 * std::sin(std::numbers::pi * u);
        const Color sun = Pal::lerp_col(Color::rgb(0xfff6c8), Color::rgb(0xff9a3c), (phase - 0.38) / 0.18);
        _disc(c, x, y, 10, sun.at_alpha(0.18));
        _disc(c, x, y, 7, sun.at_alpha(0.35));
        _disc(c, x, y, 5, sun);
    }
    if (phase > 0.5) {
        const double u = (phase - 0.5) / 0.5;
        const double x = 40 + 560 * u, y = 140 - 105 * std::sin(std::numbers::pi * u);
        const Color halo{0.85, 0.88, 1.0, 0.12 * night};
        _disc(c, x, y, 8, halo);
        _disc(c, x, y, 4.5, Color::rgb(0xe9ecf2));
        // The cut takes the colour of the sky band it lies in, seen through
        // the halo it stands in, so the crescent reads as a crescent low on
        // the horizon too and leaves no dark notch in the halo.
        const int band = std::clamp(static_cast<int>(std::floor((y - 1) / 5)), 0, 29);
        _disc(c, x + 2, y - 1, 3.5, Pal::lerp_col(Pal::lerp_col(zen, hor, band / 29.0), halo.at_alpha(1), halo.a));
    }

    const Color light = Pal::lerp_col(hor, WHITE, 0.55 - 0.35 * night);
    const Color shade = Pal::lerp_col(zen, hor, 0.6);
    for (int k = 0; k < 6; ++k) {
        const double w = 26 + static_cast<double>(Pal::hash3(g.seed, k, 3) % 40);
        const double y = 14 + static_cast<double>(Pal::hash3(g.seed, k, 5) % 70);
        _cloud(c, _cloud_x(g.seed, k), y, w, k, light, shade);
    }
    // Gulls fade out before the test drops them: opacity is 0.85 by day, 0.425 at night 0.25 and
    // reaches 0 at 0.5.
    if (night < 0.5) gulls(c, t, Color{0.16, 0.17, 0.22, 0.85 * (1 - 2 * night)});
    // Islands come last so they cover whatever sits low on the horizon, the setting sun and moon
    // included.
    _islands(c, g, Pal::lerp_col(zen, hor, 0.75).darkened(0.35 + 0.2 * night));
}

void SeaArt::_disc(DrawingSurface& c, double x, double y, double r, const Color& col) {
    if (!(r > 0)) return;
    const int n = static_cast<int>(std::ceil(r));
    for (int j = -n; j <= n; ++j) {
        // The max guards the square root when r is fractional: r = 4.5 tries j = 5, where the
        // difference is negative, and that row is skipped. Each row is filled once, so a
        // translucent disc keeps an even tone.
        const double half = std::sqrt(std::max(0.0, r * r - static_cast<double>(j) * j));
        if (half == 0) continue;
        const double x0 = std::round(x - half), x1 = std::round(x + half);
        if (x1 > x0) Pal::r(c, x0, y + j, x1 - x0, 1, col);
    }
}
