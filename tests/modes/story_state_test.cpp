// The story state: which version of a chapter applies, who the foe is and
// how strong, the match's setup, further voyages, and the stored form.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "modes/story.h"
#include "rules/cards.h"
#include "rules/game_state.h"

using nlohmann::ordered_json;

namespace {

// A new voyage at chapter 0 and rank 0, with the ship's look unset apart from its type.
StoryState fresh(int type = 0) {
    StoryShip look;
    look.type = type;
    return Story::new_state(look);
}

}  // namespace

TEST(StoryState, FreshStateFitsItsShip) {
    for (int type = 0; type < 4; ++type) {
        StoryState st = fresh(type);
        EXPECT_EQ(st.coque, 26);
        // Type 3 both starts with and needs 10 sailors; the other three types have 6. The hull is
        // the same for all of them.
        EXPECT_EQ(st.moral, type == 3 ? 10 : 6);
        EXPECT_EQ(Story::crew_min(st), type == 3 ? 10 : 6);
        EXPECT_EQ(st.chapter, 0);
        EXPECT_EQ(st.voyage, 1);
        EXPECT_TRUE(st.ship.name.empty());
        EXPECT_FALSE(st.finished());
    }
}

// One row of the table below. The state's rank and the rank passed to view are separate, because a
// detour can be displayed at another rank than the current one.
struct ViewCase {
    const char* what;
    std::int64_t chapter;
    std::int64_t rank;       // the state's rank
    std::int64_t view_rank;  // rank passed to view, -1 for none
    std::int64_t voyage;
    std::vector<std::string> allies;
    bool bastien_coule;
    std::int64_t elegance;
    const char* title;
    const char* foe;
    const char* variant;
};

TEST(StoryState, ViewPicksTheVersionOfEachChapter) {
    // Detours change with the rank. Chapters that bring an ally are replaced once that ally is
    // aboard, but only from the second voyage on. Chapter 17 turns noble at 14 elegance, and a
    // chapter number outside 0 to 19 is moved to the nearest end.
    const std::vector<ViewCase> cases = {
        {"detour rank 0", 3, 0, -1, 1, {}, false, 0, "Les pilleurs d'épaves", "grappin", ""},
        {"detour rank 1", 3, 1, -1, 1, {}, false, 0, "La patrouille", "corbel", ""},
        {"detour rank 2", 3, 2, -1, 1, {}, false, 0, "La revanche de Margot", "camp:0", ""},
        {"detour shown at rank 0", 3, 2, 0, 1, {}, false, 0, "Les pilleurs d'épaves", "grappin", ""},
        {"detour 16 rank 2", 16, 2, -1, 1, {}, false, 0, "La Veuve et le baron", "camp:6", ""},
        {"revenge", 10, 0, -1, 1, {}, true, 0, "Le retour de Bastien", "bastien", "revenge"},
        {"friend", 10, 0, -1, 1, {}, false, 0, "Le retour de Bastien", "corbel", "friend"},
        {"noble at 14", 17, 0, -1, 1, {}, false, 14, "Le navire fantôme", "rosalba", "noble"},
        {"not noble at 13", 17, 0, -1, 1, {}, false, 13, "Le navire fantôme", "rosalba", ""},
        {"melie aboard, first voyage", 1, 0, -1, 1, {"melie"}, false, 0, "Mélie", "melie", ""},
        {"melie aboard, second voyage", 1, 0, -1, 2, {"melie"}, false, 0, "La Compagnie, encore", "corbel", ""},
        {"bastien aboard, chapter 0", 0, 0, -1, 2, {"bastien"}, false, 0, "Le geôlier", "geolier", ""},
        {"bastien aboard, chapter 10", 10, 0, -1, 2, {"bastien"}, false, 0, "Grappin, au détroit Gris", "grappin", ""},
        {"bastien aboard but sunk again",
         10,
         0,
         -1,
         2,
         {"bastien"},
         true,
         0,
         "Le retour de Bastien",
         "bastien",
         "revenge"},
        {"bastien not aboard, voyage 2", 10, 0, -1, 2, {}, false, 0, "Le retour de Bastien", "corbel", "friend"},
        {"rosalba aboard", 17, 0, -1, 2, {"rosalba"}, false, 20, "Massue, encore", "geolier", ""},
        {"louis aboard", 4, 0, -1, 2, {"louis"}, false, 0, "Le Chaudron flottant", "grappin", ""},
        {"anis aboard", 8, 0, -1, 2, {"anis"}, false, 0, "Le Bon-Secours", "corbel", ""},
        {"tonnerre aboard", 12, 0, -1, 2, {"tonnerre"}, false, 0, "Le ponton-prison", "geolier", ""},
        {"clou aboard", 14, 0, -1, 2, {"clou"}, false, 0, "Le port franc", "camp:5", ""},
        {"clamped low", -5, 0, -1, 1, {}, false, 0, "Le départ", "bastien", ""},
        {"clamped high", 99, 0, -1, 1, {}, false, 0, "La Zazirizo Ruzuz", "vauclair", ""},
    };
    for (const ViewCase& k : cases) {
        SCOPED_TRACE(k.what);
        StoryState st = fresh();
        st.rank = k.rank;
        st.voyage = k.voyage;
        st.allies = k.allies;
        st.flags.bastien_coule = k.bastien_coule;
        st.elegance = k.elegance;
        StoryChapter c = Story::view(st, k.chapter, k.view_rank);
        EXPECT_EQ(c.title, k.title);
        // foe_key and variant take no rank argument and go by the state's rank. In the row that
        // passes another rank to view they would describe a different detour, so they are skipped.
        if (k.view_rank < 0) {
            EXPECT_EQ(Story::foe_key(st, k.chapter), k.foe);
            EXPECT_EQ(Story::variant(st, k.chapter), k.variant);
        }
    }
}

