// The turn cycle: hands, turn starts, plays, passes, turn ends and victory.
#include <algorithm>
#include <string>

#include "rules/game_state.h"

// ---- Hands ----------------------------------------------------------------------

bool GameState::_draw(int side) {
    CardList& deck = decks[side];
    CardList& disc = discards[side];
    CardList& hand = hands[side];
    // An empty deck is refilled from the shuffled discards; with both empty there is nothing to
    // draw.
    if (deck.empty()) {
        if (disc.empty()) return false;
        shuffle(disc);
        deck = disc;
        disc.clear();
    }
    std::array<int, 3> per{};
    for (CardId c : hand) ++per[Cards::fam(c)];
    // Looks from the end of the deck for a card whose family has fewer than FAMILY_MAX cards in
    // hand. If none qualifies the last card is taken anyway, so the limit never blocks a draw.
    std::size_t pick = deck.size() - 1;
    for (std::size_t k = deck.size(); k-- > 0;) {
        if (per[Cards::fam(deck[k])] < FAMILY_MAX) {
            pick = k;
            break;
        }
    }
    // The card leaves the deck only after the hand has taken it, so a full hand loses nothing.
    if (!hand.push_back(deck[pick])) return false;
    deck.erase_at(pick);
    return true;
}

// Ends at HAND_SIZE or at the first failed draw, which keeps it from looping when the cards run
// out.
void GameState::_refill(int side) {
    while (hands[side].size() < static_cast<std::size_t>(HAND_SIZE) && _draw(side)) {
    }
}

// Keeps the marked cards, shuffles the rest of the hand and the discards into the deck and draws
// up again. Kept cards move to the front: hand A B C D with kept {1, 3} starts B D with kept {0,
// 1}.
void GameState::_redeal(int side) {
    CardList& hand = hands[side];
    CardList& deck = decks[side];
    CardList& disc = discards[side];
    KeptList& k = kept[side];
    CardList fresh;
    std::array<bool, CARDS_MAX> is_kept{};
    for (int i : k) {
        // Out-of-range or repeated indices are skipped; a repeat would put the same card in the
        // hand twice.
        if (i < 0 || static_cast<std::size_t>(i) >= hand.size() || is_kept[i]) continue;
        is_kept[i] = true;
        fresh.push_back(hand[i]);
    }
    for (std::size_t i = 0; i < hand.size(); ++i)
        if (!is_kept[i]) deck.push_back(hand[i]);
    for (CardId c : disc) deck.push_back(c);
    disc.clear();
    k.clear();
    for (std::size_t i = 0; i < fresh.size(); ++i) k.push_back(static_cast<int>(i));
    hand = fresh;
    shuffle(deck);
    _refill(side);
}

std::int64_t GameState::_drop_kept(int side) {
    KeptList& k = kept[side];
    if (k.empty()) return 0;
    CardList& hand = hands[side];
    std::int64_t dropped = 0;
    KeptList order = k;
    std::sort(order.begin(), order.end());
    // Erasing shifts later cards down, so the highest index goes first.
    for (std::size_t j = order.size(); j-- > 0;) {
        const int i = order[j];
        if (i < 0 || static_cast<std::size_t>(i) >= hand.size()) continue;
        decks[side].push_back(hand[i]);
        hand.erase_at(i);
        ++dropped;
    }
    k.clear();
    shuffle(decks[side]);
    _refill(side);
    return dropped;
}

// Returns the change after clamping, not n: at 2 below GOLD_WIN, adding 5 returns 2.
std::int64_t GameState::_add_gold(int side, std::int64_t n) {
    ShipRecord& s = ships[side];
    const std::int64_t before = s.gold;
    s.gold = std::clamp<std::int64_t>(s.gold + n, 0, GOLD_WIN);
    return s.gold - before;
}

void GameState::set_keep(int side, const std::vector<std::int64_t>& indices) {
    if (side != current || winner >= 0) return;
    const CardList& hand = hands[side];
    std::vector<int> picked;
    for (std::int64_t i : indices) {
        if (i < 0 || i >= static_cast<std::int64_t>(hand.size())) continue;
        if (std::find(picked.begin(), picked.end(), static_cast<int>(i)) != picked.end()) continue;
        picked.push_back(static_cast<int>(i));
    }
    const std::size_t most = static_cast<std::size_t>(keep_max(side));
    // Over the limit the earliest picks go, so this has to precede the sort: picks 4, 0, 2 with a
    // limit of 2 leave 0 and 2.
    if (picked.size() > most) picked.erase(picked.begin(), picked.begin() + static_cast<long>(picked.size() - most));
    std::sort(picked.begin(), picked.end());
    kept[side].clear();
    for (int i : picked) kept[side].push_back(i);
}

// ---- Turns ----------------------------------------------------------------------

