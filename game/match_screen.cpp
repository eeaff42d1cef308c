// The match screen's composition: the layers of a frame, each ship with its
// crew and flags, the ropes, the night glows, the value badges and the
// storm's lightning, and the small drawing helpers that the HUD, the hand and
// the menus share.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "art/card_art.h"
#include "art/pal.h"
#include "art/sea_art.h"
#include "game/main.h"

namespace {

constexpr Color DEMO_VEIL{0.035, 0.07, 0.11, 1};
constexpr Color FLASH_SKY{0.85, 0.9, 1.0, 1};
constexpr Color BOLT{1, 1, 0.9, 1};
constexpr Color BADGE_FILL{0.07, 0.05, 0.03, 1};
constexpr Color BLINK_UP = Color::rgb(0x7dff6a), BLINK_DOWN = Color::rgb(0xff4a3a);

// A ship beaten in a match that has ended, and how.
bool beaten(const GameState& g, int side) { return g.winner >= 0 && g.winner != side; }
// Requires both a decided winner and the "coule" end reason, so a ship beaten by "butin" stays
// afloat: it keeps its badges, its reflection, the lap of water and its wake.
bool sunk_loser(const GameState& g, int side) { return beaten(g, side) && g.end_reason == "coule"; }

// The key of a battle flag, "" for none and anything unknown.
std::string_view flag_key(int flag) {
    // The empty view also covers the range failure, and _draw_ship relies on it to leave such a
    // flag out of the areas that can be pointed at.
    if (flag < 0 || static_cast<size_t>(flag) >= GameState::FLAGS.size()) return "";
    return GameState::FLAGS[static_cast<size_t>(flag)].key;
}

// The scene's shake for this frame: a whole step of round(shake * 0.6) on
// each axis, drawn from the shell's own source. A frozen scene does not
// tremble (its shake cannot fade while the effects stand still).
Vec2 frame_shake(const Fx& fx, bool frozen, std::mt19937_64& rng) {
    // At 0.5 or less the function returns before using the random source. A shake of 3 gives an
    // amplitude of round(1.8) = 2, so each axis moves by -2, 0 or 2.
    if (frozen || fx.shake <= 0.5) return {0, 0};
    const double amp = std::round(fx.shake * 0.6);
    std::uniform_int_distribution<int> step(-1, 1);
    const double dx = step(rng) * amp;
    const double dy = step(rng) * amp;
    return {dx, dy};
}

}  // namespace

// Each call may draw new random steps, so _draw_match calls this once a frame and shares the
// stored result; a second call would make layers tremble apart.
Vec2 Main::_shake_offset() { return frame_shake(fx, _frozen(), rand_src); }

double Main::_storm_factor() const { return _storm_shown(); }

// The storm dims the reflection by up to 60% at factor 1. A sunk loser's reflection then fades out
// over the first 10 units of sink: at factor 0.5 and sink 4 the result is 0.7 * 0.6 = 0.42.
double Main::_reflection_alpha(int side) const {
    if (!shown) return 0;
    double ra = 1 - 0.6 * _storm_factor();
    if (sunk_loser(*shown, side)) ra *= std::clamp(1 - view.sink[side & 1] / 10, 0.0, 1.0);
    return ra;
}

// Stays at 1 unless the ship is a sunk loser. Its badges remain opaque until sink 20, are half
// faded at 30 and are gone at 40.
double Main::_badge_alpha(int side) const {
    if (!shown || !sunk_loser(*shown, side)) return 1;
    return std::clamp((40 - view.sink[side & 1]) / 20, 0.0, 1.0);
}