// When a chapter is retold, the ally it used to bring and the named variants must go with the old
// telling, or the player could win the same companion twice. What does not depend on the ally,
// like the stop afterwards, stays.
TEST(StoryState, ChaptersToldAnewLoseTheirVariantsAndAllies) {
    StoryState st = fresh();
    st.voyage = 2;
    st.allies = {"melie", "louis", "bastien"};
    StoryChapter melie = Story::view(st, 1);
    EXPECT_TRUE(melie.ally_always.empty());
    // An empty optional means the chapter sets no elegance of its own for that outcome, so the
    // usual amount applies. Index 0 is sinking the foe.
    EXPECT_FALSE(melie.elegance[0].has_value());  // sinking the foe no longer costs 2
    EXPECT_EQ(melie.ranks, Story::KNOWN_WATERS);
    EXPECT_NE(Story::intro_text(st, 1).find("Mélie"), std::string_view::npos);
    EXPECT_EQ(Story::outcome_text(st, 1, StoryOutcome::coule), Story::REPLACE[1].out[0]);

    EXPECT_EQ(Story::intro_text(st, 0).substr(0, 7), "Bastien");

    StoryChapter inn = Story::view(st, 4);
    EXPECT_TRUE(inn.ally.empty());
    EXPECT_EQ(inn.after, "festin");  // the stop is still offered

    // With Bastien aboard and not sunk, chapter 10 has no friendly intro left to choose, and its
    // text comes from the retold set.
    StoryChapter strait = Story::view(st, 10);
    EXPECT_TRUE(strait.intro_friend.empty());
    EXPECT_EQ(Story::intro_text(st, 10), Story::AGAIN_TEXTS[2].intro);

    EXPECT_EQ(Story::intro_text(st, 19), Story::FINAL_AGAIN_INTRO);
    // The final has a second intro for later voyages. Going back to voyage 1 on the same state
    // shows that the voyage number decides it.
    st.voyage = 1;
    EXPECT_EQ(Story::intro_text(st, 19), Story::CHAPTERS[19].intro);
    EXPECT_EQ(Story::view(st, 19).ranks, Story::CHAPTERS[19].ranks);

    // The named variants' texts.
    StoryState v = fresh();
    // The flag selects the vengeful texts and clearing it the friendly ones, without any other
    // change to the state.
    v.flags.bastien_coule = true;
    EXPECT_EQ(Story::intro_text(v, 10), Story::CHAPTERS[10].intro_revenge);
    EXPECT_EQ(Story::outcome_text(v, 10, StoryOutcome::butin), Story::CHAPTERS[10].out_revenge[1]);
    v.flags.bastien_coule = false;
    EXPECT_EQ(Story::outcome_text(v, 10, StoryOutcome::perdu_coule), Story::CHAPTERS[10].out_friend[3]);
    v.elegance = 30;
    EXPECT_EQ(Story::intro_text(v, 17), Story::CHAPTERS[17].intro_noble);
}

// The level is the largest of three values, not their sum: the rank, 1 from chapter 8 on, and the
// voyage minus 1, with 2 as the limit. Rank 1 on voyage 2 is therefore still 1, and voyage 50
// stays at 2.
TEST(StoryState, LevelByRankActAndVoyage) {
    struct Case {
        std::int64_t rank, voyage, chapter;
        int level;
    };
    const std::vector<Case> cases = {
        {0, 1, 0, 0}, {0, 1, 7, 0}, {0, 1, 8, 1}, {0, 1, 19, 1}, {1, 1, 0, 1}, {1, 1, 19, 1},
        {2, 1, 0, 2}, {0, 2, 0, 1}, {0, 2, 8, 1}, {1, 2, 3, 1},  {0, 3, 0, 2}, {0, 50, 0, 2},
    };
    for (const Case& k : cases) {
        StoryState st = fresh();
        st.rank = k.rank;
        st.voyage = k.voyage;
        EXPECT_EQ(Story::level(st, k.chapter), k.level) << k.rank << " " << k.voyage << " " << k.chapter;
    }
}

