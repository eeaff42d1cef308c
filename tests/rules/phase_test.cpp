/*
 * Checks end-of-turn behaviour in three ways: whole turns through pass_turn, single steps called
 * through RulesProbe, and the signature of a state. Most tests start from a quiet state, set a few
 * fields by hand, run a step and compare the fields and events it leaves. The sync steps derive
 * masts, water, chests and crew from hull, gold and morale, so a test changes those source values
 * first and syncs afterwards. The draw tests copy the generator into a second state and predict
 * the rules' draws, which makes the order of the draws part of what is checked.
 */
#include <gtest/gtest.h>

#include "probe.h"

TEST(Phase, LeaksAndFire) {
    GameState g = quiet();
    g.ships[0].leaks = 2;
    g.ships[0].fire = 3;
    g.ships[0].fires[2] = 2;
    // Passing runs the whole end of turn for side 0: the hull drops to 27, the fire burns down
    // from 3 to 2 and morale ends at 5. The crew follows morale, so one of the six sailors of a
    // quiet ship is lost, reported as a kill and not as a fall.
    ASSERT_TRUE(g.pass_turn(0));
    EXPECT_EQ(g.ship(0).coque, 27);
    EXPECT_EQ(g.ship(0).fire, 2);
    EXPECT_EQ(g.ship(0).moral, 5);
    EXPECT_EQ(g.ship(0).crew.size(), 5u);
    EXPECT_EQ(count_kind(g, Ev::kill), 1);
    EXPECT_EQ(count_kind(g, Ev::fall), 0);
    EXPECT_EQ(g.stats[1].dmg, 0);  // phase damage is not counted
}

TEST(Phase, StormGrows) {
    GameState g = quiet();
    // Pairs of clock and hull points lost, taken at the edges of the steps. From 40 on they fit 1
    // + (clock - 40) / 6 in whole numbers: 45 gives 1, 46 gives 2 and 52 gives 3.
    const std::pair<int, int> cases[] = {{39, 0}, {40, 1}, {45, 1}, {46, 2}, {52, 3}};
    for (const auto& [clock, n] : cases) {
        g.clock = clock;
        // Hull and events are reset for every case, otherwise the losses and storm events of
        // earlier clocks would add up.
        g.ships[0].coque = 30;
        g.events.clear();
        RulesProbe::ship_phase(g, 0);
        EXPECT_EQ(g.ship(0).coque, 30 - n) << clock;
        // However many points the storm takes, it reports them in a single event.
        EXPECT_EQ(count_kind(g, Ev::storm), n > 0 ? 1 : 0) << clock;
    }
    GameState w = quiet();
    // Each step adds one to the clock, so the first call lands on 39, where swell and rain are not
    // yet both at their highest, and the second on 40, where the storm forces them to 3 and 2.
    w.clock = 38;
    RulesProbe::env_step(w);
    EXPECT_LT(w.houle + w.rain, 5);
    RulesProbe::env_step(w);  // brings the clock to 40
    EXPECT_EQ(w.houle, 3);
    EXPECT_EQ(w.rain, 2);
}