void Main::_draw_match() {
    Canvas& c = screen.canvas();
    // Done before the null check, so it also happens on a frame that has no match state to draw.
    scr.clear();
    if (!shown) return;
    const GameState& s = *shown;
    const double clock = view.disp_clock;
    scr.shake = _shake_offset();
    const Vec2 shake = scr.shake;
    const double storm = _storm_factor();
    const Vec2 none{0, 0};

    // Sky, far sea and harbours stand still under the shake.
    c.set_transform(none);
    SeaArt::sky(c, s, clock, t, storm);
    SeaArt::sea_back(c, s, clock, t, storm);
    SeaArt::harbors(c, s, t, clock);

    c.set_transform(shake);
    SeaArt::wreck(c, s, t);
    // Computed once so that both ships, the veil and the glows agree on how dark this frame is.
    const double night = SeaArt::night_of(SeaArt::day_phase(s, clock));
    _draw_ship(0, night, shake);
    _draw_ship(1, night, shake);
    if (s.grappled) _draw_ropes();

    // The near sea is painted after the ships and over them, and it does not take part in the
    // shake.
    c.set_transform(none);
    SeaArt::sea_front(c, s, clock, t, storm);

    for (int side = 0; side < 2; ++side) {
        const double ra = _reflection_alpha(side);
        if (ra <= 0) continue;
        const Vec2 o = _origin(side);
        // Only x moves to the ship's origin; y stays in screen coordinates. That is why the
        // waterline is passed below relative to o.y while the top limit is passed as it is.
        c.set_transform({o.x, 0}, 0, {Geo::dir(side), 1});
        // The top edge drops with the swell: houle 0 gives ceil(0.84) = 1 and a top of WATER_Y +
        // 3, houle 2 gives ceil(3.08) = 4 and WATER_Y + 6.
        const double top = Geo::WATER_Y + 2 + std::ceil((0.6 + static_cast<double>(s.houle) * 0.8) * 1.4);
        // The time offset of side * 0.37 must match the one in _draw_ship, so that the reflection
        // stays in phase with its ship.
        ShipArt::reflection(c, s.ship(side), t + side * 0.37, ra, Geo::WATER_Y + 1 - o.y, top);
    }
    c.set_transform(none);

    for (int side = 0; side < 2; ++side)
        if (!sunk_loser(s, side)) SeaArt::lap(c, _origin(side), t, s.houle);

    c.set_transform(shake);
    for (int side = 0; side < 2; ++side)
        if (!sunk_loser(s, side)) SeaArt::wake(c, side, _origin(side), s.speed(side), t);
    SeaArt::floats(c, s, t);
    SeaArt::smoke(c, s, view.disp_ship_dist, t);
    if (!demo && (mode == Mode::play || mode == Mode::end || mode == Mode::rules)) _draw_badges();
    if (rain_k > 0) SeaArt::rain(c, s, t, rain_k);

    c.set_transform(none);
    SeaArt::night_veil(c, night);
    // Time is split into a position within the thunder cycle and the number of that cycle. The
    // first drives the fade, the second picks the bolt's shape.
    if (storm > 0.6) _lightning(std::fmod(t, THUNDER_PERIOD), static_cast<int64_t>(std::floor(t / THUNDER_PERIOD)));

    c.set_transform(shake);
    // Comes after the night veil, which would otherwise darken the lights.
    if (night > 0) _glows(night);
    // The banner's box masks the floating texts under it; behind the menus
    // there is no banner to give way to.
    const BannerBox banner = _banner_box();
    fx.mask = banner.box;
    fx.mask_a = _in_menu() ? 0 : banner.alpha;
    // True only for a real match in play, the same mode whose branch below calls fx.draw_over once
    // the HUD and hand are down.
    fx.late_balls = !demo && mode == Mode::play;
    fx.draw(c, t);

    c.set_transform(none);
    if (demo && shell.demo_fade > 0) c.fill_rect({0, 0, Geo::W, Geo::HAND_Y}, DEMO_VEIL.at_alpha(shell.demo_fade));

    // Behind the menus the screen's own drawing comes next, and nothing of
    // the match's HUD or hand.
    if (_in_menu() || demo) return;

    switch (mode) {
        case Mode::rules: {
            _draw_hud();
            _draw_hand();
            // The rules page itself is the screen's own drawing, next.
            char key[24];
            // The page number is part of the key, so page 2 gives "regles 2" and each page has a
            // key of its own.
            std::snprintf(key, sizeof key, "regles %d", menus.rules_page);
            _focus_begin(key);
            break;
        }
        case Mode::play:
            _draw_hud();
            _draw_hand();
            fx.draw_over(c, t);
            c.set_transform(none);
            // The curtain takes precedence over everything after it: while it is up, neither the
            // tips and message nor the pause board are drawn, even if the match is paused.
            if (curtain) {
                _draw_curtain();
                return;
            }
            if (!paused) {
                _draw_card_tip();
                _panel_tip();
                _draw_message();
            } else {
                // Only the pause board's buttons react.
                scr.buttons.clear();
                // The order matters: the HUD and hand have been drawn by now and the pause board
                // has not. Clearing after _draw_pause would discard the board's own buttons as
                // well.
                scr.tip_buttons.clear();
                _focus_begin("pause");
                _draw_pause();
                _focus_clamp();
            }
            break;
        case Mode::end: _draw_hud(); _draw_end(); break;
        default: break;
    }
    c.set_transform(none);
}

