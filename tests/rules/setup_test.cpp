// Setup records from outside (settings file, network) are checked and clamped.
#include <gtest/gtest.h>

#include <random>

#include "probe.h"

using json = nlohmann::ordered_json;

// Every record is fed to new_game with the same seed, so only the record differs between runs. A
// bad value may be ignored or pulled into range, but it must neither throw nor stop the match from
// being played to a winner.
TEST(Setup, HostileRecordsNeverBreakTheMatch) {
    // Each text is valid JSON, since json::parse would throw on anything else. What is wrong is
    // the shape, the type or the size: 18446744073709551615, for one, fits an unsigned 64-bit
    // integer but not a signed one.
    const char* records[] = {
        R"([])", R"(3)", R"("sides")", R"(null)", R"({"sides":7})", R"({"sides":[1,"x",null]})",
        R"({"houle":"3","wind":[1],"storm_at":true})",
        R"({"storm_at":-9223372036854775808})", R"({"storm_at":9223372036854775807})",
        R"({"storm_at":18446744073709551615})",
        R"({"sides":[{"hull":99,"stripe":-4,"sail_tint":7,"figure":70,"flag":-1,"windows":0,"lanterns":9,"trim":5,"type":-3}]})",
        R"({"sides":[{"gold":9223372036854775807,"rum":-9223372036854775808}]})",
        R"({"sides":[{"gold":-9223372036854775808,"rum":9223372036854775807}]})",
        R"({"sides":[{"moral":-5,"coque":-5}, {"moral":1e9,"coque":"30"}]})",
        R"({"sides":[{"deck":{"kraken":5,"chasse":-3,"fulgade":1e3,"rames":"2","cale":true}}]})",
        R"({"sides":[{"deck":{"chasse":1000000000000}},{"deck":{"mortier":18446744073709551615}}]})",
        R"({"sides":[{"deck":[1,2,3]},{"deck":"chasse"}]})",
        R"({"sides":[{"name":5,"pavillon":"violet","black":"yes"},{"pavillon":7}]})",
    };
    for (const char* t : records) {
        SCOPED_TRACE(t);
        GameState g = GameState::new_game(4, 0, json::parse(t));
        for (int side = 0; side < 2; ++side) {
            const ShipRecord& s = g.ship(side);
            EXPECT_TRUE(s.hull >= 0 && s.hull <= 4);
            EXPECT_TRUE(s.stripe >= 0 && s.stripe <= 5);
            EXPECT_TRUE(s.sail_tint >= 0 && s.sail_tint <= 3);
            EXPECT_TRUE(s.figure >= 0 && s.figure <= 5);
            EXPECT_TRUE(s.flag >= 0 && s.flag <= 5);
            EXPECT_TRUE(s.windows >= 3 && s.windows <= 5);
            EXPECT_TRUE(s.lanterns >= 1 && s.lanterns <= 3);
            EXPECT_TRUE(s.trim >= 0 && s.trim <= 2);
            EXPECT_TRUE(s.type >= 0 && s.type <= 3);
            // Gold and rum from the record are added to the ship's own, so the 64-bit extremes
            // must not wrap the sum below zero.
            EXPECT_GE(s.gold, 0);
            EXPECT_GE(s.rum, 0);
            // The hull starts at 1 or more because a ship at 0 counts as sunk, while a crew of 0
            // is a legal start.
            EXPECT_TRUE(s.coque >= 1 && s.coque <= 30);
            EXPECT_TRUE(s.moral >= 0 && s.moral <= 30);
            // The opening hand has already left the deck, so only the sum of both piles can be
            // held against the limits.
            EXPECT_LE(g.decks[side].size() + g.hands[side].size(), CARDS_MAX);
            EXPECT_GE(g.decks[side].size() + g.hands[side].size(), 54u);
        }
        // And it still plays to its end.
        std::mt19937_64 r(1);
        // The clock limit keeps a match that never finishes from hanging the test; such a match
        // then fails the winner check after the loop.
        while (g.winner < 0 && g.clock < 400) {
            const auto acts = Ai::actions(g, g.current);
            // This has to be an ASSERT: a refused move leaves winner and clock as they were, so
            // going on could loop without end.
            ASSERT_TRUE(Ai::apply(g, g.current, acts[r() % acts.size()]));
        }
        EXPECT_GE(g.winner, 0);
    }
}

