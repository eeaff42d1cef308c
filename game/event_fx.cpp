// What each event of a shown step looks and sounds like on the ships, the
// small numbers that say what changed, and a ship going down.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "art/pal.h"
#include "art/ship_art.h"
#include "game/effect_make.h"
#include "game/main.h"

namespace {

using effect_make::add;
using effect_make::timed;

constexpr Color rgb(uint32_t v) { return Color::rgb(v); }

// The height of mast m as it stood in st (a jury mast is half as tall).
double mast_height(const GameState& st, int side, int m) {
    // Events carry a mast number, not an array slot. Geo::mast_index does the conversion here, so
    // callers pass e.m as it stands, and the jury flag and the height are read from the same slot.
    const auto i = static_cast<size_t>(Geo::mast_index(m));
    return st.ship(side).jury[i] ? Geo::MAST_H[i] / 2 : Geo::MAST_H[i];
}

}  // namespace

// Linear search of the crew by id. A negative side or an id that is not aboard gives look 0, so an
// effect has a look to use in either case.
int64_t Main::_find_look(const GameState& st, int side, int64_t id) {
    if (side < 0) return 0;
    for (const auto& c : st.ship(side).crew)
        if (c.id == id) return c.look;
    return 0;
}

// The result is already in screen coordinates and must not go through _to_screen again. Sail i is
// three per mast: i = 7 gives mast 2, level 1. With nothing shown, or an index outside 0 to 8, the
// rect is empty.
Rect Main::_sail_rect(int s, int i) const {
    if (!shown || i < 0 || i >= 9) return {};
    const int m = i / 3, level = i % 3;
    const ShipRecord& sh = shown->ship(s);
    Rect r = Geo::sail_rect(m, level, sh.jury[static_cast<size_t>(m)]);
    // The height is cut while the rect is still in the ship's own coordinates, before _local_rect
    // converts it.
    if (sh.sails[static_cast<size_t>(i)] == S_FURLED) r.h = 4;
    return _local_rect(s, r);
}