// Gives the flag to show in place of the ship's recorded one, or an empty option when there is no
// override. With an old flag, it comes down over PAV_DOWN before the new one goes up over PAV_UP;
// without one, the rise starts at once. The call can also end the animation, so it changes the
// view.
Main::PavOpt Main::_pav_opt(int side) {
    auto& anim = view.pav_anim[side & 1];
    if (!anim) return {};
    const double u = scene_t - anim->start;
    const bool had = anim->old_flag != PAV_NONE;
    // An animation may be scheduled ahead of time; until its start the old flag is held at full
    // height.
    if (u < 0) return had ? PavOpt{anim->old_flag, 1} : PavOpt{};
    if (had && u < PAV_DOWN) return {anim->old_flag, 1 - u / PAV_DOWN};
    const double u2 = had ? u - PAV_DOWN : u;
    if (u2 < PAV_UP) return {anim->new_flag, std::max(0.0, u2 / PAV_UP)};
    // The override is dropped only once the shown state carries the new flag. Ending it on time
    // alone could bring the former flag back until the state catches up.
    if (shown && shown->ship(side).pavillon == anim->new_flag) {
        anim.reset();
        return {};
    }
    return {anim->new_flag, 1};
}

// Needs shown to be set. Gathers the visible crew into scr.sailors, which is refilled for each
// ship, then draws the ship in its own mirrored coordinates and records where its flag can be
// pointed at.
void Main::_draw_ship(int side, double night, Vec2 shake) {
    side &= 1;
    Canvas& c = screen.canvas();
    const GameState& g = *shown;
    const ShipRecord& sh = g.ship(side);
    const int type = ShipArt::type_of(sh);

    scr.sailors.clear();
    for (size_t ci = 0; ci < sh.crew.size(); ++ci) {
        const SailorRecord& sailor = sh.crew[ci];
        // A sailor is drawn where the view currently places him, not where the state lists him, so
        // one with no displayed position, or displayed on the other side, is skipped here.
        const auto at = view.sdisp.find(sailor.id);
        if (at == view.sdisp.end() || at->second.side != side) continue;
        if (const auto hold = view.port_hold.find(sailor.id); hold != view.port_hold.end() && hold->second > scene_t)
            continue;
        // Deck 1 is the fallback for sailors away from the guns and for a gun index outside the
        // ship's ports.
        int port_deck = 1;
        if (sailor.post == GUN && sailor.index >= 0 && static_cast<size_t>(sailor.index) < sh.ports.size())
            port_deck = sh.ports[static_cast<size_t>(sailor.index)].deck;
        std::string_view pose = ShipArt::post_pose(sailor.post, port_deck);
        const Vec2 target = ShipArt::post_pos(g, side, static_cast<int>(ci));
        Vec2 pos{at->second.x, at->second.y};
        const int64_t id = sailor.id;
        // More than 1.5 away from his post, a sailor is still travelling and walks. The "port"
        // pose is exempt and is kept whatever the distance.
        if (std::hypot(pos.x - target.x, pos.y - target.y) > 1.5 && pose != "port") {
            pose = "walk";
        } else if (sailor.post == DECK) {
            const double cu = scene_t - view.cheer_t[side];
            const bool cheering = cu >= 0 && cu < CHEER_LEN;
            // Rises from 0 to 1 over the first 0.25 of the cheer and falls back over the last
            // 0.25. It scales the stroll down, so that sailors settle in place to cheer and drift
            // off again without a jump.
            const double env = cheering ? std::clamp(std::min(cu, CHEER_LEN - cu) / 0.25, 0.0, 1.0) : 0.0;
            // The double remainder keeps the value in 0..96 even for a negative id: -3 becomes 94.
            // Each id thus gets a steady phase, and the crew does not sway in unison.
            const double ph = t * 0.45 + static_cast<double>(((id % 97) + 97) % 97) * 0.71;
            // Must be a whole number: the loop below shortens it by 1 at a time and relies on
            // reaching exactly 0 to stop.
            double off = std::round(std::sin(ph) * 4 * (1 - env));
            const double top = ShipArt::deck_top(pos.x, type);
            // Nobody ambles off the deck level it stands on.
            while (off != 0 && ShipArt::deck_top(pos.x + off, type) != top) off -= off > 0 ? 1 : -1;
            pos.x += off;
            if (cheering) {
                pose = "cheer";
                // Three hops per unit of scene time, half of each spent one pixel higher, with a
                // start that depends on the id.
                const bool up = std::fmod(scene_t * 3 + static_cast<double>(((id % 7) + 7) % 7) * 0.37, 1.0) < 0.5;
                pos.y = top + (up ? 1 : 2);
            } else {
                pos.y = top + 2;
                // The cosine is the speed of the sine stroll. Near the turning points it is small,
                // and the sailor stands in his post's pose instead of walking on the spot.
                if (std::abs(std::cos(ph)) > 0.35) pose = "walk";
            }
        }
        // A sailor coming out of a hatch starts HATCH_DEPTH lower and climbs over 0.25 of scene
        // time. Before the start he stays at full depth; once done, his entry is erased.
        if (const auto rise = view.hatch_rise.find(id); rise != view.hatch_rise.end()) {
            const double u = (scene_t - rise->second) / 0.25;
            if (u >= 1) {
                view.hatch_rise.erase(rise);
            } else {
                pos.y += std::round((1 - std::max(0.0, u)) * HATCH_DEPTH);
            }
        }
        scr.sailors.push_back({pos, sailor.look, pose, false});
    }

    const Vec2 o = _origin(side);
    c.set_transform({o.x + shake.x, o.y + shake.y}, 0, {Geo::dir(side), 1});

    // A ship beaten by plunder hoists the white flag.
    const bool white = beaten(g, side) && g.end_reason == "butin";
    // A negative end_flag_t0 means that no hoist has begun. It is reset on every frame without a
    // white flag, so the next plunder defeat starts its hoist from the bottom.
    double end_u = 1;
    if (!white) {
        view.end_flag_t0[side] = -1;
    } else {
        if (view.end_flag_t0[side] < 0) view.end_flag_t0[side] = scene_t;
        end_u = std::clamp((scene_t - view.end_flag_t0[side]) / END_FLAG_RISE, 0.0, 1.0);
    }

    ShipDrawOptions opt;
    opt.t = t + side * 0.37;
    opt.night = night;
    // The ship is drawn with x multiplied by its direction, so the wind gets the same factor to
    // keep blowing the right way on screen.
    opt.wind_local = static_cast<double>(g.wind) * Geo::dir(side);
    opt.sailors = scr.sailors;
    opt.end_flag = white ? "white" : "";
    opt.end_u = end_u;
    // Called once and kept, since the call may finish the animation; the flag drawn and the area
    // recorded below must come from the same answer.
    const PavOpt pav = _pav_opt(side);
    if (pav.pav) {
        opt.pav = flag_key(*pav.pav);
        opt.pav_h = pav.pav_h;
    }
    ShipArt::draw_ship(c, g, side, opt);

    // Only a flag fully hoisted on a standing mast can be pointed at.
    const int flag = pav.pav ? *pav.pav : sh.pavillon;
    if (!flag_key(flag).empty() && pav.pav_h >= 1 && ShipArt::pavillon_mast(sh) >= 0)
        scr.flag_rects.push_back({_local_rect(side, ShipArt::pavillon_rect(sh)), side, flag});

    // Puts back the transform that _draw_match set once for both ships and the ropes.
    c.set_transform(shake);
}

