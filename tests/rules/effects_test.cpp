/*
 * Checks what a card does when it is played, by running one effect at a time through RulesProbe on
 * a prepared GameState and reading back the ships, events, log and generator. The Effects tests
 * compare totals, event kinds and limits. The EffectDraws tests first build a Replay from the
 * state, take the expected random steps from it by hand, then run the effect and require the same
 * values and the same final rng. The Replay has to be built after the state is set up and before
 * the effect runs, since the effect moves the generator on.
 */
#include <gtest/gtest.h>

#include "probe.h"

namespace {
// Side 0 with seven ports, all loaded.
GameState seven_guns() {
    GameState g = quiet();
    ShipRecord& s = g.ships[0];
    // quiet() already gives the ship ports and guns, so both lists are emptied first. They run in
    // parallel, one gun per port at the same index: ports 0 to 3 end up on deck 0 and ports 4 to 6
    // on deck 1, and the tests below rely on those numbers.
    s.ports.clear();
    s.guns.clear();
    for (int c = 1; c <= 4; ++c) s.ports.push_back(Port{0, c});
    for (int c = 1; c <= 3; ++c) s.ports.push_back(Port{1, c});
    for (int i = 0; i < 7; ++i) s.guns.push_back(C_LOADED);
    return g;
}
// Looks at shot events alone, split by their hit flag, so other events of the same effect do not
// disturb the pair. A state without shots gives {0, 0}.
std::pair<int, int> hits_misses(const GameState& g) {
    int h = 0, m = 0;
    for (const EventRecord& e : g.events)
        if (e.k == Ev::shot) (e.hit ? h : m) += 1;
    return {h, m};
}
}  // namespace

TEST(Effects, FulgadeVolley) {
    GameState g = seven_guns();
    // Half of the value hits: 6 gives 3 hits and leaves 4 of the seven guns missing, 12 gives 6
    // hits and 1 miss. The leak comes on top of the 6 points taken from the hull.
    RulesProbe::effect(g, 0, card("fulgade"), 6);
    EXPECT_EQ(hits_misses(g), (std::pair<int, int>{3, 4}));
    EXPECT_EQ(g.ship(1).leaks, 1);
    EXPECT_EQ(g.ship(1).coque, 24);

    GameState d = seven_guns();
    RulesProbe::effect(d, 0, card("fulgade"), 12);
    EXPECT_EQ(hits_misses(d), (std::pair<int, int>{6, 1}));

    GameState full = seven_guns();
    // With three leaks open the volley adds no fourth: the count stays 3 and no leak event is
    // recorded, yet the 6 points still come off, so coque is 24 as in the first case.
    full.ships[1].leaks = 3;
    RulesProbe::effect(full, 0, card("fulgade"), 6);
    EXPECT_EQ(count_kind(full, Ev::leak), 0);
    EXPECT_EQ(full.ship(1).leaks, 3);
    EXPECT_EQ(full.ship(1).holes.size(), 3u);  // the volley's holes only
    EXPECT_EQ(full.ship(1).coque, 24);
}

TEST(Effects, EmptyGunsStillFireOne) {
    GameState g = seven_guns();
    for (int& gun : g.ships[0].guns) gun = C_EMPTY;
    RulesProbe::effect(g, 0, card("rames"), 3);
    // An ASSERT, because the next line reads events[0], which would be out of range if nothing had
    // been fired.
    ASSERT_EQ(count_kind(g, Ev::shot), 1);
    EXPECT_EQ(g.events[0].p, 4);  // the first port of the upper deck
}

