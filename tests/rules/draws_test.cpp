// The generator's steps of the effects and whole steps not pinned elsewhere,
// replayed on a second generator in the rules' order, with the events they
// leave: two machines that draw differently fall out of step for good.
#include <gtest/gtest.h>

#include <utility>

#include "probe.h"

namespace {
// (kind, side) of every event of the last step, in order.
std::vector<std::pair<std::string, int>> kinds_sides(const GameState& g) {
    std::vector<std::pair<std::string, int>> out;
    for (const EventRecord& e : g.events) out.emplace_back(ev_name(e.k), e.s);
    return out;
}
}  // namespace

// Mitraille aims the k-th upper gun at the k-th figure on deck, in a top, then
// in the rigging; the guns beyond the figures miss, each miss drawing x then y;
// the kills draw nothing and take the figures aimed at first.
TEST(EffectDraws, GrapeshotAimsThenKills) {
    GameState g = quiet(7);
    ShipRecord& s = g.ships[0];
    s.ports.clear();
    s.guns.clear();
    for (int c = 1; c <= 5; ++c) {
        s.ports.push_back(Port{1, c});
        s.guns.push_back(C_LOADED);
    }
    ShipRecord& e = g.ships[1];
    e.crew.clear();
    for (const SailorRecord& c : {SailorRecord{100, 1, HELM, 0}, SailorRecord{101, 1, DECK, 2},
                                  SailorRecord{102, 1, TOP, 1}, SailorRecord{103, 1, GUN, 0},
                                  SailorRecord{104, 1, DECK, 5}, SailorRecord{105, 1, RIG, 0},
                                  SailorRecord{106, 1, HOLD, 0}})
        e.crew.push_back(c);
    e.moral = 7;
    Replay d(g);
    const Geo::Point miss = d.miss();
    RulesProbe::effect(g, 0, card("mitraille"), 3);
    const double aim[4] = {Geo::cell_lx(2), Geo::cell_lx(5), Geo::MAST_LX[1], Geo::MAST_LX[0]};
    for (int k = 0; k < 4; ++k) {
        const EventRecord& shot = nth(g, Ev::shot, k);
        EXPECT_TRUE(shot.hit) << k;
        EXPECT_EQ(shot.p, k);
        EXPECT_EQ((Geo::Point{shot.lx, shot.ly}), (Geo::Point{aim[k], Geo::DECK_Y - 4})) << k;
        EXPECT_EQ(shot.ammo, "grape");
    }
    const EventRecord& last = nth(g, Ev::shot, 4);
    EXPECT_FALSE(last.hit);
    EXPECT_EQ((Geo::Point{last.lx, last.ly}), miss);
    EXPECT_EQ(nth(g, Ev::kill, 0).id, 101);
    EXPECT_EQ(nth(g, Ev::kill, 1).id, 104);
    EXPECT_EQ(nth(g, Ev::kill, 2).id, 102);
    EXPECT_EQ(count_kind(g, Ev::kill), 3);
    EXPECT_EQ(e.moral, 4);
    for (int gun : g.ship(0).guns) EXPECT_EQ(gun, C_EMPTY);
    EXPECT_EQ(g.smoke.back(), (SmokeRecord{0, 0}));
    EXPECT_EQ(g.rng, d.r.rng);
}

// Coup de grâce fires at most two lower guns, one hit more per enemy leak.
TEST(EffectDraws, FinishingShotHitsPerLeak) {
    struct Case {
        int leaks;
        int hits;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{3, 2}}) {
        SCOPED_TRACE(c.leaks);
        GameState g = quiet(8);
        ShipRecord& s = g.ships[0];
        s.ports.clear();
        s.guns.clear();
        for (const Port& p : {Port{0, 2}, Port{0, 4}, Port{0, 6}, Port{1, 3}}) {
            s.ports.push_back(p);
            s.guns.push_back(C_LOADED);
        }
        g.ships[1].leaks = c.leaks;
        g.ships[1].holes.clear();
        Replay d(g);
        std::vector<Replay::Hole> holes;
        Geo::Point miss{};
        for (int k = 0; k < 2; ++k) {
            if (k < c.hits) holes.push_back(d.hole());
            else miss = d.miss();
        }
        RulesProbe::effect(g, 0, card("grace"), 3);
        ASSERT_EQ(count_kind(g, Ev::shot), 2);
        ASSERT_EQ(g.ship(1).holes.size(), holes.size());
        for (std::size_t k = 0; k < holes.size(); ++k) {
            const int cell = k == 0 ? 2 : 4;
            EXPECT_EQ(g.ship(1).holes[k], (HoleRecord{cell, 0, 0, holes[k].dx}));
            const EventRecord& shot = nth(g, Ev::shot, static_cast<int>(k));
            EXPECT_EQ((Geo::Point{shot.lx, shot.ly}), (Geo::Point{Geo::cell_lx(cell) + holes[k].dx, Geo::ROW_Y[0]}));
        }
        if (c.hits < 2) {
            EXPECT_EQ((Geo::Point{nth(g, Ev::shot, 1).lx, nth(g, Ev::shot, 1).ly}), miss);
        }
        EXPECT_EQ(g.ship(0).guns[2], C_LOADED);  // the third lower gun stays silent
        EXPECT_EQ(g.ship(0).guns[3], C_LOADED);
        EXPECT_EQ(g.ship(1).coque, 27);
        EXPECT_EQ(g.ship(1).leaks, c.leaks);
        EXPECT_EQ(g.rng, d.r.rng);
    }
}