// Three ropes leave from local x -10, 8 and 26 on each ship. Each is cut into 16 segments with a
// half sine added to y, so it sags by 7 at the middle and still meets both ends.
void Main::_draw_ropes() {
    Canvas& c = screen.canvas();
    for (int k = 0; k < 3; ++k) {
        const Vec2 local{-10.0 + 18.0 * k, -24};
        const Vec2 a = _to_screen(0, local), b = _to_screen(1, local);
        Vec2 prev = a;
        for (int i = 1; i <= 16; ++i) {
            const double u = i / 16.0;
            const Vec2 p{a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u + std::sin(u * M_PI) * 7};
            Pal::line(c, prev, p, Pal::ROPE);
            prev = p;
        }
        Pal::r(c, b.x - 1, b.y - 1, 3, 2, Pal::IRON);
    }
}

// Lantern and window light scales with the night, while a fire keeps a base of 0.12. A fire of 2
// at night 0.5 has a radius of 18 and an alpha of 0.17.
void Main::_glows(double night) {
    Canvas& c = screen.canvas();
    constexpr Color LANTERN{1, 0.75, 0.3, 1}, WINDOW{1, 0.8, 0.4, 1}, FIRE{1, 0.5, 0.15, 1};
    for (int side = 0; side < 2; ++side) {
        const ShipRecord& sh = shown->ship(side);
        for (int k = 0; k < sh.lanterns; ++k) {
            const Vec2 p = _to_screen(side, {-57.0 + 3 * k, -40});
            SeaArt::_disc(c, p.x, p.y, 7, LANTERN.at_alpha(0.12 * night));
        }
        for (int k = 0; k < sh.windows; ++k) {
            const Vec2 p = _to_screen(side, {-55.0 + 4 * k, -29});
            SeaArt::_disc(c, p.x, p.y, 4, WINDOW.at_alpha(0.1 * night));
        }
        for (int cell = 0; cell < Geo::CELLS; ++cell) {
            const int f = sh.fires[static_cast<size_t>(cell)];
            if (f <= 0) continue;
            const Vec2 p = _to_screen(side, {Geo::cell_lx(cell), -28});
            SeaArt::_disc(c, p.x, p.y, 10 + 4 * f, FIRE.at_alpha(0.12 + 0.1 * night));
        }
    }
}