// With every gun empty, each gun card still fires one: the first port of the
// deck it asks for whose gun exists, loaded or not.
TEST(Effects, EmptyGunsFireTheFirstOfTheirDeck) {
    struct Case {
        const char* id;
        int port;       // every gun there but empty
        int port_none;  // with the first gun of each deck gone as well
    };
    const Case cases[] = {
        {"fulgade", 0, 1}, {"rouges", 0, 1}, {"rames", 4, 5}, {"mitraille", 4, 5}, {"grace", 0, 1}};
    for (const Case& c : cases) {
        for (const bool gone : {false, true}) {
            SCOPED_TRACE(std::string(c.id) + (gone ? " without first guns" : ""));
            GameState g = seven_guns();
            for (int& gun : g.ships[0].guns) gun = C_EMPTY;
            // C_NONE takes the gun away while its port stays in the list, so the search has to
            // step over it. Indexes 0 and 4 are the first of each deck, so the shot moves on to 1
            // or 5.
            if (gone) {
                g.ships[0].guns[0] = C_NONE;
                g.ships[0].guns[4] = C_NONE;
            }
            RulesProbe::effect(g, 0, card(c.id), 3);
            ASSERT_EQ(count_kind(g, Ev::shot), 1);
            EXPECT_EQ(g.events[0].p, gone ? c.port_none : c.port);
            // The shot does not change the gun: it was empty and is still C_EMPTY afterwards, not
            // removed or loaded. The index comes from events[0] because the shot is the first
            // event the effect records.
            EXPECT_EQ(g.ship(0).guns[static_cast<std::size_t>(g.events[0].p)], C_EMPTY);
        }
    }
}

// Leak holes pushed out of the list by sixteen newer ones: the leaks still
// close, one by one, with no "patch" of a lower hole.
TEST(Effects, LeaksCloseWhenTheirHolesAreGone) {
    struct Case {
        const char* id;
        std::int64_t v;
        std::int64_t leaks_before, leaks_after;
    };
    // The two cards differ in how much they close: calfats brings two or three leaks down to 0,
    // charpentier takes one away, so 2 becomes 1.
    for (const Case& c : {Case{"calfats", 7, 2, 0}, Case{"calfats", 7, 3, 0}, Case{"charpentier", 4, 2, 1}}) {
        SCOPED_TRACE(c.id);
        GameState g = quiet();
        ShipRecord& s = g.ships[0];
        s.coque = 20;
        s.leaks = c.leaks_before;
        s.holes.clear();
        // All sixteen are in row 1 and already patched, so none can stand for a leak and none is
        // left to patch: the effect has to work from s.leaks alone.
        for (int i = 0; i < 16; ++i) s.holes.push_back(HoleRecord{1 + i % 6, 1, 1, 0});
        RulesProbe::effect(g, 0, card(c.id), c.v);
        EXPECT_EQ(s.leaks, c.leaks_after);
        EXPECT_EQ(count_kind(g, Ev::patch), 0);
        // Starting from 20 leaves room for the whole value: 27 with calfats, 24 with charpentier.
        EXPECT_EQ(s.coque, 20 + c.v);
        EXPECT_EQ(s.holes.size(), 16u);
    }
}

TEST(Effects, GrapeshotWithoutVictims) {
    GameState g = quiet();
    ShipRecord& e = g.ships[1];
    e.crew.clear();
    // One helmsman and four gunners, with moral set to 5 to agree with the five sailors. There is
    // no deck hand among them, so the losses have to fall on another post.
    e.crew.push_back(SailorRecord{100, 1, HELM, 0});
    for (int p = 0; p < 4; ++p) e.crew.push_back(SailorRecord{101 + p, 1, GUN, p});
    e.moral = 5;
    ShipRecord& s = g.ships[0];
    s.ports.clear();
    s.guns.clear();
    for (int c = 1; c <= 5; ++c) {
        s.ports.push_back(Port{1, c});
        s.guns.push_back(C_LOADED);
    }
    RulesProbe::effect(g, 0, card("mitraille"), 3);
    // No shot is marked as a hit although three sailors die: moral and crew both go from 5 to 2.
    // Gunners 104, 103 and 102 go, which leaves the helmsman and gunner 101.
    EXPECT_EQ(hits_misses(g), (std::pair<int, int>{0, 5}));
    EXPECT_EQ(e.moral, 2);
    EXPECT_EQ(e.crew.size(), 2u);  // gunners go from the end of the list
    EXPECT_EQ(e.crew[0].post, HELM);
    EXPECT_EQ(count_kind(g, Ev::kill), 3);
}