// Turns one event into timed effects, texts and sounds. What the step may have removed or changed
// (a sailor, a standing mast) is read from old; what it led to (the floating sailor, the recruited
// crew) is read from nw.
void Main::_event_fx(const EventRecord& e, const GameState& old, const GameState& nw) {
    // The mask makes s a valid index for any e.s, but a side of -1 comes out as 1. Code that must
    // tell "no side" apart has to test e.s itself, as _stat_texts does.
    const int s = e.s & 1;
    const double face = Geo::dir(s);
    // Ship coordinates to screen coordinates for this event's side. Positions taken from e.x are
    // used without it: they are on the screen already.
    const auto P = [this, s](Vec2 p) { return _to_screen(s, p); };
    // A text over the event's ship, moving with it.
    const auto say = [this, s, &P](Vec2 p, std::string_view text, Color col, double delay = 0) {
        fx.text(P(p), text, col, delay, s);
    };
    char buf[160];
    switch (e.k) {
        case Ev::recruit: {
            // Recruits get a starting place and a time, chosen by port_pending. From the port, the
            // third one (k = 2) starts at x = -78 and is held until scene_t + 1.08. Otherwise he
            // starts near the hatch at x = 4 and rises from scene_t + 0.12.
            for (size_t k = 0; k < e.ids.size(); ++k) {
                const int64_t id = e.ids[k];
                const double kk = static_cast<double>(k);
                if (view.port_pending[static_cast<size_t>(s)]) {
                    view.sdisp[id] = {s, -70 - 4 * kk, -24};
                    view.port_hold[id] = scene_t + 0.6 + 0.24 * kk;
                } else {
                    view.sdisp[id] = {s, -4 + 4 * kk, -22};
                    view.hatch_rise[id] = scene_t + 0.06 * kk;
                }
            }
            // The flag serves one recruit event. Left set, a later ordinary recruitment would also
            // come in from the port.
            view.port_pending[static_cast<size_t>(s)] = false;
            break;
        }
        case Ev::kill: {
            FxEffect f = timed(0, 1.0);
            f.pos = _sailor_screen(e.id);
            // Looked up in old, since a killed sailor may no longer be in the crew of nw.
            f.look = _find_look(old, s, e.id);
            fx.add(FxKind::dying, f);
            break;
        }
        case Ev::fall: {
            FxEffect f = timed(0, 0.6);
            f.from = _sailor_screen(e.id);
            // A landing place within 10 of the start, kept only if the sailor is not found in
            // nw.overboard. When he is, his own x wins, so the fall ends where he floats.
            double x = f.from.x + fx.uniform(-10, 10);
            for (const auto& w : nw.overboard)
                if (w.id == e.id) x = w.x;
            f.to = {x, 217};
            f.look = _find_look(old, s, e.id);
            fx.add(FxKind::fall, f);
            break;
        }
        case Ev::tear: {
            const Rect r = _sail_rect(s, e.i);
            FxEffect f = timed(0, 0.9);
            // The rect is on the screen already, so its centre is used directly.
            f.pos = {r.x + r.w / 2, r.y + r.h / 2};
            f.r = 3;
            fx.add(FxKind::puff, f);
            _sfx("sail");
            break;
        }
        case Ev::mast_hit: {
            const auto m = static_cast<size_t>(Geo::mast_index(e.m));
            // The burst sits 45 % of the way up the mast as it stood before the step: a mast 100
            // tall is hit at y = -65.
            fx.boom(P({Geo::MAST_LX[m], -20 - 0.45 * mast_height(old, s, e.m)}), 0.4);
            _sfx("crack");
            break;
        }
        case Ev::mast_fall: {
            const auto m = static_cast<size_t>(Geo::mast_index(e.m));
            FxEffect f = timed(0, 0.9);
            f.base = P({Geo::MAST_LX[m], -24});
            // Measured in old, because the jury flag in nw may already describe the mast after its
            // fall.
            f.len = mast_height(old, s, e.m);
            // The sign is turned against the ship's direction, so the masts of the two sides get
            // mirrored values if their directions differ in sign.
            f.dirx = -face;
            f.side = s;
            f.o0 = _origin(s);
            fx.add(FxKind::mastfall, f);
            _sfx("crack");
            say({0, -90}, "Mât abattu !", rgb(0xffb0a0), 0.3);
            break;
        }
        case Ev::ignite:
            fx.boom(P({Geo::cell_lx(e.cell), -24}), 0.5);
            _sfx("fire");
            break;
        case Ev::burn: {
            FxEffect f = timed(0, 1.2);
            f.pos = P({0, -34});
            f.r = 4;
            fx.add(FxKind::puff, f);
            break;
        }
        case Ev::leak:
            // Only x comes from the ship; the splash keeps to the fixed water line.
            fx.splash({_origin(s).x, Geo::WATER_Y}, 0.8);
            say({44, -20}, "Voie d'eau !", rgb(0x8fd0ff), 0.4);
            break;
        case Ev::water:
            // One ring per unit of e.n, at most 16, so a large count cannot flood the effects.
            // With e.n = 3 the rings are at x = -30, -5 and 20 and start at 0, 0.12 and 0.24 s.
            for (int64_t j = 0; j < e.n && j < 16; ++j) {
                FxEffect f = timed(0.12 * static_cast<double>(j), 0.8);
                f.pos = P({-30.0 + 25 * static_cast<double>(j), 2});
                f.col = Pal::WATER_HI;
                fx.add(FxKind::ring, f);
            }
            _sfx("splash");
            break;
        case Ev::patch: _sfx("hammer"); break;
        case Ev::fish: {
            FxEffect f = timed(0, 0.4);
            // The hook leaves from the point (-40, -30), the same one where the chest, the loot
            // and the income arrive.
            f.from = P({-40, -30});
            f.to = {e.x, Geo::WATER_Y};
            fx.add(FxKind::hook, f);
            _sfx("chest");
            break;
        }
        case Ev::dive: {
            fx.splash({e.x, Geo::WATER_Y}, 1.0);
            FxEffect f = timed(0, 0.55);
            // The hook's path in reverse: from the water at e.x to the ship.
            f.from = {e.x, Geo::WATER_Y};
            f.to = P({-40, -30});
            fx.add(FxKind::chest, f);
            fx.text({e.x, 174}, "Un coffre !", Pal::GOLD, 0.15);
            _sfx("chest");
            break;
        }
        case Ev::coins: _sfx("coin"); break;
        case Ev::board: {
            const Vec2 a = _origin(0), b = _origin(1);
            // Boarding concerns both ships, so its effects are centred between the two origins and
            // its text is not tied to a side.
            const Vec2 mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
            // Eight rings, 0.08 s apart: the last one starts at 0.56 s and ends at 0.96 s.
            for (int i = 0; i < 8; ++i) {
                FxEffect f = timed(0.08 * i, 0.4);
                f.pos = add(mid, {fx.uniform(-30, 30), -28 + fx.uniform(-6, 6)});
                f.col = rgb(0xf0f0f0);
                fx.add(FxKind::ring, f);
            }
            _sfx("sabre");
            fx.text({mid.x, mid.y - 60}, "À l'abordage !", rgb(0xffe08a));
            break;
        }
        case Ev::loot: {
            // The clamp limits the coins in flight to 8, and a negative amount gives none. The
            // text below still tells the full amount: 12 gold shows 8 coins and "12".
            const int n = static_cast<int>(std::clamp<int64_t>(e.n, 0, 8));
            for (int i = 0; i < n; ++i) {
                // Only the even coins name the coin sound, so a full flight of eight names it four
                // times.
                FxEffect f = timed(0.04 * i, 0.45, i % 2 == 0 ? "coin" : "");
                // s is the side that gains: the coins leave the other ship, 1 - s, for this one.
                f.from = _to_screen(1 - s, {-40, -30});
                // Each coin lands 2 further along x than the one before, so they do not all end on
                // the same spot.
                f.to = add(P({-40, -30}), {2.0 * i, 0});
                f.arc = 36;
                fx.add(FxKind::coin, f);
            }
            if (e.n > 0) {
                std::snprintf(buf, sizeof buf, "Pillage : %lld or !", static_cast<long long>(e.n));
                fx.text({320, 144}, buf, Pal::GOLD);
            }
            break;
        }
        case Ev::flag: {
            // The clamp keeps the lookup inside the first four flags whatever the event holds. An
            // entry without a name shows nothing.
            const auto fi = static_cast<size_t>(std::clamp(e.flag, 0, 3));
            const FlagInfo& info = GameState::FLAGS[fi];
            if (info.name.empty()) break;
            const auto* style = ShipArt::pav_style(info.key);
            // The flag's field colour is lightened for the text; a flag without a style falls back
            // to white.
            const Color col = style ? style->field.lightened(0.45) : WHITE;
            // The name is a view with a length, not a terminated string, hence the precision
            // argument.
            std::snprintf(buf, sizeof buf, "%.*s !", static_cast<int>(info.name.size()), info.name.data());
            say({0, -96}, buf, col, 0.2);
            break;
        }
        case Ev::flag_down: say({0, -96}, "Pavillon abattu !", rgb(0xffb0a0), 0.1); break;
        case Ev::cheer:
            say({0, -60}, "Hourra !", rgb(0xffe08a));
            _sfx("cheer");
            break;
        case Ev::mutiny_soon: say({0, -70}, "Plus un marin à bord !", rgb(0xff9a8a), 0.6); break;
        case Ev::mutiny: {
            view.port_trip[static_cast<size_t>(s)] = scene_t;
            // Read and cleared by the recruit case: the next recruits of this side start from the
            // port instead of the hatch.
            view.port_pending[static_cast<size_t>(s)] = true;
            // The quay place behind the ship at its port distance. The 70 here and the step of 4
            // below match the starting offsets of the recruit case.
            const double q = Geo::ship_cx(s, PORT_DIST) - 70 * face;
            const ShipRecord& sh = nw.ship(s);
            // At most two of the new crew wait on the quay, or fewer if the crew is smaller. They
            // are taken from nw, where the recruits are already aboard. The second stands 4
            // further back and stays 0.06 s longer.
            for (size_t r = 0; r < 2 && r < sh.crew.size(); ++r) {
                const double rr = static_cast<double>(r);
                FxEffect f = timed(0, 0.6 + 0.06 * rr);
                f.pos = {q - 4 * rr * face, Fx::QUAY_Y};
                f.look = sh.crew[r].look;
                fx.add(FxKind::wait, f);
            }
            // On a shared screen there is no "you", so the ship is named. Otherwise the wording
            // depends on whether the ship going to port is the player's own.
            if (hotseat) {
                std::snprintf(buf, sizeof buf, "%s rentre au port recruter : l'autre rejoue !", nw.ship(s).name.str().c_str());
                _banner(buf, 3.0);
            } else if (s == me) {
                _banner("Plus un marin : tu rentres au port recruter, ton tour est perdu", 3.0);
            } else {
                std::snprintf(buf, sizeof buf, "%s rentre au port recruter : tu rejoues !", nw.ship(s).name.str().c_str());
                _banner(buf, 3.0);
            }
            _sfx("bell");
            break;
        }
        case Ev::cast_off: _sfx("rope"); break;
        case Ev::sabotage:
            say({0, -78}, "Sabotage !", rgb(0xffb0a0), 0.3);
            // Ten higher and 0.2 s later than the first text, so that both can be read.
            if (e.n > 0) say({0, -88}, "Carte gardée perdue !", rgb(0xffb0a0), 0.5);
            break;
        case Ev::cap:
            say({0, -96}, "Cap sur le port !", Pal::GOLD, 0.2);
            _banner("Cap sur le port !", 2.2);
            _sfx("bell");
            break;
        case Ev::hold:
            // Here s is the side holding the loot, not the one recruiting: when s is the player,
            // the text speaks of the opponent.
            if (hotseat) _banner("Au port : au retour, un tour pour arrêter son butin", 3.0);
            else if (s == me) _banner("Il recrute : à son retour, il pourra encore t'arrêter !", 3.0);
            else _banner("Tu recrutes au port : à ton retour, arrête son butin !", 3.0);
            break;
        case Ev::nets_hold: say({0, -70}, "Les filets tiennent !", rgb(0xe9dcb8), 0.2); break;
        case Ev::nets: say({0, -78}, "Filets tendus", rgb(0xbff0a0), 0.3); break;
        case Ev::charge: say({0, -78}, "Charge double !", rgb(0xff8a6a), 0.3); break;
        case Ev::douse: say({0, -78}, "Incendie éteint", rgb(0x8fd0ff), 0.3); break;
        case Ev::chest_up: {
            FxEffect f = timed(0, 0.9);
            // e.x is a screen position, so the ring stays where the chest comes up and takes
            // nothing from the ship.
            f.pos = {e.x, 215};
            f.col = Pal::GOLD;
            fx.add(FxKind::ring, f);
            _sfx("chest");
            break;
        }
        case Ev::drown: {
            FxEffect f = timed(0, 0.8);
            f.pos = {e.x, 216};
            f.col = WHITE.at_alpha(0.8);
            fx.add(FxKind::ring, f);
            break;
        }
        case Ev::storm: {
            const std::array<double, 3> xs = {58, -6, -66};
            // P supplies only x, so the splashes spread along the ship while y stays on the water
            // line. They follow each other by 0.08 s.
            for (size_t j = 0; j < 3; ++j) fx.splash({P({xs[j], 0}).x, Geo::WATER_Y}, 0.9, 0.08 * static_cast<double>(j));
            _sfx("splash");
            break;
        }
        case Ev::income: {
            // At most three coins, whatever the income. They start 14 above the stern at x offsets
            // -4, 0 and 4 and drop onto one point; the first alone names the sound.
            const int n = static_cast<int>(std::clamp<int64_t>(e.n, 0, 3));
            const Vec2 stern = P({-40, -30});
            for (int j = 0; j < n; ++j) {
                FxEffect f = timed(0.07 * j, 0.35, j == 0 ? "coin" : "");
                f.from = add(stern, {4.0 * j - 4, -14});
                f.to = stern;
                f.arc = 6;
                fx.add(FxKind::coin, f);
            }
            break;
        }
        case Ev::pass: {
            // A pass that brings no gold has no effect to show.
            if (e.n <= 0) break;
            const Vec2 stern = P({-40, -30});
            for (int j = 0; j < 3; ++j) {
                FxEffect f = timed(0.07 * j, 0.4);
                f.from = stern;
                // The reverse of the income: the coins start together at the stern and fan out to
                // -4, 0 and 4.
                f.to = add(stern, {4.0 * j - 4, -4});
                f.arc = 10;
                fx.add(FxKind::coin, f);
            }
            break;
        }
        // Events without a case, such as Ev::card, show nothing here; _stat_texts reads the card
        // events for their price.
        default: break;
    }
}

