// The end-of-turn phase, the weather step, the scene upkeep that keeps each
// ship's drawing in step with its rules values, and the state signature.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>

#include <openssl/evp.h>

#include "rules/game_state.h"
#include "rules/state_fields.h"

// Rounds 12/30 of the lost hull to the nearest whole step: 10 lost gives (120 + 15) / 30 = 4.
// Integer division cuts toward zero, so a hull above COQUE_MAX is rounded on its absolute value
// and negated.
std::int64_t GameState::water_level(std::int64_t hull) {
    const std::int64_t x = (COQUE_MAX - hull) * 12;
    return x >= 0 ? (x + 15) / 30 : -((-x + 15) / 30);
}

// Upkeep for the ship whose turn is ending, called by _end_turn before _env_step. Hull losses stop
// at 0 and nobody is declared sunk here; _end_turn runs _check once the weather has moved too.
void GameState::_ship_phase(int side) {
    ShipRecord& s = ships[side];
    for (std::size_t i = 0; i < s.guns.size(); ++i)
        if (s.guns[i] == C_EMPTY && gunner_of(side, static_cast<int>(i)) >= 0) s.guns[i] = C_LOADED;
    // A grapple does not outlast the end phase: both ships go back to SEA_DISTANCE, whichever side
    // is being processed.
    if (grappled) {
        grappled = false;
        pos = {SEA_DISTANCE, SEA_DISTANCE};
        _emit(EventRecord{.k = Ev::cast_off});
    }
    if (s.leaks > 0) {
        const std::int64_t n = s.leaks;
        s.coque = std::max<std::int64_t>(0, s.coque - n);
        _emit(EventRecord{.k = Ev::water, .s = side, .n = n});
        _log(side, "prend l'eau : coque -%lld", n);
    }
    if (s.fire > 0) {
        s.fire -= 1;
        s.coque = std::max<std::int64_t>(0, s.coque - 1);
        _emit(EventRecord{.k = Ev::burn, .s = side});
        _moral(side, -1, "feu");
        for (std::size_t c = 0; c < s.fires.size(); ++c) {
            if (s.fires[c] <= 0) continue;
            // No cell burns higher than the fire left: with fire down from 3 to 2, a cell at 3
            // drops to 2. At fire 0 each burning cell goes out and gains a scorch mark.
            s.fires[c] = static_cast<int>(std::min<std::int64_t>(s.fires[c], s.fire));
            if (s.fires[c] == 0) s.scorch[c] += 1;
        }
        _log(side, "brûle : coque -1, un marin perdu");
    }
    if (clock >= storm_at) {
        // Storm damage grows by one every six ticks: 1 for clock - storm_at from 0 to 5, 2 from 6
        // to 11.
        const std::int64_t n = 1 + (clock - storm_at) / 6;
        s.coque = std::max<std::int64_t>(0, s.coque - n);
        _emit(EventRecord{.k = Ev::storm, .s = side, .n = n});
    }
    // Sails are stored three per mast, so i / 3 is the mast. The break limits the repair to one
    // torn sail per phase, the lowest index on a standing mast.
    for (int i = 0; i < 9; ++i) {
        if (s.sails[i] == S_TORN && s.masts[i / 3] > 0) {
            s.sails[i] = S_PATCHED;
            break;
        }
    }
    _sync_decor(side);
}