// Pavillon noir: the enemy's deserters fall (one x step each, the last deck
// hand first), then the own ship's new sailor draws its look.
TEST(EffectDraws, BlackFlagFallsThenRecruits) {
    GameState g = quiet(9);
    const ShipRecord& e = g.ship(1);
    ASSERT_EQ(e.crew.size(), 6u);
    ASSERT_EQ(e.crew[1].post, DECK);
    ASSERT_EQ(e.crew[2].post, DECK);
    const double x2 = Geo::to_screen(1, 4, {Geo::cell_lx(e.crew[2].index), 0}).x;
    const double x1 = Geo::to_screen(1, 4, {Geo::cell_lx(e.crew[1].index), 0}).x;
    const std::int64_t id2 = e.crew[2].id, id1 = e.crew[1].id;
    Replay d(g);
    const std::int64_t off2 = d.ri(-6, 6);
    const std::int64_t off1 = d.ri(-6, 6);
    const std::int64_t look = d.ri(0, 99999);
    const std::size_t swimmers = g.overboard.size();
    RulesProbe::effect(g, 0, card("pavillon"), 2);
    EXPECT_EQ(kinds_sides(g), (std::vector<std::pair<std::string, int>>{{"fall", 1}, {"fall", 1}, {"recruit", 0}}));
    ASSERT_EQ(g.overboard.size(), swimmers + 2);
    EXPECT_EQ(g.overboard[swimmers], (SwimmerRecord{id2, g.overboard[swimmers].look, x2 + static_cast<double>(off2), 0, 1}));
    EXPECT_EQ(g.overboard[swimmers + 1], (SwimmerRecord{id1, g.overboard[swimmers + 1].look, x1 + static_cast<double>(off1), 0, 1}));
    const SailorRecord& fresh = g.ship(0).crew.back();
    EXPECT_EQ(fresh.look, look);
    EXPECT_EQ((std::pair<int, int>{fresh.post, fresh.index}), (std::pair<int, int>{RIG, 0}));  // the aft rigging is empty
    EXPECT_EQ(g.ship(0).moral, 7);
    EXPECT_EQ(g.ship(1).moral, 4);
    EXPECT_EQ(g.rng, d.r.rng);
}

// Sabotage: the kept card goes back, the deck is shuffled and the hand refilled,
// then the scared sailors fall; with nothing kept, nothing is shuffled.
TEST(EffectDraws, SabotageShufflesThenScares) {
    // Kept indices (a goélette keeps two): they go back from the highest down.
    const std::vector<std::vector<int>> keeps_cases = {{3}, {}, {2, 5}};
    for (const std::vector<int>& keeps : keeps_cases) {
        SCOPED_TRACE(keeps.size());
        GameState g = quiet(10);
        g.ships[1].type = keeps.size() > 1 ? T_GOELETTE : T_CHEBEC;
        for (int k : keeps) g.kept[1].push_back(k);
        std::vector<CardId> deck = cards_of(g.decks[1]);
        std::vector<CardId> hand = cards_of(g.hands[1]);
        Replay d(g);
        if (!keeps.empty()) {
            for (std::size_t j = keeps.size(); j-- > 0;) {
                deck.push_back(hand[static_cast<std::size_t>(keeps[j])]);
                hand.erase(hand.begin() + keeps[j]);
            }
            d.r.shuffle(deck);
            Replay::refill(deck, hand);
        }
        d.ri(-6, 6);
        d.ri(-6, 6);
        RulesProbe::effect(g, 0, card("sabotage"), 2);
        EXPECT_EQ(kinds_sides(g), (std::vector<std::pair<std::string, int>>{{"sabotage", 1}, {"fall", 1}, {"fall", 1}}));
        EXPECT_EQ(g.events[0].n, static_cast<std::int64_t>(keeps.size()));
        EXPECT_EQ(cards_of(g.decks[1]), deck);
        EXPECT_EQ(cards_of(g.hands[1]), hand);
        EXPECT_TRUE(g.kept[1].empty());
        EXPECT_EQ(g.rng, d.r.rng);
    }
}

