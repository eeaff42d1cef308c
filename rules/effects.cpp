// What each card does when played, and the gunnery, damage and crew changes
// the effects share. Random steps are taken in the order the rules give them.
#include <algorithm>
#include <cmath>
#include <string>

#include "rules/game_state.h"

namespace {
// A new gun-smoke cloud; the oldest goes when the list is full.
void puff(decltype(GameState::smoke)& smoke, int side) {
    // A full list refuses a push without a word, so without this erase the new cloud would be the
    // one lost.
    if (smoke.full()) smoke.erase_at(0);
    smoke.push_back(SmokeRecord{side, 0});
}
}  // namespace

// Takes n off the hull of ship e and credits the firing side `from`. The hull stops at 0, but the
// statistics and the event carry the whole n: 5 damage on a hull of 3 leaves 0 and still counts 5.
// Gun effects call this once for the card's value, apart from the shots they show.
void GameState::_damage(int e, std::int64_t n, int from) {
    ShipRecord& s = ships[e];
    s.coque = std::max<std::int64_t>(0, s.coque - n);
    stats[from].dmg += n;
    _emit(EventRecord{.k = Ev::damage, .s = e, .n = n});
}

// Changes a side's morale by d, then has _sync_crew follow with the same cause and the ids of the
// sailors in `first`. The sync comes last because morale must be settled before the figures are
// matched to it.
void GameState::_moral(int side, std::int64_t d, std::string_view cause, const std::vector<std::int64_t>& first) {
    ShipRecord& s = ships[side];
    // A loss is cut to what crew_can_lose allows: d = -3 with 2 to lose becomes -2. Gains skip
    // this step and meet only the MORAL_MAX clamp.
    if (d < 0) d = -std::min(-d, crew_can_lose(side));
    const std::int64_t before = s.moral;
    s.moral = std::clamp<std::int64_t>(s.moral + d, 0, MORAL_MAX);
    // Only the fall from above 0 to 0 raises the mutiny warning; a ship already at 0 that loses
    // more does not announce it twice.
    if (before > 0 && s.moral == 0) {
        s.mutiny = true;
        _emit(EventRecord{.k = Ev::mutiny_soon, .s = side});
        _log(side, "a un équipage au bord de la mutinerie");
    }
    _sync_crew(side, cause, first);
}

void GameState::_debris(int kind, double x) {
    DebrisRecord d;
    d.kind = kind;
    d.x = x;
    d.age = 0;
    // This draw steps the match's shared generator, so each piece of debris shifts the random
    // numbers that come after it.
    d.shape = static_cast<int>(ri(0, 7));
    if (debris.full()) debris.erase_at(0);
    debris.push_back(d);
}

// Adds a hole to ship e and returns the point the shot should be aimed at, shifted by the same dx
// the hole keeps. It takes two draws without a plank and four with one, which matters to whatever
// is drawn next.
Geo::Point GameState::_hole(int e, int cell, int row) {
    ShipRecord& s = ships[e];
    HoleRecord h{cell, row, 0, static_cast<int>(ri(-5, 5))};
    if (s.holes.full()) s.holes.erase_at(0);
    s.holes.push_back(h);
    // Above HOLES_MAX the oldest patched hole goes first; when none is patched, drop stays 0 and
    // the oldest hole goes. Leaks are not counted down here, so a ship can have more leaks than
    // open holes in row 0.
    while (s.holes.size() > static_cast<std::size_t>(HOLES_MAX)) {
        std::size_t drop = 0;
        for (std::size_t i = 0; i < s.holes.size(); ++i)
            if (s.holes[i].patched) {
                drop = i;
                break;
            }
        s.holes.erase_at(drop);
    }
    if (rand() < 0.5) {
        const double x = Geo::to_screen(e, ship_distance(e), {Geo::cell_lx(cell), 0.0}).x;
        _debris(PLANK, x + static_cast<double>(ri(-8, 8)));
    }
    return {Geo::cell_lx(cell) + h.dx, Geo::ROW_Y[row == 0 ? 0 : 1]};
}

// Draws a point for a ball that misses, x before y in separate statements so that the order of the
// two draws is fixed.
Geo::Point GameState::_miss_point() {
    const double x = static_cast<double>(ri(-70, 80));
    const double y = static_cast<double>(ri(2, 8));
    return {x, y};
}