TEST(Effects, BoardingAgainstNets) {
    GameState g = quiet();
    // One boarding uses the nets up: they hold, then the flag is false. The loot event is recorded
    // even so, with n 0 for a card value of 0, and the ships still end up grappled.
    g.ships[1].nets = true;
    RulesProbe::effect(g, 0, card("abordage"), 0);
    EXPECT_EQ(kinds(g), (std::vector<std::string>{"board", "nets_hold", "loot"}));
    EXPECT_EQ(g.events[2].n, 0);
    EXPECT_FALSE(g.ship(1).nets);
    EXPECT_TRUE(g.grappled);
    EXPECT_EQ(g.pos[0], -3);
}

// The opposite end of LeaksCloseWhenTheirHolesAreGone: the hole list is empty instead of full.
// Leaks are counted apart from holes, so both still close and the hull gains its 7 points.
TEST(Effects, CaulkersCloseLeaksWithoutHoles) {
    GameState g = quiet();
    g.ships[0].leaks = 2;
    g.ships[0].coque = 20;
    g.ships[0].holes.clear();
    RulesProbe::effect(g, 0, card("calfats"), 7);
    EXPECT_EQ(g.ship(0).leaks, 0);
    EXPECT_EQ(count_kind(g, Ev::patch), 0);
    EXPECT_EQ(g.ship(0).coque, 27);
}

TEST(Effects, RepairLeavesAMark) {
    GameState g = quiet();
    g.ships[0].coque = 25;
    g.ships[0].holes.clear();
    RulesProbe::repair(g, 0, 1);
    ASSERT_EQ(g.ship(0).holes.size(), 1u);
    // The fields are cell, row, patched and dx, so this is an already patched mark on cell 3, row
    // 1. The repair adds it because there was no hole to patch.
    EXPECT_EQ(g.ship(0).holes[0], (HoleRecord{3, 1, 1, 7}));
    ASSERT_EQ(count_kind(g, Ev::repaint), 1);
    // A second one at the same water level removes that mark.
    g.ships[0].coque = 25;
    // Events pile up from call to call, so without this the count below would be 2 instead of 1.
    g.events.clear();
    RulesProbe::repair(g, 0, 1);
    EXPECT_TRUE(g.ship(0).holes.empty());
    EXPECT_EQ(count_kind(g, Ev::repaint), 1);
    // An open upper hole is patched instead.
    g.ships[0].coque = 20;
    // The third field is 0, so this hole is open. It is served before any mark is made, which is
    // why patch is the only event and no repaint follows.
    g.ships[0].holes.push_back(HoleRecord{2, 1, 0, 1});
    g.events.clear();
    RulesProbe::repair(g, 0, 3);
    EXPECT_EQ(g.ship(0).holes[0].patched, 1);
    EXPECT_EQ(kinds(g), (std::vector<std::string>{"patch"}));
}

TEST(Effects, HolesStayBounded) {
    GameState g = quiet();
    // Each shot adds one hole, so forty shots would leave at least 40 without the limit of 16. A
    // plank falls for some holes only, hence a check for at most 24 pieces of debris rather than
    // an exact number.
    for (int i = 0; i < 40; ++i) RulesProbe::effect(g, 0, card("chasse"), 1);
    EXPECT_EQ(g.ship(1).holes.size(), 16u);
    EXPECT_LE(g.debris.size(), 24u);
}

TEST(Effects, BoatHookFishesAChest) {
    GameState g = quiet();
    // With nothing afloat, the hook first brings a chest up and then takes that one, so chest_up
    // has to come before fish and the list ends empty again.
    g.items.clear();
    g.ships[0].coque = 25;
    RulesProbe::effect(g, 0, card("gaffe"), 1);
    const auto k = kinds(g);
    ASSERT_GE(k.size(), 2u);
    EXPECT_EQ(k[0], "chest_up");
    EXPECT_EQ(k[1], "fish");
    EXPECT_TRUE(g.items.empty());
    EXPECT_EQ(g.ship(0).coque, 26);
}