void Main::_draw_badges() {
    for (int side = 0; side < 2; ++side) {
        const ShipRecord& sh = shown->ship(side);
        const int64_t hull = _lagged(side, 0, sh.coque);
        const int64_t crew = _lagged(side, 1, sh.moral);
        const int64_t gold = _lagged(side, 2, sh.gold);

        // Above 15 takes the first colour, 8 to 15 the second, 7 or less the last.
        const Color hull_col = Color::rgb(hull > 15 ? 0x8fe07a : hull > 7 ? 0xf0c040 : 0xff6a50);
        size_t face = 1;
        Color crew_col = Color::rgb(0x9fc8ff);
        // Tested first, so a mutiny shows its own face and colour even when the crew value is
        // high.
        if (sh.mutiny || crew <= 0) {
            face = 4;
            crew_col = Color::rgb(0xff6a50);
        } else if (crew >= GameState::POWER_STEP) {
            face = 0;
            crew_col = CardArt::CHIP_HAUT;
        } else if (crew <= GameState::FAIBLE) {
            face = 2;
            crew_col = Color::rgb(0xffa860);
        }

        const double alpha = _badge_alpha(side);
        if (alpha <= 0) continue;

        // Large enough for any 64-bit value: 19 digits, a sign and the terminator take 21
        // characters.
        char text[24];
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(hull));
        _badge(side, 0, _to_screen(side, {24, -8}), BADGE_HULL, text, hull_col, hull, alpha);
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(crew));
        _badge(side, 1, _to_screen(side, {2, -46}), BADGE_FACES[face], text, crew_col, crew, alpha);
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(gold));
        _badge(side, 2, _to_screen(side, {-36, -8}), BADGE_COIN, text, Pal::GOLD, gold, alpha);
    }
}