// Here `side` fires and `ts` is the ship shot at; port is -1 when the shot leaves from no gun
// port.
void GameState::_shot_ev(int side, int port, int ts, Geo::Point p, bool hit, std::string_view ammo) {
    _emit(EventRecord{.k = Ev::shot, .s = side, .p = port, .ts = ts, .lx = p.x, .ly = p.y, .hit = hit, .ammo = ammo});
}

// Picks up to `most` loaded guns in port order, on one deck or on both when deck is negative. With
// ports 0, 3 and 4 loaded and most = 2 it gives 0 and 3. The result is empty only if no gun fits
// at all, so callers limit their hits to its size.
FixedVec<int, 12> GameState::_guns_for(int side, int deck, int most) const {
    const ShipRecord& s = ships[side];
    FixedVec<int, 12> out;
    for (std::size_t i = 0; i < s.ports.size() && static_cast<int>(out.size()) < most; ++i) {
        if (deck >= 0 && s.ports[i].deck != deck) continue;
        if (s.guns[i] == C_LOADED || s.guns[i] == C_DOUBLE) out.push_back(static_cast<int>(i));
    }
    // With nothing loaded, the first gun that exists is taken even though it is empty, so that the
    // card still has a shot to show.
    if (out.empty()) {
        for (std::size_t i = 0; i < s.ports.size(); ++i) {
            if (deck >= 0 && s.ports[i].deck != deck) continue;
            if (s.guns[i] != C_NONE) {
                out.push_back(static_cast<int>(i));
                break;
            }
        }
    }
    return out;
}

// Fires the given guns in order: the first `hits` of them strike and the others miss. With guns 0,
// 2, 5 and hits = 2, ports 0 and 2 strike and 5 misses. A negative row sends each ball to the row
// matching its own deck. Hull damage is left to the caller.
void GameState::_volley(int side, int e, const FixedVec<int, 12>& guns, std::int64_t hits, int row,
                        std::string_view ammo) {
    ShipRecord& s = ships[side];
    for (std::size_t k = 0; k < guns.size(); ++k) {
        const int port = guns[k];
        s.guns[port] = C_EMPTY;
        if (static_cast<std::int64_t>(k) < hits) {
            const Port& p = s.ports[port];
            const Geo::Point at = _hole(e, p.cell, row < 0 ? p.deck : row);
            _shot_ev(side, port, e, at, true, ammo);
        } else {
            _shot_ev(side, port, e, _miss_point(), false, ammo);
        }
    }
    puff(smoke, side);
}

void GameState::_open_leak(int e) {
    ShipRecord& s = ships[e];
    // At the limit nothing happens at all: no hole, no event and no random draw.
    if (s.leaks >= LEAKS_MAX) return;
    s.leaks += 1;
    _hole(e, static_cast<int>(ri(1, 6)), 0);
    _emit(EventRecord{.k = Ev::leak, .s = e});
}

// Closes up to n leaks, first by patching open holes in row 0, oldest first. It stops when the
// leak count reaches 0, even if open holes remain in that row.
void GameState::_close_leaks(int side, std::int64_t n) {
    ShipRecord& s = ships[side];
    std::int64_t closed = 0;
    for (std::size_t i = 0; i < s.holes.size() && closed < n && s.leaks > 0; ++i) {
        HoleRecord& h = s.holes[i];
        if (h.row == 0 && !h.patched) {
            h.patched = 1;
            s.leaks -= 1;
            ++closed;
            _emit(EventRecord{.k = Ev::patch, .s = side, .i = static_cast<int>(i)});
        }
    }
    // _hole may have dropped the holes of some leaks, so the rest are closed by count alone,
    // without a patch event.
    while (closed < n && s.leaks > 0) {
        s.leaks -= 1;
        ++closed;
    }
}