// Crew cards: one look step per new sailor, the crew's "recruit" before the card's own event.
TEST(EffectDraws, CrewCardsDrawOneLookEach) {
    struct Case {
        const char* id;
        std::int64_t v;
        const char* own_event;
    };
    for (const Case& c : {Case{"chanson", 3, "cheer"}, Case{"rhum", 5, "cheer"}, Case{"solde", 8, "cheer"},
                          Case{"filets", 2, "nets"}}) {
        SCOPED_TRACE(c.id);
        GameState g = quiet(11);
        const std::int64_t id0 = g.next_id;
        Replay d(g);
        std::vector<std::int64_t> looks;
        for (std::int64_t k = 0; k < c.v; ++k) looks.push_back(d.ri(0, 99999));
        RulesProbe::effect(g, 0, card(c.id), c.v);
        EXPECT_EQ(kinds(g), (std::vector<std::string>{"recruit", c.own_event}));
        EXPECT_EQ(g.events[0].n, c.v);
        const auto& crew = g.ship(0).crew;
        ASSERT_EQ(crew.size(), static_cast<std::size_t>(6 + c.v));
        for (std::int64_t k = 0; k < c.v; ++k) {
            EXPECT_EQ(crew[static_cast<std::size_t>(6 + k)].id, id0 + 1 + k);
            EXPECT_EQ(crew[static_cast<std::size_t>(6 + k)].look, looks[static_cast<std::size_t>(k)]);
        }
        EXPECT_EQ(g.rng, d.r.rng);
    }
}

// A whole pass: the redeal's shuffle, then the weather of the step that brings
// the clock to 30 (wind, swell, then the new chest), then the next turn's start.
TEST(StepDraws, PassRedealsThenWeather) {
    GameState g = quiet(12);
    g.clock = 29;
    while (g.items.size() > 1) g.items.erase_at(0);
    std::vector<CardId> deck = cards_of(g.decks[0]);
    std::vector<CardId> hand = cards_of(g.hands[0]);
    Replay d(g);
    d.redeal(deck, hand, {});
    const std::int64_t wind = std::clamp<std::int64_t>(g.wind + d.ri(-1, 1), -2, 2);
    const std::int64_t houle = std::clamp<std::int64_t>(g.houle + d.ri(-1, 1), 0, 3);
    const double chest = g.wreck_x + static_cast<double>(d.ri(-14, 14));
    ASSERT_TRUE(g.pass_turn(0));
    EXPECT_EQ(kinds_sides(g), (std::vector<std::pair<std::string, int>>{
                                  {"pass", 0}, {"phase", -1}, {"chest_up", -1}, {"income", 1}}));
    EXPECT_EQ(cards_of(g.decks[0]), deck);
    EXPECT_EQ(cards_of(g.hands[0]), hand);
    EXPECT_EQ(g.wind, wind);
    EXPECT_EQ(g.houle, houle);
    ASSERT_EQ(g.items.size(), 2u);
    EXPECT_EQ(g.items[1].x, chest);
    EXPECT_EQ(g.clock, 30);
    EXPECT_EQ(g.rng, d.r.rng);
}

// A whole play of Contrebande: its gold, the extra sailor's look, the redeal
// with the played card from the discard pile, then a quiet phase.
TEST(StepDraws, PlayRecruitsThenRedeals) {
    GameState g = quiet(13);
    g.hands[0][0] = card("contrebande");
    std::vector<CardId> deck = cards_of(g.decks[0]);
    std::vector<CardId> hand = cards_of(g.hands[0]);
    hand.erase(hand.begin());
    Replay d(g);
    const std::int64_t look = d.ri(0, 99999);
    d.redeal(deck, hand, {card("contrebande")});
    ASSERT_TRUE(g.play(0, 0));
    EXPECT_EQ(kinds_sides(g), (std::vector<std::pair<std::string, int>>{
                                  {"card", 0}, {"coins", 0}, {"recruit", 0}, {"phase", -1}, {"income", 1}}));
    EXPECT_EQ(g.ship(0).crew.back().look, look);
    EXPECT_EQ(g.ship(0).gold, 10 - 1 + 5);
    EXPECT_EQ(g.ship(0).moral, 7);
    EXPECT_EQ(cards_of(g.decks[0]), deck);
    EXPECT_EQ(cards_of(g.hands[0]), hand);
    EXPECT_TRUE(g.discards[0].empty());
    EXPECT_EQ(g.rng, d.r.rng);
}

