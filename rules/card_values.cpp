// What a card is worth and whether it may be played now; nothing here changes the match.
#include <algorithm>
#include <cstdio>

#include "rules/game_state.h"

int GameState::ship_type(int side) const { return ShipTypes::type_of(ship(side).type); }

// The frigate discount looks at the printed price, so a Canons card printed at exactly
// fregate_from also costs one less. The floor at 0 keeps a free card free.
std::int64_t GameState::cost_of(int side, CardId id) const {
    std::int64_t c = Cards::cost(id);
    if (ship_type(side) == T_FREGATE && Cards::fam(id) == Cards::CANONS && c >= fregate_from) c -= 1;
    return std::max<std::int64_t>(0, c);
}

// The family that beats what the opponent played last. With no usable last family it gives -1,
// which matches no card, so bonus_of then adds nothing.
int GameState::counter_family(int side) const {
    const int last = ship(1 - side).last_fam;
    return last < 0 || last > 2 ? -1 : Cards::counter_of(last);
}

std::int64_t GameState::bonus_of(int side, CardId id) const {
    if (Cards::eff(id) == Eff::charge) return 0;
    return Cards::fam(id) == counter_family(side) ? Cards::BONUS : 0;
}

// Integer division makes this a step: with POWER_STEP at the 10 marins quoted on the Tireurs card,
// 9 marins give 0, 27 give 2 and 30 give 3.
std::int64_t GameState::morale_mod(int side) const {
    return std::clamp<std::int64_t>(ship(side).moral / POWER_STEP, 0, 3);
}

std::int64_t GameState::flag_bonus(int side, CardId id) const {
    const int p = ship(side).pavillon;
    // The range test must come before FLAGS[p], because PAV_NONE has no family to compare.
    return p > PAV_NONE && p < 4 && FLAGS[p].fam == Cards::fam(id) ? FLAG_BONUS : 0;
}

// Gives 1 or 0 however high the stored charge is, so a card is doubled at most once. The loading
// card itself is left out.
std::int64_t GameState::charge_of(int side, CardId id) const {
    return Cards::fam(id) == Cards::CANONS && Cards::eff(id) != Eff::charge && ship(side).charge > 0 ? 1 : 0;
}

std::int64_t GameState::cond_bonus(int side, CardId id) const {
    const ShipRecord& own = ship(side);
    const ShipRecord& foe = ship(1 - side);
    switch (Cards::eff(id)) {
    case Eff::dmg_finish: return 3 * foe.leaks;
    case Eff::dmg_burn: return foe.fire > 0 ? 3 : 0;
    case Eff::emoral_low: return foe.moral >= POWER_STEP ? 3 : 0;
    case Eff::pump: return 3 * own.leaks;
    default: break;
    }
    // Tested by key and not by effect, because Rhum and La solde share Eff::moral and must not
    // receive this bonus.
    if (Cards::key(id) == "chanson" && own.moral <= FAIBLE) return CHANSON_BONUS;
    return 0;
}

// The order matters: the charge copies the four parts already filled in, and the trait is decided
// after it, so the Galion's point is not doubled. Mortier on a burning Galion, with +1 from morale
// and +1 from the flag, has base 8, makes 10, doubles to 20 and ends at 19.
ValueParts GameState::value_parts(int side, CardId id) const {
    ValueParts p;
    if (Cards::eff(id) == Eff::charge) return p;
    p.base = Cards::rec(id).val + cond_bonus(side, id);
    p.contre = bonus_of(side, id);
    p.moral = morale_mod(side);
    p.pavillon = flag_bonus(side, id);
    if (charge_of(side, id) == 1) p.charge = p.base + p.contre + p.moral + p.pavillon;
    // The total must exceed 1 before the Galion takes a point off, so its trait alone cannot bring
    // a hit down to 0.
    if (hull_hit(Cards::eff(id)) && ship_type(1 - side) == T_GALION &&
        p.base + p.contre + p.moral + p.charge + p.pavillon > 1)
        p.trait = -1;
    const LiveExtras x = extras(side, id);
    p.o = x.o;
    p.m = x.m;
    p.c = x.c;
    p.nl = x.nl;
    return p;
}