TEST(StoryState, FoeHullByRankChapterAndVoyage) {
    // The foe's hull on the first voyage, one row for each rank and one column for each chapter.
    const std::array<std::array<std::int64_t, 20>, 3> first = {{
        {17, 17, 18, 18, 18, 19, 19, 19, 20, 20, 20, 20, 21, 21, 21, 22, 22, 22, 23, 23},
        {22, 22, 23, 23, 23, 24, 24, 25, 25, 25, 26, 26, 26, 27, 27, 28, 28, 28, 29, 29},
        {24, 24, 25, 25, 25, 26, 26, 26, 27, 27, 27, 27, 28, 28, 28, 29, 29, 29, 30, 30},
    }};
    for (std::int64_t r = 0; r < 3; ++r) {
        for (std::int64_t voyage = 1; voyage <= 4; ++voyage) {
            StoryState st = fresh();
            st.rank = r;
            st.voyage = voyage;
            for (std::int64_t i = 0; i < 20; ++i) {
                // Each further voyage adds 2, up to 30. Rank 0 at chapter 0 goes from 17 to 23 by
                // the fourth voyage, while the last chapter at rank 2 starts at 30 and cannot
                // grow.
                const std::int64_t want = std::min<std::int64_t>(30, first[r][i] + 2 * (voyage - 1));
                EXPECT_EQ(Story::foe_coque(st, i), want) << r << " " << voyage << " " << i;
            }
        }
    }
    StoryState st = fresh();
    st.rank = 1;
    st.voyage = 2;
    // 27 + 2 = 29 is still below the limit, and one chapter later 28 + 2 = 30 just reaches it.
    EXPECT_EQ(Story::foe_coque(st, 14), 29);
    EXPECT_EQ(Story::foe_coque(st, 15), 30);
}

// A foe key is either a person of the story or one of the captains. Both kinds must give a name, a
// ship and a look, where the look's name agrees with the ship's.
TEST(StoryState, FoesComeFromPeopleOrCaptains) {
    StoryState st = fresh();
    StoryFoe b = Story::foe(st, 0);
    EXPECT_EQ(b.name, "Bastien");
    EXPECT_EQ(b.ship, "La Bourrasque");
    EXPECT_EQ(b.look.name, "La Bourrasque");
    EXPECT_EQ(b.look.type, 3);
    EXPECT_EQ(b.portrait, 8);
    // Sea, wind and storm are optional. Left empty they stay out of the match's setup altogether,
    // which is not the same as being 0.
    EXPECT_FALSE(b.houle.has_value());
    EXPECT_FALSE(b.wind.has_value());
    EXPECT_FALSE(b.storm_at.has_value());

    StoryFoe margot = Story::foe(st, 2);
    EXPECT_EQ(margot.name, "Margot la Rousse");
    EXPECT_EQ(margot.ship, "La Pie Voleuse");
    EXPECT_EQ(margot.look.name, "La Pie Voleuse");  // the captain sails her own ship
    EXPECT_EQ(margot.look.type, 2);
    // Zero is a real value here, so the test is for presence first. Code that treated 0 as unset
    // would lose Margot's calm wind.
    ASSERT_TRUE(margot.wind.has_value());
    EXPECT_EQ(*margot.wind, 0);  // a calm wind is a wind
    EXPECT_EQ(margot.houle, 0);

    StoryFoe gris = Story::foe(st, 18);
    EXPECT_EQ(gris.storm_at, 20);
    EXPECT_EQ(gris.houle, 3);
    StoryFoe veuve = Story::foe(st, 15);
    EXPECT_TRUE(veuve.black);
    StoryFoe borgne = Story::foe(st, 5);
    EXPECT_EQ(borgne.rum, 2);
}

TEST(StoryState, AlliesBonusAddsUpInJoiningOrder) {
    StoryState st = fresh();
    // The whole crew at once, in the order of the ally table, which is also the order in which
    // their cards must come out.
    for (const auto& a : Story::ALLIES) st.allies.emplace_back(a.id);
    StoryBonus b = Story::ally_bonus(st);
    EXPECT_EQ(b.gold, 4);
    EXPECT_EQ(b.moral, 3);
    EXPECT_EQ(b.coque, 3);
    // deck is an array with deck_n entries in use. The count is asserted first because the loop
    // below reads that many.
    ASSERT_EQ(b.deck_n, 4);
    const std::array<std::pair<std::string_view, int>, 4> want = {
        {{"abordage", 2}, {"fulgade", 2}, {"charpentier", 1}, {"chanson", 2}}};
    for (std::size_t k = 0; k < want.size(); ++k) {
        EXPECT_EQ(b.deck[k].id, want[k].first);
        EXPECT_EQ(b.deck[k].n, want[k].second);
    }
    // The total number of cards, not of entries: 2 + 2 + 1 + 2 = 7.
    EXPECT_EQ(b.cards(), 7);
    EXPECT_EQ(Story::ally_bonus(fresh()).deck_n, 0);
}