// Raises the hull, never above COQUE_MAX, and patches open holes in row 1. Row 0 belongs to
// _close_leaks, because those holes go with the leak count.
void GameState::_repair(int side, std::int64_t n) {
    ShipRecord& s = ships[side];
    const std::int64_t before = s.coque;
    const std::int64_t w0 = water_level(before);
    s.coque = std::min<std::int64_t>(COQUE_MAX, s.coque + n);
    // One hole for each two points, rounded up: n = 3 patches at most 2, n = 4 also 2, and zero or
    // less patches none.
    const std::int64_t most = (std::max<std::int64_t>(0, n) + 1) / 2;
    std::int64_t patched = 0;
    for (std::size_t i = 0; i < s.holes.size() && patched < most; ++i) {
        HoleRecord& h = s.holes[i];
        if (h.row == 1 && !h.patched) {
            h.patched = 1;
            ++patched;
            _emit(EventRecord{.k = Ev::patch, .s = side, .i = static_cast<int>(i)});
        }
    }
    // Reached only if the hull really rose, yet no hole was patched and the water level stayed the
    // same.
    if (patched == 0 && s.coque > before && water_level(s.coque) == w0) {
        // The repair would not show: leave a mark of it.
        for (std::size_t i = 0; i < s.holes.size(); ++i) {
            if (s.holes[i].row == 1 && s.holes[i].patched) {
                // Copied before the erase, since erase_at moves the later holes down; the event
                // still needs the hole that is gone.
                const HoleRecord h = s.holes[i];
                s.holes.erase_at(i);
                _emit(EventRecord{.k = Ev::repaint, .s = side, .h = h});
                return;
            }
        }
        const HoleRecord mark{3, 1, 1, 7};
        if (s.holes.full()) s.holes.erase_at(0);
        s.holes.push_back(mark);
        // The mark is itself patched, so this search finds something to drop. If no older hole is
        // patched the mark goes, and the event below still carries its own copy.
        if (s.holes.size() > static_cast<std::size_t>(HOLES_MAX)) {
            for (std::size_t i = 0; i < s.holes.size(); ++i)
                if (s.holes[i].patched) {
                    s.holes.erase_at(i);
                    break;
                }
        }
        _emit(EventRecord{.k = Ev::repaint, .s = side, .h = mark});
    }
}

// Tears up to n sails picked by shuffling those that are set or patched. Furled and already torn
// sails are left out, so fewer than n may tear.
void GameState::_tear(int e, int n) {
    ShipRecord& s = ships[e];
    FixedVec<int, 9> idx;
    for (int i = 0; i < 9; ++i)
        if (s.sails[i] == S_SET || s.sails[i] == S_PATCHED) idx.push_back(i);
    shuffle(idx);
    for (std::size_t k = 0; k < idx.size() && static_cast<int>(k) < n; ++k) {
        s.sails[idx[k]] = S_TORN;
        _emit(EventRecord{.k = Ev::tear, .s = e, .i = idx[k]});
    }
}

// Gives indexes into the crew list, not sailor ids, taking the deck first, then the tops, then the
// rigging. Sailors at the helm or in the hold are passed over, so the list can be shorter than n.
std::vector<int> GameState::_victims(int e, std::int64_t n) const {
    std::vector<int> out;
    const auto& crew = ships[e].crew;
    for (int post : {DECK, TOP, RIG})
        for (std::size_t i = 0; i < crew.size() && static_cast<std::int64_t>(out.size()) < n; ++i)
            if (crew[i].post == post) out.push_back(static_cast<int>(i));
    return out;
}

void GameState::_new_chest() {
    ChestRecord c;
    c.x = wreck_x + static_cast<double>(ri(-14, 14));
    c.id = ++next_id;
    if (items.full()) items.erase_at(0);
    items.push_back(c);
    _emit(EventRecord{.k = Ev::chest_up, .x = wreck_x});
}

// Removes the floating chest nearest to the ship and reports where it was. It adds no gold.
void GameState::_fish(int side) {
    // Makes sure there is an item, because the search below starts from index 0 without checking.
    if (items.empty()) _new_chest();
    const double cx = Geo::ship_cx(side, ship_distance(side));
    std::size_t best = 0;
    // The comparison is strict, so of two chests equally far away the earlier one is taken.
    for (std::size_t i = 1; i < items.size(); ++i)
        if (std::abs(items[i].x - cx) < std::abs(items[best].x - cx)) best = i;
    const double x = items[best].x;
    items.erase_at(best);
    _emit(EventRecord{.k = Ev::fish, .s = side, .x = x});
}