namespace {
// Cuts a raw value down to what the two ships can really give or take. card_value, value_capped
// and refusal depend on it, so a new effect with a ceiling needs its case here.
std::int64_t clamp_value(const GameState& g, int side, CardId id, std::int64_t v) {
    const ShipRecord& own = g.ship(side);
    const ShipRecord& foe = g.ship(1 - side);
    // Room is counted after the price is paid: with a 50 or ceiling, 48 or in the hold and a card
    // costing 1, there is room for 3.
    const std::int64_t room = GameState::GOLD_WIN - (own.gold - g.cost_of(side, id));
    switch (Cards::eff(id)) {
    case Eff::steal:
        if (foe.nets) return 0;
        v = std::min({v, foe.gold, room});
        break;
    case Eff::emoral: case Eff::emoral_self: case Eff::emoral_low: case Eff::sabotage:
        v = std::min(v, g.crew_can_lose(1 - side));
        break;
    case Eff::moral: case Eff::nets:
        v = std::min(v, GameState::MORAL_MAX - own.moral);
        break;
    case Eff::gold:
        v = std::min(v, room);
        break;
    case Eff::repair: case Eff::repair_all: case Eff::hull: case Eff::douse: case Eff::pump:
        v = std::min(v, GameState::COQUE_MAX - own.coque);
        break;
    // Hull damage lands here and passes uncut, even when it exceeds the hull the enemy has left.
    default: break;
    }
    return std::max<std::int64_t>(0, v);
}
}  // namespace

std::int64_t GameState::card_value(int side, CardId id) const {
    if (Cards::eff(id) == Eff::charge) return 0;
    const std::int64_t v = std::max<std::int64_t>(0, value_parts(side, id).sum());
    return clamp_value(*this, side, id, v);
}

// The comparison is strict: a value that fits exactly is not capped. Rhum at 27 marins is worth at
// least 7 (5 plus 2 for morale) but can add only 3, so it is.
bool GameState::value_capped(int side, CardId id) const {
    if (Cards::eff(id) == Eff::charge) return false;
    const std::int64_t v = std::max<std::int64_t>(0, value_parts(side, id).sum());
    return clamp_value(*this, side, id, v) < v;
}

std::int64_t GameState::extra_gold(int side, CardId id) const {
    const ShipRecord& own = ship(side);
    // std::clamp needs its upper bound to be no lower than 0, hence the inner max when the hold is
    // already past the ceiling.
    const std::int64_t hi = std::max<std::int64_t>(0, GOLD_WIN - (own.gold - cost_of(side, id)));
    return std::clamp<std::int64_t>(Cards::rec(id).or_, 0, hi);
}

// m changes meaning with the effect: marins the enemy loses for dmg_moral, marins gained by the
// player otherwise. c repeats the conditional bonus that value_parts has already put in base, so
// it must not be added again.
LiveExtras GameState::extras(int side, CardId id) const {
    const ShipRecord& own = ship(side);
    const ShipRecord& foe = ship(1 - side);
    LiveExtras x;
    x.o = extra_gold(side, id);
    const Eff e = Cards::eff(id);
    if (e == Eff::dmg_moral) x.m = std::min<std::int64_t>(RAMES_CREW, crew_can_lose(1 - side));
    else if (e == Eff::emoral_self) x.m = std::min<std::int64_t>(1, MORAL_MAX - own.moral);
    else x.m = std::min<std::int64_t>(Cards::rec(id).marins, MORAL_MAX - own.moral);
    x.c = cond_bonus(side, id);
    // True when the leak part of the card would do nothing: the enemy is already at LEAKS_MAX, or
    // there is no leak of one's own to close.
    x.nl = (e == Eff::dmg_leak && foe.leaks >= LEAKS_MAX) || (e == Eff::repair && own.leaks == 0);
    return x;
}