TEST(StoryState, SetupOfAChapter) {
    // Chapter 0 at rank 0: Bastien with 17 hull, the match's default crew.
    StoryState st = fresh();
    ordered_json s = Story::setup(st);
    // Both references point into s. They are not used after s is assigned again further down,
    // where the sides are looked up anew.
    const ordered_json& me = s["sides"][0];
    const ordered_json& foe = s["sides"][1];
    // Compares the whole object, so an unexpected key such as an empty deck for a crew without
    // allies would also fail.
    EXPECT_EQ(me, (ordered_json{{"type", 0}, {"coque", 26}, {"moral", 6}, {"gold", 0}}));
    EXPECT_EQ(foe["name"], "La Bourrasque");
    EXPECT_EQ(foe["coque"], 17);
    EXPECT_FALSE(foe.contains("moral"));
    EXPECT_FALSE(foe.contains("gold"));
    EXPECT_EQ(foe["deck"], (ordered_json{{"abordage", 1}}));
    EXPECT_FALSE(s.contains("houle"));
    EXPECT_FALSE(s.contains("wind"));

    // Surprise takes 3 from the foe's hull, 17 - 3 = 14. Parley leaves the hull alone and gives
    // the foe 5 gold instead.
    st.approach = StoryApproach::surprise;
    EXPECT_EQ(Story::setup(st)["sides"][1]["coque"], 14);
    st.approach = StoryApproach::parle;
    EXPECT_EQ(Story::setup(st)["sides"][1]["coque"], 17);
    EXPECT_EQ(Story::setup(st)["sides"][1]["gold"], 5);

    // Margot's calm sea comes with her, wind 0 included.
    st.approach = StoryApproach::none;
    st.chapter = 2;
    s = Story::setup(st);
    EXPECT_EQ(s["houle"], 0);
    // s is not const, so reading a missing key with brackets would add it as null. Its presence is
    // asserted before the value is read.
    ASSERT_TRUE(s.contains("wind"));
    EXPECT_EQ(s["wind"], 0);
    EXPECT_EQ(s["sides"][1]["deck"], (ordered_json{{"gaffe", 2}, {"cale", 1}}));

    // Rank 2: ten foe sailors; the Veuve hoists her black flag.
    st.rank = 2;
    st.chapter = 15;
    s = Story::setup(st);
    EXPECT_EQ(s["sides"][1]["moral"], 10);
    EXPECT_EQ(s["sides"][1]["black"], true);
    EXPECT_EQ(s["sides"][1]["coque"], 29);

    // The final is always fought on a heavy swell.
    st.chapter = 19;
    // Read from the same state at rank 2, so only the change of chapter can account for the swell.
    EXPECT_EQ(Story::setup(st)["houle"], 3);
}

// The allies' help is added to the match's setup, while what they really lent is noted in applied.
TEST(StoryState, BeginRecordsWhatTheAlliesLend) {
    StoryState st = fresh(3);
    st.allies = {"clou", "louis", "bastien"};
    st.coque = 30;
    st.moral = 19;
    st.gold = 5;
    auto s = Story::begin(st);
    ASSERT_TRUE(s.has_value());
    EXPECT_TRUE(st.playing);
    EXPECT_EQ(st.applied.coque, 0);  // a full hull takes nothing
    EXPECT_EQ(st.applied.moral, 3);
    const ordered_json& me = (*s)["sides"][0];
    EXPECT_EQ(me["coque"], 30);
    // Lent sailors may take the match above the 20 the state itself can hold: 19 + 3 = 22. Only
    // the hull is cut at its limit.
    EXPECT_EQ(me["moral"], 22);
    EXPECT_EQ(me["gold"], 5);
    EXPECT_EQ(me["type"], 3);
    EXPECT_EQ(me["deck"], (ordered_json{{"charpentier", 1}, {"abordage", 2}}));

    // begin can be called again on a state that is already playing. It works out the loan afresh:
    // with 20 hull there is room for all 3.
    st.coque = 20;
    ASSERT_TRUE(Story::begin(st).has_value());
    EXPECT_EQ(st.applied.coque, 3);
}

TEST(StoryState, FinishedVoyageStartsNoMatch) {
    StoryState st = fresh();
    st.chapter = 20;
    st.ending = "large";
    // The comparison at the end shows that a refused start leaves no trace, neither the playing
    // mark nor a loan in applied.
    const StoryState before = st;
    EXPECT_FALSE(Story::begin(st).has_value());
    EXPECT_FALSE(Story::new_game(st, 42).has_value());
    EXPECT_EQ(st, before);

    // An open stop also blocks the start, until a choice closes it. Callers must offer the stop
    // before they begin the next chapter.
    StoryState at_stop = fresh();
    at_stop.chapter = 3;
    at_stop.stop = "or_margot";
    const StoryState waiting = at_stop;
    EXPECT_FALSE(Story::begin(at_stop).has_value());
    EXPECT_EQ(at_stop, waiting);
    Story::choose_stop(at_stop, 0);
    EXPECT_TRUE(Story::begin(at_stop).has_value());
}