TEST(Effects, RedHotShotAndSabotage) {
    GameState g = quiet();
    RulesProbe::effect(g, 0, card("rouges"), 5);
    // The fire level is not the number of burning cells: it reads 3 while two ignite events are
    // recorded.
    EXPECT_EQ(g.ship(1).fire, 3);
    EXPECT_EQ(count_kind(g, Ev::ignite), 2);

    GameState s = quiet();
    // Side 1 is made the current side just for set_keep, and side 0 gets the turn back before it
    // plays the card.
    s.current = 1;
    s.set_keep(1, {0});
    s.current = 0;
    ASSERT_EQ(s.kept[1].size(), 1u);
    RulesProbe::effect(s, 0, card("sabotage"), 2);
    // Sabotage empties the list of kept cards but takes no card from the hand, which still counts
    // 8. The two lost sailors show in three places: moral, the fall events and overboard.
    EXPECT_TRUE(s.kept[1].empty());
    EXPECT_EQ(s.hands[1].size(), 8u);
    EXPECT_EQ(s.ship(1).moral, 4);
    EXPECT_EQ(count_kind(s, Ev::fall), 2);
    EXPECT_EQ(s.overboard.size(), 2u);
}


// The match generator's steps, replayed on a second generator in the order the
// rules take them: any reordering, extra or missing step desynchronises two
// machines, so each case checks the values drawn and the generator state after.
TEST(EffectDraws, BowChaserHoleAndPlank) {
    // Counts the seeds whose hole throws a plank. The two checks after the loop make sure that
    // both outcomes came up among the twelve seeds, so neither branch goes untested.
    int planks = 0;
    for (std::int64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        GameState g = quiet(seed);
        g.debris.clear();
        g.ships[1].holes.clear();
        Replay d(g);
        // The cell is drawn first, from 3 to 6, and hole() then takes the steps of the hole
        // itself. Swapping the two would give other values from the same generator state.
        const int cell = static_cast<int>(d.ri(3, 6));
        const Replay::Hole h = d.hole();
        RulesProbe::effect(g, 0, card("chasse"), 5);
        EXPECT_EQ(g.ship(1).holes.back(), (HoleRecord{cell, 1, 0, h.dx}));
        const EventRecord& shot = nth(g, Ev::shot);
        // The bow chaser fires from no port of the list, so p is -1 where the gun cards give an
        // index.
        EXPECT_EQ(shot.p, -1);
        EXPECT_EQ(shot.ammo, "ball");
        EXPECT_EQ((Geo::Point{shot.lx, shot.ly}), (Geo::Point{Geo::cell_lx(cell) + h.dx, Geo::ROW_Y[1]}));
        ASSERT_EQ(g.debris.size(), h.plank ? 1u : 0u);
        if (h.plank) {
            // The offset is added after the change to screen coordinates, so it is not mirrored
            // for side 1 as the cell's own x is.
            const double x = Geo::to_screen(1, 4, {Geo::cell_lx(cell), 0}).x + static_cast<double>(h.off);
            EXPECT_EQ(g.debris[0], (DebrisRecord{PLANK, x, 0, static_cast<int>(h.shape)}));
            ++planks;
        }
        EXPECT_EQ(g.rng, d.r.rng);
    }
    EXPECT_GT(planks, 0);
    EXPECT_LT(planks, 12);
}