namespace {
// Every refusal once the price is paid, from the fixed texts, so that asking
// whether a card may be played builds no text.
std::string_view refusal(const GameState& g, int side, CardId id) {
    const ShipRecord& own = g.ship(side);
    const ShipRecord& foe = g.ship(1 - side);
    const CardRecord& r = Cards::rec(id);
    // Hoisting a flag that is not flying yet is an effect in itself, so such a card is accepted
    // before its value is looked at.
    if (!r.flag.empty() && GameState::flag_of(r.flag) != own.pavillon) return {};
    switch (r.eff) {
    case Eff::repair: case Eff::repair_all: case Eff::hull: case Eff::douse: case Eff::pump: {
        // The gold must exceed the price, not just match it: with a full hull and no leak,
        // Charpentier pays 1 to get 1 and is refused, while Gaffe is free, brings 3 and is allowed
        // if the hold has room.
        const bool does = g.card_value(side, id) > 0 || g.extra_gold(side, id) > g.cost_of(side, id) ||
                          ((r.eff == Eff::repair || r.eff == Eff::repair_all) && own.leaks > 0) ||
                          (r.eff == Eff::douse && own.fire > 0);
        if (!does)
            return r.eff == Eff::douse ? "Ta coque est intacte et rien ne brûle."
                                       : "Ta coque est intacte : rien à réparer.";
        break;
    }
    case Eff::moral:
        if (own.moral >= GameState::MORAL_MAX) return "Ton équipage est au complet (30 marins).";
        break;
    case Eff::steal:
        // Boarding against stretched nets is worth 0 too, yet it stays playable; the refusal
        // concerns an empty enemy hold or a full one at home.
        if (g.card_value(side, id) == 0 && !foe.nets)
            return foe.gold <= 0 ? "Sa cale est vide : rien à piller."
                                 : "Ta cale est pleine (50 or) : tu ne prendrais rien.";
        break;
    case Eff::emoral: case Eff::emoral_low:
        if (g.crew_can_lose(1 - side) == 0)
            return foe.moral <= 0 ? "Il n'a plus un marin à bord."
                                  : "Ses recrues sont à l'abri : son dernier marin ne tombera pas.";
        break;
    case Eff::emoral_self:
        if (g.crew_can_lose(1 - side) == 0 && own.moral >= GameState::MORAL_MAX)
            return "Il ne peut plus perdre un marin, et ton équipage est au complet.";
        break;
    case Eff::gold:
        // What counts is the gain net of the price. With 50 or, Fond de cale pays 1 and can take
        // back only 1, so it is refused; with 49 it nets 1 and passes.
        if (g.card_value(side, id) - g.cost_of(side, id) <= 0 && !(r.marins > 0 && own.moral < GameState::MORAL_MAX))
            return "Ta cale est pleine (50 or) : elle ne rapporterait rien.";
        break;
    case Eff::sabotage:
        if (g.kept[(1 - side) & 1].empty() && g.crew_can_lose(1 - side) == 0)
            return "Rien à saboter : ni carte gardée, ni marin.";
        break;
    case Eff::charge:
        if (own.charge > 0) return "Tes canons sont déjà chargés double.";
        break;
    case Eff::nets:
        if (own.nets && own.moral >= GameState::MORAL_MAX) return "Tes filets sont déjà tendus.";
        break;
    default: break;
    }
    return {};
}
}  // namespace

// An empty string means no objection. The id is checked first because cost_of reads the card
// table, and the price comes before refusal, which assumes the card is affordable. The end of the
// match is can_play's concern, not tested here.
std::string GameState::why_not(int side, CardId id) const {
    if (!Cards::valid(id)) return "Impossible de jouer cette carte maintenant.";
    const std::int64_t need = cost_of(side, id) - ship(side).gold;
    if (need > 0) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "Il te manque %lld or.", static_cast<long long>(need));
        return buf;
    }
    return std::string(refusal(*this, side, id));
}