// Two equal states and one seed must give equal hands, decks and ships, and leave both states
// equal as well.
TEST(StoryState, MatchIsDeterministicAndCarriesTheSetup) {
    StoryState a = fresh(3);
    a.allies = {"melie", "tonnerre"};
    a.chapter = 5;
    StoryState b = a;
    auto ga = Story::new_game(a, 123456);
    auto gb = Story::new_game(b, 123456);
    ASSERT_TRUE(ga && gb);
    EXPECT_EQ(a, b);
    EXPECT_EQ(ga->hands, gb->hands);
    EXPECT_EQ(ga->decks, gb->decks);
    EXPECT_EQ(ga->ship(0).name.view(), gb->ship(0).name.view());
    EXPECT_EQ(ga->ship(1).name.view(), "Le Cormoran Ivre");
    EXPECT_EQ(ga->ship(1).type, 3);
    // The hull in the match is checked against foe_coque, so the setup and the value shown for the
    // chapter cannot drift apart.
    EXPECT_EQ(ga->ship(1).coque, Story::foe_coque(a, 5));
    EXPECT_EQ(ga->ship(0).moral, 10);
    EXPECT_EQ(ga->current, 0);

    // The look the match drew becomes the story's ship, keeping its type.
    StoryShip look = Story::drawn_look(*ga, a.ship);
    EXPECT_EQ(look.name, ga->ship(0).name.view());
    EXPECT_EQ(look.type, 3);
    EXPECT_TRUE(look.trim.has_value());
    const ShipRecord& drawn = ga->ship(0);
    EXPECT_EQ(look.hull, drawn.hull);
    EXPECT_EQ(look.stripe, drawn.stripe);
    EXPECT_EQ(look.sail_tint, drawn.sail_tint);
    EXPECT_EQ(look.figure, drawn.figure);
    EXPECT_EQ(look.flag, drawn.flag);
    EXPECT_EQ(look.windows, drawn.windows);
    EXPECT_EQ(look.lanterns, drawn.lanterns);
    EXPECT_EQ(look.trim, drawn.trim);
}

// Side 0 is the player. The winner and the way of winning together give one of four outcomes, seen
// from the player's side. A winner of -1 means the match is still running.
TEST(StoryState, OutcomeOfAFinishedMatch) {
    EXPECT_EQ(Story::outcome_of(0, "butin"), StoryOutcome::butin);
    EXPECT_EQ(Story::outcome_of(0, "coule"), StoryOutcome::coule);
    EXPECT_EQ(Story::outcome_of(1, "butin"), StoryOutcome::perdu_butin);
    EXPECT_EQ(Story::outcome_of(1, "coule"), StoryOutcome::perdu_coule);
    EXPECT_FALSE(Story::outcome_of(-1, "").has_value());  // not over: no outcome
    StoryState st = fresh();
    auto g = Story::new_game(st, 7);
    ASSERT_TRUE(g);
    EXPECT_FALSE(Story::outcome_of(*g).has_value());
}

// Crew, allies, treasure, ship and the number of wrecks pass to the next voyage, and the hull is
// made full. Progress, rank, elegance, needles, log, said lines and ending start again.
TEST(StoryState, NextVoyageKeepsCrewTreasureAndWrecks) {
    StoryState st = fresh(3);
    st.ship.name = "La Tenace";
    st.chapter = 20;
    st.ending = "maitre";
    st.allies = {"melie", "anis"};
    st.tresor = 321;
    st.needles = 6;
    st.flags.naufrages = 3;
    st.flags.bastien_coule = true;
    st.said = {"melie:final"};
    st.log.push_back({19, 2, StoryOutcome::coule, "x", "y", "vauclair"});
    st.moral = 20;
    st.rank = 2;
    st.elegance = 30;
    st.voyage = 1;
    StoryState n = Story::next_voyage(st);
    EXPECT_EQ(n.voyage, 2);
    EXPECT_EQ(n.chapter, 0);
    EXPECT_EQ(n.rank, 0);
    EXPECT_EQ(n.elegance, 0);
    EXPECT_EQ(n.coque, 30);
    EXPECT_EQ(n.moral, 20);
    EXPECT_EQ(n.tresor, 321);
    EXPECT_EQ(n.allies, st.allies);
    EXPECT_EQ(n.ship, st.ship);
    EXPECT_EQ(n.needles, 0);
    EXPECT_TRUE(n.log.empty());
    EXPECT_TRUE(n.said.empty());
    EXPECT_TRUE(n.ending.empty());
    // Only the wreck count survives among the flags. If the sinking of Bastien were kept too,
    // chapter 10 of the next voyage would open as his revenge.
    StoryFlags only_wrecks;
    only_wrecks.naufrages = 3;
    EXPECT_EQ(n.flags, only_wrecks);
    // The next rebuilt ship takes the fourth name.
    Story::apply(n, StoryOutcome::perdu_coule);
    EXPECT_EQ(n.ship.name, "Le Radeau Têtu");
}

// ---- the stored form ----

