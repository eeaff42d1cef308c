/*
 * Pins down the campaign and the daily challenge as fixed functions of their inputs. A captain's
 * index and round, or a date written as YYYYMMDD, leads to a JSON setup with two sides, the player
 * at 0 and the captain at 1, and GameState builds a match from it. The tests check the tables,
 * then the setups, then whole matches through their signatures. Many expected values are literals,
 * so a change to a table or to the order of random draws shows up here as a failure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <set>
#include <vector>

#include "modes/campaign.h"
#include "rules/cards.h"
#include "rules/game_state_json.h"
#include "rules/ship_types.h"

using nlohmann::ordered_json;

namespace {

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. "É" is
// stored as C3 89 and counts once, so accented texts are measured by what a reader sees.
size_t chars(std::string_view s) {
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The whole number right after the first occurrence of one of `marks`.
std::optional<int> number_after(std::string_view text, std::initializer_list<std::string_view> marks) {
    size_t best = std::string_view::npos;
    size_t len = 0;
    for (std::string_view m : marks) {
        const size_t p = text.find(m);
        // npos is the largest size_t, so a mark that is absent can't win. The strict comparison
        // keeps the earlier mark of the list on a tie.
        if (p < best) { best = p; len = m.size(); }
    }
    if (best == std::string_view::npos) return std::nullopt;
    int v = 0;
    // from_chars skips no spaces, so a mark has to include the blank before its number: "Coque à "
    // followed by 24 gives 24. The end pointer is passed because a string_view need not end in a
    // zero byte.
    const char* b = text.data() + best + len;
    auto [p, ec] = std::from_chars(b, text.data() + text.size(), v);
    // No digits after the mark, or a number too large for int, counts as no number at all.
    if (ec != std::errc() || p == b) return std::nullopt;
    return v;
}

}  // namespace

// Indices run from 0 to 7. Anything lower gives the first captain, and 8 gives the last.
TEST(Campaign, FoeClampsItsIndex) {
    EXPECT_EQ(Campaign::foe(-1).name, "Margot la Rousse");
    EXPECT_EQ(Campaign::foe(8).name, "Le Capitaine gris");
    EXPECT_EQ(Campaign::foe(std::numeric_limits<int64_t>::min()).name, "Margot la Rousse");
    EXPECT_EQ(Campaign::count(), 8);
}

TEST(Campaign, LevelsAndSecondRoundHulls) {
    EXPECT_EQ(Campaign::level_in(0), 1);
    EXPECT_EQ(Campaign::level_in(5), 2);
    EXPECT_EQ(Campaign::level_in(0, 2), 2);
    // The gain is what the second round adds to the hull. Captain 0 goes from 21 to 24 and captain
    // 7 from 24 to 27, while captain 4 is at 30 already and gains 0.
    const int gains[8] = {3, 3, 3, 3, 0, 3, 2, 3};
    const int round2[8] = {24, 25, 30, 25, 30, 27, 30, 27};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Campaign::storm_coque_gain(i), gains[i]);
        const ordered_json s = Campaign::setup_for(i, {}, 2);
        EXPECT_EQ(s["sides"][1]["coque"], round2[i]);
        // A captain without gold of his own still gets STORM_OR in the second round, hence the
        // value_or(0).
        EXPECT_EQ(s["sides"][1]["gold"], Campaign::foe(i).side.gold.value_or(0) + Campaign::STORM_OR);
        EXPECT_EQ(Campaign::level_in(i, 2), 2);
    }
}

TEST(Campaign, SetupCarriesTheCaptainsShipAndSea) {
    const ordered_json s = Campaign::setup_for(7);
    EXPECT_EQ(s["houle"], 3);
    EXPECT_EQ(s["storm_at"], 20);
    // Absent keys are tested with contains, because operator[] on a const JSON value requires the
    // key to exist.
    EXPECT_FALSE(s.contains("wind"));
    ASSERT_EQ(s["sides"].size(), 2u);
    // With no side passed in, the player's entry stays as an empty object, so side 1 is still the
    // captain.
    EXPECT_TRUE(s["sides"][0].empty());
    const ordered_json& f = s["sides"][1];
    EXPECT_EQ(f["name"], "Le Kraken Maudit");
    EXPECT_EQ(f["type"], 0);
    EXPECT_EQ(f["coque"], 24);
    EXPECT_EQ(f["gold"], 4);
    // listed order is kept: it feeds the shuffle
    ASSERT_EQ(f["deck"].size(), 2u);
    EXPECT_EQ(f["deck"].begin().key(), "rouges");
    EXPECT_EQ(f["deck"]["rouges"], 2);
    EXPECT_EQ(f["deck"]["fulgade"], 1);

    const ordered_json m = Campaign::setup_for(0);
    EXPECT_EQ(m["houle"], 0);
    EXPECT_EQ(m["wind"], 0);  // a calm wind is a value, not "unset"
    EXPECT_EQ(Campaign::setup_for(6)["sides"][1]["black"], true);
    EXPECT_EQ(Campaign::setup_for(1)["sides"][1]["moral"], 10);
    EXPECT_EQ(Campaign::setup_for(1)["sides"][1]["rum"], 2);
    // A field the captain doesn't set is left out of the setup instead of being written as zero.
    EXPECT_FALSE(Campaign::setup_for(2)["sides"][1].contains("gold"));
}

TEST(Campaign, MineReplacesThePlayersSideAndTheTableStaysUntouched) {
    const ordered_json mine = {{"type", 3}, {"coque", 18}, {"moral", 10}, {"deck", {{"rhum", 1}}}};
    ordered_json s = Campaign::setup_for(4, mine, 2);
    // The given side is taken over whole, with nothing merged into it.
    EXPECT_EQ(s["sides"][0], mine);
    EXPECT_EQ(s["sides"][1]["coque"], 30);
    EXPECT_EQ(s["sides"][1]["gold"], 7);
    // Writes into the returned setup, then builds a new one: it must still read 2, so a caller may
    // alter its setup without touching the table.
    s["sides"][1]["deck"]["fulgade"] = 99;
    EXPECT_EQ(Campaign::setup_for(4)["sides"][1]["deck"]["fulgade"], 2);
    EXPECT_EQ(Campaign::setup_for(4)["sides"][1]["coque"], 30);
}

TEST(Campaign, SpoilsAreSorted) {
    const std::vector<std::vector<std::string>> want = {
        {"cale", "gaffe"},     {"chanson", "rhum"},  {"mitraille", "pavillon"}, {"calfats", "charpentier"},
        {"fulgade", "rouges"}, {"plongeur", "solde"}, {"abordage", "pavillon"},  {"fulgade", "rouges"}};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Campaign::spoils(i), want[static_cast<size_t>(i)]) << i;
}

TEST(Campaign, OffersWorkedExamples) {
    struct Case { int i; int64_t seed; std::array<std::string, 3> want; };
    // The first card of each row is one of that stopover's spoils, such as "cale" for stopover 0.
    // The exact cards depend on how the seed is turned into draws, so any change there alters
    // these rows.
    const Case cases[] = {
        {0, 0, {"cale", "abordage", "contrebande"}},
        {1, 0, {"rhum", "double", "abordage"}},
        {3, 0, {"charpentier", "rouges", "pompes"}},
        {7, 0, {"rouges", "sabotage", "cale"}},
        {0, 99999, {"gaffe", "pompes", "filets"}},
        {5, 12345, {"plongeur", "chasse", "abordage"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Campaign::offers(c.i, c.seed), c.want) << c.i << " " << c.seed;
}

// The offers hang on the stopover and the seed alone: asked in the opposite
// order, with no shared generator between the calls, they come out the same.
TEST(Campaign, OffersAreDistinctRepeatableAndStartWithASpoil) {
    const std::vector<int64_t> seeds = {0, 1, 777, 99999, -42, std::numeric_limits<int64_t>::max(),
                                        std::numeric_limits<int64_t>::min()};
    std::vector<decltype(Campaign::offers(0, 0))> forward;
    // Runs one step past each end of the table, so out-of-range stopovers must give valid offers
    // too.
    for (int i = -1; i <= 8; ++i) {
        for (int64_t seed : seeds) {
            const auto o = Campaign::offers(i, seed);
            // A set drops repeats, so a size of 3 means three different cards.
            EXPECT_EQ(std::set<std::string>(o.begin(), o.end()).size(), 3u);
            const auto sp = Campaign::spoils(i);
            EXPECT_NE(std::find(sp.begin(), sp.end(), o[0]), sp.end());
            forward.push_back(o);
        }
    }
    // The first pass stored 10 stopovers times 7 seeds, 70 offers. Both loops below run backwards,
    // so the first comparison, stopover 8 with the last seed, reads index 69 and the last one
    // reads index 0.
    std::size_t k = forward.size();
    for (int i = 8; i >= -1; --i) {
        for (auto seed = seeds.rbegin(); seed != seeds.rend(); ++seed) {
            EXPECT_EQ(Campaign::offers(i, *seed), forward[--k]) << i << " " << *seed;
        }
    }
}

// The captains' texts: the quoted handicaps, and the prose written for the
// game within its lengths.
TEST(Campaign, CaptainsTableIntegrity) {
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const CampaignFoe& f = Campaign::FOES[static_cast<size_t>(i)];
        // The ship's name is kept in three places, the captain, his side and the ship table, and
        // they must agree in spelling and order.
        EXPECT_EQ(f.ship, f.side.name);
        EXPECT_EQ(f.ship, ShipTypes::CAMPAIGN_SHIPS[static_cast<size_t>(i)]);
        EXPECT_GE(f.side.type, 0);
        EXPECT_LT(f.side.type, ShipTypes::N_TYPES);
        EXPECT_GE(chars(f.text), 84u);
        EXPECT_LE(chars(f.text), 108u);
        EXPECT_GE(chars(f.lesson), 31u);
        EXPECT_LE(chars(f.lesson), 43u);
        // front() is a single byte, so a lesson has to begin with an unaccented lowercase letter.
        EXPECT_TRUE(f.lesson.front() >= 'a' && f.lesson.front() <= 'z');
        EXPECT_EQ(f.lesson.back(), '.');
        EXPECT_GE(chars(f.taunt), 41u);
        EXPECT_LE(chars(f.taunt), 53u);
        for (std::string_view s : {f.says_win, f.says_lose}) {
            EXPECT_GE(chars(s), 16u);
            EXPECT_LE(chars(s), 45u);
        }
        for (std::string_view s : {f.name, f.title, f.where, f.text, f.rule, f.lesson, f.taunt, f.says_win, f.says_lose}) {
            EXPECT_EQ(s.find('%'), std::string_view::npos);
        }
        // The chart raises exactly these figures in the second round.
        EXPECT_EQ(number_after(f.rule, {"Coque à ", "coque à "}), f.coque_or_max());
        // Empty when the rule quotes no starting gold, which must be the case exactly for captains
        // without gold.
        const auto gold = number_after(f.rule, {"part avec "});
        if (f.side.gold) {
            // The rule quotes the total the captain starts with, not his extra alone. With 4 gold
            // of his own the text has to say 12.
            EXPECT_EQ(gold, 4 + 4 + *f.side.gold);
            EXPECT_NE(f.rule.find(std::to_string(*gold) + " or"), std::string_view::npos);
        } else {
            EXPECT_FALSE(gold.has_value());
        }
        EXPECT_EQ(f.level, i < 5 ? 1 : 2);
        // Portraits follow the captains' order except for captains 3 and 4, whose pictures are
        // swapped.
        constexpr std::array<int, 8> portraits = {0, 1, 2, 4, 3, 5, 6, 7};
        EXPECT_EQ(f.portrait, portraits[static_cast<size_t>(i)]);
    }
}

TEST(Daily, WorkedDates) {
    struct Case { int64_t seed; int64_t day; int rule; int foe; int type; };
    // Days count from 1 January 1970, which is day 0. In these rows the rule is the day modulo 15,
    // never negative: 20812 is 1387 * 15 + 7, giving 7, and -5 gives 10. 30 February 2025 counts
    // 29 days on from 1 February and lands on 2 March, one day after the 20148 of 1 March; 31
    // April likewise lands on 1 May.
    const Case cases[] = {
        {19700101, 0, 0, 0, 0},
        {20261225, 20812, 7, 2, 1},
        {20261226, 20813, 8, 3, 0},
        {20270101, 20819, 14, 1, 3},
        {20240229, 19782, 12, 2, 0},
        {20250301, 20148, 3, 2, 2},
        {99991231, 2932896, 6, 4, 1},
        // not plausible: the number itself
        {20261301, 20261301, 6, 7, 2},
        {19691231, 19691231, 11, 7, 2},
        {-5, -5, 10, 1, 1},
        // plausible but not real: counted on from the 1st of the month
        {20250431, 20209, 4, 7, 2},
        {20250230, 20149, 4, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        EXPECT_EQ(Campaign::day_number(c.seed), c.day);
        EXPECT_EQ(Campaign::daily_rule_index(c.seed), c.rule);
        EXPECT_EQ(Campaign::daily_foe(c.seed), c.foe);
        EXPECT_EQ(Campaign::daily_type(c.seed), c.type);
    }
    EXPECT_EQ(Campaign::daily_rule(20261225).name, "Abordages");
    EXPECT_EQ(Campaign::daily_rule(20261226).name, "Voies d'eau");
    EXPECT_EQ(Campaign::daily_rule(20270101).name, "Guerre des pavillons");
    EXPECT_EQ(Campaign::daily_rule(20240229).name, "Chantier naval");
    EXPECT_EQ(Campaign::daily_rule(19700101).name, "Coques fragiles");
}

TEST(Daily, HostileKeysStayDefinedAndInRange) {
    // A stored best may carry any whole number as its key.
    const int64_t cases[] = {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min(),
                             std::numeric_limits<int64_t>::max() - 1, 922337203685470101, 922337203685471231,
                             100000000000000101, 19700100, 19701300, 0, -1, -20261225};
    for (int64_t s : cases) {
        SCOPED_TRACE(s);
        // The remainder of a negative number is zero or negative in C++, so negative keys are the
        // ones that test the lower bounds. These results serve as table indices, so both ends
        // matter.
        EXPECT_GE(Campaign::daily_rule_index(s), 0);
        EXPECT_LT(Campaign::daily_rule_index(s), 15);
        EXPECT_GE(Campaign::daily_foe(s), 0);
        EXPECT_LT(Campaign::daily_foe(s), 8);
        EXPECT_GE(Campaign::daily_type(s), 0);
        EXPECT_LT(Campaign::daily_type(s), 4);
        EXPECT_EQ(Campaign::day_number(s), Campaign::day_number(s));
    }
    // Huge years still count whole days: the last day of a year and the first
    // of the next are one apart.
    for (int64_t y : {int64_t{1970}, int64_t{2099}, int64_t{10000}, int64_t{123456789}, int64_t{92233720368546}}) {
        SCOPED_TRACE(y);
        // For 1970 this compares 19710101 with 19701231. The largest year used here still fits in
        // 64 bits once multiplied by 10000.
        EXPECT_EQ(Campaign::day_number((y + 1) * 10000 + 101) - Campaign::day_number(y * 10000 + 1231), 1);
        // From 28 February to 1 March is two days in a leap year and one otherwise: 2 for the year
        // 10000, which divides by 400, and 1 for 2099.
        EXPECT_EQ(Campaign::day_number(y * 10000 + 301) - Campaign::day_number(y * 10000 + 228),
                  (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) ? 2 : 1);
    }
}

TEST(Daily, SetupOfChristmas2026) {
    const int64_t seed = 20261225;
    const ordered_json s = Campaign::daily_setup(Campaign::daily_foe(seed), seed);
    // The sea keys appear only when the day's rule sets them; the captain's own sea is not carried
    // over.
    EXPECT_FALSE(s.contains("houle"));
    EXPECT_FALSE(s.contains("storm_at"));
    const ordered_json& me = s["sides"][0];
    const ordered_json& foe = s["sides"][1];
    EXPECT_EQ(me["type"], 1);
    EXPECT_EQ(foe["name"], "La Sirène des Brumes");
    EXPECT_EQ(foe["type"], 1);
    // Name, hull shape, flag and sail tint still come from the captain, so he is recognisable
    // although his handicap is gone.
    EXPECT_EQ(foe["hull"], 2);
    EXPECT_EQ(foe["flag"], 3);
    EXPECT_EQ(foe["sail_tint"], 2);
    for (const ordered_json& side : s["sides"]) {
        EXPECT_EQ(side["deck"], (ordered_json{{"abordage", 2}, {"filets", 2}}));
        EXPECT_FALSE(side.contains("coque"));  // none of the captain's handicap
        EXPECT_FALSE(side.contains("gold"));
    }
}

TEST(Daily, RulesApplyToBothSidesWithoutTheCaptainsHandicap) {
    // Rule 4, "Pavillons noirs": black flag and 3 crew on both sides.
    int64_t seed = 19700101;
    while (Campaign::daily_rule_index(seed) != 4) ++seed;
    // The date found above serves only to select the rule. It is paired with every captain in
    // turn, not just with the one that date would bring.
    for (int i = 0; i < 8; ++i) {
        const ordered_json s = Campaign::daily_setup(i, seed);
        for (const ordered_json& side : s["sides"]) {
            EXPECT_EQ(side["black"], true);
            EXPECT_EQ(side["moral"], 3);
            // Captain 1 has 2 rum in the campaign, so a handicap leaking into the daily setup
            // would show here.
            EXPECT_FALSE(side.contains("rum"));
            EXPECT_FALSE(side.contains("deck"));
        }
    }
    // Rule 2: 8 gold on each side, even against a captain who has gold.
    seed = 19700101;
    while (Campaign::daily_rule_index(seed) != 2) ++seed;
    // Captain 7 has 4 gold in the campaign. Reading 8 rather than 12 shows that the rule's gold
    // replaces his and is not added to it.
    const ordered_json g = Campaign::daily_setup(7, seed);
    EXPECT_EQ(g["sides"][0]["gold"], 8);
    EXPECT_EQ(g["sides"][1]["gold"], 8);
    // Rule 3: the sea keys go to the top; the captain's own sea does not.
    seed = 19700101;
    while (Campaign::daily_rule_index(seed) != 3) ++seed;
    const ordered_json t = Campaign::daily_setup(0, seed);
    EXPECT_EQ(t["houle"], 3);
    EXPECT_EQ(t["storm_at"], 24);
    // Captain 0's campaign setup has a wind of 0, so a wind key here could only have come from
    // him.
    EXPECT_FALSE(t.contains("wind"));
}

TEST(Daily, SetupsAreEqualAndNeverShared) {
    const int64_t seed = 20261225;
    ordered_json a = Campaign::daily_setup(2, seed);
    EXPECT_EQ(a, ordered_json::parse(R"({"sides":[{"type":1,"deck":{"abordage":2,"filets":2}},)"
                                     R"({"name":"La Sirène des Brumes","hull":2,"sail_tint":2,"flag":3,"type":1,)"
                                     R"("deck":{"abordage":2,"filets":2}}]})"));
    // Changes one side's deck, then looks at the other side and at a new setup. All three must
    // hold their own copy, or one match could change another.
    a["sides"][0]["deck"]["abordage"] = 9;
    EXPECT_EQ(a["sides"][1]["deck"]["abordage"], 2);
    EXPECT_EQ(Campaign::daily_setup(2, seed)["sides"][0]["deck"]["abordage"], 2);
}

TEST(Daily, RulesTableIntegrity) {
    std::set<std::string_view> names;
    for (const DailyRule& r : Campaign::DAILY_RULES) {
        names.insert(r.name);
        EXPECT_FALSE(r.text.empty());
        EXPECT_EQ(r.text.back(), '.');
        for (int k = 0; k < r.deck_n; ++k) EXPECT_FALSE(r.deck[static_cast<size_t>(k)].id.empty());
        // Entries from deck_n on must have empty ids, so reading the whole array and reading the
        // first deck_n give the same cards.
        for (size_t k = static_cast<size_t>(r.deck_n); k < r.deck.size(); ++k) EXPECT_TRUE(r.deck[k].id.empty());
    }
    EXPECT_EQ(names.size(), 15u);
}

// Against the rules themselves: the tables name real cards, and the setups
// build the matches they describe.
TEST(Campaign, TablesNameRealCards) {
    std::vector<std::string_view> ids;
    for (const CardRecord& c : Cards::CARDS) ids.push_back(c.id);
    std::sort(ids.begin(), ids.end());
    const auto& sorted = Campaign::sorted_card_ids();
    // With both end iterators given, equal compares lengths too, so a missing or an extra id fails
    // as well as a wrong order.
    EXPECT_TRUE(std::equal(ids.begin(), ids.end(), sorted.begin(), sorted.end()));
    for (const CampaignFoe& f : Campaign::FOES)
        for (const DeckExtra& e : f.side.deck) EXPECT_NE(Cards::id_of(e.id), NO_CARD) << e.id;
    // Stops at deck_n because the entries after it have empty ids, which name no card.
    for (const DailyRule& r : Campaign::DAILY_RULES)
        for (int k = 0; k < r.deck_n; ++k) EXPECT_NE(Cards::id_of(r.deck[static_cast<size_t>(k)].id), NO_CARD);
}

TEST(Campaign, NewGameSailsTheCaptainsShip) {
    const ordered_json mine = {{"type", 3}, {"coque", 18}, {"moral", 10}, {"deck", {{"rhum", 1}}}};
    const GameState a = Campaign::new_game(0, 4242, mine);
    EXPECT_EQ(a.signature(), "b962c9ba64093706559af56fab06f745");  // the same match on every machine
    EXPECT_EQ(a.ship(1).name, "La Pie Voleuse");
    EXPECT_EQ(a.ship(1).type, 2);
    EXPECT_EQ(a.ship(1).coque, 21);
    EXPECT_EQ(a.ship(0).coque, 18);
    EXPECT_EQ(a.ship(0).type, 3);
    EXPECT_EQ(a.current, 0);
    EXPECT_EQ(a.wind, 0);
    EXPECT_EQ(a.houle, 0);
    // the standard 54 cards and the extras, minus the hand drawn
    EXPECT_EQ(a.decks[1].size() + a.hands[1].size(), 54u + 3u);
    EXPECT_EQ(a.decks[0].size() + a.hands[0].size(), 54u + 1u);
    const GameState storm = Campaign::new_game(6, 4242, {}, 2);
    EXPECT_EQ(storm.ship(1).coque, 30);
    EXPECT_EQ(storm.ship(1).name, "La Vipère Sanglante");
}

// Without a side of its own the player sails a ship drawn from the seed alone,
// never one of the captains' ships.
TEST(Campaign, NewGameWithoutMineDrawsThePlayersShipFromTheSeed) {
    for (int64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        // The stopover follows from the seed, so 40 seeds meet every captain five times. The
        // second match uses a stopover three further on, which is never the same captain.
        const GameState a = Campaign::new_game(static_cast<int>(seed % 8), seed);
        // the seed alone: another stopover's foe leaves the player's ship as it is
        const GameState other = Campaign::new_game(static_cast<int>((seed + 3) % 8), seed);
        EXPECT_EQ(a.ship(0).name, other.ship(0).name);
        EXPECT_EQ(a.ship(0).type, other.ship(0).type);
        const auto& ships = ShipTypes::CAMPAIGN_SHIPS;
        EXPECT_EQ(std::find(ships.begin(), ships.end(), a.ship(0).name.view()), ships.end());
        EXPECT_EQ(a.ship(1).name.view(), Campaign::foe(seed % 8).ship);
    }
}

TEST(Daily, SameDateSameMatch) {
    const int64_t seed = 20261225;
    const GameState a = GameState::new_game(seed, 0, Campaign::daily_setup(Campaign::daily_foe(seed), seed));
    EXPECT_EQ(a.signature(), "70280669abae0f9cbade067bf7191e57");  // everyone's challenge of the day
    EXPECT_EQ(a.ship(1).name, "La Sirène des Brumes");
    EXPECT_EQ(a.ship(0).type, 1);
    // The day's rule adds two "abordage" and two "filets", hence 4 extra cards.
    EXPECT_EQ(a.decks[0].size() + a.hands[0].size(), 54u + 4u);
    // rule 4: even a chébec keeps only 3 crew
    int64_t s4 = 19700101;
    while (Campaign::daily_rule_index(s4) != 4 || Campaign::daily_type(s4) != 3) ++s4;
    // The search above goes on until the rule and the ship type both match, so this date has rule
    // 4 and a ship of type 3.
    const GameState c = GameState::new_game(s4, 0, Campaign::daily_setup(Campaign::daily_foe(s4), s4));
    EXPECT_EQ(c.ship(0).moral, 3);
    EXPECT_EQ(c.ship(1).moral, 3);
    // rule 2: 8 gold more than the same match without it, the second player's
    // gold and the goélette's bonus still on top (a goélette on each side)
    int64_t s2 = 19700101;
    while (Campaign::daily_rule_index(s2) != 2 || Campaign::daily_type(s2) != 2) ++s2;
    const ordered_json rich = Campaign::daily_setup(0, s2);
    // A copy of the same setup with just the gold removed. Seed, ships and captain stay equal, so
    // the difference in gold between the two matches is the rule's 8.
    ordered_json plain = rich;
    for (ordered_json& side : plain["sides"]) side.erase("gold");
    const GameState d = GameState::new_game(s2, 0, rich);
    const GameState e = GameState::new_game(s2, 0, plain);
    for (int side = 0; side < 2; ++side) EXPECT_EQ(d.ship(side).gold, e.ship(side).gold + 8) << side;
    EXPECT_EQ(d.ship(1).gold, 4 + GameState::SECOND_GOLD + GameState::GOELETTE_GOLD + 8);  // yet to start a turn
}