// Shows the difference between a (before) and b (after) as texts over each ship. The events are
// used only to find what was paid for cards and why hull was lost.
void Main::_stat_texts(const GameState& a, const GameState& b, const std::vector<EventRecord>& evs) {
    // 1.
    std::array<int64_t, 2> paid{0, 0};
    bool has_card = false;
    for (const auto& e : evs) {
        if (e.k != Ev::card) continue;
        has_card = true;
        // The price is asked of a, the state in which the card was played. Events without a side
        // or with an invalid card add nothing.
        if (e.s >= 0 && Cards::valid(e.card)) paid[static_cast<size_t>(e.s & 1)] += a.cost_of(e.s & 1, e.card);
    }
    struct Item {
        std::string text;
        Color col;
        // The gauge the text belongs to: 0 hull, 1 crew, 2 gold. _lag_left takes it for the text's
        // delay.
        int key;
    };
    char buf[96];
    for (int s = 0; s < 2; ++s) {
        std::vector<Item> items;
        const ShipRecord& sa = a.ship(s);
        const ShipRecord& sb = b.ship(s);
        // Hull, with the phase's reasons for a loss.
        const int64_t dc = sb.coque - sa.coque;
        if (dc != 0) {
            std::snprintf(buf, sizeof buf, "%+lld coque", static_cast<long long>(dc));
            std::string text = buf;
            // Causes are given only for a step without any card event, whichever side played it.
            if (dc < 0 && !has_card) {
                std::vector<std::string_view> why;
                for (const auto& e : evs) {
                    // The test on e.s < 0 is needed beside the mask: -1 & 1 is 1, so an event
                    // without a side would count for ship 1.
                    if ((e.s & 1) != s || e.s < 0) continue;
                    std::string_view r;
                    if (e.k == Ev::water) r = "eau";
                    else if (e.k == Ev::burn) r = "feu";
                    else if (e.k == Ev::storm) r = "tempête";
                    // Each cause is listed once, in the order first met: two water events and a
                    // fire give "-3 coque (eau, feu)" for a loss of 3.
                    if (!r.empty() && std::find(why.begin(), why.end(), r) == why.end()) why.push_back(r);
                }
                if (!why.empty()) {
                    text += " (";
                    for (size_t i = 0; i < why.size(); ++i) {
                        if (i) text += ", ";
                        text += why[i];
                    }
                    text += ")";
                }
            }
            items.push_back({text, dc > 0 ? rgb(0x9fe08a) : rgb(0xff8a7a), 0});
        }
        // Crew.
        const int64_t dm = sb.moral - sa.moral;
        if (dm != 0) {
            // The plural follows the absolute value: "-1 marin", "+2 marins".
            std::snprintf(buf, sizeof buf, std::abs(dm) == 1 ? "%+lld marin" : "%+lld marins", static_cast<long long>(dm));
            items.push_back({buf, dm > 0 ? rgb(0x9fd0ff) : rgb(0xffb0a0), 1});
        }
        // Gold: what was gained beside the card's price, then the price.
        const int64_t dg = sb.gold - sa.gold, cost = paid[static_cast<size_t>(s)];
        // gold's net change already includes the price, so adding the cost back gives the gain. A
        // card costing 4 with a net change of +2 shows "+6 or" and "-4 or". With a net change of
        // -4 the gain is 0 and the single text "-4 or" is shown by the next branch.
        if (cost > 0 && dg + cost > 0) {
            std::snprintf(buf, sizeof buf, "%+lld or", static_cast<long long>(dg + cost));
            items.push_back({buf, Pal::GOLD, 2});
            std::snprintf(buf, sizeof buf, "-%lld or", static_cast<long long>(cost));
            items.push_back({buf, Pal::GOLD, 2});
        } else if (dg != 0) {
            std::snprintf(buf, sizeof buf, "%+lld or", static_cast<long long>(dg));
            items.push_back({buf, Pal::GOLD, 2});
        }
        for (size_t i = 0; i < items.size(); ++i) {
            const double ii = static_cast<double>(i);
            // Texts stack upwards, 10 apart and 0.15 s after each other: the third is at y = -84
            // and waits 0.3 s, plus what _lag_left returns for its gauge.
            fx.text(_to_screen(s, {-10, -64 - 10 * ii}), items[i].text, items[i].col,
                    0.15 * ii + _lag_left(s, items[i].key), s);
        }
    }
}