TEST(Phase, MastsFallAndRise) {
    GameState g = quiet();
    // Syncing at 23 first and then clearing the events means the list checked below holds only
    // what the drop from 23 to 14 causes.
    g.ships[0].coque = 23;
    RulesProbe::sync_decor(g, 0);
    g.events.clear();
    g.ships[0].coque = 14;
    RulesProbe::sync_decor(g, 0);
    EXPECT_EQ(kinds(g), (std::vector<std::string>{"mast_hit", "mast_fall"}));
    // Hull 14 fells mast 0, leaves mast 2 damaged at 1 and mast 1 whole at 2. Sails are numbered
    // three to a mast, so sails[0] belongs to the fallen one.
    EXPECT_EQ(g.ship(0).masts, (std::array<int, 3>{0, 2, 1}));
    EXPECT_EQ(g.ship(0).sails[0], S_GONE);
    // For RIG and TOP posts the index is the mast number, so nobody may still be posted on mast 0
    // once it is down.
    for (const SailorRecord& s : g.ship(0).crew) EXPECT_FALSE((s.post == RIG || s.post == TOP) && s.index == 0);

    g.events.clear();
    // One hull point above the fall is enough to bring the mast back, but as a jury mast at state
    // 1 with a patched sail.
    g.ships[0].coque = 15;
    RulesProbe::sync_decor(g, 0);
    EXPECT_EQ(kinds(g), (std::vector<std::string>{"jury"}));
    EXPECT_EQ(g.ship(0).masts[0], 1);
    EXPECT_TRUE(g.ship(0).jury[0]);
    EXPECT_EQ(g.ship(0).sails[0], S_PATCHED);
    g.events.clear();
    g.ships[0].coque = 30;
    RulesProbe::sync_decor(g, 0);
    EXPECT_EQ(g.ship(0).masts, (std::array<int, 3>{1, 2, 2}));  // a jury mast stays one
    // Mast 2 goes from 1 back to 2 in this sync, and such a recovery raises no event.
    EXPECT_EQ(kinds(g), (std::vector<std::string>{}));
}

TEST(Phase, SceneFields) {
    GameState g = quiet();
    // The first two numbers are hull and expected water. They fit (30 - hull) * 12 / 30 rounded to
    // the nearest: 28 gives 0.8 and so 1, 29 gives 0.4 and so 0.
    const std::array<std::array<std::int64_t, 3>, 5> cases = {{{30, 0, 0}, {28, 1, 0}, {0, 12, 0}, {15, 6, 0}, {29, 0, 0}}};
    for (const auto& [hull, water, _] : cases) {
        g.ships[0].coque = hull;
        RulesProbe::sync_decor(g, 0);
        EXPECT_EQ(g.ship(0).water, water) << hull;
    }
    // Ten gold make a chest and the rest shows as coins, so 37 gives 3 and 7. At 50 the coins stay
    // at 9 instead of dropping to the remainder 0.
    g.ships[0].gold = 50;
    RulesProbe::sync_decor(g, 0);
    EXPECT_EQ(g.ship(0).chests, 5);
    EXPECT_EQ(g.ship(0).coins, 9);
    g.ships[0].gold = 37;
    // A pending charge shows on every gun as a double load, and the sync after it is spent must
    // turn them all back to plain loaded.
    g.ships[0].charge = 5;
    RulesProbe::sync_decor(g, 0);
    EXPECT_EQ(g.ship(0).chests, 3);
    EXPECT_EQ(g.ship(0).coins, 7);
    for (int gun : g.ship(0).guns) EXPECT_EQ(gun, C_DOUBLE);
    g.ships[0].charge = 0;
    RulesProbe::sync_decor(g, 0);
    for (int gun : g.ship(0).guns) EXPECT_EQ(gun, C_LOADED);
}

TEST(Phase, DriftAndDrowning) {
    GameState g = quiet();
    g.overboard.push_back(SwimmerRecord{500, 1, 300.0, 0, 0});
    g.wind = 2;
    for (int step = 1; step <= 4; ++step) {
        g.events.clear();
        RulesProbe::env_step(g);
        // The step may draw a new wind, so it is set again to keep the drift the same in all four
        // steps.
        g.wind = 2;
        EXPECT_EQ(g.overboard.size(), step < 4 ? 1u : 0u);
    }
    // Events were cleared at the start of the fourth pass, so this drowning belongs to the step
    // that emptied the list.
    EXPECT_EQ(count_kind(g, Ev::drown), 1);

    // Through real turns: sailors scared overboard by a card drown in the fourth
    // end of turn, the one of the turn they fell in counted.
    GameState t = quiet(2);
    // Calling the effect directly puts two swimmers in the water without ending a turn, so the
    // loop below sees all four of their turn ends.
    RulesProbe::effect(t, 0, card("sabotage"), 2);
    ASSERT_EQ(t.overboard.size(), 2u);
    for (int turn = 1; turn <= 4; ++turn) {
        ASSERT_TRUE(t.pass_turn(t.current));
        EXPECT_EQ(t.overboard.size(), turn < 4 ? 2u : 0u) << turn;
    }
    EXPECT_EQ(count_kind(t, Ev::drown), 2);
    // Chests stay between the bows (4 px of slack either side), whichever way the wind blows.
    for (const int wind : {2, -2}) {
        for (int i = 0; i < 60; ++i) {
            // Holding the wind at its extreme for 60 steps pushes the chests against one bow;
            // without this line a new draw could turn them back before they reach the limit.
            g.wind = wind;
            RulesProbe::env_step(g);
            for (const ChestRecord& c : g.items) {
                ASSERT_LE(c.x, Geo::bow_x(1, 4) + 4);
                ASSERT_GE(c.x, Geo::bow_x(0, 4) - 4);
            }
        }
    }
    // More than 120 steps have run by now, so lists that grew without a cap would show it here.
    EXPECT_LE(g.items.size(), 3u);
    EXPECT_LE(g.smoke.size(), 3u);
}

