// The match HUD: the ship panels, the centre panel with the family
// triangle and its buttons, the enemy's card, the sky note and the banner.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "art/card_art.h"
#include "art/menu_art.h"
#include "art/pal.h"
#include "art/ship_art.h"
#include "game/main.h"

namespace {

// A modulo that stays in [0, m) for negative arguments too, so a glint or a
// blink starts on time from the first frame of a match.
double pmod(double a, double m) { return a - m * std::floor(a / m); }

Rect grown(const Rect& r, double d) { return {r.x - d, r.y - d, r.w + 2 * d, r.h + 2 * d}; }

bool meets(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

constexpr Color TURN_INK = Color::rgb(0xffe9b0);
constexpr Color BOX_LINE = Color::rgb(0x6b5a8e);
constexpr Color BOX_FILL = Color::rgb(0x1a1229);
constexpr Color GHOST{1.0, 0.93, 0.85, 0.85};

}  // namespace

// Paints the HUD from back to front out of shown, the displayed state, while g tells whether the
// match is live. Later steps cover earlier ones, so the order matters, above all for the banner
// and the enemy's card.
void Main::_draw_hud() {
    if (!shown) return;
    Canvas& c = screen.canvas();

    // 1.
    _ship_panel(0);
    _ship_panel(1);
    _draw_kept();

    // 2.
    _panel({212, 4, 216, TRI_PANEL_H});

    // 3.
    {
        const char* who = "Ennemi";
        if (shown->winner >= 0) {
            who = "Fin";
        } else if (hotseat) {
            who = shown->current == 0 ? "À gauche" : "À droite";
        } else if (shown->current == me) {
            who = "À toi";
        }
        char buf[64];
        // One turn number covers two clock steps, one per side: clocks 6 and 7 both read as turn
        // 4.
        std::snprintf(buf, sizeof buf, "Tour %lld · %s", static_cast<long long>(shown->clock / 2 + 1), who);
        const double w = CardArt::text_w(buf);
        _txt_c(320, 13, buf, TURN_INK);
        hud.turn_rect = {320 - w / 2 - 3, 5, w + 6, 11};
    }

    // 4.
    _draw_triangle();

    // 5.
    const bool can = _can_act();
    {
        // The first two buttons need a player who can act, the other two just a match in progress,
        // so the rules and the pause stay available while acting is not possible.
        _btn({216, 20, 54, 13}, _pass_label(), "passer", can);
        _btn({216, 36, 54, 13}, "Conseil", "conseil", can);
        const bool live = mode == Mode::play && g && g->winner < 0;
        _btn({370, 20, 54, 13}, "Règles", "aide", live);
        _btn({370, 36, 54, 13}, "Pause", "pause", live);
        if (hand.advice_pass && can) {
            Pal::frame(c, {214, 18, 58, 17}, Color{0.6, 0.9, 1.0, 0.6 + 0.4 * std::sin(6 * t)});
        }
    }

    // 6.
    const bool card_on = !stage.enemy_card.empty() && stage.enemy_card_t > 0;
    const double age = ENEMY_CARD_TIME - stage.enemy_card_t;
    // The card opens in its first 0.22 s and closes in its last 0.22 s, because the smaller of the
    // time since and the time left drives the width: 0.11 s from either end gives 0.5.
    const double sx = card_on ? std::clamp(std::min(age, stage.enemy_card_t) / 0.22, 0.0, 1.0) : 0.0;
    // Has to run before the card is drawn, since it also stores the values that _draw_enemy_card
    // shows, and once per frame, since it compares timers with those of the previous call.
    const BannerBox bb = _banner_box();
    // A banner in the upper place that began no later than the card is covered by it while it
    // fades; any other banner is painted last, on top.
    const bool under = card_on && bb.alpha > 0 && hud.banner_y < 190 && hud.banner_start <= hud.card_start;
    if (under) _draw_banner(bb);
    if (card_on && sx > 0.02) _draw_enemy_card(sx);

    // 7.
    const double note_a = card_on ? 1 - sx : 1.0;
    const bool live = g && g->winner < 0;
    // The note fades out as the card widens and returns as it closes. The pause notice of a
    // network match takes precedence over the storm, which is announced from 6 clock steps ahead.
    if (note_a > 0 && live && _net_game() && netplay.foe_paused) {
        _sky_note(320, "L'ennemi est en pause.", Color::rgb(0xffd27a), note_a);
    } else if (note_a > 0 && live && shown->clock >= shown->storm_at - 6) {
        const char* note = shown->clock >= shown->storm_at ? "La tempête fait rage : la coque souffre à chaque tour !"
                                                           : "Une tempête approche…";
        _sky_note(320, note, Color::rgb(0xff9a8a), note_a);
    }

    // 8.
    if (!under) _draw_banner(bb);
}

std::string Main::_pass_label() const {
    if (!hand.pass_armed) return "Passer";
    const int64_t gain = g ? g->pass_gain(me) : 0;
    if (gain <= 0) return "Passer ?";
    char label[32];
    std::snprintf(label, sizeof label, "+%lld or ?", static_cast<long long>(gain));
    return label;
}

// The value and its parts are those stored by _banner_box when the card appeared, so they hold
// still if the state moves on while the card is up; the cost is read from the current state.
void Main::_draw_enemy_card(double sx) {
    const CardId id = Cards::id_of(stage.enemy_card);
    if (!Cards::valid(id)) return;
    const int side = stage.enemy_card_side & 1;
    const ValueParts& parts = hud.card_parts;
    const int64_t v = hud.card_v;
    Canvas& c = screen.canvas();
    // Moving the origin by 39 * sx while scaling by sx keeps the middle at x = 320: at half width
    // the left edge is at 300.5. The transform is reset afterwards because the caption is placed
    // in screen coordinates.
    c.set_transform({320 - 39 * sx, 88}, 0, {sx, 1});
    CardArt::draw_card(c, {0, 0}, id, CardState::ok, t, true, v, &parts, true, shown->cost_of(side, id));
    c.set_transform({0, 0});

    char cap[128];
    int n = 0;
    if (hotseat) {
        const std::string_view name = shown->ship(1 - me).name.view();
        n = std::snprintf(cap, sizeof cap, "%.*s a joué", static_cast<int>(name.size()), name.data());
    } else {
        n = std::snprintf(cap, sizeof cap, "L'ennemi a joué");
    }
    // snprintf returns the length it wanted, which can exceed the buffer, or a negative number on
    // error. The clamp keeps cap + n and the remaining size within the array for the suffix.
    n = std::clamp(n, 0, static_cast<int>(sizeof cap) - 1);
    if (Cards::key(id) == "abordage" && v == 0) {
        std::snprintf(cap + n, sizeof cap - n, " : tes filets tiennent");
    } else if (parts.contre > 0) {
        std::snprintf(cap + n, sizeof cap - n, " : contre, +%d", Cards::BONUS);
    }
    const double lw = CardArt::text_w(cap) + 8;
    const Rect plate{320 - lw / 2, 182, lw, 12};
    c.fill_rect(plate, BOX_FILL.at_alpha(0.85 * sx));
    Pal::frame(c, plate, BOX_LINE.at_alpha(sx));
    _txt_c(320, 191, cap, Color{1, 0.9, 0.7, sx});
}

// Draws a button and records its rectangle: an enabled one goes into the button list, while the
// pass and advice buttons keep their place in the tooltip list even when disabled.
void Main::_btn(const Rect& r, std::string_view label, std::string_view id, bool on) {
    Canvas& c = screen.canvas();
    const bool hot = on && contains(r, shell.mouse[0], shell.mouse[1]);
    c.fill_rect(grown(r, 1), CardArt::OUTLINE);
    Pal::frame(c, r, hot ? CardArt::GOLD : on ? Color::rgb(0x6b5a8e) : Color::rgb(0x3b3050));
    c.fill_rect(grown(r, -1), hot ? Color::rgb(0x3d2a63) : on ? Color::rgb(0x2a1d45) : Color::rgb(0x1e1530));
    c.fill_rect({r.x + 1, r.y + 1, r.w - 2, 1}, WHITE.at_alpha(on ? 0.12 : 0.05));
    const Color ink = hot ? CardArt::GOLD : on ? CardArt::TXT : CardArt::DIM.at_alpha(0.6);
    _txt_c(r.x + r.w / 2, r.y + std::floor(r.h / 2) + 4, label, ink);
    if (on) scr.buttons.push_back({r, id});
    if (on || id == "passer" || id == "conseil") scr.tip_buttons.push_back({grown(r, 1), id});
}

void Main::_sky_note(double cx, std::string_view text, const Color& col, double alpha) {
    Canvas& c = screen.canvas();
    const double w = CardArt::text_w(text) + 8;
    const Rect box{std::floor(cx - w / 2), 85, w, 12};
    c.fill_rect(box, BOX_FILL.at_alpha(0.85 * alpha));
    Pal::frame(c, box, BOX_LINE.at_alpha(alpha));
    _txt_c(cx, 94, text, col.at_alpha(alpha));
}

// Works out where the banner stands and how opaque it is, and keeps the memory this needs from
// frame to frame: when the card and the banner began, the place chosen, and the last banner shown.
// A default box is returned when there is nothing to draw.
Main::BannerBox Main::_banner_box() {
    const bool card_on = !stage.enemy_card.empty() && stage.enemy_card_t > 0;
    // A new card, or the same card played again, starts on the banner's clock.
    if (card_on && (stage.enemy_card != hud.card_seen || stage.enemy_card_t > hud.card_seen_t + 1e-9)) {
        hud.card_seen = stage.enemy_card;
        hud.card_start = t;
        const CardId id = Cards::id_of(stage.enemy_card);
        if (shown && Cards::valid(id)) {
            const int side = stage.enemy_card_side & 1;
            hud.card_parts = shown->value_parts(side, id);
            hud.card_v = shown->card_value(side, id);
        }
    }
    // The card's timer runs down, so a value higher than the one remembered here reveals the same
    // card played again. Zero while no card is up makes the next one count as new.
    hud.card_seen_t = card_on ? stage.enemy_card_t : 0;

    // 1.
    if (stage.banner_seq != hud.banner_seq_seen) {
        hud.banner_seq_seen = stage.banner_seq;
        hud.banner_start = t;
        // A banner still visible when its successor arrives is copied, with time as the start of
        // its fade, so that _draw_banner can let it die away under the new one.
        if (hud.banner_last.alpha > 0) {
            hud.banner_old = hud.banner_last;
            hud.banner_old.time = t;
        }
        // The height is chosen once per banner, under the card or higher up without one, so the
        // banner does not jump when a card comes or goes.
        hud.banner_y = card_on ? 198 : 110;
    }
    // 2.
    const auto none = [this] {
        // Clearing the last alpha matters: otherwise the next banner would fade out one that had
        // already gone.
        hud.banner_last.box = {};
        hud.banner_last.alpha = 0;
        hud.banner_last.text.clear();
        return BannerBox{};
    };
    if (stage.banner_t <= 0 || stage.banner.empty()) return none();
    // 3.
    double alpha = std::min(1.0, stage.banner_t * 2) * std::min(1.0, (t - hud.banner_start) * 5);
    // 4.
    if (card_on && hud.banner_y < 190 && hud.banner_start <= hud.card_start) {
        // The arriving card takes the banner's place within 0.15 s: at 0.05 s k is 1 - 0.05 / 0.15
        // = 0.67. At zero the banner's own timer is ended, so that it does not come back when the
        // card leaves.
        const double k = std::clamp(1 - (ENEMY_CARD_TIME - stage.enemy_card_t) / 0.15, 0.0, 1.0);
        alpha *= k;
        if (k <= 0) {
            stage.banner_t = 0;
            return none();
        }
    }
    // 5.
    const double w = CardArt::text_w(stage.banner, 22) + 24;
    const Rect box{std::floor(320 - w / 2), hud.banner_y, w, 24};
    hud.banner_last.box = box;
    hud.banner_last.alpha = alpha;
    hud.banner_last.text = stage.banner;
    return {box, alpha};
}

void Main::_draw_banner(const BannerBox& b) {
    if (hud.banner_old.alpha > 0) {
        const double a = hud.banner_old.alpha * (1 - (t - hud.banner_old.time) / 0.15);
        if (a > 0) {
            _banner_at(hud.banner_old.box, a, hud.banner_old.text);
        } else {
            hud.banner_old.alpha = 0;
        }
    }
    if (b.alpha > 0) _banner_at(b.box, b.alpha, stage.banner);
}

void Main::_banner_at(const Rect& r, double alpha, std::string_view text) {
    Canvas& c = screen.canvas();
    c.fill_rect(grown(r, 1), CardArt::OUTLINE.at_alpha(0.9 * alpha));
    Pal::frame(c, r, BOX_LINE.at_alpha(alpha));
    c.fill_rect(grown(r, -1), BOX_FILL.at_alpha(0.88 * alpha));
    CardArt::text(c, {r.x + 12, r.y + 19}, text, CardArt::GOLD.at_alpha(alpha), 22, Color{0, 0, 0, alpha});
}

// Draws the families as nodes joined by arrows and highlights two of them: the enemy's last family
// gets a white frame, and the one that beats it gets gold, a thicker edge and a tag. In the demo,
// or while the enemy has no last family, nothing is highlighted.
void Main::_draw_triangle() {
    Canvas& c = screen.canvas();
    const int foe_last = demo ? -1 : shown->ship(1 - me).last_fam;
    const int counter = foe_last >= 0 && foe_last < 3 ? Cards::counter_of(foe_last) : -1;

    // 2. Edges, each toward the family it beats.
    for (int f = 0; f < 3; ++f) {
        const Vec2 a = TRI_NODES[f], b = TRI_NODES[Cards::BEATS[f]];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        // d is the unit vector along the edge and nrm its perpendicular; the arrow head is built
        // from them, 4 back and 3 to each side, whatever the slope.
        const Vec2 d{(b.x - a.x) / len, (b.y - a.y) / len};
        const Vec2 nrm{-d.y, d.x};
        const Vec2 p0{a.x + 11 * d.x, a.y + 11 * d.y}, p1{b.x - 11 * d.x, b.y - 11 * d.y};
        const Color col = f == counter ? Pal::GOLD : Color::rgb(0xb4a382);
        Pal::line(c, p0, p1, col);
        if (f == counter) Pal::line(c, {p0.x, p0.y + 1}, {p1.x, p1.y + 1}, col);
        Pal::line(c, p1, {p1.x - 4 * d.x + 3 * nrm.x, p1.y - 4 * d.y + 3 * nrm.y}, col);
        Pal::line(c, p1, {p1.x - 4 * d.x - 3 * nrm.x, p1.y - 4 * d.y - 3 * nrm.y}, col);
        const double m = std::floor(std::max(std::abs(p1.x - p0.x), std::abs(p1.y - p0.y)));
        if (m > 4) {
            for (int k = 0; k < 2; ++k) {
                // Two dots run along each edge half a cycle apart, with a further shift per family
                // so that the edges are not in step.
                const double u = pmod(0.55 * t + 0.33 * f + 0.5 * k, 1.0);
                const double fr = std::round(u * m) / std::max(1.0, m);
                // Fades a dot near both ends: it is at full strength from a sixth of the way, and
                // at u = 0.05 it has 0.9 * 0.3 = 0.27.
                const double la = 0.9 * std::min(1.0, std::min(u, 1 - u) * 6);
                Pal::px(c, p0.x + (p1.x - p0.x) * fr, p0.y + (p1.y - p0.y) * fr, col.lightened(0.55).at_alpha(la));
            }
        }
    }

    // 3. Nodes, 4. labels, 5. the counter's tag.
    for (int f = 0; f < 3; ++f) {
        const Vec2 n = TRI_NODES[f];
        const Color fc = CardArt::FRAME[f];
        Color fill = fc.darkened(0.55);
        if (stage.tri_pulse == f && stage.tri_pulse_t > 0) fill = blend(fill, WHITE, std::min(1.0, stage.tri_pulse_t * 0.5));
        const Rect box{n.x - 8, n.y - 8, 16, 16};
        c.fill_rect(box, fill);
        Color edge = fc.lightened(0.2);
        if (f == counter) edge = pmod(t, 0.6) < 0.35 ? Pal::GOLD : fc;
        Pal::frame(c, box, edge);
        if (f == foe_last) Pal::frame(c, grown(box, 2), WHITE.at_alpha(0.85));
        if (f == counter) Pal::frame(c, grown(box, 2), Pal::GOLD.at_alpha(0.6));
        const auto [iw, ih] = MenuArt::icon_size(TRI_ICONS[f]);
        MenuArt::icon(c, TRI_ICONS[f], n.x - iw / 2, n.y - ih / 2);

        const std::string_view name = Cards::FAMILIES[f];
        const Color ink = fc.lightened(0.45);
        if (f == Cards::CANONS) {
            _txt({n.x + 11, n.y - 1}, name, ink);
        } else if (f == Cards::EQUIPAGE) {
            _txt({n.x + 11, n.y + 4}, name, ink);
        } else {
            _txt({n.x - 11 - CardArt::text_w(name), n.y + 4}, name, ink);
        }
        if (f == counter) {
            const Vec2 p{n.x + TRI_TAGS[f].x, n.y + TRI_TAGS[f].y};
            const Rect tag{p.x, p.y, CardArt::text_w("+2") + 4, 10};
            c.fill_rect(tag, Color::rgb(0x2a2008));
            Pal::frame(c, tag, Pal::GOLD);
            CardArt::text(c, {p.x + 2, p.y + 8}, "+2", Pal::GOLD);
        }
    }
}

// Draws one ship's panel, the left one for side 0 and the right one for side 1, with the same
// offsets from x. The frame is blue for the local player's ship; with two players on one screen,
// or in the demo, the left ship counts as local too.
void Main::_ship_panel(int side) {
    side &= 1;
    const double x = side == 0 ? 4 : 432;
    const ShipRecord& ship = shown->ship(side);
    // 1.
    const bool local = side == me || ((hotseat || demo) && side == 0);
    _panel({x, 4, 204, SHIP_PANEL_H}, 0.96, Color::rgb(local ? 0x4a7ad0 : 0xc04a44));

    // 2.
    {
        const std::string_view name = ship.name.view();
        const char* tag = "";
        if (hotseat) {
            tag = side == 0 ? " (J1)" : " (J2)";
        } else if (!demo && side == me) {
            tag = " (toi)";
        }
        char buf[96];
        std::snprintf(buf, sizeof buf, "%.*s%s", static_cast<int>(name.size()), name.data(), tag);
        _txt({x + 7, 13}, buf, Color::rgb(local ? 0xffe9b0 : 0xffc8b8));
        const std::string_view type = ShipTypes::TYPE_NAMES[shown->ship_type(side)];
        _txt({x + 199 - CardArt::text_w(type), 13}, type, Color::rgb(0xb8a8d8));
    }

    // 3.
    if (shown->winner < 0 && shown->current == side) {
        screen.canvas().fill_rect({x + 2, 6, 2, 9}, pmod(t, 1.0) < 0.6 ? Pal::GOLD : Pal::GOLD_DARK);
    }

    // 4.
    {
        const int64_t hull = _lagged(side, 0, ship.coque);
        const int64_t crew = _lagged(side, 1, ship.moral);
        const int64_t gold = _lagged(side, 2, ship.gold);
        char buf[24];
        const Color hc = Color::rgb(hull > 15 ? 0x6fcf5a : hull > 7 ? 0xe8b923 : 0xe2421a);
        std::snprintf(buf, sizeof buf, "%lld/%d", static_cast<long long>(hull), 30);
        // The last argument numbers the six gauges, three per side, so the right ship has 3 to 5.
        // It selects the animation state in view and delays the glint.
        _gauge(x, 17, "Coque", hull, 30, hc, buf, false, side * 3);
        std::snprintf(buf, sizeof buf, "%lld/%d", static_cast<long long>(crew), 30);
        _gauge(x, 29, "Équipage", crew, 30, Color::rgb(0x5aa0e8), buf, true, side * 3 + 1);
        std::snprintf(buf, sizeof buf, "%lld/%d", static_cast<long long>(gold), 50);
        _gauge(x, 41, "Or", gold, 50, Pal::GOLD, buf, false, side * 3 + 2);
    }

    // 5. and 6.; in the end screen what its panel covers is left out.
    const Rect hide = grown(_end_rect(), 1);
    const bool ending = mode == Mode::end;
    const auto st = _shown_statuses(side);
    for (int k = 0; k < 6; ++k) {
        const double qx = x + 7 + STATUS_STEP * k;
        if (ending && meets({qx - 1, STATUS_Y - 1, 16, 16}, hide)) continue;
        _status_square(qx, STATUS_Y, k, st[k].on, st[k].number, ship.mutiny && k == 3, side * 6 + k);
    }
    if (!(ending && meets({x + 102, STATUS_Y - 1, 16, 16}, hide))) _flag_square(x + 103, STATUS_Y, ship.pavillon_key());

    // 7.
    const std::string_view trait = GameState::TRAITS[shown->ship_type(side)][0];
    _txt({x + 199 - CardArt::text_w(trait), 61}, trait, Color::rgb(0x9fe0ff));
}

// Draws a gauge cell by cell: solid up to the animated fill, pale where points were just lost,
// faint beyond. A key outside 0 to 5 gives a plain gauge without animation or glint.
void Main::_gauge(double x, double y, std::string_view label, int64_t n, int64_t max, const Color& col,
                  std::string_view text, bool zones, int key) {
    Canvas& c = screen.canvas();
    // 1.
    _txt({x + 7, y + 7}, label, Color::rgb(0xe9dcb8));
    const double bx = x + 47;
    // 2.
    int64_t filled = n, ghost = n;
    const bool keyed = key >= 0 && key < 6;
    if (keyed && view.gauge_fill[key] >= 0) {
        // The fill is rounded down and held at n or less, the ghost rounded up and held at n or
        // more, so neither contradicts the figure. With n at 15, a fill of 12.4 lights 12 cells
        // and a ghost of 17.2 reaches 18. The 0.001 absorbs floating-point error near whole
        // numbers.
        filled = std::min<int64_t>(n, static_cast<int64_t>(std::floor(view.gauge_fill[key] + 0.001)));
        ghost = std::max<int64_t>(n, static_cast<int64_t>(std::ceil(view.gauge_ghost[key] - 0.001)));
    }
    // 4. The glint's place on this gauge now.
    const double gl = keyed ? pmod(t - 0.9 * key, 7) * static_cast<double>(max + 4) / 1.2 - 2 : -100;
    // 3. and 5.
    for (int64_t k = 0; k < max; ++k) {
        // k / 10 is an integer division, so a zoned gauge of 30 gets lighter in three steps: cells
        // 0 to 9 plain, 10 to 19 by 0.12, 20 to 29 by 0.24.
        Color cc = zones ? col.lightened(0.12 * static_cast<double>(k / 10)) : col;
        if (k < filled) {
            if (filled < n && k >= filled - 2) cc = cc.lightened(0.45);
            // gl sweeps from -2 to max + 2 in 1.2 s and then runs on past the end until its 7 s
            // are over, so the glint passes once per period. It lights cells closer than 2, less
            // with distance.
            const double dk = std::abs(static_cast<double>(k) - gl);
            if (keyed && dk < 2) cc = cc.lightened(0.28 * (1 - dk / 2));
        } else if (k >= n && k < ghost) {
            cc = GHOST;
        } else {
            cc = zones && (k + 1) % 10 == 0 ? CardArt::CHIP_HAUT.at_alpha(0.3) : WHITE.at_alpha(0.1);
        }
        // Up to 30 cells have a pitch of 4; longer gauges use a pitch of 2 with one extra pixel
        // after each ten, so cell 49 starts at 98 + 4 = 102 from bx.
        const Rect cell = max <= 30 ? Rect{bx + 4.0 * k, y + 1, 3, 6}
                                    : Rect{bx + 2.0 * k + static_cast<double>(k / 10), y + 1, 2, 6};
        c.fill_rect(cell, cc);
    }
    // 6.
    _txt({bx + 123, y + 7}, text, col.lightened(0.2));
}

// Squares 0 to 2 are good for the ship and light up green, the others red. pulse indexes the flash
// timers in view; a negative or too large one draws no ring.
void Main::_status_square(double x, double y, int k, bool on, int64_t count, bool alarm, int pulse) {
    Canvas& c = screen.canvas();
    const bool good = k < 3;
    Color bg = Color::rgb(0x24180e), ic = WHITE.at_alpha(0.2);
    if (on) {
        bg = Color::rgb(good ? 0x2f6a3a : 0x7a2820);
        ic = Color::rgb(good ? 0xd8ffc0 : 0xffd0b8);
    }
    if (alarm && pmod(t, 0.6) < 0.35) bg = Color::rgb(0xc02a1a);
    const Rect sq{x, y, 13, 13};
    c.fill_rect(sq, bg);
    Pal::frame(c, sq, on ? ic.darkened(0.3) : Color{0, 0, 0, 0.6});
    if (k >= 0 && k < 6) Pal::sprite(c, x + 2, y + 2, STATUS_ICONS[k], SpriteColors{{'k', ic}});
    if (on && count > 0) {
        c.fill_rect({x + 9, y + 8, 4, 5}, Color{0, 0, 0, 0.75});
        Pal::sprite(c, x + 10, y + 8, DIGITS[std::min<int64_t>(count, 9)], SpriteColors{{'k', WHITE}});
    }
    if (pulse >= 0 && static_cast<size_t>(pulse) < view.status_pulse.size() && view.status_pulse[pulse] > 0) {
        // u runs from 0 to 1 as the 0.6 s timer empties. The ring grows from 1 to 3 pixels out,
        // brightening until u = 0.17 and then fading: with 0.3 s left, u is 0.5, the gap 2 and env
        // 0.5 / 0.83 = 0.6.
        const double u = 1 - view.status_pulse[pulse] / 0.6;
        const double gp = 1 + std::round(2 * u);
        const double env = u < 0.17 ? u / 0.17 : (1 - u) / 0.83;
        Pal::frame(c, grown(sq, gp), ic.lightened(0.4).at_alpha(0.9 * env));
    }
}

void Main::_flag_square(double x, double y, std::string_view flag) {
    Canvas& c = screen.canvas();
    const ShipArt::PavStyle* style = ShipArt::pav_style(flag);
    // An unknown or missing flag gives an empty outline. The style test is part of on, so style is
    // dereferenced below only when it is set.
    const bool on = style && (flag == "noir" || flag == "rouge" || flag == "or");
    const Rect sq{x, y, 13, 13};
    c.fill_rect(sq, Color::rgb(flag == "noir" ? 0x8a7a66 : on ? 0x3e2e1e : 0x24180e));
    Pal::frame(c, sq, on ? Pal::GOLD : Color{0, 0, 0, 0.6});
    c.fill_rect({x + 3, y + 2, 1, 9}, on ? Pal::WOOD_LIGHT : WHITE.at_alpha(0.2));
    if (on) {
        c.fill_rect({x + 4, y + 2, 7, 5}, style->field);
        c.fill_rect({x + 4, y + 2, 7, 1}, style->field.lightened(0.2));
        Pal::px(c, x + 7, y + 4, flag == "or" ? ShipArt::PAV_INK_K : ShipArt::PAV_INK_W);
    } else {
        Pal::frame(c, {x + 4, y + 2, 7, 5}, WHITE.at_alpha(0.2));
    }
}

// Builds the tooltip of status square k, numbered as in _ship_panel; a k outside 0 to 5 or a
// missing state gives an empty string. part stays empty while the status is off, which drops the
// figure from the text.
std::string Main::_status_tip(int side, int k) const {
    if (!shown || k < 0 || k >= 6) return {};
    side &= 1;
    const ShipRecord& ship = shown->ship(side);
    const bool mine = side == me && !demo;
    const char* your = mine ? "tes" : "ses";
    const auto st = _shown_statuses(side);
    const bool on = st[k].on;
    const long long count = st[k].number;
    char buf[256];
    char part[64] = "";
    switch (k) {
        case 0:
            if (on) std::snprintf(part, sizeof part, " +%lld", count);
            std::snprintf(buf, sizeof buf, "PUISSANCE%s : +1 à %s cartes par 10 marins (+3 au plus).", part, your);
            break;
        case 1:
            std::snprintf(buf, sizeof buf, "CHARGE DOUBLE : la prochaine carte Canons compte double. Posée par la Double charge.");
            break;
        case 2:
            if (side == me || demo) {
                std::snprintf(buf, sizeof buf, "FILETS : le prochain abordage ennemi échoue. Tendus par la carte Filets.");
            } else if (on) {
                std::snprintf(buf, sizeof buf, "FILETS : ton prochain abordage échouera (il les arrachera).");
            } else {
                std::snprintf(buf, sizeof buf, "FILETS : s'il en tend, ton prochain abordage échouera.");
            }
            break;
        case 3:
            if (ship.mutiny) {
                std::snprintf(buf, sizeof buf,
                              "PLUS UN MARIN : le prochain tour est perdu, le navire rentre au port recruter 2 marins.");
            } else {
                int n = std::snprintf(buf, sizeof buf, "ÉQUIPAGE EN DANGER : 5 marins ou moins ; à 0, un tour perdu au port.");
                n = std::clamp(n, 0, static_cast<int>(sizeof buf) - 1);
                if (ship.abri > 0) {
                    std::snprintf(buf + n, sizeof buf - n, " Recrues à l'abri encore %lld tour%s : il %s reste au moins 1 marin.",
                                  static_cast<long long>(ship.abri), ship.abri > 1 ? "s" : "", mine ? "te" : "lui");
                }
            }
            break;
        case 4:
            if (on) std::snprintf(part, sizeof part, " (%lld)", static_cast<long long>(ship.leaks));
            std::snprintf(buf, sizeof buf,
                          "VOIES D'EAU%s : -1 coque chacune par tour. Le Charpentier en ferme une, les Calfats toutes.", part);
            break;
        default:
            if (on) {
                std::snprintf(part, sizeof part, " (encore %lld tour%s)", static_cast<long long>(ship.fire),
                              ship.fire > 1 ? "s" : "");
            }
            std::snprintf(buf, sizeof buf, "INCENDIE%s : -1 coque et -1 marin par tour. Les Seaux d'eau l'éteignent.", part);
            break;
    }
    std::string out = buf;
    if (!on) out += " (carré éteint)";
    return out;
}

// The slots run from the left edge towards the middle for side 0 and from the right edge for side
// 1: slot 2 is at 8 + 34 = 42 or at 618 - 34 = 584.
Rect Main::_kept_slot(int side, int k) const {
    const double x = (side & 1) == 0 ? 8 + 17 * k : 618 - 17 * k;
    return {x, static_cast<double>(KEPT_Y), static_cast<double>(KEPT_W), static_cast<double>(KEPT_H)};
}

// Gives the kept cards to display for one side. For the local player who can act, this is the
// selection being made in g's hand; otherwise the list comes from shown, with indices outside the
// hand skipped.
Main::KeptIds Main::_kept_ids(int side) const {
    KeptIds out;
    if (!shown) return out;
    side &= 1;
    const bool local = side == me;
    if (local && hand.hand_gone && t >= hand.redeal_t) return out;
    if (local && !demo && _can_act()) {
        // The cards chosen now, in hand order.
        const CardList& h = g->hands[me & 1];
        for (size_t i = 0; i < h.size(); ++i) {
            if (std::find(hand.keep_sel.begin(), hand.keep_sel.end(), static_cast<int>(i)) != hand.keep_sel.end())
                out.push_back(h[i]);
        }
        return out;
    }
    const CardList& h = shown->hands[side];
    for (int i : shown->kept[side])
        if (i >= 0 && static_cast<size_t>(i) < h.size()) out.push_back(h[i]);
    return out;
}

// Compares the families to be shown with the markers on screen and animates the difference: new
// markers open, vanished ones close. Comparing families is enough, because a marker's back is
// drawn from the family alone.
void Main::_draw_kept() {
    Canvas& c = screen.canvas();
    for (int side = 0; side < 2; ++side) {
        const KeptIds ids = _kept_ids(side);
        auto& marks = hud.kept_shown[side];
        auto& gone = hud.kept_gone[side];
        bool same = marks.size() == ids.size();
        for (size_t i = 0; same && i < ids.size(); ++i) same = marks[i].family == Cards::fam(ids[i]);
        if (!same) {
            // A marker of the same family carries over: only real changes animate.
            FixedVec<Hud::KeptMark, 8> next;
            std::array<bool, 8> used{};
            for (size_t i = 0; i < ids.size(); ++i) {
                const int fam = Cards::fam(ids[i]);
                double when = t;
                for (size_t j = 0; j < marks.size(); ++j) {
                    // used lets an old marker be matched once, so when two of the same family
                    // become one, the other is left over and closes.
                    if (!used[j] && marks[j].family == fam) {
                        used[j] = true;
                        when = marks[j].time;
                        break;
                    }
                }
                next.push_back({fam, when, static_cast<int>(i)});
            }
            for (size_t j = 0; j < marks.size(); ++j) {
                if (used[j]) continue;
                if (gone.full()) gone.erase_at(0);
                gone.push_back({marks[j].family, t, static_cast<int>(j)});
            }
            marks = next;
        }
        for (size_t j = 0; j < gone.size();) {
            const double u = (t - gone[j].time) / KEPT_FLIP;
            if (u >= 1) {
                // After an erase the next entry moves into place j, so j is not advanced.
                gone.erase_at(j);
                continue;
            }
            Rect r = _kept_slot(side, gone[j].slot);
            r.w = std::round(KEPT_W * (1 - std::max(0.0, u)));
            if (r.w > 0) CardArt::draw_mini_back(c, r, gone[j].family);
            ++j;
        }
        for (size_t i = 0; i < marks.size(); ++i) {
            const double u = std::clamp((t - marks[i].time) / KEPT_FLIP, 0.0, 1.0);
            Rect r = _kept_slot(side, static_cast<int>(i));
            r.w = std::round(KEPT_W * u);
            if (r.w > 0) CardArt::draw_mini_back(c, r, marks[i].family);
            // The rectangle is recorded once the marker is fully open. For the enemy's cards, and
            // in the demo, the id is withheld and just the family is passed on.
            if (u >= 1) {
                const bool own = side == me && !demo;
                scr.kept_rects.push_back({r, side, marks[i].family, own ? ids[i] : NO_CARD});
            }
        }
    }
}