// Applies a card's effect with v as its final main value. An id outside the table resolves to card
// 0 through Cards::rec, so callers should pass a valid one. Within a case the order of calls also
// sets the order of random draws and events.
void GameState::_effect(int side, CardId id, std::int64_t v) {
    const int e = 1 - side;
    ShipRecord& own = ships[side];
    ShipRecord& foe = ships[e];
    const CardRecord& r = Cards::rec(id);
    switch (r.eff) {
    case Eff::dmg: {
        const Geo::Point at = _hole(e, static_cast<int>(ri(3, 6)), 1);
        _shot_ev(side, -1, e, at, true, "ball");
        puff(smoke, side);
        _damage(e, v, side);
        _log(side, "tire en chasse : %lld dégâts", v);
        break;
    }
    case Eff::dmg_leak: {
        const auto guns = _guns_for(side);
        // Half of v rounded up, at least 1 and at most the guns available: v = 5 with four guns
        // gives 3 hits.
        const std::int64_t hits = std::min<std::int64_t>(static_cast<std::int64_t>(guns.size()), std::max<std::int64_t>(1, (v + 1) / 2));
        _volley(side, e, guns, hits, 1, "ball");
        _damage(e, v, side);
        _open_leak(e);
        _log(side, "tire une fulgade : %lld dégâts et une voie d'eau", v);
        break;
    }
    case Eff::dmg_moral: {
        const auto guns = _guns_for(side, 1);
        _volley(side, e, guns, std::min<std::int64_t>(1, static_cast<std::int64_t>(guns.size())), 1, "chain");
        _damage(e, v, side);
        _tear(e, 2);
        // This loss is fixed and does not grow with v, which counts for the hull only.
        _moral(e, -RAMES_CREW);
        _log(side, "tire à boulets ramés : %lld dégâts, 2 marins tués", v);
        break;
    }
    case Eff::emoral: {
        const auto guns = _guns_for(side, 1);
        // At most one victim for each gun; guns left without one fire wide. The morale lost below
        // is v, however many shots struck.
        const std::vector<int> victims = _victims(e, static_cast<std::int64_t>(guns.size()));
        std::vector<std::int64_t> ids;
        for (std::size_t k = 0; k < guns.size(); ++k) {
            // The guns are emptied here because this case does without _volley, which would also
            // put holes in the hull.
            own.guns[guns[k]] = C_EMPTY;
            if (k < victims.size()) {
                ids.push_back(foe.crew[victims[k]].id);
                _shot_ev(side, guns[k], e, {sailor_lx(e, victims[k]), Geo::DECK_Y - 4.0}, true, "grape");
            } else {
                _shot_ev(side, guns[k], e, _miss_point(), false, "grape");
            }
        }
        puff(smoke, side);
        _moral(e, -v, "mitraille", ids);
        _log(side, "tire à mitraille : %lld marins ennemis tués", v);
        break;
    }
    case Eff::dmg_fire: {
        const auto guns = _guns_for(side, -1, 2);
        _volley(side, e, guns, std::min<std::int64_t>(1, static_cast<std::int64_t>(guns.size())), 1, "hot");
        _damage(e, v, side);
        // The count is set, not added to, so a second fire starts the burning over instead of
        // lengthening it.
        foe.fire = FIRE_TURNS;
        // One cell from 1 to 3 and one from 4 to 6, so the two fires never share a cell.
        const int c1 = static_cast<int>(ri(1, 3));
        const int c2 = static_cast<int>(ri(4, 6));
        for (int c : {c1, c2}) {
            foe.fires[c] = 2;
            _emit(EventRecord{.k = Ev::ignite, .s = e, .cell = c});
        }
        _log(side, "tire à boulets rouges : %lld dégâts, le feu à bord", v);
        break;
    }
    case Eff::moral:
        // "+ 1, at most 4": a cap, so barrels a setup left above 4 come down to 4.
        if (r.id == "rhum") own.rum = std::min<std::int64_t>(RUM_MAX, own.rum + 1);
        _moral(side, v);
        _emit(EventRecord{.k = Ev::cheer, .s = side});
        _log(side, "%s : %lld marins recrutés", r.name, v);
        break;
    case Eff::emoral_self:
        _moral(e, -v, "peur");
        _moral(side, 1);
        _log(side, "hisse le pavillon noir : %lld marins ennemis désertent", v);
        break;
    case Eff::steal: {
        // The boarder is placed relative to the enemy, so that the two positions add up to 1.
        pos[side] = 1 - pos[e];
        grappled = true;
        _emit(EventRecord{.k = Ev::board, .s = side});
        std::int64_t n = v;
        // Nets stop one boarding and are then gone. The loot event still follows, with n = 0.
        if (foe.nets) {
            n = 0;
            foe.nets = false;
            _emit(EventRecord{.k = Ev::nets_hold, .s = e});
        }
        _add_gold(e, -n);
        _add_gold(side, n);
        stats[side].stolen += n;
        _emit(EventRecord{.k = Ev::loot, .s = side, .n = n});
        _log(side, "pille l'ennemi : %lld or volés", n);
        break;
    }
    case Eff::gold:
        if (r.id == "plongeur") _emit(EventRecord{.k = Ev::dive, .s = side, .x = wreck_x});
        else _emit(EventRecord{.k = Ev::coins, .s = side});
        _add_gold(side, v);
        _log(side, "%s : +%lld or", r.name, v);
        break;
    case Eff::repair:
        _repair(side, v);
        _close_leaks(side, 1);
        _log(side, "répare : coque +%lld", v);
        break;
    case Eff::dmg_finish: {
        const auto guns = _guns_for(side, 0, 2);
        // One hit, plus one for each open leak, within the two guns at most: no leak gives 1 hit,
        // one leak or more gives 2. The leaks themselves stay open.
        _volley(side, e, guns, std::min<std::int64_t>(1 + foe.leaks, static_cast<std::int64_t>(guns.size())), 0, "ball");
        _damage(e, v, side);
        _log(side, "achève les voies d'eau : %lld dégâts", v);
        break;
    }
    case Eff::sabotage: {
        const std::int64_t n = _drop_kept(e);
        _emit(EventRecord{.k = Ev::sabotage, .s = e, .n = n});
        _moral(e, -v, "peur");
        _log(side, "sabote l'ennemi : %lld marins perdus, cartes gardées perdues", v);
        break;
    }
    case Eff::charge:
        // Stores the current charge_mark and not a plain yes; no value is doubled at this point.
        own.charge = charge_mark;
        _emit(EventRecord{.k = Ev::charge, .s = side});
        _log(side, "charge double : sa prochaine carte Canons compte double");
        break;
    case Eff::nets:
        // A yes or no that stays up until a boarding uses it, so playing the card again adds no
        // second net.
        own.nets = true;
        _moral(side, v);
        _emit(EventRecord{.k = Ev::nets, .s = side});
        _log(side, "tend ses filets : %lld marins recrutés", v);
        break;
    case Eff::douse: {
        // Remembered before the fire is cleared, because the log line below depends on it.
        const bool burned = own.fire > 0;
        if (burned) {
            own.fire = 0;
            _emit(EventRecord{.k = Ev::douse, .s = side});
        }
        _repair(side, v);
        _log(side, burned ? "éteint l'incendie : coque +%lld" : "lave le pont : coque +%lld", v);
        break;
    }
    case Eff::dmg_burn: {
        const Geo::Point at = _hole(e, static_cast<int>(ri(2, 6)), 1);
        // The hole gives x only; the height is replaced so that the bomb lands at deck level.
        _shot_ev(side, -1, e, {at.x, Geo::DECK_Y - 2.0}, true, "bomb");
        puff(smoke, side);
        _damage(e, v, side);
        _log(side, "tire au mortier : %lld dégâts", v);
        break;
    }
    case Eff::emoral_low: {
        // Only one sailor is named as the target, while the morale loss is v. No gun is used or
        // emptied.
        const std::vector<int> victims = _victims(e, 1);
        std::vector<std::int64_t> ids;
        for (int ci : victims) ids.push_back(foe.crew[ci].id);
        _emit(EventRecord{.k = Ev::snipe, .s = side, .ids = ids});
        _moral(e, -v, "mitraille", ids);
        _log(side, "fait tirer ses tireurs : %lld marins ennemis tués", v);
        break;
    }
    case Eff::pump:
        _emit(EventRecord{.k = Ev::pump, .s = side});
        _repair(side, v);
        _log(side, "pompe l'eau des cales : coque +%lld", v);
        break;
    case Eff::hull:
        if (r.id == "gaffe") _fish(side);
        _repair(side, v);
        _log(side, "%s : coque +%lld", r.name, v);
        break;
    case Eff::repair_all:
        _repair(side, v);
        // Up to three leaks close here, against one for a plain repair.
        _close_leaks(side, 3);
        _log(side, "calfate : coque +%lld, voies d'eau fermées", v);
        break;
    }
}