// Advances the clock by one, then the weather, then the drifting scene. Wind, swell and rain are
// rules values and change on a lite copy too; the lists after the lite test are scene only.
void GameState::_env_step() {
    clock += 1;
    if (clock % 3 == 0) wind = std::clamp<std::int64_t>(wind + ri(-1, 1), -2, 2);
    if (clock % 5 == 0) {
        // With a base of 0 or more the swell keeps within one step of it: base 0 allows 0..1, base
        // 3 allows 2..3. A negative base leaves the whole range. The max in the clamp is there
        // because std::clamp needs lo <= hi.
        std::int64_t lo = 0, hi = 3;
        if (houle_base >= 0) {
            lo = std::max<std::int64_t>(0, houle_base - 1);
            hi = std::min<std::int64_t>(3, houle_base + 1);
        }
        houle = std::clamp<std::int64_t>(houle + ri(-1, 1), lo, std::max(lo, hi));
    }
    // The clock has already moved here, while _ship_phase tests it before this step, so storm
    // weather sets in one end phase before the first storm damage.
    if (clock >= storm_at) {
        houle = 3;
        rain = 2;
    } else if (rain > 0) {
        rain -= 1;
    }
    if (lite) return;

    // Walking from the back lets an entry be erased without skipping another; the swimmer and
    // debris loops do the same.
    for (std::size_t i = smoke.size(); i-- > 0;) {
        smoke[i].age += 1;
        if (smoke[i].age > 2) smoke.erase_at(i);
    }
    // Chests stay between points 4 pixels behind each bow. With both ships at distance 2 the bows
    // are at 264 and 376, so the range is 260..380; the max keeps it valid if the bows cross.
    const double lo = Geo::bow_x(0, ship_distance(0)) - 4.0;
    const double hi = std::max(lo, Geo::bow_x(1, ship_distance(1)) + 4.0);
    for (ChestRecord& c : items) {
        c.x = std::clamp(c.x + static_cast<double>(wind * 4), lo, hi);
        c.age += 1;
    }
    for (std::size_t i = overboard.size(); i-- > 0;) {
        SwimmerRecord& s = overboard[i];
        s.x = std::clamp(s.x + static_cast<double>(wind * 3), 10.0, 630.0);
        s.age += 1;
        // _sync_crew adds swimmers at age 0, so they drown on their fourth step. The event is
        // written first because s refers to the element about to be erased.
        if (s.age >= 4) {
            _emit(EventRecord{.k = Ev::drown, .x = s.x, .id = s.id});
            overboard.erase(overboard.begin() + static_cast<long>(i));
        }
    }
    for (std::size_t i = debris.size(); i-- > 0;) {
        DebrisRecord& d = debris[i];
        d.x += static_cast<double>(wind * 4);
        d.age += 1;
        if (d.age > 10 || d.x < -20.0 || d.x > 660.0) debris.erase_at(i);
    }
    // A new chest is due at clock 2, 6, 10 and so on, but only while fewer than three float.
    if (clock % 4 == 2 && items.size() < 3) _new_chest();
}

// Derives what is drawn from hull, gold, charge and fire, so it has to run after a change to any
// of them.
void GameState::_sync_decor(int side) {
    if (lite) return;
    ShipRecord& s = ships[side];
    s.water = static_cast<int>(std::clamp<std::int64_t>(water_level(s.coque), 0, WATER_MAX - 1));
    s.chests = static_cast<int>(std::clamp<std::int64_t>(s.gold / 10, 0, 5));
    // 37 gold shows 3 chests and 7 coins. Adding 10 keeps the remainder from going negative, and a
    // winning hoard shows 9 coins instead of its remainder.
    s.coins = s.gold >= GOLD_WIN ? 9 : static_cast<int>(((s.gold % 10) + 10) % 10);
    for (const auto& step : MAST_STEPS) {
        const int m = step[0];
        const int goal = s.coque <= step[1] ? step[2] : MAST_HP;
        // A jury mast standing at 1 counts as meeting a goal of 2; without this test the next call
        // would raise it to 2.
        if (s.masts[m] == goal || (s.jury[m] && s.masts[m] == 1 && goal == 2)) continue;
        if (goal == 0) {
            s.masts[m] = 0;
            s.jury[m] = false;
            for (int l = 0; l < 3; ++l) s.sails[3 * m + l] = S_GONE;
            _emit(EventRecord{.k = Ev::mast_fall, .s = side, .m = m});
            // For RIG and TOP, index is a mast number; on DECK it is a deck cell. Both fields
            // change together so that nobody stays posted on a fallen mast.
            for (std::size_t i = s.crew.size(); i-- > 0;) {
                SailorRecord& c = s.crew[i];
                if ((c.post == RIG || c.post == TOP) && c.index == m) {
                    c.post = DECK;
                    c.index = _deck_cell(c.id);
                }
            }
            const double x = Geo::to_screen(side, ship_distance(side), {Geo::MAST_LX[m], 0.0}).x;
            _debris(SPAR, x);
        } else if (s.masts[m] == 0) {
            // The hull has recovered enough for a fallen mast to be wanted again: it first returns
            // at 1 with a single patched sail at the lowest level, whatever the goal.
            s.masts[m] = 1;
            s.jury[m] = true;
            s.sails[3 * m] = S_PATCHED;
            _emit(EventRecord{.k = Ev::jury, .s = side, .m = m});
        } else {
            if (goal < s.masts[m]) _emit(EventRecord{.k = Ev::mast_hit, .s = side, .m = m});
            s.masts[m] = goal;
        }
    }
    // Charge shows on loaded and empty guns alike; once it is gone, each double gun falls back to
    // loaded. Other gun states are left alone.
    for (int& g : s.guns) {
        if (s.charge > 0) {
            if (g == C_LOADED || g == C_EMPTY) g = C_DOUBLE;
        } else if (g == C_DOUBLE) {
            g = C_LOADED;
        }
    }
    // Catches a fire put out by something other than the burn in _ship_phase, which clears its own
    // cells.
    if (s.fire == 0) {
        for (std::size_t c = 0; c < s.fires.size(); ++c) {
            if (s.fires[c] > 0) {
                s.fires[c] = 0;
                s.scorch[c] += 1;
            }
        }
    }
}