// A deck entry adds copies on top of the 54 base cards: 2 abordage and 1 filets give 57, and the
// side without a record stays at 54.
TEST(Setup, DeckExtras) {
    const GameState g = GameState::new_game(4, 0, json::parse(R"({"sides":[{"deck":{"kraken":5,"abordage":2,"filets":1}}]})"));
    EXPECT_EQ(g.decks[0].size() + g.hands[0].size(), 57u);  // the unknown id is ignored
    EXPECT_EQ(g.decks[1].size() + g.hands[1].size(), 54u);
    // The record's order feeds the shuffle.
    const GameState a = GameState::new_game(4, 0, json::parse(R"({"sides":[{"deck":{"abordage":1,"filets":1}}]})"));
    // Same seed and same counts, only the key order differs. ordered_json keeps keys as written; a
    // type that sorts them would make both records equal and the check below fail.
    const GameState b = GameState::new_game(4, 0, json::parse(R"({"sides":[{"deck":{"filets":1,"abordage":1}}]})"));
    EXPECT_NE(a.to_json()["decks"].dump() + a.to_json()["hands"].dump(),
              b.to_json()["decks"].dump() + b.to_json()["hands"].dump());
    // A huge count is bounded.
    const GameState h = GameState::new_game(4, 0, json::parse(R"({"sides":[{"deck":{"chasse":99999999}}]})"));
    // An oversized count is cut to the limit, not dropped, so the total lands exactly on it.
    EXPECT_EQ(h.decks[0].size() + h.hands[0].size(), 54u + GameState::DECK_EXTRAS_MAX);
}

// The black key only picks the flag when pavillon is absent: side 0 gets PAV_NOIR, while side 1
// keeps the flag it names. The ship's own black field stays false, and a flag flown from the start
// is not counted in stats.
TEST(Setup, FlagsAndNames) {
    const GameState g = GameState::new_game(4, 0, json::parse(R"({"sides":[{"black":true},{"black":true,"pavillon":"or"}]})"));
    EXPECT_EQ(g.ship(0).pavillon, PAV_NOIR);
    EXPECT_EQ(g.ship(1).pavillon, PAV_OR);
    EXPECT_FALSE(g.ship(0).black);
    EXPECT_EQ(g.stats[0].flags, 0);
    const std::string long_name(300, 'e');
    json s = json::object();
    s["sides"] = json::array({json{{"name", long_name + "é"}}});
    const GameState n = GameState::new_game(4, 0, s);
    // size() counts bytes, so 300 letters plus a two-byte é are cut to 63 bytes.
    EXPECT_EQ(n.ship(0).name.size(), 63u);
    const GameState u = GameState::new_game(4, 0, json::parse(R"({"sides":[{"name":"ééééééééééééééééééééééééééééééééééé"}]})"));
    // Each é takes two bytes in UTF-8, so a plain cut at byte 63 would split one and leave an odd
    // size.
    EXPECT_EQ(u.ship(0).name.size() % 2, 0u);  // never half a character
}

TEST(Setup, StormSetting) {
    const GameState g = GameState::new_game(4, 0, json::parse(R"({"storm_at":10})"));
    EXPECT_EQ(g.storm_at, 10);
    const GameState h = GameState::new_game(4, 0, json::parse(R"({"storm_at":-9223372036854775807})"));
    // Only the sign is pinned here, so the lower limit can move without breaking the test.
    EXPECT_LE(h.storm_at, 0);
}

TEST(Setup, LookKeysAndAddedValues) {
    // A look key is copied as given inside its range and held at the nearest
    // end outside it; gold and rum are added to what the ship has.
    const struct {
        const char* side;
        std::vector<int> look;  // hull, stripe, sail_tint, figure, flag, windows, lanterns, trim, type
        std::int64_t rum;
    } cases[] = {
        {R"({"hull":2,"stripe":5,"sail_tint":1,"figure":0,"flag":3,"windows":4,"lanterns":1,"trim":2,"type":1,"rum":3})",
         {2, 5, 1, 0, 3, 4, 1, 2, 1}, 3},
        {R"({"hull":99,"stripe":-4,"sail_tint":7,"figure":70,"flag":-1,"windows":0,"lanterns":9,"trim":5,"type":-3,"rum":-2})",
         {4, 0, 3, 5, 0, 3, 3, 2, 0}, 0},
        {R"({"hull":-1,"stripe":6,"sail_tint":-1,"figure":-9,"flag":6,"windows":6,"lanterns":0,"trim":-1,"type":4})",
         {0, 5, 0, 0, 5, 5, 1, 0, 3}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        json setup = json::object();
        // Sides are matched by position, so the empty object is needed to make the record land on
        // side 1.
        setup["sides"] = json::array({json::object(), json::parse(c.side)});
        const GameState g = GameState::new_game(4, 0, setup);
        const ShipRecord& s = g.ship(1);
        EXPECT_EQ((std::vector<int>{s.hull, s.stripe, s.sail_tint, s.figure, s.flag, s.windows, s.lanterns, s.trim, s.type}),
                  c.look);
        // The case without a rum key gives 0, so adding 3 gives 3, and -2 is held at 0.
        EXPECT_EQ(s.rum, c.rum);
        EXPECT_EQ(g.look_json(1)["hull"], c.look[0]);
    }
    // An empty side entry and a missing one leave the drawn ship as it is.
    const GameState a = GameState::new_game(4, 0);
    const GameState b = GameState::new_game(4, 0, json::parse(R"({"sides":[{}]})"));
    // Comparing the whole JSON also catches an empty entry that uses up a random draw and so
    // shifts the deal.
    EXPECT_EQ(a.to_json(), b.to_json());
}