// A mutiny at the turn start: the new sailor's look, the mutinous hand's redeal,
// its phase and weather (a chest at clock 2), then the first side's turn again.
TEST(StepDraws, MutinyRecruitsRedealsAndHandsBack) {
    GameState g = quiet(14);
    g.ships[1].mutiny = true;
    g.ships[1].moral = 0;
    while (g.ships[1].crew.size() > 1) g.ships[1].crew.pop_back();  // the helmsman stays
    ASSERT_EQ(g.ship(1).crew[0].post, HELM);
    while (g.items.size() > 1) g.items.erase_at(0);
    std::vector<CardId> deck0 = cards_of(g.decks[0]), hand0 = cards_of(g.hands[0]);
    std::vector<CardId> deck1 = cards_of(g.decks[1]), hand1 = cards_of(g.hands[1]);
    Replay d(g);
    d.redeal(deck0, hand0, {});
    const std::int64_t look = d.ri(0, 99999);
    d.redeal(deck1, hand1, {});
    const double chest = g.wreck_x + static_cast<double>(d.ri(-14, 14));
    ASSERT_TRUE(g.pass_turn(0));
    EXPECT_EQ(kinds_sides(g), (std::vector<std::pair<std::string, int>>{{"pass", 0},
                                                                       {"phase", -1},
                                                                       {"income", 1},
                                                                       {"mutiny", 1},
                                                                       {"recruit", 1},
                                                                       {"phase", -1},
                                                                       {"chest_up", -1},
                                                                       {"income", 0}}));
    EXPECT_EQ(g.current, 0);
    EXPECT_EQ(g.clock, 2);
    EXPECT_EQ(g.ship(1).moral, 2);
    EXPECT_EQ(g.ship(1).abri, 2);  // a lost turn does not count down the shelter
    ASSERT_EQ(g.ship(1).crew.size(), 2u);
    EXPECT_EQ((std::pair<int, int>{g.ship(1).crew[1].post, g.ship(1).crew[1].look}),
              (std::pair<int, int>{HOLD, static_cast<int>(look)}));
    EXPECT_EQ(cards_of(g.decks[0]), deck0);
    EXPECT_EQ(cards_of(g.hands[0]), hand0);
    EXPECT_EQ(cards_of(g.decks[1]), deck1);
    EXPECT_EQ(cards_of(g.hands[1]), hand1);
    EXPECT_EQ(g.items.back().x, chest);
    EXPECT_EQ(g.turns_played, (std::array<std::int64_t, 2>{1, 1}));
    EXPECT_EQ(g.rng, d.r.rng);
}

// A whole match on a fixed seed and a fixed way of choosing moves: every
// generator step of every operation feeds the end state, so any change in
// the order or number of steps shows here (the step tests above say where).
TEST(StepDraws, GoldenMatch) {
    GameState g = GameState::new_game(20261231, 1, nlohmann::ordered_json::parse(
                                                       R"({"storm_at":30,"sides":[{"type":2},{"type":0,"deck":{"rouges":2}}]})"));
    std::string trail;
    int steps = 0;
    while (g.winner < 0 && steps < 400) {
        const int side = g.current;
        std::int64_t hi = -1;
        if (steps % 3 != 2)
            for (std::size_t i = 0; i < g.hands[side].size(); ++i)
                if (g.can_play(side, g.hands[side][i])) {
                    hi = static_cast<std::int64_t>(i);
                    break;
                }
        if (steps % 4 == 1) g.set_keep(side, {7, 3});
        ASSERT_TRUE(hi >= 0 ? g.play(side, hi) : g.pass_turn(side));
        for (const EventRecord& e : g.events) trail += e.to_json().dump();
        ++steps;
    }
    // The events' text, folded into a short number that a failure shows.
    std::uint64_t digest = 1469598103934665603ull;
    for (unsigned char ch : trail) digest = (digest ^ ch) * 1099511628211ull;
    EXPECT_EQ(steps, 37);
    EXPECT_EQ(g.winner, 0);
    EXPECT_EQ(g.end_reason, "coule");
    EXPECT_EQ(g.clock, 37);
    EXPECT_EQ(g.rng, 1521384703);
    EXPECT_EQ(g.signature(), "1e55b27d140480cc7aa616f53b8ba10d");
    EXPECT_EQ(digest, 4760140457443457086ull);
}