// Gives the first free post in a fixed priority, ending with the deck when nothing else is open.
// The index 0 returned with DECK is a placeholder that _sync_crew replaces through _deck_cell.
std::pair<int, int> GameState::_vacant_post(int side) const {
    const ShipRecord& s = ships[side];
    if (crew_with(side, HELM).empty()) return {HELM, 0};
    if (crew_with(side, HOLD).empty()) return {HOLD, 0};
    for (int m = 0; m < 3; ++m)
        if (s.masts[m] > 0 && crew_with(side, RIG, m).empty()) return {RIG, m};
    for (std::size_t i = 0; i < s.guns.size(); ++i)
        if (s.guns[i] != C_NONE && gunner_of(side, static_cast<int>(i)) < 0) return {GUN, static_cast<int>(i)};
    if (crew_with(side, TOP).empty())
        for (int m : {1, 0, 2})
            if (s.masts[m] > 0) return {TOP, m};
    return {DECK, 0};
}

// sailor_lx wants a position in the crew list, so the sailor is looked up by id. Call it before
// the sailor is erased; afterwards it can only give the ship's centre.
double GameState::_post_screen_x(int side, const SailorRecord& sailor) const {
    const ShipRecord& s = ships[side];
    for (std::size_t i = 0; i < s.crew.size(); ++i)
        if (s.crew[i].id == sailor.id)
            return Geo::to_screen(side, ship_distance(side), {sailor_lx(side, static_cast<int>(i)), 0.0}).x;
    return Geo::ship_cx(side, ship_distance(side));
}

// Brings the crew to one sailor per point of moral. Recruits fill the posts from _vacant_post,
// asked again for each one; losses take the ids in first, in that order, then go by post.
void GameState::_sync_crew(int side, std::string_view cause, const std::vector<std::int64_t>& first) {
    if (lite) return;
    ShipRecord& s = ships[side];
    const std::size_t goal = static_cast<std::size_t>(std::clamp<std::int64_t>(s.moral, 0, MORAL_MAX));
    std::vector<std::int64_t> added;
    while (s.crew.size() < goal && !s.crew.full()) {
        const auto [post, index] = _vacant_post(side);
        SailorRecord c;
        c.id = ++next_id;
        c.post = post;
        c.index = post == DECK ? _deck_cell(c.id) : index;
        c.look = static_cast<int>(ri(0, 99999));
        s.crew.push_back(c);
        added.push_back(c.id);
    }
    if (!added.empty()) {
        _emit(EventRecord{.k = Ev::recruit, .s = side, .n = static_cast<std::int64_t>(added.size()), .ids = added});
    }
    while (s.crew.size() > goal) {
        int go = -1;
        for (std::int64_t id : first) {
            for (std::size_t i = 0; i < s.crew.size(); ++i)
                if (s.crew[i].id == id && s.crew[i].post != HELM && s.crew[i].post != BOAT) {
                    go = static_cast<int>(i);
                    break;
                }
            if (go >= 0) break;
        }
        // Without a pick from first, the deck is emptied before the other posts and the hold last,
        // taking the sailor latest in the list.
        for (int post : {DECK, TOP, RIG, GUN, HOLD}) {
            if (go >= 0) break;
            for (std::size_t i = s.crew.size(); i-- > 0;)
                if (s.crew[i].post == post) {
                    go = static_cast<int>(i);
                    break;
                }
        }
        // HELM and BOAT are in neither search, so the crew can stay above the goal, even at moral
        // 0; without this break the loop would not end.
        if (go < 0) break;
        const SailorRecord c = s.crew[go];
        // These two causes kill on the spot; any other puts the sailor in the water with the same
        // id and look, for _env_step to age.
        if (cause == "mitraille" || cause == "feu") {
            _emit(EventRecord{.k = Ev::kill, .s = side, .id = c.id, .why = cause == "feu" ? "feu" : "mitraille"});
        } else {
            const double x = _post_screen_x(side, c) + static_cast<double>(ri(-6, 6));
            overboard.push_back(SwimmerRecord{c.id, c.look, x, 0, side});
            _emit(EventRecord{.k = Ev::fall, .s = side, .id = c.id});
        }
        s.crew.erase_at(static_cast<std::size_t>(go));
    }
}

// ---- Signature --------------------------------------------------------------------

namespace {

// The canonical text: lists in brackets with ", " between elements, texts in
// double quotes, whole numbers in decimal, booleans as true/false, and reals
// with a fraction part always shown.
struct Canon {
    std::string out;
    // True once a value or closed list precedes at the current level: open, 1, 2, close gives "[1,
    // 2]", the separator being written just before the 2.
    bool need_sep = false;