namespace {

// Gives the stored fields values unlike those of a new state, so that a key which is not written
// or not read shows up in a comparison. The ending stays empty because chapter 11 is not the end,
// and such a state would be refused.
StoryState rich_state() {
    StoryState st = fresh(1);
    st.ship.name = "La Mouette Hardie";
    st.ship.hull = 3;
    st.ship.stripe = 2;
    st.ship.sail_tint = 1;
    st.ship.figure = 4;
    st.ship.flag = 5;
    st.ship.windows = 4;
    st.ship.lanterns = 2;
    st.ship.trim = 1;
    st.chapter = 11;
    st.rank = 2;
    // Negative on purpose, as elegance is the value here that may fall below zero.
    st.elegance = -7;
    st.allies = {"melie", "anis", "bastien"};
    st.needles = 4;
    st.flags.bastien_coule = true;
    st.flags.repris_ondine = true;
    st.flags.naufrages = 2;
    st.stop = "grace";
    st.coque = 14;
    st.moral = 17;
    st.gold = 5;
    st.log = {{0, 0, StoryOutcome::coule, "Tu as fui le combat. Un texte", "Le départ", "bastien"},
              {1, 1, StoryOutcome::perdu_coule, "Mélie", "Mélie", "melie"}};
    st.last = StoryOutcome::perdu_coule;
    st.last_text = "Mélie";
    st.playing = true;
    st.tresor = 999;
    st.voyage = 3;
    st.said = {"anis:pirate", "melie:aiguille"};
    st.applied = {2, 3};
    st.approach = StoryApproach::surprise;
    st.act_seen = 3;
    st.result = StoryResult{StoryOutcome::butin, 7, 9};
    return st;
}

}  // namespace

TEST(StoryStored, RoundTripKeepsEveryKey) {
    const StoryState st = rich_state();
    const ordered_json j = st.to_json();
    // The keys are compared as a list, so their order counts as well as their presence.
    // ordered_json keeps the order in which they were written.
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"chapter", "rank",    "elegance",  "allies",   "needles", "flags",
                                              "stop",    "ship",    "coque",     "moral",    "gold",    "log",
                                              "ending",  "last",    "last_text", "playing",  "tresor",  "voyage",
                                              "said",    "applied", "approach",  "act_seen", "result"}));
    auto back = StoryState::from_json(j);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, st);
    // Through text, as the settings file stores it.
    auto again = StoryState::from_json(ordered_json::parse(j.dump()));
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, st);

    const StoryState f = fresh(3);
    // A new state has its optional fields unset; they must come back unset and not as zeros.
    EXPECT_EQ(StoryState::from_json(f.to_json()), f);
}

// Some damage cannot be repaired by a default. A missing basic key, a list or record of the wrong
// kind, or a chapter and ending that disagree make the whole state unusable.
TEST(StoryStored, UnusableStatesAreDropped) {
    const ordered_json good = rich_state().to_json();
    // Only these keys are tested as required. The others of the stored form, such as tresor or
    // voyage, are not covered by this check.
    for (const char* k : {"chapter", "rank", "elegance", "allies", "needles", "flags", "stop", "ship", "coque", "moral",
                          "gold", "log", "ending"}) {
        ordered_json j = good;
        j.erase(k);
        EXPECT_FALSE(StoryState::from_json(j).has_value()) << k;
    }
    for (const char* k : {"allies", "log", "flags", "ship"}) {
        ordered_json j = good;
        j[k] = "x";
        EXPECT_FALSE(StoryState::from_json(j).has_value()) << k;
    }
    // An ending is valid only at chapter 20, and chapter 20 only with a known ending. The three
    // states break this rule in each possible way.
    ordered_json ended_early = good;
    ended_early["ending"] = "maitre";
    ended_early["chapter"] = 5;
    EXPECT_FALSE(StoryState::from_json(ended_early).has_value());
    ordered_json over_without_end = good;
    over_without_end["chapter"] = 20;
    over_without_end["ending"] = "";
    EXPECT_FALSE(StoryState::from_json(over_without_end).has_value());
    ordered_json unknown_end = over_without_end;
    unknown_end["ending"] = "paradis";
    EXPECT_FALSE(StoryState::from_json(unknown_end).has_value());
    // The top level must be an object: null, a number, a list and a string are all refused.
    for (const ordered_json& v : {ordered_json(), ordered_json(3), ordered_json::array(), ordered_json("etat")})
        EXPECT_FALSE(StoryState::from_json(v).has_value());
}