TEST(EffectDraws, RedHotShotHitMissAndFires) {
    GameState g = quiet(4);
    const ShipRecord& own = g.ship(0);
    ASSERT_GE(own.ports.size(), 2u);
    Replay d(g);
    const Replay::Hole h = d.hole();  // the first gun hits
    const double mx = static_cast<double>(d.ri(-70, 80));  // the second misses
    const double my = static_cast<double>(d.ri(2, 8));
    // The fires are drawn after both shots, one in cells 1 to 3 and one in cells 4 to 6, so the
    // two can never fall on the same cell.
    const int c1 = static_cast<int>(d.ri(1, 3));
    const int c2 = static_cast<int>(d.ri(4, 6));
    RulesProbe::effect(g, 0, card("rouges"), 5);
    const EventRecord& hit = nth(g, Ev::shot, 0);
    const EventRecord& miss = nth(g, Ev::shot, 1);
    EXPECT_TRUE(hit.hit);
    EXPECT_EQ(hit.p, 0);
    // A hit lands at the cell of the port that fired, shifted by the hole's dx. A miss takes its
    // drawn point as it is.
    EXPECT_EQ(hit.lx, Geo::cell_lx(own.ports[0].cell) + h.dx);
    EXPECT_FALSE(miss.hit);
    EXPECT_EQ(miss.p, 1);
    EXPECT_EQ((Geo::Point{miss.lx, miss.ly}), (Geo::Point{mx, my}));
    EXPECT_EQ(miss.ammo, "hot");
    EXPECT_EQ(nth(g, Ev::ignite, 0).cell, c1);
    EXPECT_EQ(nth(g, Ev::ignite, 1).cell, c2);
    EXPECT_EQ(g.ship(1).fires[c1], 2);
    EXPECT_EQ(g.ship(1).fires[c2], 2);
    EXPECT_EQ(count_kind(g, Ev::shot), 2);
    EXPECT_EQ(g.rng, d.r.rng);
}

TEST(EffectDraws, FulgadeVolleyThenLeak) {
    GameState g = seven_guns();
    g.ships[1].holes.clear();
    Replay d(g);
    // Hits come first in the volley: a value of 2 gives 2 / 2 = 1 hit, and the other six guns then
    // spend 6 x 2 = 12 steps before the leak draws anything.
    d.hole();                    // v 2: one hit
    for (int k = 1; k < 7; ++k) {  // six misses, x then y each
        d.ri(-70, 80);
        d.ri(2, 8);
    }
    const int cell = static_cast<int>(d.ri(1, 6));  // the leak's cell, before its hole
    const Replay::Hole h = d.hole();
    RulesProbe::effect(g, 0, card("fulgade"), 2);
    EXPECT_EQ(hits_misses(g), (std::pair<int, int>{1, 6}));
    ASSERT_EQ(g.ship(1).holes.size(), 2u);
    // Hole 0 comes from the volley's hit and hole 1 from the leak, which lies in row 0 and is
    // still open.
    EXPECT_EQ(g.ship(1).holes[1], (HoleRecord{cell, 0, 0, h.dx}));
    EXPECT_EQ(kinds(g).back(), "leak");
    EXPECT_EQ(g.rng, d.r.rng);
}

TEST(EffectDraws, ChainShotTearsThenCrewFalls) {
    GameState g = quiet(6);
    ShipRecord& e = g.ships[1];
    e.sails = {S_SET, S_SET, S_FURLED, S_SET, S_PATCHED, S_TORN, S_SET, S_FURLED, S_GONE};
    Replay d(g);
    d.hole();  // the first upper gun hits, the others miss
    int upper = 0;
    for (const Port& p : g.ship(0).ports) upper += p.deck == 1 ? 1 : 0;
    ASSERT_GE(upper, 2);
    for (int k = 1; k < upper; ++k) {
        d.ri(-70, 80);
        d.ri(2, 8);
    }
    // The indexes of the sails that can be torn, in rising order: a patched sail counts like a set
    // one, while furled, torn and gone sails stay out. The order matters, because the shuffle
    // moves positions and another starting order would tear other sails.
    FixedVec<int, 9> set{0, 1, 3, 4, 6};
    // Five entries take four steps. The first two of the shuffled list are the sails torn, in that
    // order.
    d.r.shuffle(set);
    const std::int64_t fall1 = d.ri(-6, 6);
    const std::int64_t fall2 = d.ri(-6, 6);
    // Swimmers already in the water are counted first, so the two new ones are found right behind
    // them.
    const std::size_t swimmers = g.overboard.size();
    // The two deck hands go, the last in the list first.
    ASSERT_EQ(e.crew[1].post, DECK);
    ASSERT_EQ(e.crew[2].post, DECK);
    // Worked out before the effect runs, because the effect removes both sailors from the crew.
    // The first fall belongs to crew[2] and the second to crew[1], so the offsets must be paired
    // that way.
    const double x1 = Geo::to_screen(1, 4, {Geo::cell_lx(e.crew[2].index), 0}).x + static_cast<double>(fall1);
    const double x2 = Geo::to_screen(1, 4, {Geo::cell_lx(e.crew[1].index), 0}).x + static_cast<double>(fall2);
    RulesProbe::effect(g, 0, card("rames"), 3);
    EXPECT_EQ(nth(g, Ev::tear, 0).i, set[0]);
    EXPECT_EQ(nth(g, Ev::tear, 1).i, set[1]);
    EXPECT_EQ(count_kind(g, Ev::tear), 2);
    EXPECT_EQ(count_kind(g, Ev::fall), 2);
    ASSERT_EQ(g.overboard.size(), swimmers + 2);
    EXPECT_EQ(g.overboard[swimmers].x, x1);
    EXPECT_EQ(g.overboard[swimmers + 1].x, x2);
    EXPECT_EQ(g.rng, d.r.rng);
}

