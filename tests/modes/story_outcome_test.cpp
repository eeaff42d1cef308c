// How an outcome changes the story, the news it reports, flights, the shop,
// the stops, the endings and the chapter page's texts.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "modes/story.h"

using News = std::vector<std::string>;

namespace {

// A state standing before chapter i, as if the voyage had come that far.
StoryState at(std::int64_t i, std::int64_t rank = 0, int type = 0) {
    // A bare look apart from its type: name and colours stay unset, which lets the rebuild tests
    // see how an unset colour is counted. Type 3 matters to some callers because that ship carries
    // a larger minimum crew.
    StoryShip look;
    look.type = type;
    StoryState st = Story::new_state(look);
    // The chapter is set by hand, so the log, the allies and the needles are still those of a new
    // voyage. A test that depends on an earlier fight has to add its log entry, flag or ally
    // itself.
    st.chapter = i;
    st.rank = rank;
    // Set so that a test can see an outcome clear it again, as the checks on playing after a win
    // and after a flight do.
    st.playing = true;
    return st;
}

// Matches one whole news line, exactly and anywhere in the list. Tests that also care about the
// order of the lines compare the complete list instead.
bool has_line(const News& news, std::string_view line) {
    return std::find(news.begin(), news.end(), line) != news.end();
}

}  // namespace

// Chapter 2 from rank 0, won by plunder after a parley. Elegance ends at 3: 2 for the plunder and
// 1 for the parley. The rumour only moves to its next level at 4, which is why the list holds no
// rumour line.
TEST(StoryApply, PlunderWinForANeedle) {
    StoryState st = at(2);
    st.approach = StoryApproach::parle;
    News news = Story::apply(st, StoryOutcome::butin);
    EXPECT_EQ(news, (News{"Ton rang monte : Corsaire.", "Une aiguille de plus : 1 sur 7 (5 ouvrent la boussole).",
                          "+10 doublons au trésor (10 en tout)."}));
    EXPECT_EQ(st.elegance, 3);
    // The approach belongs to one fight only; left set, it would count again in the next chapter.
    EXPECT_EQ(st.approach, StoryApproach::none);
    EXPECT_EQ(st.stop, "or_margot");
    EXPECT_EQ(st.chapter, 3);
    EXPECT_EQ(st.needles, 1);
    EXPECT_FALSE(st.playing);
    EXPECT_EQ(st.last, StoryOutcome::butin);
    // Outcome texts are indexed sinking the foe 0, plunder win 1, plunder loss 2, own ship sunk 3.
    // Other tests here rely on the same order when they read out_friend[3] or out_revenge[1].
    EXPECT_EQ(st.last_text, Story::CHAPTERS[2].out[1]);
    ASSERT_EQ(st.log.size(), 1u);
    // The logged rank is 0, the rank the fight was fought at, although the win has already raised
    // the state to the next one. The last field is the foe's key, which the foes' memory later
    // searches for.
    EXPECT_EQ(st.log[0], (StoryLogEntry{2, 0, StoryOutcome::butin, st.last_text, "Margot la Rousse", "camp:0"}));
}

// Surprise takes 1 and parley adds 1 on top of the outcome's own share. Surprise then plunder
// gives 2 - 1 = 1, and parley then a plunder loss gives 0 + 1 = 1. A parley that ends with the
// player's ship sunk leaves 0.
TEST(StoryApply, TheApproachCountsOnceInTheElegance) {
    struct Case {
        StoryApproach approach;
        StoryOutcome oc;
        std::int64_t elegance;
    };
    const std::vector<Case> cases = {
        {StoryApproach::none, StoryOutcome::perdu_butin, 0},  {StoryApproach::parle, StoryOutcome::perdu_butin, 1},
        {StoryApproach::surprise, StoryOutcome::perdu_butin, -1}, {StoryApproach::surprise, StoryOutcome::butin, 1},
        {StoryApproach::parle, StoryOutcome::perdu_coule, 0},
    };
    for (const Case& k : cases) {
        StoryState st = at(5);
        st.approach = k.approach;
        Story::apply(st, k.oc);
        EXPECT_EQ(st.elegance, k.elegance) << approach_name(k.approach) << " " << outcome_name(k.oc);
        // Checked after wins and losses alike, since the approach must be cleared whatever the
        // outcome was.
        EXPECT_EQ(st.approach, StoryApproach::none);
    }
}