void GameState::_start_turn(int side) {
    current = side;
    half_clock = clock;
    if (winner >= 0) return;
    ShipRecord& s = ships[side];
    // hold postpones the gold win once: it is cleared below, so the owner's next turn start with
    // enough gold wins.
    if (s.gold >= GOLD_WIN && !s.hold) {
        _end(side, "butin");
        return;
    }
    if (s.hold && s.gold >= GOLD_WIN) {
        _emit(EventRecord{.k = Ev::hold, .s = side});
        _log(side, "attend un tour : l'ennemi était au port");
    }
    s.hold = false;
    const std::int64_t got = _add_gold(side, INCOME);
    if (got > 0) _emit(EventRecord{.k = Ev::income, .s = side, .n = got});
    _refill(side);
    _sync_decor(side);
    _check();
    // The mutiny costs the whole turn. Its flag is cleared before _end_turn, which starts the
    // other side's turn from inside this call, and hold keeps a rich opponent from winning at that
    // very start.
    if (winner < 0 && s.mutiny) {
        s.mutiny = false;
        s.moral = MUTINY_RESET;
        if (ships[1 - side].gold >= GOLD_WIN) ships[1 - side].hold = true;
        s.abri = SHELTER_TURNS;
        s.last_fam = -1;
        s.last_card = NO_CARD;
        _emit(EventRecord{.k = Ev::mutiny, .s = side});
        _log(side, "rentre au port recruter 2 marins : son tour est perdu");
        _sync_crew(side);
        _redeal(side);
        _end_turn(side, false);
    }
}

bool GameState::play(int side, std::int64_t hi) {
    if (winner >= 0 || side != current || hi < 0 || hi >= static_cast<std::int64_t>(hands[side].size())) return false;
    const CardId id = hands[side][static_cast<std::size_t>(hi)];
    if (!can_play(side, id)) return false;
    events.clear();
    mid.reset();
    // Read before the cost is paid and the hand, charge and last family change, so they describe
    // the position the card was played from.
    const std::int64_t v = card_value(side, id);
    const bool counter = bonus_of(side, id) > 0;
    const std::int64_t extra = extra_gold(side, id);

    ShipRecord& s = ships[side];
    s.gold -= cost_of(side, id);
    hands[side].erase_at(static_cast<std::size_t>(hi));
    KeptList k;
    // Removing card hi moves later cards down one: with hi = 2, kept {1, 2, 4} becomes {1, 3}.
    for (int i : kept[side]) {
        if (i == hi) continue;
        k.push_back(i > hi ? i - 1 : i);
    }
    kept[side] = k;
    discards[side].push_back(id);
    stats[side].cards += 1;
    if (counter) stats[side].counters += 1;
    _emit(EventRecord{.k = Ev::card, .s = side, .card = id, .v = v, .counter = counter});
    if (charge_of(side, id) == 1) s.charge = 0;
    _effect(side, id, v);
    if (extra > 0) {
        _add_gold(side, extra);
        _emit(EventRecord{.k = Ev::coins, .s = side});
    }
    const CardRecord& r = Cards::rec(id);
    if (r.marins > 0) _moral(side, r.marins);
    if (!r.flag.empty()) {
        const int old = s.pavillon;
        s.pavillon = flag_of(r.flag);
        stats[side].flags |= FLAGS[s.pavillon].bit;
        _emit(EventRecord{.k = Ev::flag, .s = side, .flag = s.pavillon, .old = old});
    }
    if (r.strike) {
        ShipRecord& e = ships[1 - side];
        if (e.pavillon != PAV_NONE) {
            const int old = e.pavillon;
            e.pavillon = PAV_NONE;
            _emit(EventRecord{.k = Ev::flag_down, .s = 1 - side, .old = old});
        }
    }
    s.last_fam = r.fam;
    s.last_card = id;
    s.fams[r.fam] += 1;
    if (!preview) _redeal(side);
    _sync_decor(0);
    _sync_decor(1);
    _check();
    if (winner < 0) _end_turn(side, true);
    return true;
}

bool GameState::pass_turn(int side) {
    if (winner >= 0 || side != current) return false;
    events.clear();
    mid.reset();
    const std::int64_t got = _add_gold(side, pass_gain(side));
    ShipRecord& s = ships[side];
    s.last_fam = -1;
    s.last_card = NO_CARD;
    _emit(EventRecord{.k = Ev::pass, .s = side, .n = got});
    _log(side, "passe (+%lld or)", got);
    if (!preview) _redeal(side);
    _sync_decor(side);
    _check();
    if (winner < 0) _end_turn(side, true);
    return true;
}

void GameState::_end_turn(int side, bool played) {
    // Copies the match between the move and the end phase. play and pass_turn reset mid, while a
    // turn nested through a mutiny finds it set and leaves it alone.
    if (record && !mid) mid = std::make_shared<const GameState>(clone());
    _emit(EventRecord{.k = Ev::phase});
    _ship_phase(side);
    _env_step();
    _check();
    ShipRecord& s = ships[side];
    // A turn lost to mutiny passes false, so the shelter just granted is not used up at once.
    if (played && s.abri > 0) s.abri -= 1;
    // Only announced here; the win itself is settled in _start_turn when this side's turn comes
    // round again.
    if (winner < 0 && s.gold >= GOLD_WIN) {
        _emit(EventRecord{.k = Ev::cap, .s = side});
        _log(side, "met le cap sur le port avec 50 or");
    }
    turns_played[side] += 1;
    _hist(side);
    if (winner < 0) _start_turn(1 - side);
}

void GameState::_check() {
    if (winner >= 0) return;
    // The opponent is tested first, so if both hulls are at 0 the side to move wins.
    for (int side : {1 - current, current}) {
        if (ships[side].coque <= 0) {
            _end(1 - side, "coule");
            return;
        }
    }
}

// The first result stands: later calls change nothing and add no second end event.
void GameState::_end(int win, std::string_view reason) {
    if (winner >= 0) return;
    winner = win;
    end_reason = reason;
    _emit(EventRecord{.k = Ev::end, .s = win, .why = reason});
    _hist(win);
}