bool GameState::can_play(int side, CardId id) const {
    return winner < 0 && Cards::valid(id) && cost_of(side, id) <= ship(side).gold && refusal(*this, side, id).empty();
}

std::int64_t GameState::pass_gain(int side) const {
    return std::max<std::int64_t>(0, std::min<std::int64_t>(PASS_GOLD, GOLD_WIN - ship(side).gold));
}

int GameState::keep_max(int side) const { return ship_type(side) == T_GOELETTE ? GOELETTE_KEEP : KEEP_MAX; }

std::vector<CardId> GameState::kept_cards(int side) const {
    std::vector<CardId> out;
    const CardList& hand = hands[side & 1];
    // kept holds positions in the hand, so an index that no longer fits is skipped.
    for (int i : kept[side & 1])
        if (i >= 0 && static_cast<std::size_t>(i) < hand.size()) out.push_back(hand[i]);
    return out;
}

std::array<Status, 6> GameState::statuses(int side) const {
    const ShipRecord& s = ship(side);
    return {{
        {"puissance", s.moral >= POWER_STEP, morale_mod(side)},
        {"charge", s.charge > 0, 0},
        {"filets", s.nets, 0},
        {"danger", s.mutiny || s.moral <= FAIBLE, s.abri},
        {"eau", s.leaks > 0, s.leaks},
        {"feu", s.fire > 0, s.fire},
    }};
}

// The last marin is out of reach while the crew is above FAIBLE or sheltered. Taking FAIBLE as the
// 5 marins of the Chanson text, a crew of 6 can lose 5, while an unsheltered crew of 5 can lose
// all 5.
std::int64_t GameState::crew_floor(int side) const {
    const ShipRecord& s = ship(side);
    return s.moral > FAIBLE || s.abri > 0 ? 1 : 0;
}

std::int64_t GameState::crew_can_lose(int side) const {
    return std::max<std::int64_t>(0, ship(side).moral - crew_floor(side));
}

// A negative index accepts any place at the post. The results are positions in the crew list, not
// sailor indices.
std::vector<int> GameState::crew_with(int side, int post, int index) const {
    std::vector<int> out;
    const auto& crew = ship(side).crew;
    for (std::size_t i = 0; i < crew.size(); ++i)
        if (crew[i].post == post && (index < 0 || crew[i].index == index)) out.push_back(static_cast<int>(i));
    return out;
}

int GameState::gunner_of(int side, int port) const {
    const auto& crew = ship(side).crew;
    for (std::size_t i = 0; i < crew.size(); ++i)
        if (crew[i].post == GUN && crew[i].index == port) return static_cast<int>(i);
    return -1;
}

int GameState::speed(int side) const {
    int n = 0;
    for (int s : ship(side).sails) n += (s == S_SET || s == S_PATCHED) ? 1 : 0;
    return n;
}

// An unknown sailor, or a gunner whose port does not exist, gets 0.0 instead of reading past a
// list. Posts without a case of their own use index as a deck cell.
double GameState::sailor_lx(int side, int ci) const {
    const ShipRecord& sh = ship(side);
    if (ci < 0 || static_cast<std::size_t>(ci) >= sh.crew.size()) return 0.0;
    const SailorRecord& s = sh.crew[ci];
    switch (s.post) {
    case GUN:
        if (s.index >= 0 && static_cast<std::size_t>(s.index) < sh.ports.size()) return Geo::cell_lx(sh.ports[s.index].cell);
        return 0.0;
    case RIG: case TOP: return Geo::MAST_LX[std::clamp(s.index, 0, 2)];
    case HOLD: return Geo::cell_lx(Geo::PUMP_CELL);
    case HELM: return Geo::HELM_LX;
    case BOAT: return 0.0;
    default: return Geo::cell_lx(s.index);
    }
}