    void open() {
        sep();
        out += '[';
        need_sep = false;
    }
    void close() {
        out += ']';
        need_sep = true;
    }
    // Values in a row, without brackets of their own.
    template <class... T>
    void put(const T&... v) {
        (one(v), ...);
    }
    // A bracketed list of values.
    template <class... T>
    void row(const T&... v) {
        open();
        put(v...);
        close();
    }
    // A bracketed list with one element per item: the item itself, or what `f` writes for it.
    template <class C>
    void list(const C& c) {
        open();
        for (const auto& v : c) one(v);
        close();
    }
    template <class C, class F>
    void list(const C& c, F f) {
        open();
        for (const auto& v : c) f(v);
        close();
    }

private:
    void sep() {
        if (need_sep) out += ", ";
        need_sep = true;
    }
    template <class T>
    void one(const T& v) {
        sep();
        // bool has to be tested before the integers: std::is_integral is true for it as well, and
        // it would print as 1 or 0.
        if constexpr (std::is_same_v<T, bool>) {
            out += v ? "true" : "false";
        } else if constexpr (std::is_integral_v<T>) {
            out += std::to_string(static_cast<std::int64_t>(v));
        } else if constexpr (std::is_floating_point_v<T>) {
            char buf[40];
            // 3 gives "3.0" and 0.1 gives "0.10000000000000001". Seventeen significant digits tell
            // any two different finite doubles apart, so even a last-bit difference between
            // machines shows in the text.
            if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) std::snprintf(buf, sizeof buf, "%.1f", v);
            else std::snprintf(buf, sizeof buf, "%.17g", v);
            out += buf;
        } else {
            out += '"';
            out += std::string_view(v);
            out += '"';
        }
    }
};

}  // namespace

std::string GameState::signature_text() const {
    // Only what both machines of a network match must agree on is signed, and
    // the list is fixed: a field added to a match or a ship is signed only if
    // the other machine must see it too (which changes every signature).
    static_assert(StateFields::GAME == 35 && StateFields::SHIP == 42,
                  "a new field: decide whether it is signed, then count it here");
    // The order of the calls below is the format: moving one changes the text and with it the
    // signature.
    Canon c;
    c.open();
    for (const ShipRecord& s : ships) {
        c.open();
        c.put(s.name.view(), s.hull, s.type, s.stripe, s.sail_tint, s.figure, s.flag, s.windows, s.lanterns, s.trim);
        c.list(s.ports, [&](const Port& p) { c.row(p.deck, p.cell); });
        c.list(s.guns);
        c.list(s.masts);
        c.list(s.jury);
        c.list(s.sails);
        c.list(s.holes, [&](const HoleRecord& h) { c.row(h.cell, h.row, h.patched, h.dx); });
        c.put(s.water);
        c.list(s.fires);
        c.list(s.scorch);
        c.put(s.chests, s.black, s.rum, s.coins);
        c.list(s.crew, [&](const SailorRecord& m) { c.row(m.id, m.look, m.post, m.index); });
        c.put(s.moral, s.nets, s.pavillon_key(), s.gold, s.coque, s.leaks, s.fire, s.mutiny, s.abri, s.last_fam,
              s.last_card_id(), s.charge);
        c.close();
    }
    c.open();
    c.list(pos);
    c.put(grappled, wind, houle, rain, wreck_x);
    c.list(items, [&](const ChestRecord& it) { c.row("chest", it.x, it.age, it.id); });
    c.list(overboard, [&](const SwimmerRecord& w) { c.row(w.id, w.look, w.x, w.age, w.side); });
    c.list(debris, [&](const DebrisRecord& d) { c.row(d.kind == SPAR ? "spar" : "plank", d.x, d.age, d.shape); });
    c.list(smoke, [&](const SmokeRecord& m) { c.row(m.side, m.age); });
    c.put(winner);
    c.close();
    // Only the hand of side 0 is written card by card. Kept cards enter as families for both
    // sides, and kept positions for side 0 alone.
    c.list(hands[0], [&](CardId id) { c.put(Cards::key(id)); });
    c.open();
    for (int side = 0; side < 2; ++side) c.list(kept_cards(side), [&](CardId id) { c.put(Cards::fam(id)); });
    c.list(kept[0]);
    c.close();
    c.put(clock);
    c.close();
    return c.out;
}

// MD5 of the canonical text as 32 lower-case hex digits, the high half of each byte first: 0x4f
// gives "4f".
std::string GameState::signature() const {
    const std::string text = signature_text();
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(text.data(), text.size(), md, &len, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (unsigned int i = 0; i < len; ++i) {
        out += hex[md[i] >> 4];
        out += hex[md[i] & 15];
    }
    return out;
}