TEST(EffectDraws, BoatHookChestAndMortar) {
    GameState g = quiet(8);
    g.items.clear();
    g.ships[0].coque = 20;
    Replay d(g);
    // Two places are involved: the chest_up event keeps the wreck's own x, while the chest floats,
    // and is fished, up to 14 to either side of it.
    const double x = g.wreck_x + static_cast<double>(d.ri(-14, 14));
    RulesProbe::effect(g, 0, card("gaffe"), 1);
    EXPECT_EQ(nth(g, Ev::chest_up).x, g.wreck_x);
    EXPECT_EQ(nth(g, Ev::fish).x, x);
    EXPECT_EQ(g.rng, d.r.rng);

    GameState m = quiet(9);
    Replay e(m);
    // The mortar can reach cells 2 to 6, where the bow chaser draws from 3 to 6. Its bomb lands
    // just above the deck instead of on a row of ports.
    const int cell = static_cast<int>(e.ri(2, 6));
    const Replay::Hole h = e.hole();
    RulesProbe::effect(m, 0, card("mortier"), 5);
    const EventRecord& shot = nth(m, Ev::shot);
    EXPECT_EQ((Geo::Point{shot.lx, shot.ly}), (Geo::Point{Geo::cell_lx(cell) + h.dx, Geo::DECK_Y - 2}));
    EXPECT_EQ(shot.ammo, "bomb");
    EXPECT_EQ(m.rng, e.r.rng);
}