// Whole news lists, in the order the steps of an outcome produce them.
TEST(StoryApply, NewsListsInOrder) {
    // Each row holds a full starting state, the outcome, and the hull and crew left after the
    // fight. The rows that pass -1 expect no line whose amount depends on the hull or crew left.
    struct Case {
        const char* what;
        StoryState st;
        StoryOutcome oc;
        std::int64_t coque_left, moral_left;
        News news;
    };
    // Takes the state by value and hands back the changed copy, so a row of the table can be
    // written as a single expression.
    auto with = [](StoryState st, auto change) {
        change(st);
        return st;
    };
    // Taken together the rows fix this order: rank, ally, needle, treasure, then what the chapter
    // adds (comrades or a detour's gain), with the rumour after the treasure and the ending last.
    // A lost ship is reported after the ally who joins. Steps that change nothing leave no line:
    // at rank 2 a win reports no new rank.
    const std::vector<Case> cases = {
        {"Maître Clou and a needle at the port franc",
         with(at(14, 1),
              [](StoryState& s) {
                  // A plunder win is worth 10 but the treasure stops at 999, so the line announces
                  // the 4 that fit. Elegance goes from 14 to 16 and passes the rumour step at 15,
                  // which brings the closing line.
                  s.tresor = 995;
                  s.elegance = 14;
                  s.needles = 2;
              }),
         StoryOutcome::butin,
         20,
         8,
         {"Ton rang monte : Légende.", "Maître Clou rejoint l'équipage : +3 coque au départ et un Charpentier en plus.",
          "Une aiguille de plus : 3 sur 7 (5 ouvrent la boussole).", "+4 doublons au trésor (999 en tout).",
          "Dans les ports, désormais : « On chante tes exploits sur tous les quais. »"}},
        {"Anis hears of a sunk admiral's foe",
         with(at(13),
              [](StoryState& s) {
                  // The flag marks a doctor who was missed earlier. With elegance 6 he joins even
                  // though this fight cost the ship. Rank 0 and an empty treasure have nothing to
                  // lose, so neither gets a line.
                  s.flags.anis_attend = true;
                  s.elegance = 6;
              }),
         StoryOutcome::perdu_coule,
         -1,
         -1,
         {"Le docteur Anis a entendu parler de toi : il rejoint l'équipage. +6 coque après chaque combat.",
          "Ton navire est perdu. On t'en rebâtit un avec de vieilles planches : La Rapiécée."}},
        {"Tonnerre and one comrade",
         at(12, 2),
         StoryOutcome::butin,
         20,
         19,
         {"Tonnerre rejoint l'équipage : deux Fulgades en plus dans ton paquet.", "+10 doublons au trésor (10 en tout).",
          "Un camarade de Tonnerre monte avec lui : +1 marin."}},
        {"the Borgne's needle retaken",
         with(at(7, 2), [](StoryState& s) { s.log = {{5, 1, StoryOutcome::perdu_butin, "", "", "camp:1"}}; }),
         StoryOutcome::coule,
         10,
         8,
         {"Cette fois, son aiguille est à toi. Une aiguille de plus : 1 sur 7 (5 ouvrent la boussole).",
          "+4 doublons au trésor (4 en tout).", "Ce détour te rapporte : +4 coque."}},
        {"the final won with every needle",
         with(at(19, 1),
              [](StoryState& s) {
                  // Five needles open the compass, and 20 + 2 for the plunder reaches the 22
                  // elegance of the best ending. The same step to 22 also changes the rumour,
                  // which is told before the ending.
                  s.needles = 5;
                  s.elegance = 20;
              }),
         StoryOutcome::butin,
         -1,
         -1,
         {"Ton rang monte : Légende.", "+10 doublons au trésor (10 en tout).",
          "Dans les ports, désormais : « On dit que la mer elle-même t'obéit. »", "Fin du voyage : Maître des mers."}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // apply changes the state it is given, and the table is const, so each row works on its
        // own copy.
        StoryState st = k.st;
        EXPECT_EQ(Story::apply(st, k.oc, k.coque_left, k.moral_left), k.news);
    }
}

// Losing the ship ends the use of what was left of it: the 25 hull and 12 sailors passed to apply
// do not carry over, and the new ship starts with 20 hull and the minimum crew of 6.
TEST(StoryApply, SunkAndRebuilt) {
    for (bool anis : {false, true}) {
        StoryState st = at(5, 1);
        st.tresor = 9;
        st.elegance = 10;
        // With Anis aboard his 6 hull come on top of the rebuilt ship's 20, giving 26. Nothing
        // else in the result differs between the two runs.
        if (anis) st.allies = {"anis"};
        st.ship.hull = 4;
        News news = Story::apply(st, StoryOutcome::perdu_coule, 25, 12);
        EXPECT_EQ(news, (News{"Ton rang descend : Mousse.", "Le trésor perd 5 doublons (4 en tout).",
                              "Ton navire est perdu. On t'en rebâtit un avec de vieilles planches : La Rapiécée."}));
        EXPECT_EQ(st.coque, anis ? 26 : 20);
        EXPECT_EQ(st.moral, 6);
        EXPECT_EQ(st.ship.name, "La Rapiécée");
        EXPECT_EQ(st.ship.hull, 0);       // (4 + 1 + 0) mod 5
        EXPECT_EQ(st.ship.sail_tint, 1);  // an unset tint counts 0
        // The count of wrecks chooses the new ship's name and shifts its colours. It is raised
        // after use: the first wreck is computed with 0 and leaves 1 behind.
        EXPECT_EQ(st.flags.naufrages, 1);
        EXPECT_EQ(st.needles, 0);
    }
    // Type 3 with one wreck behind it. The second name of the list is taken, the line changes its
    // wording, and the unset hull colour counts as 0, so the new one is (0 + 1 + 1) mod 5 = 2.
    StoryState again = at(6, 0, 3);
    again.flags.naufrages = 1;
    again.tresor = 0;
    News news = Story::apply(again, StoryOutcome::perdu_coule);
    EXPECT_TRUE(has_line(news, "Ton navire est perdu. Le suivant : La Seconde Chance."));
    EXPECT_EQ(again.moral, 10);  // a chébec is rebuilt with its own crew
    EXPECT_EQ(again.ship.hull, 2);
    // After ten wrecks the names have come round to the first one again, so a long series of
    // voyages never runs past the end of the list.
    StoryState tenth = at(6);
    tenth.flags.naufrages = 10;
    Story::apply(tenth, StoryOutcome::perdu_coule);
    EXPECT_EQ(tenth.ship.name, "La Rapiécée");
}

// A plunder win brings 10 doublons, sinking the foe brings 4, and both kinds of loss cost 5. The
// line reports the real change after the limits of 0 and 999, so 3 doublons lose 3 and 998 gains
// 1. When the amount does not move there is no line at all.
TEST(StoryApply, TreasureLines) {
    struct Case {
        std::int64_t tresor;
        StoryOutcome oc;
        const char* line;  // "" for none
        std::int64_t after;
    };
    const std::vector<Case> cases = {
        {1, StoryOutcome::perdu_coule, "Le trésor perd 1 doublon : ta bourse est vide, mais l'équipage tient bon.", 0},
        {0, StoryOutcome::perdu_butin, "", 0},
        {3, StoryOutcome::perdu_butin, "Le trésor perd 3 doublons : ta bourse est vide, mais l'équipage tient bon.", 0},
        {12, StoryOutcome::perdu_butin, "Le trésor perd 5 doublons (7 en tout).", 7},
        {998, StoryOutcome::butin, "+1 doublon au trésor (999 en tout).", 999},
        {999, StoryOutcome::butin, "", 999},
        {0, StoryOutcome::coule, "+4 doublons au trésor (4 en tout).", 4},
        {0, StoryOutcome::perdu_coule, "", 0},
    };
    for (const Case& k : cases) {
        StoryState st = at(0);
        st.tresor = k.tresor;
        News news = Story::apply(st, k.oc);
        EXPECT_EQ(st.tresor, k.after);
        // Searching for the singular stem finds the plural too. The count makes sure the treasure
        // is mentioned once, or not at all where no line is expected, which has_line alone would
        // not show.
        int lines = 0;
        for (const auto& n : news)
            if (n.find("doublon") != std::string::npos) ++lines;
        // The expected line is a char pointer, so it is turned into a string to test its content
        // and not its address.
        if (std::string(k.line).empty()) {
            EXPECT_EQ(lines, 0) << k.tresor;
        } else {
            EXPECT_TRUE(has_line(news, k.line)) << k.line;
            EXPECT_EQ(lines, 1);
        }
    }
}

// The outcome here is the player sinking the foe's ship. In this chapter it costs 2 elegance where
// sinking a foe normally earns 1, and Mélie comes aboard all the same.
TEST(StoryApply, MelieJoinsEvenWhenSunk) {
    StoryState st = at(1);
    News news = Story::apply(st, StoryOutcome::coule, 20, 6);
    EXPECT_EQ(st.elegance, -2);
    EXPECT_EQ(st.allies, (std::vector<std::string>{"melie"}));
    EXPECT_TRUE(has_line(news, "Mélie rejoint l'équipage : +4 or au départ de chaque combat."));
    // On a later voyage, with Mélie aboard, the chapter is Corbel's and sinking costs nothing.
    StoryState v2 = at(1);
    // Both conditions are needed: a voyage after the first, and Mélie already in the crew. The
    // chapter is then replaced, so the usual 1 elegance applies and the log names the substitute
    // foe.
    v2.voyage = 2;
    v2.allies = {"melie"};
    Story::apply(v2, StoryOutcome::coule);
    EXPECT_EQ(v2.elegance, 1);
    EXPECT_EQ(v2.log.back().foe, "corbel");
}

// After a fight that keeps the ship, the hull left is repaired by 5 and held between 12 and 30.
// The crew left is held between the ship's minimum and 20.
TEST(StoryApply, HullAndCrewAfterAFight) {
    StoryState st = at(0);
    Story::apply(st, StoryOutcome::butin, 3, 4);
    EXPECT_EQ(st.coque, 12);  // 3 + 5, raised to the floor of 12
    EXPECT_EQ(st.moral, 6);   // never below the crew minimum
    // 28 + 5 would be 33 and stops at 30, while 27 sailors are cut to the 20 the ship can keep.
    StoryState high = at(0);
    Story::apply(high, StoryOutcome::coule, 28, 27);
    EXPECT_EQ(high.coque, 30);
    EXPECT_EQ(high.moral, 20);
    // Adding the repair of 5 to the largest 64-bit value would overflow, which is undefined for
    // signed integers. The expected 30 and 20 therefore ask for the input to be bounded before
    // anything is added to it.
    StoryState huge = at(0);
    Story::apply(huge, StoryOutcome::butin, std::numeric_limits<std::int64_t>::max(),
                 std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(huge.coque, 30);
    EXPECT_EQ(huge.moral, 20);
    // With the last two arguments left out, the state's own hull and crew are taken as what the
    // fight left: 21 is repaired to 26 and 9 sailors stay 9.
    StoryState kept = at(0);
    kept.coque = 21;
    kept.moral = 9;
    Story::apply(kept, StoryOutcome::coule);
    EXPECT_EQ(kept.coque, 26);
    EXPECT_EQ(kept.moral, 9);
}

// One flag set in chapter 0 decides who waits in chapter 10. Sinking Bastien makes him the foe
// there, and losing that fight does not bring him aboard. Plundering him instead leads to the
// friendly telling.
TEST(StoryApply, BastienSunkAndTheStrait) {
    StoryState st = at(0);
    Story::apply(st, StoryOutcome::coule);
    EXPECT_TRUE(st.flags.bastien_coule);
    // The voyage jumps straight from chapter 0 to chapter 10. Only the flag links the two fights,
    // so the chapters between them need not be played.
    st.chapter = 10;
    EXPECT_EQ(Story::variant(st, 10), "revenge");
    Story::apply(st, StoryOutcome::perdu_butin);
    EXPECT_FALSE(st.has_ally("bastien"));
    EXPECT_EQ(st.stop, "grace");

    StoryState friendly = at(0);
    Story::apply(friendly, StoryOutcome::butin);
    EXPECT_FALSE(friendly.flags.bastien_coule);
    friendly.chapter = 10;
    // Bastien joins even though the player's ship is sunk, so in this telling the outcome does not
    // decide whether he comes. The foe logged is Corbel, and the text comes from the friendly set
    // at index 3.
    News news = Story::apply(friendly, StoryOutcome::perdu_coule);
    EXPECT_TRUE(friendly.has_ally("bastien"));
    EXPECT_TRUE(has_line(news, "Bastien rejoint l'équipage : deux Abordages en plus dans ton paquet."));
    EXPECT_EQ(friendly.log.back().foe, "corbel");
    EXPECT_EQ(friendly.last_text, Story::CHAPTERS[10].out_friend[3]);
}

TEST(StoryApply, AnisStaysBehindThenJoinsLate) {
    struct Case {
        std::int64_t elegance;
        bool joins;
    };
    // The two cases sit on either side of the limit: 5 elegance is enough for the doctor, 4 is
    // not.
    for (const Case k : {Case{5, true}, Case{4, false}}) {
        StoryState st = at(8);
        News lost = Story::apply(st, StoryOutcome::perdu_butin);
        EXPECT_TRUE(st.flags.anis_attend);
        EXPECT_FALSE(st.has_ally("anis"));
        // Chapter 13 is where a doctor missed in chapter 8 gets his second chance; the chapters
        // between are skipped.
        st.chapter = 13;
        // The chapter's own elegance is counted before Anis decides: a lost fight adds 0.
        st.elegance = k.elegance;
        News news = Story::apply(st, StoryOutcome::perdu_butin);
        EXPECT_EQ(st.has_ally("anis"), k.joins);
        // Joining uses up the flag. If he refuses, it stays set and he is still recorded as
        // waiting.
        EXPECT_EQ(st.flags.anis_attend, !k.joins);
        EXPECT_EQ(has_line(news,
                           "Le docteur Anis a entendu parler de toi : il rejoint l'équipage. +6 coque après "
                           "chaque combat."),
                  k.joins);
    }
    StoryState won = at(8);
    won.coque = 10;
    // 10 hull left, 5 from the repair and 6 from Anis make 21. He has to be counted as aboard
    // before the hull is worked out, otherwise the result would be 15.
    News news = Story::apply(won, StoryOutcome::coule, 10);
    EXPECT_TRUE(won.has_ally("anis"));
    EXPECT_EQ(won.coque, 21);  // the doctor mends the fight that brought him
}

// Three comrades want to board but the crew stops at 20, and the line gives the number who really
// fit. With 18 aboard two find room. With no room at all the line still tells of the three, but
// without any figure.
TEST(StoryApply, TonnerreBringsComradesWhoFitAboard) {
    struct Case {
        std::int64_t moral;
        const char* line;
        std::int64_t after;
    };
    const std::vector<Case> cases = {
        {15, "Trois camarades de Tonnerre montent avec lui : +3 marins.", 18},
        {18, "Deux camarades de Tonnerre montent avec lui : +2 marins.", 20},
        {19, "Un camarade de Tonnerre monte avec lui : +1 marin.", 20},
        {20, "Trois camarades de Tonnerre montent avec lui.", 20},
        {25, "Trois camarades de Tonnerre montent avec lui.", 20},
    };
    for (const Case& k : cases) {
        StoryState st = at(12);
        News news = Story::apply(st, StoryOutcome::butin, 20, k.moral);
        EXPECT_TRUE(has_line(news, k.line)) << k.moral;
        EXPECT_EQ(st.moral, k.after);
        EXPECT_TRUE(st.has_ally("tonnerre"));
    }
    // Sinking Tonnerre's chapter foe brings no comrades. The loop looks for the bare word, so it
    // covers the singular and plural wordings together.
    StoryState sunk = at(12);
    News news = Story::apply(sunk, StoryOutcome::coule, 20, 10);
    for (const auto& n : news) EXPECT_EQ(n.find("camarade"), std::string::npos) << n;
}

// A detour's reward depends on the rank and is paid only for a win. It is added after the repair,
// and the line shows what was gained under the limits of 30 hull and 20 crew; a reward that comes
// to nothing is not mentioned.
TEST(StoryApply, DetourRewards) {
    struct Case {
        std::int64_t chapter, rank, coque, moral;
        StoryOutcome oc;
        const char* line;  // "" for none
        std::int64_t gold_after;
    };
    // First row: 10 left, repaired to 15, has room for all 8. Third row: 25 is repaired to 30, so
    // nothing is left to gain and no line appears. Gold is not limited by the ship; it waits in
    // the state for the next fight.
    const std::vector<Case> cases = {
        {3, 0, 10, 6, StoryOutcome::coule, "Ce détour te rapporte : +8 coque.", 0},
        {3, 0, 20, 6, StoryOutcome::coule, "Ce détour te rapporte : +5 coque.", 0},  // 25 after repair, 30 at most
        {3, 0, 25, 6, StoryOutcome::coule, "", 0},
        {3, 1, 10, 6, StoryOutcome::butin, "Ce détour te rapporte : +5 or au prochain combat.", 5},
        {3, 1, 10, 6, StoryOutcome::perdu_butin, "", 0},
        {7, 0, 10, 19, StoryOutcome::butin, "Ce détour te rapporte : +1 marin.", 0},
        {7, 0, 10, 25, StoryOutcome::butin, "", 0},
        {16, 0, 10, 10, StoryOutcome::coule, "Ce détour te rapporte : +6 coque, +2 marins.", 0},
    };
    for (const Case& k : cases) {
        StoryState st = at(k.chapter, k.rank);
        News news = Story::apply(st, k.oc, k.coque, k.moral);
        const std::string line = k.line;
        // Looks for the start of the line, so a detour line with an unexpected amount is still
        // noticed where none should appear.
        const bool any = std::any_of(news.begin(), news.end(), [](auto& n) { return n.starts_with("Ce détour"); });
        if (line.empty()) {
            EXPECT_FALSE(any) << k.chapter << " " << k.coque;
        } else {
            EXPECT_TRUE(has_line(news, line)) << line;
        }
        EXPECT_EQ(st.gold, k.gold_after);
        EXPECT_LE(st.moral, 20);
    }
}

// The rank 2 detour of chapter 3 brings back Margot, who kept the needle lost in chapter 2.
// Winning there gives the needle after all, and a flag records that it was taken back.
TEST(StoryApply, ANeedleLostIsRetakenInTheDetour) {
    StoryState st = at(2, 1);
    Story::apply(st, StoryOutcome::perdu_butin);
    // The stop is emptied directly and not through choose_stop, so that no reward from it gets
    // mixed into the result.
    st.stop.clear();
    // The loss does not leave the state at the rank this detour needs, so it is set by hand. At
    // rank 0 or 1 chapter 3 has another foe and no needle to win back.
    st.rank = 2;
    StoryChapter c = Story::view(st, 3);
    EXPECT_TRUE(Story::missed_needle(st, c));
    EXPECT_EQ(Story::stakes(st, 3), "En jeu : l'aiguille que tu n'as pas su prendre, +2 marins.");
    News news = Story::apply(st, StoryOutcome::coule, 20, 6);
    EXPECT_TRUE(has_line(news,
                         "Cette fois, son aiguille est à toi. Une aiguille de plus : 1 sur 7 (5 ouvrent la "
                         "boussole)."));
    EXPECT_TRUE(st.flags.repris_margot);
    EXPECT_EQ(st.needles, 1);
    // The chapter view was taken before the win and is used again here. The answer changes because
    // the state now carries the flag, not because the chapter differs.
    EXPECT_FALSE(Story::missed_needle(st, c));

    // A needle won in its own chapter is not won twice.
    StoryState won = at(2, 2);
    // At rank 2 a win keeps the rank, so the next chapter is Margot's detour without any change by
    // hand. Her earlier defeat is in the log, so there is no missed needle to offer.
    Story::apply(won, StoryOutcome::coule);
    won.stop.clear();
    EXPECT_FALSE(Story::missed_needle(won, Story::view(won, 3)));
    Story::apply(won, StoryOutcome::coule);
    EXPECT_EQ(won.needles, 1);
}

// The line has three wordings, chosen by the new total: below 5 it recalls how many are needed, at
// exactly 5 it says the compass can open, and above 5 it only counts.
TEST(StoryApply, NeedleLines) {
    struct Case {
        std::int64_t before;
        const char* line;
    };
    const std::vector<Case> cases = {
        {0, "Une aiguille de plus : 1 sur 7 (5 ouvrent la boussole)."},
        {3, "Une aiguille de plus : 4 sur 7 (5 ouvrent la boussole)."},
        {4, "Une aiguille de plus : 5 sur 7. La boussole peut s'ouvrir !"},
        {5, "Une aiguille de plus : 6 sur 7."},
    };
    for (const Case& k : cases) {
        StoryState st = at(15);
        st.needles = k.before;
        EXPECT_TRUE(has_line(Story::apply(st, StoryOutcome::coule), k.line)) << k.line;
    }
}

// A loss gives the same ending whatever was collected. A win with fewer than 5 needles breaks the
// compass; with 5 or more, elegance decides, and 22 is needed for the best ending. The final's own
// elegance counts first: 20 + 1 stays short, 20 + 2 does not.
TEST(StoryApply, FinalEndings) {
    struct Case {
        std::int64_t needles, elegance;
        StoryOutcome oc;
        const char* ending;
    };
    const std::vector<Case> cases = {
        {5, 21, StoryOutcome::coule, "maitre"},                                               // 21 + 1 = 22
        {5, 20, StoryOutcome::coule, "noire"},       {5, 20, StoryOutcome::butin, "maitre"},  // 20 + 2
        {4, 40, StoryOutcome::butin, "brisee"},      {7, 40, StoryOutcome::perdu_butin, "large"},
        {7, 40, StoryOutcome::perdu_coule, "large"},
    };
    for (const Case& k : cases) {
        StoryState st = at(19);
        st.needles = k.needles;
        st.elegance = k.elegance;
        News news = Story::apply(st, k.oc);
        EXPECT_EQ(st.ending, k.ending);
        // Chapters run from 0 to 19, so 20 means the voyage is over. It always goes together with
        // an ending, and the stored form refuses one without the other.
        EXPECT_EQ(st.chapter, 20);
        EXPECT_TRUE(st.stop.empty());
        EXPECT_TRUE(st.finished());
        EXPECT_EQ(news.back(), "Fin du voyage : " + std::string(Story::ending(k.ending)->name) + ".");
    }
    // Fleeing the final is a loss, so even 7 needles and 50 elegance do not change the ending.
    StoryState fled = at(19);
    fled.needles = 7;
    fled.elegance = 50;
    Story::flee(fled);
    EXPECT_EQ(fled.ending, "large");
}

TEST(StoryApply, FinishedVoyageIsNeverReplayed) {
    StoryState st = at(19);
    Story::apply(st, StoryOutcome::coule);
    ASSERT_TRUE(st.finished());
    // Taken after the final, so the comparison below covers the whole state: a further outcome or
    // flight must not add a log entry, move the chapter or touch the treasure.
    const StoryState done = st;
    EXPECT_TRUE(Story::apply(st, StoryOutcome::coule).empty());
    EXPECT_TRUE(Story::flee(st).empty());
    EXPECT_EQ(st, done);
}

// A flight goes through the same steps as a plunder loss, with its own opening line, a text that
// says so, and 1 elegance less.
TEST(StoryApply, FleeingCountsAsALossWithOneRumour) {
    StoryState st = at(4);
    st.elegance = 0;  // rumour level 2; the flight's -1 takes it to level 1
    st.approach = StoryApproach::parle;
    st.tresor = 2;
    News news = Story::flee(st);
    ASSERT_FALSE(news.empty());
    EXPECT_EQ(news.front(), "Fuir compte comme une défaite.");
    EXPECT_EQ(st.elegance, -1);  // the parley earns nothing
    // Elegance changes both through the flight and through the outcome. Counting the rumour lines
    // of both directions makes sure that only the net change is told, in one line.
    int rumours = 0;
    for (const auto& n : news)
        if (n.starts_with(Story::RUMOR_UP) || n.starts_with(Story::RUMOR_DOWN)) ++rumours;
    EXPECT_EQ(rumours, 1);
    EXPECT_EQ(news.back(), "Dans les ports, ta réputation pâlit : « Les marins crachent en entendant ton nom. »");
    EXPECT_TRUE(st.last_text.starts_with("Tu as fui le combat. "));
    EXPECT_EQ(st.log.back().text, st.last_text);
    EXPECT_EQ(st.log.back().outcome, StoryOutcome::perdu_butin);
    // The new voyage's 26 hull is first cut to 15, then repaired to 20.
    EXPECT_EQ(st.coque, 20);  // at most 15 kept, then the repair of 5
    EXPECT_FALSE(st.playing);

    // A flight whose rumour ends where it started says nothing of it.
    StoryState level = at(4);
    // 9 falls to 8, which is still level 4, so there is no change to report.
    level.elegance = 9;
    News quiet = Story::flee(level);
    for (const auto& n : quiet) EXPECT_FALSE(n.starts_with("Dans les ports")) << n;
    StoryState kept = at(4);
    // 7 hull is already under the 15 a flight lets through, so it is only repaired: 7 + 5 = 12.
    // The 8 sailors stay.
    Story::flee(kept, 7, 8);
    EXPECT_EQ(kept.coque, 12);
    EXPECT_EQ(kept.moral, 8);
}

TEST(StoryApply, RumourNewsOnAChange) {
    StoryState st = at(2);
    st.elegance = 2;  // level 2; a plunder win brings 4: level 3
    News news = Story::apply(st, StoryOutcome::butin);
    EXPECT_EQ(news.back(), "Dans les ports, désormais : « On parle de toi dans les tavernes du port. »");
    struct Case {
        std::int64_t elegance;
        int level;
    };
    // Most pairs stand on both sides of a step: -3 and -2, -1 and 0, 14 and 15, 21 and 22. The
    // values of -500 and 500 lie beyond the stored range of elegance and must still give the first
    // and last level, because the level is used as an index into the rumours.
    for (const Case k : {Case{-500, 0}, Case{-99, 0}, Case{-3, 0}, Case{-2, 1}, Case{-1, 1}, Case{0, 2}, Case{4, 3},
                         Case{8, 4}, Case{14, 4}, Case{15, 5}, Case{21, 5}, Case{22, 6}, Case{500, 6}}) {
        StoryState s = at(0);
        s.elegance = k.elegance;
        EXPECT_EQ(Story::rumor_level(s), k.level) << k.elegance;
        EXPECT_EQ(Story::rumor(s), Story::RUMORS[static_cast<std::size_t>(k.level)].line);
    }
}

// A purchase needs a known item, enough doublons, room for what it brings, and a voyage still
// under way. A refused purchase returns false and takes no money.
TEST(StoryShop, BuyingNeedsMoneyRoomAndAVoyage) {
    StoryState st = at(3);
    st.tresor = 30;
    st.coque = 30;
    st.moral = 20;
    EXPECT_FALSE(Story::can_buy(st, "radouber"));
    EXPECT_FALSE(Story::can_buy(st, "recruter"));
    EXPECT_FALSE(Story::can_buy(st, "canon"));
    EXPECT_FALSE(Story::buy(st, "canon"));
    st.coque = 18;
    st.moral = 19;
    // The hull goes from 18 to 30 for 15 doublons, then one sailor fills the crew for 10, leaving
    // 5 of the 30.
    EXPECT_TRUE(Story::buy(st, "radouber"));
    EXPECT_EQ(st.coque, 30);
    EXPECT_EQ(st.tresor, 15);
    EXPECT_TRUE(Story::buy(st, "recruter"));
    EXPECT_EQ(st.moral, 20);
    EXPECT_EQ(st.tresor, 5);
    st.moral = 10;
    EXPECT_FALSE(Story::buy(st, "recruter"));  // 5 doublons are not enough
    EXPECT_EQ(st.tresor, 5);
    // Money and room are both there now, so the refusal below can only come from the finished
    // voyage.
    st.tresor = 100;
    st.coque = 12;
    st.chapter = 20;
    st.ending = "noire";
    EXPECT_FALSE(Story::can_buy(st, "radouber"));
    EXPECT_FALSE(Story::can_buy(st, "recruter"));
}

// The night before the final has a fourth choice that only appears with Maître Clou aboard. Each
// offer carries its own index, and that number is what choose_stop expects.
TEST(StoryStops, ChoicesNeedTheirAlly) {
    StoryState st = at(16);
    st.stop = "veille";
    auto offers = Story::stop_choices(st);
    ASSERT_EQ(offers.size(), 3u);
    EXPECT_EQ(offers[2].index, 2);
    EXPECT_EQ(offers[2].label, "Écrire au village");

    st.coque = 14;
    // Asking for a choice whose ally is missing changes nothing and leaves the stop open, so the
    // caller still has to pick another one.
    Story::choose_stop(st, 3);  // Maître Clou is not aboard
    EXPECT_EQ(st.stop, "veille");
    EXPECT_EQ(st.coque, 14);

    st.allies = {"clou"};
    offers = Story::stop_choices(st);
    ASSERT_EQ(offers.size(), 4u);
    EXPECT_EQ(offers[3].ally, "clou");
    Story::choose_stop(st, 3);
    EXPECT_EQ(st.coque, 30);
    // A choice that is accepted closes the stop. This matters to the caller because begin refuses
    // to start a match while a stop is waiting.
    EXPECT_TRUE(st.stop.empty());
    EXPECT_TRUE(Story::stop_choices(st).empty());

    struct Case {
        const char* stop;
        std::int64_t k;
        std::int64_t coque, moral, gold, elegance;
    };
    // Every row starts from 20 hull, 6 sailors, no gold and 0 elegance, so a value that differs is
    // the choice's effect. The indexes -7 and 99 are out of range and still resolve to a choice
    // that pays its reward and closes the stop.
    const std::vector<Case> cases = {
        {"or_margot", 0, 26, 6, 0, 0}, {"naufrage", 2, 20, 6, 5, -2}, {"naufrage", -7, 20, 7, 0, 1},
        {"grace", 99, 26, 6, 5, 0},    {"festin", 1, 20, 6, 5, 0},    {"cloche", 3, 24, 9, 0, 0},
        {"poudre", 3, 20, 6, 8, 0},    {"seuil", 0, 20, 6, 0, 1},
    };
    for (const Case& k : cases) {
        StoryState s = at(5);
        s.coque = 20;
        s.stop = k.stop;
        // The whole crew is aboard so that no choice is locked for want of an ally.
        for (const auto& a : Story::ALLIES) s.allies.emplace_back(a.id);
        Story::choose_stop(s, k.k);
        EXPECT_EQ(s.coque, k.coque) << k.stop << k.k;
        EXPECT_EQ(s.moral, k.moral) << k.stop << k.k;
        EXPECT_EQ(s.gold, k.gold) << k.stop << k.k;
        EXPECT_EQ(s.elegance, k.elegance) << k.stop << k.k;
        EXPECT_TRUE(s.stop.empty());
    }
}

// The chapter is passed separately from the state, so the stakes can be asked for any chapter, not
// just the current one. The rank and allies of the state still decide what is listed.
TEST(StoryTexts, Stakes) {
    StoryState st = at(2);
    EXPECT_EQ(Story::stakes(st, 2), "En jeu : une aiguille d'Isabeau.");
    EXPECT_EQ(Story::stakes(st, 3), "En jeu : +8 coque.");
    EXPECT_EQ(Story::stakes(st, 0), "");
    EXPECT_EQ(Story::stakes(st, 1), "");  // Mélie joins whatever happens: nothing to announce
    EXPECT_EQ(Story::stakes(st, 4), "En jeu : Gros-Louis dans ton équipage.");
    EXPECT_EQ(Story::stakes(st, 14), "En jeu : une aiguille d'Isabeau, Maître Clou dans ton équipage.");
    st.rank = 1;
    EXPECT_EQ(Story::stakes(st, 7), "En jeu : +6 or au combat suivant.");
    st.rank = 2;
    EXPECT_EQ(Story::stakes(st, 11), "En jeu : ton nom.");  // no needle lost at Ondine's: only the glory
    st.allies = {"louis"};
    // Gros-Louis was the only thing to win here; with him aboard the line is empty.
    EXPECT_EQ(Story::stakes(st, 4), "");
    // The final's line counts the needles missing from 5: 3 leaves two, 4 leaves one in the
    // singular, and 6 is reported as enough.
    st.needles = 3;
    EXPECT_EQ(Story::stakes(st, 19), "En jeu : la boussole d'Isabeau (il te manque 2 aiguilles).");
    st.needles = 4;
    EXPECT_EQ(Story::stakes(st, 19), "En jeu : la boussole d'Isabeau (il te manque 1 aiguille).");
    st.needles = 6;
    EXPECT_EQ(Story::stakes(st, 19), "En jeu : la boussole d'Isabeau (tes aiguilles suffisent).");
}

TEST(StoryTexts, AnAllySpeaksEachKindOncePerVoyage) {
    StoryState st = at(0);
    EXPECT_EQ(Story::ally_line(st, 0), "");  // nobody aboard
    st.allies = {"melie"};
    EXPECT_EQ(Story::ally_line(st, 0), "Mélie : « Vent arrière, on les prend par le travers ! »");
    EXPECT_EQ(Story::ally_line_key(st, 0), "melie:pirate");
    // Allies stay silent before odd chapters. Chapter 19 is the exception, as the last step of the
    // walk below shows.
    for (std::int64_t odd : {1, 3, 5, 17}) EXPECT_EQ(Story::ally_line(st, odd), "") << odd;

    struct Step {
        std::int64_t chapter;
        const char* key;  // "" for silence
    };
    // Said lines are remembered by apply; a kind already said stays silent.
    const std::vector<Step> steps = {{0, "melie:pirate"},
                                     {1, ""},
                                     {2, "melie:aiguille"},
                                     {3, ""},
                                     {4, ""},
                                     {5, ""},
                                     {6, ""},
                                     {7, ""},
                                     {8, "melie:compagnie"},
                                     {9, ""},
                                     {10, ""},
                                     {11, ""},
                                     {12, ""},
                                     {13, ""},
                                     {14, ""},
                                     {15, ""},
                                     {16, ""},
                                     {17, ""},
                                     {18, ""},
                                     {19, "melie:final"}};
    for (const Step& s : steps) {
        ASSERT_EQ(st.chapter, s.chapter);
        // Asked before apply, because apply is what records the line as said. Chapters 4 and 6 are
        // silent because their kinds were already used at chapters 0 and 2.
        EXPECT_EQ(Story::ally_line_key(st, s.chapter), s.key) << s.chapter;
        Story::apply(st, StoryOutcome::butin);
        st.stop.clear();
        st.allies = {"melie"};  // keep one speaker: the wins bring others aboard
    }
    EXPECT_EQ(st.said, (std::vector<std::string>{"melie:pirate", "melie:aiguille", "melie:compagnie", "melie:final"}));
}

// The first speaker is the ally at (chapter / 2 + voyage) mod the number of allies, with whole
// division. If that ally has already said this kind of line, the next in the list speaks, going
// round to the start.
TEST(StoryTexts, SpeakerTurnsWithTheChapterAndVoyage) {
    StoryState st = at(6);
    st.allies = {"melie", "louis", "anis"};
    // (6 / 2 + 1) mod 3 = 1: Gros-Louis first; once he has spoken, the next one.
    EXPECT_EQ(Story::ally_line_key(st, 6), "louis:aiguille");
    st.said = {"louis:aiguille"};
    EXPECT_EQ(Story::ally_line_key(st, 6), "anis:aiguille");
    st.said = {"louis:aiguille", "anis:aiguille", "melie:aiguille"};
    EXPECT_EQ(Story::ally_line(st, 6), "");
    st.said.clear();
    // (6 / 2 + 2) mod 3 = 2, so the second voyage starts with Anis. The final gives (9 + 2) mod 3
    // = 2 and picks him again.
    st.voyage = 2;
    EXPECT_EQ(Story::ally_line_key(st, 6), "anis:aiguille");
    st.chapter = 19;
    EXPECT_EQ(Story::ally_line(st, 19), "Anis : « Quoi qu'il arrive, je serai là pour recoudre. »");
}

// The memory looks in the log for an entry of another chapter with the same foe key. The wording
// then depends on how that fight ended.
TEST(StoryTexts, FoesRememberEarlierFights) {
    StoryState st = at(3);  // rank 0: the wreck robbers of Grappin
    EXPECT_EQ(Story::memory(st, 4), "");
    Story::apply(st, StoryOutcome::coule);
    ASSERT_EQ(st.chapter, 4);
    EXPECT_EQ(Story::memory(st, 4), "Grappin a renfloué son navire et t'en veut encore.");
    StoryState other = at(4);
    // Two fights with the same foe: the line follows the later entry, the plunder loss, and not
    // the first.
    other.log.push_back({3, 0, StoryOutcome::perdu_coule, "", "", "grappin"});
    other.log.push_back({3, 0, StoryOutcome::perdu_butin, "", "", "grappin"});
    EXPECT_EQ(Story::memory(other, 4), "Grappin garde encore ta bourse, et s'en vante.");
    // Only other chapters count, and Bastien and Vauclair remember nothing here.
    other.log = {{4, 0, StoryOutcome::coule, "", "", "grappin"}};
    EXPECT_EQ(Story::memory(other, 4), "");
    StoryState b = at(10);
    b.flags.bastien_coule = true;
    b.log = {{0, 0, StoryOutcome::coule, "", "", "bastien"}};
    EXPECT_EQ(Story::memory(b, 10), "");
    b.log = {{18, 0, StoryOutcome::coule, "", "", "vauclair"}};
    EXPECT_EQ(Story::memory(b, 19), "");
    // Captains are remembered by their key as well: at rank 2 chapter 3 is Margot's, the same key
    // as in chapter 2.
    StoryState m = at(3, 2);
    m.log = {{2, 0, StoryOutcome::butin, "", "", "camp:0"}};
    EXPECT_EQ(Story::memory(m, 3), "Margot n'a pas oublié sa défaite contre toi.");
}

TEST(StoryTexts, SmallHelpers) {
    // French uses the singular for 0 as well as for 1.
    EXPECT_EQ(Story::doublons(0), "0 doublon");
    EXPECT_EQ(Story::doublons(1), "1 doublon");
    EXPECT_EQ(Story::doublons(2), "2 doublons");
    struct Case {
        const char* line;
        bool bad;
    };
    // Each line is judged by its wording alone. The same subject can go either way: a rank may
    // rise or fall, and the rumour from the ports has one opening for each direction.
    for (const Case k :
         {Case{"Ton rang descend : Mousse.", true}, Case{"Ton rang monte : Légende.", false},
          Case{"Le trésor perd 5 doublons (4 en tout).", true},
          Case{"Ton navire est perdu. Le suivant : La Tenace.", true}, Case{"Fuir compte comme une défaite.", true},
          Case{"Dans les ports, ta réputation pâlit : « x »", true}, Case{"Dans les ports, désormais : « x »", false},
          Case{"", false}, Case{"+4 doublons au trésor (4 en tout).", false}})
        EXPECT_EQ(Story::bad_news(k.line), k.bad) << k.line;
    StoryState st = at(0);
    // No allies gives the lonely text, three gives none, and five gives the loyal one.
    EXPECT_EQ(Story::ending_coda(st), "Ton équipage est maigre, mais fidèle.");
    st.allies = {"melie", "louis", "anis"};
    EXPECT_EQ(Story::ending_coda(st), "");
    st.allies = {"melie", "louis", "anis", "clou", "tonnerre"};
    EXPECT_EQ(Story::ending_coda(st), "Ton équipage reste à tes côtés.");
}

// A whole voyage played twice from the same outcomes gives the same story,
// stays within every range, and survives the stored form at every step.
TEST(StoryVoyage, WholeVoyageIsDeterministicAndInRange) {
    const std::array<StoryOutcome, 4> ocs = {StoryOutcome::coule, StoryOutcome::butin, StoryOutcome::perdu_butin,
                                             StoryOutcome::perdu_coule};
    // Two bits of the pattern choose the outcome of each step. The first four patterns repeat a
    // single outcome throughout, in the order of the list above; the last two mix them.
    for (std::uint32_t pattern : {0x00000000u, 0x55555555u, 0xAAAAAAAAu, 0xFFFFFFFFu, 0x1B6C2D93u, 0x9E3779B9u}) {
        for (int voyage = 0; voyage < 3; ++voyage) {
            auto run = [&](StoryState st) {
                std::vector<News> all;
                int step = 0;
                while (!st.finished()) {
                    if (!st.stop.empty()) {
                        Story::choose_stop(st, step % 4);
                        // The first try may hit a choice whose ally is missing, which leaves the
                        // stop open. The first choice is then taken so that begin below can start
                        // the match.
                        if (!st.stop.empty()) Story::choose_stop(st, 0);
                    }
                    EXPECT_TRUE(Story::begin(st).has_value());
                    // The step is taken modulo 16 to keep the shift within the 32 bits of the
                    // pattern, so steps 16 to 19 use the first four outcomes again.
                    const StoryOutcome oc = ocs[(pattern >> (2 * (step % 16))) & 3];
                    // Steps 6 and 13 flee. The others report 9 to 28 hull and 0 to 19 sailors,
                    // which reaches both ends of the limits checked below.
                    all.push_back(step % 7 == 6 ? Story::flee(st) : Story::apply(st, oc, 9 + step % 20, step % 25));
                    EXPECT_GE(st.coque, 12);
                    EXPECT_LE(st.coque, 30);
                    EXPECT_GE(st.moral, Story::crew_min(st));
                    EXPECT_LE(st.moral, 20);
                    EXPECT_GE(st.tresor, 0);
                    EXPECT_LE(st.tresor, 999);
                    EXPECT_LE(st.needles, 7);
                    // The purchase may well be refused; either way the state that follows must
                    // survive being stored and read.
                    Story::buy(st, step % 2 ? "radouber" : "recruter");
                    auto back = StoryState::from_json(st.to_json());
                    EXPECT_TRUE(back.has_value());
                    // An ASSERT macro returns without a value and cannot be used in a lambda that
                    // returns one, so the optional is tested by hand before it is read.
                    if (back) {
                        EXPECT_EQ(*back, st);
                    }
                    ++step;
                }
                EXPECT_EQ(step, 20);
                EXPECT_EQ(st.log.size(), 20u);
                return std::make_pair(st, all);
            };
            StoryShip look;
            // The look Main copies in when the first fight starts.
            look.type = static_cast<int>(pattern % 4);
            look.name = "La Mouette Grise";
            look.hull = 1;
            look.stripe = 2;
            look.sail_tint = 3;
            look.figure = 0;
            look.flag = 4;
            look.windows = 5;
            look.lanterns = 2;
            look.trim = 1;
            StoryState st = Story::new_state(look);
            // Plays as many complete voyages as the loop counter says before the one under test,
            // so later voyages start with real allies, treasure and wrecks.
            for (int v = 0; v < voyage; ++v) st = Story::next_voyage(run(st).first);
            // run takes its state by value, so both calls start from the same one and any
            // difference would have to come from the story itself.
            auto a = run(st);
            auto b = run(st);
            EXPECT_EQ(a.first, b.first);
            EXPECT_EQ(a.second, b.second);
            // No news line may contain a percent sign, so a format mark of that kind left unfilled
            // would be caught here.
            for (const auto& news : a.second)
                for (const auto& n : news) EXPECT_EQ(n.find('%'), std::string::npos) << n;
        }
    }
}