TEST(Phase, Signature) {
    const GameState g = GameState::new_game(9);
    const std::string sig = g.signature();
    EXPECT_EQ(sig.size(), 32u);
    EXPECT_EQ(sig.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_TRUE(g.signature_text().starts_with("[[\""));
    EXPECT_NE(g.signature_text().find(".0, ["), std::string::npos);  // wreck_x as a real

    using Change = void (*)(GameState&);
    // Each entry changes one listed value of a fresh copy. The wind formula differs from its input
    // for any whole number: 0 becomes 1, 2 becomes -1. The hand swap works because seed 9 deals
    // side 0 different cards at places 0 and 7; two equal cards would leave the signature as it
    // was.
    const Change changes[] = {
        [](GameState& s) { s.ships[0].gold += 1; },
        [](GameState& s) { s.ships[1].coque -= 1; },
        [](GameState& s) { s.ships[0].name = "Autre"; },
        [](GameState& s) { s.wind = -s.wind + 1; },
        [](GameState& s) { std::swap(s.hands[0][0], s.hands[0][7]); },
        [](GameState& s) { s.kept[0].push_back(1); },
        [](GameState& s) { s.clock += 1; },
        [](GameState& s) { s.winner = 0; },
        [](GameState& s) { s.smoke.push_back(SmokeRecord{0, 0}); },
        [](GameState& s) { s.ships[1].crew[0].look += 1; },
        [](GameState& s) { s.ships[0].pavillon = PAV_ROUGE; },
        [](GameState& s) { s.ships[1].last_card = card("chasse"); },
        [](GameState& s) { s.ships[0].type = (s.ships[0].type + 1) % 4; },
        [](GameState& s) { s.ships[1].ports[0].cell += 1; },
        [](GameState& s) { s.ships[0].guns[0] = C_EMPTY; },
        [](GameState& s) { s.ships[1].jury[2] = true; },
        [](GameState& s) { s.ships[0].sails[4] = S_TORN; },
        [](GameState& s) { s.ships[1].holes.push_back(HoleRecord{2, 0, 0, 1}); },
        [](GameState& s) { s.ships[0].fires[3] = 1; },
        [](GameState& s) { s.ships[0].scorch[3] = 1; },
        [](GameState& s) { s.ships[1].crew[1].index = s.ships[1].crew[1].index % 6 + 1; },
        [](GameState& s) { s.ships[0].rum += 1; },
        [](GameState& s) { s.ships[1].abri = 1; },
        [](GameState& s) { s.ships[0].charge = 5; },
        [](GameState& s) { s.pos[1] = -3; },
        [](GameState& s) { s.wreck_x += 1; },
        [](GameState& s) { s.items[0].x += 1; },
        [](GameState& s) { s.overboard.push_back(SwimmerRecord{900, 1, 100.0, 0, 1}); },
        [](GameState& s) { s.debris.push_back(DebrisRecord{SPAR, 100.0, 0, 3}); },
        [](GameState& s) {  // side 1 keeps a card: only its family is shown
            // Clearing first leaves exactly one kept index, so the signature has to change through
            // the family of that card.
            s.kept[1].clear();
            s.kept[1].push_back(0);
        },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        // A new clone per change keeps the changes from piling up, so a failure points at the one
        // entry numbered i.
        GameState c = g.clone();
        changes[i](c);
        EXPECT_NE(c.signature(), sig) << i;
    }
    // An untouched clone must sign the same, which shows that the differences above come from the
    // changes and not from the copying.
    EXPECT_EQ(g.clone().signature(), sig);
}

// The weather and upkeep steps' draws, replayed on a second generator in the
// order the rules take them (two machines must draw alike).
TEST(PhaseDraws, WeatherWindSwellChest) {
    for (const bool lite : {false, true}) {
        SCOPED_TRACE(lite);
        GameState g = lite ? quiet(3).sim_clone() : quiet(3);
        g.clock = 29;  // 30 is a multiple of 3 and of 5, and 30 mod 4 is 2
        // Starting from wind 0 and swell 1, a draw of -1 to 1 stays inside the allowed ranges, so
        // the expected values below need no clamping.
        g.wind = 0;
        g.houle = 1;
        g.items.clear();
        GameState d;
        // Only the generator is copied. From here d yields the same numbers the rules are about to
        // draw, as long as it asks for the same ranges in the same order: wind, swell, chest.
        d.rng = g.rng;
        const std::int64_t wind = d.ri(-1, 1);
        const std::int64_t houle = 1 + d.ri(-1, 1);
        // Saved before the chest draw, because a light copy must end with the generator exactly
        // here.
        const std::int64_t after_weather = d.rng;
        const double x = g.wreck_x + static_cast<double>(d.ri(-14, 14));
        RulesProbe::env_step(g);
        EXPECT_EQ(g.wind, wind);
        EXPECT_EQ(g.houle, houle);
        if (lite) {
            EXPECT_TRUE(g.items.empty());  // a light copy stops before the drift and the chest
            EXPECT_EQ(g.rng, after_weather);
        } else {
            ASSERT_EQ(g.items.size(), 1u);
            EXPECT_EQ(g.items[0].x, x);
            // The id counter goes up before it is handed out, so the newest record carries the
            // current next_id.
            EXPECT_EQ(g.items[0].id, g.next_id);
            EXPECT_EQ(g.rng, d.rng);
        }
    }
}

TEST(PhaseDraws, RecruitsLooksFallsAndSpar) {
    GameState g = quiet(5);
    ShipRecord& s = g.ships[0];
    const std::int64_t id0 = g.next_id;
    GameState d;
    d.rng = g.rng;
    // Elements of a braced list are evaluated left to right, so looks[0] is surely the first draw.
    // The same calls written as function arguments would have no fixed order.
    const std::int64_t looks[3] = {d.ri(0, 99999), d.ri(0, 99999), d.ri(0, 99999)};
    // The quiet ship has six sailors, so morale 9 calls for three more, listed after them at
    // places 6 to 8.
    s.moral = 9;
    RulesProbe::sync_crew(g, 0);
    ASSERT_EQ(s.crew.size(), 9u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(s.crew[6 + k].id, id0 + 1 + k);
        EXPECT_EQ(s.crew[6 + k].look, looks[k]);
    }
    const EventRecord& rec = g.events.back();
    EXPECT_EQ(rec.k, Ev::recruit);
    EXPECT_EQ(rec.n, 3);
    EXPECT_EQ(rec.ids, (std::vector<std::int64_t>{id0 + 1, id0 + 2, id0 + 3}));
    // Equal generators prove that recruiting took three draws and no more. They also let d predict
    // the next draw, the spar's shape.
    EXPECT_EQ(g.rng, d.rng);

    // Felling the aft mast drops one spar with its shape.
    g.debris.clear();
    const std::int64_t shape = d.ri(0, 7);
    s.coque = 14;
    RulesProbe::sync_decor(g, 0);
    // Hull 14 damages mast 2 as well, but the single piece of debris shows that only a felled mast
    // drops a spar.
    ASSERT_EQ(g.debris.size(), 1u);
    EXPECT_EQ(g.debris[0], (DebrisRecord{SPAR, Geo::to_screen(0, 4, {Geo::MAST_LX[0], 0}).x, 0, static_cast<int>(shape)}));
    EXPECT_EQ(g.rng, d.rng);
}

// Every value the signature lists changes it; what it does not list (the
// decks, side 1's hand, the clocks' other fields, the generator) leaves it alone.
TEST(Phase, SignatureCoversItsListExactly) {
    GameState g = GameState::new_game(10);
    // One record is added to each list that may be empty, so the entries below have something to
    // change. Keeping index 2 makes hands[1][2] a card whose family the signature shows.
    g.overboard.push_back(SwimmerRecord{900, 1, 100.0, 0, 1});
    g.debris.push_back(DebrisRecord{PLANK, 100.0, 0, 3});
    g.smoke.push_back(SmokeRecord{1, 0});
    g.kept[1].push_back(2);
    const std::string sig = g.signature();
    using Change = void (*)(GameState&);
    // Modulo steps keep the changed values in range, while entries that set a fixed value, such as
    // water 3 or nets true, rely on the fresh match holding another one. The kept card is replaced
    // by one of a different family, as a card of the same family would sign alike.
    const std::pair<const char*, Change> listed[] = {
        {"hull colour", [](GameState& s) { s.ships[0].hull = (s.ships[0].hull + 1) % 5; }},
        {"stripe", [](GameState& s) { s.ships[1].stripe = (s.ships[1].stripe + 1) % 6; }},
        {"sail_tint", [](GameState& s) { s.ships[0].sail_tint = (s.ships[0].sail_tint + 1) % 4; }},
        {"figure", [](GameState& s) { s.ships[1].figure = (s.ships[1].figure + 1) % 6; }},
        {"flag", [](GameState& s) { s.ships[0].flag = (s.ships[0].flag + 1) % 6; }},
        {"windows", [](GameState& s) { s.ships[1].windows = s.ships[1].windows == 3 ? 4 : 3; }},
        {"lanterns", [](GameState& s) { s.ships[0].lanterns = s.ships[0].lanterns == 1 ? 2 : 1; }},
        {"trim", [](GameState& s) { s.ships[1].trim = (s.ships[1].trim + 1) % 3; }},
        {"masts", [](GameState& s) { s.ships[0].masts[1] = 1; }},
        {"water", [](GameState& s) { s.ships[1].water = 3; }},
        {"chests", [](GameState& s) { s.ships[0].chests += 1; }},
        {"black", [](GameState& s) { s.ships[1].black = true; }},
        {"coins", [](GameState& s) { s.ships[0].coins = (s.ships[0].coins + 1) % 10; }},
        {"crew id", [](GameState& s) { s.ships[0].crew[2].id += 100; }},
        {"crew post", [](GameState& s) { s.ships[1].crew[5].post = DECK; }},
        {"moral", [](GameState& s) { s.ships[1].moral += 1; }},
        {"nets", [](GameState& s) { s.ships[0].nets = true; }},
        {"leaks", [](GameState& s) { s.ships[1].leaks = 1; }},
        {"fire", [](GameState& s) { s.ships[0].fire = 2; }},
        {"mutiny", [](GameState& s) { s.ships[1].mutiny = true; }},
        {"last_fam", [](GameState& s) { s.ships[0].last_fam = 2; }},
        {"grappled", [](GameState& s) { s.grappled = true; }},
        {"houle", [](GameState& s) { s.houle = (s.houle + 1) % 4; }},
        {"rain", [](GameState& s) { s.rain = 1; }},
        {"chest age", [](GameState& s) { s.items[0].age += 1; }},
        {"chest id", [](GameState& s) { s.items[0].id += 1; }},
        {"swimmer age", [](GameState& s) { s.overboard[0].age += 1; }},
        {"swimmer side", [](GameState& s) { s.overboard[0].side = 0; }},
        {"debris kind", [](GameState& s) { s.debris[0].kind = SPAR; }},
        {"debris shape", [](GameState& s) { s.debris[0].shape = 4; }},
        {"smoke age", [](GameState& s) { s.smoke[0].age = 1; }},
        {"smoke side", [](GameState& s) { s.smoke[0].side = 0; }},
        {"side 1 kept family", [](GameState& s) { s.hands[1][2] = Cards::fam(s.hands[1][2]) == Cards::CANONS ? card("rhum") : card("chasse"); }},
        {"side 0 kept index", [](GameState& s) { s.kept[0].push_back(0); }},
    };
    for (const auto& [what, change] : listed) {
        GameState c = g.clone();
        change(c);
        EXPECT_NE(c.signature(), sig) << what;
    }
    // These must leave the signature equal. The hand swap uses places 6 and 7 so that the kept
    // card at place 2 is not touched.
    const std::pair<const char*, Change> unlisted[] = {
        {"decks", [](GameState& s) { std::swap(s.decks[0][0], s.decks[0][1]); }},
        {"side 1 hand order", [](GameState& s) { std::swap(s.hands[1][6], s.hands[1][7]); }},
        {"discards", [](GameState& s) { s.discards[1].push_back(card("rhum")); }},
        {"hold", [](GameState& s) { s.ships[0].hold = true; }},
        {"fams", [](GameState& s) { s.ships[1].fams[0] += 1; }},
        {"current", [](GameState& s) { s.current = 1 - s.current; }},
        {"storm_at", [](GameState& s) { s.storm_at += 1; }},
        {"half_clock", [](GameState& s) { s.half_clock += 1; }},
        {"next_id", [](GameState& s) { s.next_id += 1; }},
        {"rng", [](GameState& s) { s.rand(); }},
        {"stats", [](GameState& s) { s.stats[0].dmg += 1; }},
        {"sb", [](GameState& s) { s.ships[0].sb = s.ships[0].sb == 2 ? 3 : 2; }},
    };
    for (const auto& [what, change] : unlisted) {
        GameState c = g.clone();
        change(c);
        EXPECT_EQ(c.signature(), sig) << what;
    }
}

// New figures take the helm, the hold, the rigging of each standing mast, each
// existing gun, one top (main, aft, fore), then the deck; figures leave from the
// deck, the tops, the rigging, the guns and the hold, the last listed first,
// and the helmsman never.
TEST(Phase, CrewPostsInOrder) {
    GameState g = quiet(15);
    ShipRecord& s = g.ships[0];
    s.ports.clear();
    s.guns.clear();
    // Seven ports are laid out, and the gun missing at index 3 must leave a gap in the gunners'
    // indices.
    for (int c = 1; c <= 4; ++c) s.ports.push_back(Port{0, c});
    for (int c = 1; c <= 3; ++c) s.ports.push_back(Port{1, c});
    for (int i = 0; i < 7; ++i) s.guns.push_back(i == 3 ? C_NONE : C_LOADED);
    s.masts = {0, 2, 1};  // the aft mast is down
    s.crew.clear();
    // With the crew emptied, morale 13 recruits thirteen sailors in one sync, enough to fill every
    // post and put two on deck.
    s.moral = 13;
    const std::int64_t id0 = g.next_id;
    RulesProbe::sync_crew(g, 0);
    // Post and index in order of recruitment. Mast 0 is down, so it gets neither rigger nor top;
    // the -1 of the deck rows is a placeholder for the cell worked out below.
    const std::pair<int, int> want[] = {{HELM, 0}, {HOLD, 0}, {RIG, 1}, {RIG, 2}, {GUN, 0}, {GUN, 1}, {GUN, 2},
                                        {GUN, 4},  {GUN, 5},  {GUN, 6}, {TOP, 1}, {DECK, -1}, {DECK, -1}};
    ASSERT_EQ(s.crew.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        const SailorRecord& c = s.crew[i];
        EXPECT_EQ(c.id, id0 + 1 + static_cast<std::int64_t>(i));
        EXPECT_EQ(c.post, want[i].first);
        // A deck hand's cell comes from id and clock and lies in 1 to 6: id 20 at clock 1 gives
        // 103 % 6 = 1, so cell 2.
        const int cell = static_cast<int>(1 + (c.id * 5 + g.clock * 3) % 6);
        EXPECT_EQ(c.index, want[i].first == DECK ? cell : want[i].second);
    }

    // A gunner asked for first goes first, the helmsman though asked never;
    // then the deck, the top, the rigging, the guns and the hold, last first.
    g.events.clear();
    s.moral = 0;
    // Place 1 in the list is the helmsman and place 6 the gunner of port 1. Morale 0 asks for
    // everyone to go, yet one sailor remains, so there are twelve kills.
    RulesProbe::sync_crew(g, 0, "feu", {id0 + 1, id0 + 6});
    const int gone[] = {6, 13, 12, 11, 4, 3, 10, 9, 8, 7, 5, 2};  // by place in the list above, from 1
    ASSERT_EQ(count_kind(g, Ev::kill), static_cast<int>(std::size(gone)));
    for (std::size_t k = 0; k < std::size(gone); ++k) {
        EXPECT_EQ(nth(g, Ev::kill, static_cast<int>(k)).id, id0 + gone[k]) << k;
        EXPECT_EQ(nth(g, Ev::kill, static_cast<int>(k)).why, "feu");
    }
    ASSERT_EQ(s.crew.size(), 1u);
    EXPECT_EQ(s.crew[0].post, HELM);
}

// The weather step's drift: smoke goes after age 2, wreckage after age 10 or
// past −20 and 660, a fixed swell stays within one of its setting, and rain
// dies down before the storm.
TEST(Phase, WeatherStepTables) {
    // One piece of wreckage before the step, and whether it is still there afterwards.
    struct Wreck {
        double x;
        int age;
        std::int64_t wind;
        bool stays;
    };
    // Wreckage moves by four times the wind before the edges are tested: -12 - 8 = -20 stays and
    // -21 goes, 652 + 8 = 660 stays and 661 goes. Age 9 becomes 10 and stays, 10 becomes 11 and
    // goes.
    for (const Wreck& w : {Wreck{100, 9, 0, true}, Wreck{100, 10, 0, false}, Wreck{-12, 0, -2, true},
                           Wreck{-13, 0, -2, false}, Wreck{652, 0, 2, true}, Wreck{653, 0, 2, false}}) {
        GameState g = quiet();
        g.clock = 1;  // no wind, swell or chest step
        g.wind = w.wind;
        g.debris.clear();
        g.debris.push_back(DebrisRecord{PLANK, w.x, w.age, 1});
        RulesProbe::env_step(g);
        ASSERT_EQ(g.debris.size(), w.stays ? 1u : 0u) << w.x << " " << w.age;
        if (w.stays) {
            EXPECT_EQ(g.debris[0].x, w.x + static_cast<double>(w.wind * 4));
            EXPECT_EQ(g.debris[0].age, w.age + 1);
        }
    }
    GameState s = quiet();
    s.clock = 1;
    s.smoke.clear();
    // The puff of age 2 sits in the middle, so the check also shows that removing it keeps the
    // others in order.
    for (int age : {0, 1, 2, 1}) s.smoke.push_back(SmokeRecord{age % 2, age});
    RulesProbe::env_step(s);
    EXPECT_EQ(s.smoke, (FixedVec<SmokeRecord, 16>{{0, 1}, {1, 2}, {1, 2}}));

    // A fixed swell of 0 moves within 0..1, of 3 within 2..3, whatever the draws.
    for (const std::int64_t base : {0, 3}) {
        // The distant storm_at matters because the clock reaches 200 here, and a storm would force
        // swell and rain to their highest.
        GameState h = GameState::new_game(4, 0, nlohmann::ordered_json{{"houle", base}, {"storm_at", 1000}});
        for (int i = 0; i < 40; ++i) {
            h.clock = 4 + 5 * i;  // the next step is a swell step
            // The swell carries over between passes, so drift over 40 steps would show, while rain
            // is set back to 2 each time to see it fall to 1.
            h.rain = 2;
            RulesProbe::env_step(h);
            ASSERT_LE(h.houle, std::min<std::int64_t>(3, base + 1));
            ASSERT_GE(h.houle, std::max<std::int64_t>(0, base - 1));
            EXPECT_EQ(h.rain, 1);  // before the storm rain dies down by one a step
        }
    }
}