void Main::_badge(int side, int kind, Vec2 centre, std::span<const std::string_view> icon, std::string_view text,
                  const Color& col, int64_t value, double alpha) {
    // Three slots per side: side 1 with kind 2 uses slot 5. This slot links the previous value,
    // the blink and its direction.
    const size_t key = static_cast<size_t>((side & 1) * 3 + std::clamp(kind, 0, 2));
    if (value != view.badge_prev[key]) {
        // The first value of a match never blinks.
        if (view.badge_prev[key] >= 0) {
            view.badge_flash[key] = BADGE_BLINK;
            view.badge_up[key] = value > view.badge_prev[key];
        }
        // The value is recorded before the early returns below, so a badge hidden by its alpha or
        // by the end panel still keeps track of changes.
        view.badge_prev[key] = value;
    }
    if (alpha <= 0) return;

    // Nine for the icon, a gap of 4, the text, then a margin of 4. The text is drawn at r.x + 13,
    // which must follow any change to the first two.
    const double w = 9 + 4 + CardArt::text_w(text) + 4;
    const Rect r{std::round(centre.x - w / 2), std::round(centre.y - 6), w, 13};
    // At the end of a match the panel keeps a margin clear of badges.
    if (mode == Mode::end) {
        const Rect e = _end_rect();
        const Rect g{e.x - 6, e.y - 6, e.w + 12, e.h + 12};
        // A strict overlap test: a badge that merely touches the margin stays. An overlapping one
        // is dropped whole, with no area to point at.
        if (r.x < g.x + g.w && g.x < r.x + r.w && r.y < g.y + g.h && g.y < r.y + r.h) return;
    }

    Color frame = col.darkened(0.25);
    const double flash = view.badge_flash[key];
    // While the flash lasts, the frame takes the blink colour for 0.12 of every 0.2: a remaining
    // 0.5 leaves 0.1 and is lit, 0.55 leaves 0.15 and is not.
    if (flash > 0 && std::fmod(flash, 0.2) < 0.12) frame = view.badge_up[key] ? BLINK_UP : BLINK_DOWN;

    Canvas& c = screen.canvas();
    c.fill_rect(r, BADGE_FILL.at_alpha(0.88 * alpha));
    Pal::frame(c, r, frame.at_alpha(frame.a * alpha));
    // A badge faded to half or less is still drawn but can no longer be pointed at.
    if (alpha > 0.5) scr.badge_rects.push_back({r, side & 1, kind});

    const SpriteColors keys{{'k', Color::rgb(0x1a1008).at_alpha(alpha)},
                            {'y', col.at_alpha(col.a * alpha)},
                            {'w', Color::rgb(0xa8703a).at_alpha(alpha)},
                            {'l', Color::rgb(0xe0b070).at_alpha(alpha)}};
    const double icon_h = static_cast<double>(icon.size());
    // Placed from the bottom up, so icons with different numbers of rows all end 2 above the
    // badge's lower edge.
    Pal::sprite(c, r.x + 2, r.y + 13 - 2 - icon_h, icon, keys);
    const Color txt = col.lightened(0.15);
    _txt({r.x + 13, r.y + 10}, text, txt.at_alpha(txt.a * alpha));
}