// Adds the effects due between two readings, was and now. Counting the multiples crossed, instead
// of acting once per call, keeps the number of effects independent of the frame length.
void Main::_sinking_fx(int side, double was, double now) {
    const double cx = _origin(side).x;
    // One ring per 2 units, with was itself excluded so that nothing is repeated at the next call.
    // From 3.5 to 6.2, k takes 2 and 3, for the marks at 4 and 6.
    for (auto k = static_cast<int64_t>(std::floor(was / 2)) + 1; k <= static_cast<int64_t>(std::floor(now / 2)); ++k) {
        const double x = std::round(cx + fx.uniform(-56, 56));
        FxEffect f = timed(0, 0.6);
        f.pos = {x, 215};
        f.col = Pal::WATER_HI;
        fx.add(FxKind::ring, f);
        // Every third ring comes with a splash at the same x.
        if (k % 3 == 0) fx.splash({x, Geo::WATER_Y}, 0.5);
    }
    // The same counting with a step of 12, for floating debris that lasts 5 s.
    for (auto k = static_cast<int64_t>(std::floor(was / 12)) + 1; k <= static_cast<int64_t>(std::floor(now / 12)); ++k) {
        FxEffect f = timed(0, 5.0);
        f.pos = {std::round(cx + fx.uniform(-40, 40)), 215};
        // Kind and direction come from k, not from chance: the kinds cycle through 0, 1 and 2
        // while the direction alternates, so k = 1 gives kind 1 to +1 and k = 2 gives kind 2 to
        // -1.
        f.kind = static_cast<int>(k % 3);
        f.dirx = k % 2 == 0 ? -1 : 1;
        fx.add(FxKind::debris, f);
    }
}