// Each effect ends with its log line; a light copy writes none.
TEST(Effects, LogLines) {
    struct Case {
        const char* id;
        std::int64_t v;
        const char* line;
    };
    const Case cases[] = {
        {"chasse", 5, "tire en chasse : 5 dégâts"},
        {"fulgade", 6, "tire une fulgade : 6 dégâts et une voie d'eau"},
        {"rames", 3, "tire à boulets ramés : 3 dégâts, 2 marins tués"},
        {"mitraille", 4, "tire à mitraille : 4 marins ennemis tués"},
        {"rouges", 5, "tire à boulets rouges : 5 dégâts, le feu à bord"},
        {"chanson", 3, "Chanson : 3 marins recrutés"},
        {"pavillon", 2, "hisse le pavillon noir : 2 marins ennemis désertent"},
        {"abordage", 3, "pille l'ennemi : 3 or volés"},
        {"cale", 6, "Fond de cale : +6 or"},
        {"charpentier", 4, "répare : coque +4"},
        {"grace", 3, "achève les voies d'eau : 3 dégâts"},
        {"sabotage", 2, "sabote l'ennemi : 2 marins perdus, cartes gardées perdues"},
        {"double", 0, "charge double : sa prochaine carte Canons compte double"},
        {"filets", 2, "tend ses filets : 2 marins recrutés"},
        {"seaux", 2, "lave le pont : coque +2"},
        {"mortier", 5, "tire au mortier : 5 dégâts"},
        {"tireurs", 2, "fait tirer ses tireurs : 2 marins ennemis tués"},
        {"pompes", 1, "pompe l'eau des cales : coque +1"},
        {"gaffe", 1, "Gaffe : coque +1"},
        {"calfats", 7, "calfate : coque +7, voies d'eau fermées"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        GameState g = quiet();
        g.ships[0].coque = 20;
        const std::size_t lines = g.log.size();
        RulesProbe::effect(g, 0, card(c.id), c.v);
        // The log holds 40 lines at most. Below that the size grows by one; at 40 it stays the
        // same and only back() shows that a line was written.
        ASSERT_EQ(g.log.size(), std::min<std::size_t>(40, lines + 1));
        EXPECT_EQ(g.log.back().side, 0);
        EXPECT_EQ(g.log.back().line, c.line);

        // sim_clone() starts with an empty log, and the effect has to leave it empty.
        GameState l = quiet().sim_clone();
        RulesProbe::effect(l, 0, card(c.id), c.v);
        EXPECT_TRUE(l.log.empty());
    }
    GameState f = quiet();
    f.ships[0].fire = 2;
    // The same card with the same value gets another wording when a fire is burning, so the line
    // depends on the ship as well as on the card.
    RulesProbe::effect(f, 0, card("seaux"), 2);
    EXPECT_EQ(f.log.back().line, "éteint l'incendie : coque +2");

    // The phase's own lines, and a pass's.
    GameState p = quiet();
    p.ships[0].leaks = 2;
    p.ships[0].fire = 1;
    ASSERT_TRUE(p.pass_turn(0));
    std::vector<std::string> got;
    for (const LogLine& l : p.log) got.push_back(l.line);
    // Needed before end() - 3 below, which would step outside the vector if there were fewer than
    // three lines.
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ((std::vector<std::string>(got.end() - 3, got.end())),
              (std::vector<std::string>{"passe (+1 or)", "prend l'eau : coque -2", "brûle : coque -1, un marin perdu"}));
}

// A seventeenth hole pushes out the first patched one, or the first of all
// when none is patched; a repair mark that makes seventeen does the same.
TEST(Effects, HoleListStaysAtSixteen) {
    const auto holes_with = [](int patched_at) {
        // Seventeen places for a list that is kept at sixteen: the last one takes the new hole
        // until an older one is dropped.
        FixedVec<HoleRecord, 17> h;
        // The cell repeats after 6 holes and dx after 5, so a pair comes back only after 30. All
        // sixteen holes differ, and the comparison shows exactly which one left.
        for (int i = 0; i < 16; ++i) h.push_back(HoleRecord{1 + i % 6, 0, i == patched_at ? 1 : 0, i % 5});
        return h;
    };
    for (const int patched_at : {-1, 0, 9, 15}) {
        SCOPED_TRACE(patched_at);
        GameState g = quiet();
        g.ships[1].holes = holes_with(patched_at);
        const FixedVec<HoleRecord, 17> before = g.ship(1).holes;
        RulesProbe::effect(g, 0, card("chasse"), 5);
        const auto& h = g.ship(1).holes;
        ASSERT_EQ(h.size(), 16u);
        const std::size_t gone = patched_at < 0 ? 0 : static_cast<std::size_t>(patched_at);
        // i walks the old list and j the new one, skipping the lost hole. With gone at 9, h[8] is
        // before[8], h[9] is before[10] and h[14] is before[15], so the order of the rest is
        // checked too.
        for (std::size_t i = 0, j = 0; i < 16; ++i) {
            if (i == gone) continue;
            EXPECT_EQ(h[j++], before[i]) << i;
        }
        EXPECT_EQ(h[15].row, 1);  // the new hole is last
        EXPECT_EQ(h[15].patched, 0);
    }
    // The repair mark: with an older patched lower hole, that one goes; with
    // none patched, the mark itself is the first patched and goes at once.
    for (const int patched_at : {-1, 4}) {
        SCOPED_TRACE(patched_at);
        GameState g = quiet();
        g.ships[0].coque = 25;
        g.ships[0].holes = holes_with(patched_at);
        RulesProbe::repair(g, 0, 1);
        const auto& h = g.ship(0).holes;
        ASSERT_EQ(h.size(), 16u);
        EXPECT_EQ(kinds(g), (std::vector<std::string>{"repaint"}));
        // The event carries the mark itself, so it is recorded the same way whether the mark stays
        // in the list or is dropped at once.
        EXPECT_EQ(g.events[0].h, (HoleRecord{3, 1, 1, 7}));
        EXPECT_EQ(h.back() == (HoleRecord{3, 1, 1, 7}), patched_at >= 0);
    }
}

// The boat hook takes the chest nearest to the ship's centre, the first of equals.
TEST(Effects, BoatHookTakesTheNearestChest) {
    struct Case {
        std::vector<double> xs;
        std::size_t taken;
    };
    const double cx = Geo::ship_cx(0, 4);  // 160
    // Distances from 160: 140, 20 and 30 pick index 1; 10 and 10 are equal and pick index 0; 10,
    // 10 and 5 pick index 2.
    const Case cases[] = {
        {{300.0, cx + 20, cx - 30}, 1},
        {{cx - 10, cx + 10}, 0},
        {{cx + 10, cx - 10, cx + 5}, 2},
    };
    for (const Case& c : cases) {
        GameState g = quiet();
        g.ships[0].coque = 25;
        g.items.clear();
        // The ids 50, 51, 52 follow the order of xs, so the one that is missing afterwards tells
        // which chest was taken, even after the others have moved up.
        for (std::size_t i = 0; i < c.xs.size(); ++i) g.items.push_back(ChestRecord{c.xs[i], 0, 50 + static_cast<std::int64_t>(i)});
        const std::int64_t rng = g.rng;
        RulesProbe::effect(g, 0, card("gaffe"), 1);
        EXPECT_EQ(nth(g, Ev::fish).x, c.xs[c.taken]);
        EXPECT_EQ(g.items.size(), c.xs.size() - 1);
        for (const ChestRecord& it : g.items) EXPECT_NE(it.id, 50 + static_cast<std::int64_t>(c.taken));
        EXPECT_EQ(count_kind(g, Ev::chest_up), 0);
        EXPECT_EQ(g.rng, rng);  // a chest afloat: no step
    }
}

// Rhum adds a barrel up to 4 at most: a cap, so barrels a setup gave beyond 4
// come down to 4, as they would never have gone past it in play.
TEST(Effects, RhumBarrelsStopAtFour) {
    struct Case {
        std::int64_t before, after;
    };
    for (const Case& c : {Case{0, 1}, Case{3, 4}, Case{4, 4}, Case{5, 4}, Case{9, 4}}) {
        SCOPED_TRACE(c.before);
        GameState g = quiet();
        g.ships[0].rum = c.before;
        const std::int64_t moral = g.ship(0).moral;
        // The value raises moral, not the barrels: the card gives one barrel and cuts the total at
        // 4, so 3 becomes 4 and 9 becomes 4 as well.
        RulesProbe::effect(g, 0, card("rhum"), 5);
        EXPECT_EQ(g.ship(0).rum, c.after);
        EXPECT_EQ(g.ship(0).moral, moral + 5);
        EXPECT_EQ(g.ship(1).rum, 0);
    }
    // From a setup: six barrels given, one Rhum, four left.
    GameState g = GameState::new_game(3, 0, nlohmann::json::parse(R"({"sides":[{"rum":6}]})"));
    // The setup's number is taken as given; the cap applies only once the card is played.
    ASSERT_EQ(g.ship(0).rum, 6);
    RulesProbe::effect(g, 0, card("rhum"), 5);
    EXPECT_EQ(g.ship(0).rum, 4);
}