// The sky flash follows a half sine over the first 0.32 of the cycle, peaking at 0.16. The bolt
// shares that fade but is cut at 0.18, just after the peak.
void Main::_lightning(double phase, int64_t n) {
    if (phase > 0.32 || phase < 0) return;
    Canvas& c = screen.canvas();
    const double env = std::sin(phase / 0.32 * M_PI);
    c.fill_rect({0, 0, Geo::W, Geo::HAND_Y}, FLASH_SKY.at_alpha(0.07 * env));
    if (phase > 0.18) return;
    // The same bolt for a whole cycle, another one the next.
    const int64_t m = std::max<int64_t>(0, n);
    // Everything derives from the cycle number, so the bolt keeps its shape from frame to frame.
    // The start lies in 80..559: cycle 3 gives 591 % 480 = 111, so x = 191. Clamping m at 0 keeps
    // the remainders from going negative.
    Vec2 p{80.0 + static_cast<double>((m * 197) % 480), 20};
    for (int64_t k = 0; k < 7; ++k) {
        // Each of the seven segments moves -5 to 5 sideways and 9 to 13 down.
        const Vec2 q{p.x + static_cast<double>(((m + k) * 37) % 11) - 5, p.y + 9 + static_cast<double>(((m * 3 + k) * 13) % 5)};
        Pal::line(c, p, q, BOLT.at_alpha(0.9 * env));
        p = q;
    }
}

void Main::_panel(const Rect& r, double alpha, const Color& border) {
    // Written as a negation so that a NaN alpha is refused too. Below 4 in either direction the
    // strips would get a negative size.
    if (!(alpha > 0) || r.w < 4 || r.h < 4) return;
    Canvas& c = screen.canvas();
    // The dark outline under the two outer rings, then the frame on the inner
    // one: the same pixels as a fill of the whole panel.
    const Color outline = CardArt::OUTLINE.at_alpha(alpha);
    c.fill_rect({r.x, r.y, r.w, 2}, outline);
    c.fill_rect({r.x, r.y + r.h - 2, r.w, 2}, outline);
    // The side strips start and stop between the top and bottom ones. If they overlapped, a
    // translucent outline would be blended twice and show darker corners.
    c.fill_rect({r.x, r.y + 2, 2, r.h - 4}, outline);
    c.fill_rect({r.x + r.w - 2, r.y + 2, 2, r.h - 4}, outline);
    c.fill_rect({r.x + 1, r.y + 1, r.w - 2, 1}, border.at_alpha(alpha));
    c.fill_rect({r.x + 1, r.y + r.h - 2, r.w - 2, 1}, border.at_alpha(alpha));
    c.fill_rect({r.x + 1, r.y + 2, 1, r.h - 4}, border.at_alpha(alpha));
    c.fill_rect({r.x + r.w - 2, r.y + 2, 1, r.h - 4}, border.at_alpha(alpha));
    // Inside, the fill over the outline is one colour: one pass instead of
    // two over the panel's largest part (the HUD draws several a frame).
    const Color fill = Color::rgb(0x1a1229);
    // Combines the two layers as if painted in turn. At alpha 0.5, a1 = 0.5 and a2 = 0.46, so a =
    // 1 - 0.5 * 0.54 = 0.73. The guard above keeps a over 0, which the division in mix needs.
    const double a1 = std::min(alpha, 1.0), a2 = std::min(0.92 * alpha, 1.0);
    const double a = 1 - (1 - a1) * (1 - a2);
    const auto mix = [&](double f, double o) { return (f * a2 + (1 - a2) * o * a1) / a; };
    const Color inner{mix(fill.r, outline.r), mix(fill.g, outline.g), mix(fill.b, outline.b), a};
    c.fill_rect({r.x + 2, r.y + 2, r.w - 4, r.h - 4}, inner);
    c.fill_rect({r.x + 2, r.y + 2, r.w - 4, 1}, WHITE.at_alpha(0.06 * alpha));
}

void Main::_txt(Vec2 pos, std::string_view s, const Color& col, double size) {
    // The black passed along takes its alpha from the text's own, so both fade together.
    CardArt::text(screen.canvas(), pos, s, col, size, Color{0, 0, 0, 0.8 * col.a});
}

void Main::_txt_c(double cx, double y, std::string_view s, const Color& col, double size) {
    // The width is measured at the size used for drawing; a different size would push the text off
    // centre.
    _txt({cx - CardArt::text_w(s, size) / 2, y}, s, col, size);
}