TEST(StoryStored, HostileValuesAreClampedOrDropped) {
    struct Case {
        const char* key;
        ordered_json value;
        std::int64_t want;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Fractions are cut toward zero, so -7.9 becomes -7. Strings count when they are plain whole
    // numbers, with a sign if any; other text falls back to the field's default, 26 for the hull.
    // Values too large for 64 bits, in whatever form they arrive, end at the nearest limit.
    const std::vector<Case> cases = {
        {"chapter", 25, 20},
        {"chapter", -3, 0},
        {"rank", 9, 2},
        {"rank", true, 0},
        {"elegance", 1e300, 99},
        {"elegance", -1e300, -99},
        {"elegance", nan, 0},
        {"elegance", 7.9, 7},
        {"elegance", -7.9, -7},
        {"elegance", "12", 12},
        {"elegance", "+12", 12},
        {"elegance", "1e3", 0},
        {"elegance", "99999999999999999999999", 99},
        {"elegance", "-99999999999999999999999", -99},
        {"tresor", ordered_json::parse("18446744073709551615"), 999},
        {"tresor", ordered_json::parse("123456789012345678901234567890"), 999},
        {"needles", 8, 7},
        {"coque", 0, 1},
        {"coque", "x", 26},
        {"coque", 31, 30},
        {"gold", 50, 20},
        {"voyage", 0, 1},
        {"voyage", 1000, 99},
        {"act_seen", 6, 5},
    };
    const ordered_json base = fresh().to_json();
    for (const Case& k : cases) {
        ordered_json j = base;
        j[k.key] = k.value;
        // Without an ending a chapter of 20 would have the state dropped, and the clamping could
        // not be seen.
        if (std::string(k.key) == "chapter" && k.want == 20) j["ending"] = "large";
        auto st = StoryState::from_json(j);
        ASSERT_TRUE(st.has_value()) << k.key << " " << k.value.dump();
        // Writing the state out again lets one column of expected values serve all fields,
        // whatever their type in the state.
        const ordered_json back = st->to_json();
        EXPECT_EQ(back[k.key], k.want) << k.key << " " << k.value.dump();
    }
}

TEST(StoryStored, ListsAndRecordsKeepOnlyWhatIsValid) {
    ordered_json j = fresh().to_json();
    // The duplicate, the unknown name and the number are dropped one by one, and the rest keep
    // their order.
    j["allies"] = {"melie", "melie", "pirate", 3, "rosalba"};
    // A said line needs a known ally and a known kind around the colon. One with an unknown half,
    // or without a colon, is left out.
    j["said"] = {"melie:final", "melie:final", "melie:chanson", "inconnu:final", "melie", 5, "rosalba:pirate"};
    // Only a real true sets a flag; 1 and the text "true" do not. The negative count of wrecks
    // becomes 0.
    j["flags"] = {{"bastien_coule", 1}, {"anis_attend", true}, {"repris_veuve", "true"}, {"naufrages", -4}};
    j["stop"] = "nulle_part";
    j["approach"] = "charge";
    j["last"] = "victoire";
    // A text that is too long is dropped whole and not cut short, which also avoids splitting a
    // character of several bytes.
    j["last_text"] = std::string(400, 'a');
    j["playing"] = 1;
    // The outcome is valid, so the result is kept and its numbers are clamped: 45 to 30 hull and
    // -2 to 0 sailors.
    j["result"] = {"butin", 45, -2};
    // Three of six entries survive. An unknown outcome, too few fields or something that is not a
    // list loses the entry, while a bad chapter, rank or text only loses that field: chapter 99
    // becomes 19, and a title of 60 letters becomes empty.
    j["log"] = {ordered_json::array({3, 1, "coule", "ok", std::string(60, 't'), "grappin"}),
                ordered_json::array({99, -1, "perdu_coule"}),
                ordered_json::array({1, 1, "gagne"}),
                ordered_json::array({1, 1}),
                "entree",
                ordered_json::array({"x", "y", "butin", 4, 5, std::string(24, 'f')})};
    // The type is read even when the rest of the look is refused. It is needed for the minimum
    // crew, which raises the 6 sailors set below to 10.
    j["ship"] = {{"name", "   "}, {"type", 3}, {"hull", 2}};
    j["moral"] = 6;
    auto st = StoryState::from_json(j);
    ASSERT_TRUE(st.has_value());
    EXPECT_EQ(st->allies, (std::vector<std::string>{"melie", "rosalba"}));
    EXPECT_EQ(st->said, (std::vector<std::string>{"melie:final", "rosalba:pirate"}));
    EXPECT_FALSE(st->flags.bastien_coule);
    EXPECT_TRUE(st->flags.anis_attend);
    EXPECT_FALSE(st->flags.repris_veuve);
    EXPECT_EQ(st->flags.naufrages, 0);
    EXPECT_TRUE(st->stop.empty());
    EXPECT_EQ(st->approach, StoryApproach::none);
    EXPECT_FALSE(st->last.has_value());
    EXPECT_TRUE(st->last_text.empty());
    EXPECT_FALSE(st->playing);
    ASSERT_TRUE(st->result.has_value());
    EXPECT_EQ(*st->result, (StoryResult{StoryOutcome::butin, 30, 0}));
    ASSERT_EQ(st->log.size(), 3u);
    EXPECT_EQ(st->log[0], (StoryLogEntry{3, 1, StoryOutcome::coule, "ok", "", "grappin"}));
    EXPECT_EQ(st->log[1], (StoryLogEntry{19, 0, StoryOutcome::perdu_coule, "", "", ""}));
    EXPECT_EQ(st->log[2], (StoryLogEntry{0, 0, StoryOutcome::butin, "", "", ""}));
    // A blank name leaves the look unnamed; the type stays.
    EXPECT_TRUE(st->ship.name.empty());
    EXPECT_FALSE(st->ship.hull.has_value());
    EXPECT_EQ(st->ship.type, 3);
    // A chébec never sails with less than its own crew.
    EXPECT_EQ(st->moral, 10);
}

TEST(StoryStored, ManySaidLinesAreCapped) {
    ordered_json j = fresh().to_json();
    ordered_json said = ordered_json::array();
    // Every pair of ally and kind is pushed three times over, and 28 entries remain after reading.
    for (int round = 0; round < 3; ++round)
        for (const auto& a : Story::ALLY_LINES)
            for (auto kind : ALLY_LINE_KINDS) said.push_back(std::string(a.ally) + ":" + std::string(kind));
    j["said"] = said;
    auto st = StoryState::from_json(j);
    ASSERT_TRUE(st.has_value());
    EXPECT_EQ(st->said.size(), 28u);
}

// The log keeps one entry per chapter played: an edited file with a longer
// one loads the first chapters' worth, and what the game then writes back
// stays as small as any voyage's.
TEST(StoryStored, LongLogIsBoundedToTheChapters) {
    ordered_json j = fresh().to_json();
    ordered_json log = ordered_json::array();
    log.push_back("not an entry");  // skipped entries do not count
    // Chapters repeat from 0 to 19, so the 20 entries that are kept must read as one voyage in
    // order. The texts are far longer than the stored form accepts.
    for (int i = 0; i < 5000; ++i) log.push_back(ordered_json::array({i % 20, 1, "butin", std::string(300, 'x'), "t", "f"}));
    j["log"] = log;
    auto st = StoryState::from_json(j);
    ASSERT_TRUE(st.has_value());
    ASSERT_EQ(st->log.size(), static_cast<std::size_t>(STORY_CHAPTERS));
    for (std::size_t i = 0; i < st->log.size(); ++i) EXPECT_EQ(st->log[i].chapter, static_cast<std::int64_t>(i));
    // A second trip through the stored form must not shorten the log any further.
    const auto again = StoryState::from_json(st->to_json());
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->log, st->log);
}

// Stored states damaged at random (fixed seed): reading never fails badly,
// and whatever is kept reads back as itself.
TEST(StoryStored, DamagedStatesReadSafelyAndStably) {
    std::uint64_t rng = 0x5eed1234u;
    // A simple generator with a fixed seed, so a failing round can be repeated. Unsigned
    // arithmetic wraps without error, and the high bits are used because the low ones of such a
    // generator repeat quickly. The bound n must not be 0.
    auto next = [&rng](std::uint64_t n) {
        rng = rng * 6364136223846793005ULL + 1442695040888963407ULL;
        return (rng >> 33) % n;
    };
    const std::vector<ordered_json> junk = {
        ordered_json(),
        true,
        -1,
        0,
        std::numeric_limits<std::int64_t>::min(),
        ordered_json::parse("18446744073709551615"),
        1e308,
        -0.5,
        "",
        "texte",
        "20",
        ordered_json::array(),
        ordered_json::object(),
        ordered_json::array({1, "a", nullptr}),
        ordered_json::parse("[[[[[[[[[[[]]]]]]]]]]]"),
        ordered_json{{"name", "La Vieille"}, {"type", 7}, {"hull", -3}},
        std::string(500, 'z'),
    };
    const ordered_json base = rich_state().to_json();
    int kept = 0;
    for (int round = 0; round < 1500; ++round) {
        ordered_json j = base;
        // One to four places are damaged in each round. At most four keys can be erased, so the
        // object never runs empty and next always gets a bound above 0.
        for (int hits = 1 + static_cast<int>(next(4)); hits > 0; --hits) {
            auto it = std::next(j.begin(), static_cast<std::ptrdiff_t>(next(j.size())));
            ordered_json& v = *it;
            // A list or record that is not empty has an even chance of being damaged inside,
            // leaving the outer shape valid. Otherwise one time in five the key disappears, and
            // the rest of the time its whole value is replaced.
            if ((v.is_array() || v.is_object()) && !v.empty() && next(2)) {
                auto inner = std::next(v.begin(), static_cast<std::ptrdiff_t>(next(v.size())));
                *inner = junk[next(junk.size())];
            } else if (next(5) == 0) {
                j.erase(it);
            } else {
                v = junk[next(junk.size())];
            }
        }
        auto st = StoryState::from_json(j);
        // Refusing a damaged state is a correct answer. Only the states that are accepted have to
        // meet the rules below.
        if (!st) continue;
        ++kept;
        auto again = StoryState::from_json(st->to_json());
        ASSERT_TRUE(again.has_value()) << j.dump();
        // What was repaired while reading must be stable: once written and read again it may not
        // change a second time.
        EXPECT_EQ(*again, *st) << j.dump();
        EXPECT_LE(st->chapter, 20);
        EXPECT_GE(st->moral, Story::crew_min(*st));
        // Holds in both directions: no finished voyage before chapter 20, and no chapter 20
        // without its ending.
        EXPECT_EQ(st->chapter == 20, st->finished());
    }
    // Makes sure the loop did not pass by refusing nearly everything: more than 100 of the 1500
    // rounds must have reached the checks.
    EXPECT_GT(kept, 100);
}
