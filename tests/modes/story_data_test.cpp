// Integrity of the story's tables: every text within its length and
// placeholders, every cross-reference resolvable, the outcome texts agreeing
// with what the rules do in each chapter.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "modes/campaign.h"
#include "modes/story.h"
#include "rules/cards.h"

namespace {

// Counts characters rather than bytes: a UTF-8 continuation byte has the form 10xxxxxx, and any
// other byte starts a character. "Mélie" takes six bytes and counts as 5, so the length limits
// below are in letters as the player sees them.
std::size_t chars(std::string_view s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::size_t count_of(std::string_view s, std::string_view what) {
    std::size_t n = 0;
    // The search resumes after the whole match, so matches do not overlap: three spaces hold one
    // double space, not two. The searched text must not be empty, since p would then never
    // advance.
    for (auto p = s.find(what); p != std::string_view::npos; p = s.find(what, p + what.size())) ++n;
    return n;
}

// Sentences in a text: a full stop, "!" or "?" (a closing » may follow)
// ending the text or followed by a space and a capital or an opening «.
std::size_t sentences(std::string_view s) {
    auto opens_sentence = [](std::string_view r) {
        // An empty rest reads as byte 0, which opens no sentence.
        const auto c = static_cast<unsigned char>(r.empty() ? 0 : r[0]);
        if (c >= 'A' && c <= 'Z') return true;
        // These two take two bytes each, and Œ lies outside the Latin-1 range tested below, so
        // both are matched as strings.
        if (r.starts_with("«") || r.starts_with("Œ")) return true;
        // Latin-1 capitals À..Þ are C3 80..C3 9E in UTF-8.
        return c == 0xC3 && r.size() > 1 && static_cast<unsigned char>(r[1]) <= 0x9E;
    };
    std::size_t n = 0;
    // Marks inside a sentence are passed over: "Ah ! dit-il." counts 1, because a small letter
    // follows the "!", while "Ah ! Viens." counts 2. In "Hum... Oui." only the third dot and the
    // last one count.
    for (std::size_t k = 0; k < s.size(); ++k) {
        if (s[k] != '.' && s[k] != '!' && s[k] != '?') continue;
        std::string_view rest = s.substr(k + 1);
        if (rest.starts_with(" »")) rest.remove_prefix(std::string_view(" »").size());
        // rest[0] is read only once rest is known not to be empty, and substr(1) is then valid
        // even if the space is the last character.
        if (rest.empty() || (rest[0] == ' ' && opens_sentence(rest.substr(1)))) ++n;
    }
    return n;
}

// Both bounds are inclusive. EXPECT does not leave the function, so the caller's later checks
// still run after a failure.
void check_sentences(std::string_view what, std::string_view t, std::size_t lo, std::size_t hi) {
    EXPECT_GE(sentences(t), lo) << what << ": " << t;
    EXPECT_LE(sentences(t), hi) << what << ": " << t;
}

bool ends_a_sentence(std::string_view s) {
    // The closing » is two bytes in UTF-8, so it needs ends_with where the ASCII marks can use
    // back(). A text that ends in a space fails here, which is how check_text finds a trailing
    // space.
    return !s.empty() && (s.back() == '.' || s.back() == '!' || s.back() == '?' || s.ends_with("»"));
}

// A text that the player reads as written: within its window, no stray
// placeholder, no doubled or dangling spaces, a closed sentence.
void check_text(std::string_view what, std::string_view t, std::size_t lo, std::size_t hi,
                std::size_t placeholders = 0) {
    SCOPED_TRACE(std::string(what) + ": " + std::string(t));
    EXPECT_GE(chars(t), lo);
    EXPECT_LE(chars(t), hi);
    // The two counts together allow no other use of the percent sign: "%d" or a literal "50 %"
    // raises the first count but not the second.
    EXPECT_EQ(count_of(t, "%"), placeholders);
    EXPECT_EQ(count_of(t, "%s"), placeholders);
    EXPECT_EQ(count_of(t, "  "), 0u);
    EXPECT_NE(t.front(), ' ');
    EXPECT_TRUE(ends_a_sentence(t));
    EXPECT_EQ(count_of(t, "«"), count_of(t, "»"));
}

void check_intro(std::string_view what, std::string_view t) {
    check_text(what, t, 48, 149);
    check_sentences(what, t, 1, 3);
}
void check_outs(std::string_view what, const StoryOutTexts& out) {
    for (std::size_t k = 0; k < out.size(); ++k) {
        // The position in the array is the outcome, so StoryOutTexts must keep the order of the
        // StoryOutcome values. The cast also gives the failure message its outcome name.
        const std::string name = std::string(what) + " out " + std::string(outcome_name(static_cast<StoryOutcome>(k)));
        check_text(name, out[k], 18, 106);
        check_sentences(name, out[k], 1, 2);
    }
}
void check_ranks(std::string_view what, const std::array<std::string_view, 3>& ranks) {
    for (auto r : ranks) {
        check_text(std::string(what) + " rank", r, 21, 49);
        check_sentences(what, r, 1, 1);
    }
}

// A foe is the key of a person, a camp key such as "camp:0", or the special key of the
// bastien_retour chapter, which is accepted by name. A detour chapter has an empty foe of its own
// and is not passed here; its variants are.
bool valid_foe(std::string_view k) {
    return Story::person(k) != nullptr || Story::camp_index(k).has_value() || k == "bastien_or_corbel";
}

// The name by which the texts call an ally.
std::string_view called(std::string_view ally) {
    // The table calls this ally "Maître Clou", but a text may say just "Clou", and the short form
    // matches both. Any other id must be known to the ally table, since its entry is read
    // directly.
    if (ally == "clou") return "Clou";
    return Story::ally(ally)->name;
}

bool mentions(std::string_view t, std::string_view w) { return t.find(w) != std::string_view::npos; }

}  // namespace

TEST(StoryData, ChaptersHaveEveryTextWithinItsLength) {
    for (const StoryChapter& c : Story::CHAPTERS) {
        SCOPED_TRACE(std::string(c.id));
        EXPECT_FALSE(c.title.empty());
        EXPECT_FALSE(c.where.empty());
        EXPECT_LT(chars(c.title), 60u);  // the stored log keeps titles under 60
        EXPECT_GE(c.at.x, 0);
        EXPECT_LE(c.at.x, 480);
        check_ranks(c.id, c.ranks);
        // A chapter keeps its story in one place: in the variants when by_rank is set, each with
        // its own title, foe, introduction and outcomes, or else in the chapter itself. Requiring
        // an empty introduction on the first path keeps the two forms from mixing.
        if (c.by_rank) {
            EXPECT_TRUE(c.intro.empty());
            for (const StoryRankVariant& v : *c.by_rank) {
                EXPECT_FALSE(v.title.empty());
                EXPECT_FALSE(v.where.empty());
                EXPECT_TRUE(valid_foe(v.foe)) << v.foe;
                check_intro(v.title, v.intro);
                check_outs(v.title, v.out);
            }
        } else {
            EXPECT_TRUE(valid_foe(c.foe)) << c.foe;
            check_intro(c.id, c.intro);
            check_outs(c.id, c.out);
        }
        // The comma puts two calls under one if: an optional telling comes with its introduction
        // and a full set of outcome texts. An empty introduction marks a chapter without that
        // telling.
        if (!c.intro_revenge.empty()) check_intro("revenge", c.intro_revenge), check_outs("revenge", c.out_revenge);
        if (!c.intro_friend.empty()) check_intro("friend", c.intro_friend), check_outs("friend", c.out_friend);
        if (!c.intro_noble.empty()) check_intro("noble", c.intro_noble), check_outs("noble", c.out_noble);
    }
}

TEST(StoryData, LaterVoyageTextsAreComplete) {
    check_ranks("known waters", Story::KNOWN_WATERS);
    check_intro("final again", Story::FINAL_AGAIN_INTRO);
    for (const StoryReplace& r : Story::REPLACE) {
        SCOPED_TRACE(std::string(r.ally));
        ASSERT_NE(Story::ally(r.ally), nullptr);
        EXPECT_TRUE(valid_foe(r.foe));
        // The foe of an entry cannot be the very ally the entry is listed for.
        EXPECT_NE(r.foe, r.ally);
        // The length is measured with the placeholder still in place, so its two characters count
        // and the text put in later does not.
        check_text("replace intro", r.intro, 46, 147, 1);
        // The placeholder has to stand as a word of its own, at the start or between two spaces;
        // "l'%s" in mid-sentence fails.
        EXPECT_TRUE(r.intro.starts_with("%s") || mentions(r.intro, " %s "));
        check_outs(r.title, r.out);
    }
    for (const StoryAgain& a : Story::AGAIN_TEXTS) {
        SCOPED_TRACE(std::string(a.chapter));
        const StoryChapter* c = Story::chapter_by_id(a.chapter);
        // ASSERT ends the test here on an unknown chapter, since c->ally is read further down.
        ASSERT_NE(c, nullptr);
        EXPECT_FALSE(a.title.empty());
        check_intro(a.chapter, a.intro);
        // Tighter than check_intro, which lets three sentences pass.
        check_sentences(a.chapter, a.intro, 1, 2);
        check_outs(a.chapter, a.out);
        // The ally aboard is named in the introduction, and reacts in every outcome.
        std::string_view who = a.chapter == "bastien_retour" ? std::string_view("Bastien") : called(c->ally);
        // The bastien_retour chapter has an empty ally key, so its name is written out above; for
        // the others it comes from the chapter's ally through called().
        EXPECT_TRUE(mentions(a.intro, who));
        for (auto t : a.out) {
            EXPECT_TRUE(mentions(t, who)) << t;
        }
    }
}

TEST(StoryData, CrossReferencesResolve) {
    std::set<std::string_view> ids;
    for (std::size_t i = 0; i < Story::CHAPTERS.size(); ++i) {
        const StoryChapter& c = Story::CHAPTERS[i];
        SCOPED_TRACE(std::string(c.id));
        // insert reports false in second when the id is already in the set, so a duplicate chapter
        // id fails here.
        EXPECT_TRUE(ids.insert(c.id).second);
        if (!c.after.empty()) {
            EXPECT_NE(Story::stop(c.after), nullptr);
        }
        if (!c.ally.empty()) {
            EXPECT_NE(Story::ally(c.ally), nullptr);
        }
        if (!c.ally_always.empty()) {
            EXPECT_NE(Story::ally(c.ally_always), nullptr);
        }
        // Gathers the chapter's own needle_of and, for a detour, those of its variants. For
        // detour1 the variants add "", "" and "margot", and the empty ones are skipped.
        std::vector<std::string_view> needle_of = {c.needle_of};
        if (c.by_rank)
            for (const auto& v : *c.by_rank) needle_of.push_back(v.needle_of);
        for (std::string_view n : needle_of) {
            if (n.empty()) continue;
            const StoryChapter* earlier = Story::chapter_by_id(n);
            ASSERT_NE(earlier, nullptr) << n;
            EXPECT_TRUE(earlier->needle);
            // The subtraction turns the pointer into an index, so chapter_by_id has to return an
            // element of CHAPTERS itself. For detour1 at index 3, "margot" gives 2: a needle can
            // only be tied to a chapter that comes before.
            EXPECT_LT(earlier - Story::CHAPTERS.data(), static_cast<std::ptrdiff_t>(i));
            // A fresh set of flags for each id, so the result of set_repris cannot depend on an id
            // tried before.
            StoryFlags f;
            EXPECT_TRUE(f.set_repris(n)) << "no flag for " << n;
        }
        // Every chapter that names an ally is told anew when that ally is aboard.
        if (!c.ally.empty()) {
            // Checked in one direction only: AGAIN_TEXTS may also hold a chapter whose ally key is
            // empty, such as bastien_retour.
            EXPECT_TRUE(std::any_of(Story::AGAIN_TEXTS.begin(), Story::AGAIN_TEXTS.end(),
                                    [&](const StoryAgain& a) { return a.chapter == c.id; }));
        }
    }
    for (const StoryPerson& p : Story::PEOPLE)
        for (const DeckExtra& d : p.deck)
            if (!d.id.empty()) {
                // The tables write a card as text, and id_of has to turn it into an id that the
                // card rules accept. An empty id is an unused deck slot and is left out.
                EXPECT_TRUE(Cards::valid(Cards::id_of(d.id))) << d.id;
            }
    for (const StoryAlly& a : Story::ALLIES)
        if (!a.deck.id.empty()) {
            EXPECT_TRUE(Cards::valid(Cards::id_of(a.deck.id))) << a.deck.id;
        }
}

TEST(StoryData, ActsNeedlesAndAlliesSitWhereTheVoyageNeedsThem) {
    std::array<int, 5> per_act{};
    std::vector<int> needles;
    for (std::size_t i = 0; i < Story::CHAPTERS.size(); ++i) {
        const StoryChapter& c = Story::CHAPTERS[i];
        // act serves as an index just below, so a value outside 1 to 5 has to stop the test before
        // per_act is touched.
        ASSERT_GE(c.act, 1);
        ASSERT_LE(c.act, 5);
        ++per_act[static_cast<std::size_t>(c.act - 1)];
        if (c.needle) needles.push_back(static_cast<int>(i));
    }
    // 4 + 4 + 4 + 5 + 3 makes 20 chapters, at indexes 0 to 19.
    EXPECT_EQ(per_act, (std::array<int, 5>{4, 4, 4, 5, 3}));
    // The seven positions are those of the fights against camp:0 to camp:6. The fight against
    // camp:7, at index 18, gives no needle.
    EXPECT_EQ(needles, (std::vector<int>{2, 5, 6, 9, 13, 14, 15}));
    EXPECT_TRUE(Story::CHAPTERS[19].final);
    // Together with the line above, a count of 1 proves that the chapter at index 19 is the only
    // final one.
    EXPECT_EQ(std::count_if(Story::CHAPTERS.begin(), Story::CHAPTERS.end(), [](auto& c) { return c.final; }), 1);

    // Who joins how: only Mélie whatever the outcome; Bastien, Anis (late)
    // and Rosalba come through their variants and rules, not through a key.
    for (std::size_t i = 0; i < Story::CHAPTERS.size(); ++i) {
        const StoryChapter& c = Story::CHAPTERS[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(c.ally_always, i == 1 ? "melie" : "");
        // By position, 4 is chaudron, 8 is anis, 12 is tonnerre and 14 is port_franc. Every other
        // chapter must leave the key empty, so a stray ally fails as well as a missing one.
        const char* ally = i == 4 ? "louis" : i == 8 ? "anis" : i == 12 ? "tonnerre" : i == 14 ? "clou" : "";
        EXPECT_EQ(c.ally, ally);
    }
    // The entries are optional. Comparing one with -2 fails if it is empty, without reading a
    // missing value, and the second entry has to be empty, which is not the same as 0.
    EXPECT_EQ(Story::CHAPTERS[1].elegance[0], -2);
    EXPECT_FALSE(Story::CHAPTERS[1].elegance[1].has_value());
    EXPECT_EQ(Story::WRECK_NAMES[9], "L'Increvable");
}

TEST(StoryData, OutcomeTextsAgreeWithTheRules) {
    for (const StoryChapter& c : Story::CHAPTERS) {
        SCOPED_TRACE(std::string(c.id));
        if (c.needle)
            for (auto t : c.out) {
                // Holds for each outcome of the chapter, losses included, so a new text for a
                // needle chapter must contain this word.
                EXPECT_TRUE(mentions(t, "aiguille")) << t;
            }
        // An ally joining on a win is brought aboard by the win texts and
        // left behind by the loss texts: every text names the ally.
        for (std::string_view a : {c.ally, c.ally_always})
            if (!a.empty())
                for (auto t : c.out) {
                    EXPECT_TRUE(mentions(t, called(a))) << t;
                }
        for (auto t : c.out_friend)
            if (!t.empty()) {
                // An empty entry belongs to a chapter without this telling, so only written texts
                // are searched.
                EXPECT_TRUE(mentions(t, "Bastien")) << t;
            }
        for (auto t : c.out_noble)
            if (!t.empty()) {
                EXPECT_TRUE(mentions(t, "Rosalba")) << t;
            }
        for (auto t : c.out_revenge)
            if (!t.empty()) {
                EXPECT_TRUE(mentions(t, "Bastien")) << t;
            }
        // The rank-2 detours are rematches: the captain yields.
        if (c.by_rank) {
            // Index 2 is the third variant, whose foe is the camp of an earlier chapter: detour1
            // meets camp:0 of margot again, detour2 meets camp:1 of borgne. Only outcomes 0 and 1
            // have to show the captain yielding, and the search wants these exact words, so a
            // synonym would fail.
            const StoryRankVariant& v = (*c.by_rank)[2];
            EXPECT_FALSE(v.needle_of.empty());
            EXPECT_TRUE(mentions(v.out[0], "s'incline")) << v.out[0];
            EXPECT_TRUE(mentions(v.out[1], "s'incline")) << v.out[1];
        }
    }
    const StoryAgain* pf = nullptr;
    // Each entry is taken by reference because pf keeps its address after the loop; the address of
    // a copy would no longer be valid by then.
    for (const auto& a : Story::AGAIN_TEXTS)
        if (a.chapter == "port_franc") pf = &a;
    ASSERT_NE(pf, nullptr);
    // The chapter loop above reads only c.out, so the second telling of port_franc, a needle
    // chapter, needs this check of its own.
    for (auto t : pf->out) {
        EXPECT_TRUE(mentions(t, "aiguille")) << t;
    }
}

TEST(StoryData, PeopleAlliesAndLinesMatchTheirTables) {
    for (const StoryPerson& p : Story::PEOPLE) {
        // Only type is tested from below as well; the other columns get an upper limit here and
        // their exact values in ChapterAndPeopleTablesAsLaidOut.
        EXPECT_GE(p.type, 0);
        EXPECT_LE(p.type, 3);
        EXPECT_LE(p.hull, 4);
        EXPECT_LE(p.flag, 5);
        EXPECT_LE(p.sail_tint, 3);
        EXPECT_LE(p.stripe, 5);
    }
    EXPECT_EQ(Story::person("vauclair")->ship, "Le Souverain");
    EXPECT_EQ(Story::person("geolier")->name, "Le geôlier Massue");

    // One index serves both tables in the loop, so they need the same length and the same order.
    // ASSERT on the size keeps ALLY_LINES[k] in range.
    ASSERT_EQ(Story::ALLY_LINES.size(), Story::ALLIES.size());
    for (std::size_t k = 0; k < Story::ALLIES.size(); ++k) {
        const StoryAlly& a = Story::ALLIES[k];
        SCOPED_TRACE(std::string(a.id));
        EXPECT_EQ(Story::ALLY_LINES[k].ally, a.id);
        for (auto l : Story::ALLY_LINES[k].lines) {
            check_text("ally line", l, 17, 60);
            check_sentences("ally line", l, 1, 2);
        }
        EXPECT_TRUE(ends_a_sentence(a.bonus_text));
    }
    std::set<std::string_view> lines;
    for (const auto& al : Story::ALLY_LINES)
        for (auto l : al.lines) {
            // A line used twice, by one ally or by two, is refused by the set and printed.
            EXPECT_TRUE(lines.insert(l).second) << l;
        }
    // With seven allies, 28 distinct lines come to four apiece.
    EXPECT_EQ(lines.size(), 28u);
}

TEST(StoryData, StopsEndingsRumoursAndMemories) {
    for (const StoryStop& s : Story::STOPS) {
        SCOPED_TRACE(std::string(s.id));
        check_text("stop", s.text, 36, 77);
        check_sentences("stop", s.text, 1, 2);
        for (std::size_t k = 0; k < 3; ++k) {
            // Only the fourth choice may depend on an ally; the first three carry no ally key.
            EXPECT_TRUE(s.choices[k].ally.empty());
        }
        const StoryAlly* a = Story::ally(s.choices[3].ally);
        ASSERT_NE(a, nullptr);
        // The fourth label names its ally before a colon.
        EXPECT_TRUE(s.choices[3].label.starts_with(std::string(a->name) + " : ")) << s.choices[3].label;
    }
    for (const StoryEnding& e : Story::ENDINGS) {
        check_text(e.id, e.text, 119, 143);
        check_sentences(e.id, e.text, 2, 3);
    }

    // Starts below the lowest threshold, -99, so the first comparison passes. From there each
    // threshold has to be greater than the one before, so two rumours cannot share one.
    std::int64_t last = -1000;
    for (const StoryRumor& r : Story::RUMORS) {
        EXPECT_GT(r.threshold, last);
        last = r.threshold;
        check_text("rumour", r.line, 29, 45);
        check_sentences("rumour", r.line, 1, 1);
    }
    EXPECT_EQ(Story::RUMORS[0].threshold, -99);
    EXPECT_EQ(Story::RUMORS[6].threshold, 22);

    for (auto m : Story::MEMORY) {
        // Each of these texts takes exactly one placeholder, and the check below wants it at the
        // very start, so whatever is put in opens the sentence.
        check_text("memory", m, 26, 49, 1);
        check_sentences("memory", m, 1, 1);
        EXPECT_TRUE(m.starts_with("%s"));
    }
    for (const auto& m : Story::MEMORY_NAMES) {
        EXPECT_TRUE(valid_foe(m.foe));
    }
    for (auto p : Story::START_PAGE) check_text("start page", p, 60, 160);
}

TEST(StoryData, StoredStatesKeepEveryTableId) {
    // The settings reader knows the ids by itself; they must be the tables'.
    StoryState st;
    for (const auto& a : Story::ALLIES) st.allies.emplace_back(a.id);
    // Joins every ally with every kind by a colon, so one state carries all the pairs that the
    // reader has to accept.
    for (const auto& a : Story::ALLIES)
        for (auto kind : ALLY_LINE_KINDS) st.said.push_back(std::string(a.id) + ":" + std::string(kind));
    for (const auto& s : Story::STOPS) {
        // A state holds one stop at a time, so each stop makes its own trip to JSON and back. back
        // is an optional, and the ASSERT ends the test before an empty one is read.
        st.stop = s.id;
        auto back = StoryState::from_json(st.to_json());
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->stop, s.id);
        // Comparing whole vectors proves that length and order survive too, so an id dropped
        // without any error is caught.
        EXPECT_EQ(back->allies, st.allies);
        EXPECT_EQ(back->said, st.said);
    }
    // 20 is one past the last chapter index, which means a voyage that is over, and it is set
    // before an ending is stored. The last stop from the loop above stays in the state.
    st.chapter = 20;
    for (const auto& e : Story::ENDINGS) {
        st.ending = e.id;
        auto back = StoryState::from_json(st.to_json());
        ASSERT_TRUE(back.has_value()) << e.id;
        EXPECT_EQ(back->ending, e.id);
    }
}

// The chapter and people tables as the voyage is laid out: a slip in any
// column moves a fight, a foe or a stop.
TEST(StoryData, ChapterAndPeopleTablesAsLaidOut) {
    // The expected values are written out again instead of being read from Story, so a slip in the
    // tables cannot confirm itself. A wanted change to a table therefore has to be made here as
    // well.
    struct Row {
        const char* id;
        int act;
        const char* title;
        const char* where;
        int x, y;
        const char* foe;  // "" for a detour (by rank)
        bool needle;
        const char* after;
    };
    // The position of a row is the chapter index that the other tests use, so 3, 7, 11 and 16 are
    // the detours. The camps run from camp:0 to camp:7 in voyage order, and the last column names
    // the eight stops in the order of the STOPS table.
    const std::array<Row, 20> rows = {{
        {"depart", 1, "Le départ", "L'île aux Merles", 60, 196, "bastien", false, ""},
        {"melie", 1, "Mélie", "Le cap des Étoiles", 104, 170, "melie", false, ""},
        {"margot", 1, "Margot la Rousse", "L'anse aux Merles", 150, 196, "camp:0", true, "or_margot"},
        {"detour1", 1, "Un détour", "Un détour", 176, 168, "", false, ""},
        {"chaudron", 2, "Le Chaudron flottant", "La mer des Brumes", 200, 150, "grappin", false, "festin"},
        {"borgne", 2, "Le Borgne Kerhoët", "Les Sept Roches", 250, 120, "camp:1", true, ""},
        {"ondine", 2, "Dame Ondine", "Le banc des Brumes", 300, 160, "camp:2", true, "naufrage"},
        {"detour2", 2, "Un détour", "Un détour", 330, 118, "", false, ""},
        {"anis", 3, "Le docteur Anis", "L'île du Bon-Secours", 350, 200, "corbel", false, ""},
        {"calfate", 3, "Sœur Calfate", "Le Bon-Secours", 400, 180, "camp:3", true, "cloche"},
        {"bastien_retour", 3, "Le retour de Bastien", "Le détroit Gris", 440, 140, "bastien_or_corbel", false,
         "grace"},
        {"detour3", 3, "Un détour", "Un détour", 462, 160, "", false, ""},
        {"tonnerre", 4, "Tonnerre", "Le ponton-prison", 470, 100, "geolier", false, "poudre"},
        {"poudrebrune", 4, "L'amiral Poudrebrune", "La rade royale", 420, 60, "camp:4", true, ""},
        {"port_franc", 4, "Le port franc", "Le port franc", 360, 40, "camp:5", true, ""},
        {"veuve", 4, "La passe Écarlate", "La passe Écarlate", 290, 60, "camp:6", true, "veille"},
        {"detour4", 4, "Un détour", "Un détour", 250, 92, "", false, ""},
        {"fantome", 5, "Le navire fantôme", "Les Brisants", 220, 60, "rosalba", false, ""},
        {"gris", 5, "Le Capitaine gris", "L'entrée de l'Œil", 150, 70, "camp:7", false, "seuil"},
        {"finale", 5, "La Zazirizo Ruzuz", "L'Œil de la Tempête", 100, 110, "vauclair", false, ""},
    }};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const StoryChapter& c = Story::CHAPTERS[i];
        SCOPED_TRACE(r.id);
        EXPECT_EQ(c.id, r.id);
        EXPECT_EQ(c.act, r.act);
        EXPECT_EQ(c.title, r.title);
        EXPECT_EQ(c.where, r.where);
        EXPECT_EQ(c.at.x, r.x);
        EXPECT_EQ(c.at.y, r.y);
        EXPECT_EQ(c.foe, r.foe);
        // Ties the two forms of a chapter together: by_rank is set exactly when the foe is empty.
        // For depart, with foe "bastien", both sides are false; for detour1 both are true.
        EXPECT_EQ(c.by_rank != nullptr, std::string_view(r.foe).empty());
        EXPECT_EQ(c.needle, r.needle);
        EXPECT_EQ(c.after, r.after);
    }

    // chapter is an index into CHAPTERS and rank an index into that chapter's by_rank, so {7, 2,
    // ...} is the third variant of detour2.
    struct Detour {
        std::size_t chapter, rank;
        const char *title, *where, *foe, *needle_of;
        StoryReward reward;
    };
    // Four detours with three ranks each give twelve rows. A field left out of a reward's braces
    // keeps its default, and the loop compares all four fields, so a bonus put in the wrong field
    // fails twice: once where it is missing and once where it turns up.
    const std::vector<Detour> detours = {
        {3, 0, "Les pilleurs d'épaves", "Les hauts-fonds", "grappin", "", {.coque = 8}},
        {3, 1, "La patrouille", "Le cap Rouge", "corbel", "", {.gold = 5}},
        {3, 2, "La revanche de Margot", "L'anse aux Merles", "camp:0", "margot", {.moral = 2, .elegance = 1}},
        {7, 0, "Grappin, encore", "Les récifs du Chat", "grappin", "", {.moral = 3}},
        {7, 1, "Le convoi gris", "La route du sel", "corbel", "", {.gold = 6}},
        {7, 2, "Le Borgne en colère", "Les Sept Roches", "camp:1", "borgne", {.coque = 4, .elegance = 1}},
        {11, 0, "La rafle de Massue", "Le chenal aux Forçats", "geolier", "", {.moral = 3}},
        {11, 1, "La chasse de Corbel", "Les îles Pendues", "corbel", "", {.coque = 6}},
        {11, 2, "Ondine, dans la tempête", "Le banc des Brumes", "camp:2", "ondine", {.elegance = 2}},
        {16, 0, "Le dernier port", "La Cale-Sèche", "grappin", "", {.coque = 6, .moral = 2}},
        {16, 1, "Corbel, encore", "Les Brisants", "corbel", "", {.gold = 6}},
        {16, 2, "La Veuve et le baron", "La passe Écarlate", "camp:6", "veuve", {.elegance = 2}},
    };
    for (const Detour& d : detours) {
        SCOPED_TRACE(d.title);
        // by_rank is dereferenced on the next line, so a chapter without variants has to end the
        // test here.
        ASSERT_NE(Story::CHAPTERS[d.chapter].by_rank, nullptr);
        const StoryRankVariant& v = (*Story::CHAPTERS[d.chapter].by_rank)[d.rank];
        EXPECT_EQ(v.title, d.title);
        EXPECT_EQ(v.where, d.where);
        EXPECT_EQ(v.foe, d.foe);
        EXPECT_EQ(v.needle_of, d.needle_of);
        EXPECT_EQ(v.reward.coque, d.reward.coque);
        EXPECT_EQ(v.reward.moral, d.reward.moral);
        EXPECT_EQ(v.reward.elegance, d.reward.elegance);
        EXPECT_EQ(v.reward.gold, d.reward.gold);
    }

    struct Person {
        const char *key, *name;
        int portrait;
        const char* ship;
        int type, hull, flag, sail_tint, stripe;
        // Lists only the slots in use; the loop below expects the remaining ones to be empty.
        std::vector<std::pair<const char*, int>> deck;
    };
    const std::vector<Person> people = {
        {"bastien", "Bastien", 8, "La Bourrasque", 3, 2, 2, 0, 1, {{"abordage", 1}}},
        {"melie", "Mélie", 9, "L'Étoile du Berger", 2, 3, 4, 2, 3, {{"gaffe", 1}}},
        {"grappin", "Grappin", 10, "Le Croc", 3, 1, 5, 1, 0, {{"abordage", 1}, {"rhum", 1}}},
        {"corbel", "Le lieutenant Corbel", 11, "La Vigilante", 1, 0, 0, 0, 2, {{"mitraille", 1}}},
        {"geolier", "Le geôlier Massue", 12, "Le Ponton noir", 0, 1, 0, 3, 0, {{"tireurs", 1}}},
        {"rosalba", "Rosalba", 13, "Le Requiem", 1, 1, 3, 3, 4, {{"chanson", 2}}},
        {"vauclair", "Le gouverneur Vauclair", 14, "Le Souverain", 0, 0, 0, 0, 5,
         {{"fulgade", 1}, {"rouges", 1}, {"filets", 1}}},
    };
    // The loop reads PEOPLE by the index of this list, so the sizes must agree first. It also
    // makes a person added to the table without a row here fail.
    ASSERT_EQ(people.size(), Story::PEOPLE.size());
    for (std::size_t k = 0; k < people.size(); ++k) {
        const Person& w = people[k];
        const StoryPerson& p = Story::PEOPLE[k];
        SCOPED_TRACE(w.key);
        EXPECT_EQ(p.key, w.key);
        EXPECT_EQ(p.name, w.name);
        EXPECT_EQ(p.portrait, w.portrait);
        EXPECT_EQ(p.ship, w.ship);
        // The five number columns are compared as one tuple, so a failure prints them side by
        // side. With grappin, swapping hull 1 and flag 5 shows up at a glance.
        EXPECT_EQ(std::make_tuple(p.type, p.hull, p.flag, p.sail_tint, p.stripe),
                  std::make_tuple(w.type, w.hull, w.flag, w.sail_tint, w.stripe));
        for (std::size_t d = 0; d < p.deck.size(); ++d) {
            // The table may have more slots than a person has cards. Past the end of w.deck, a
            // slot must hold an empty id and a count of 0: bastien has one card, so slot 1 expects
            // "" and 0, and a leftover count fails.
            EXPECT_EQ(p.deck[d].id, d < w.deck.size() ? w.deck[d].first : "");
            EXPECT_EQ(p.deck[d].n, d < w.deck.size() ? w.deck[d].second : 0);
        }
    }
}

TEST(StoryData, AlliesAndStopsAsLaidOut) {
    struct Ally {
        const char *id, *name, *description, *bonus_text;
        // These three are gains at the start of a fight. Anis has 0 in all of them, because her +6
        // coque comes after the fight and appears here only in her text.
        std::int64_t gold, moral, coque;
        const char* card;
        int cards, portrait;
    };
    const std::array<Ally, 7> allies = {{
        {"melie", "Mélie", "ton amie d'enfance, navigatrice", "+4 or au départ de chaque combat.", 4, 0, 0, "", 0, 9},
        {"louis", "Gros-Louis", "cuisinier du Chaudron flottant", "+3 marins au départ de chaque combat.", 0, 3, 0, "",
         0, 15},
        {"anis", "Anis", "le médecin du Bon-Secours", "+6 coque après chaque combat.", 0, 0, 0, "", 0, 16},
        {"bastien", "Bastien", "ton rival d'enfance, bretteur", "deux Abordages en plus dans ton paquet.", 0, 0, 0,
         "abordage", 2, 8},
        {"tonnerre", "Tonnerre", "canonnier, déserteur de la Compagnie", "deux Fulgades en plus dans ton paquet.", 0, 0,
         0, "fulgade", 2, 17},
        {"clou", "Maître Clou", "charpentier du port franc", "+3 coque au départ et un Charpentier en plus.", 0, 0, 3,
         "charpentier", 1, 18},
        {"rosalba", "Rosalba", "violoniste du navire fantôme", "deux Chansons en plus dans ton paquet.", 0, 0, 0,
         "chanson", 2, 13},
    }};
    for (std::size_t k = 0; k < allies.size(); ++k) {
        const Ally& w = allies[k];
        const StoryAlly& a = Story::ALLIES[k];
        SCOPED_TRACE(w.id);
        EXPECT_EQ(a.id, w.id);
        EXPECT_EQ(a.name, w.name);
        EXPECT_EQ(a.description, w.description);
        EXPECT_EQ(a.bonus_text, w.bonus_text);
        EXPECT_EQ(std::make_tuple(a.gold, a.moral, a.coque), std::make_tuple(w.gold, w.moral, w.coque));
        EXPECT_EQ(a.deck.id, w.card);
        EXPECT_EQ(a.deck.n, w.cards);
        // Bastien, Mélie and Rosalba are foes as well as allies, and their portraits agree with
        // the people table: 8, 9 and 13.
        EXPECT_EQ(Story::ally_portrait(w.id), w.portrait);
    }
    // An unknown id falls back to portrait 9, which is also Mélie's.
    EXPECT_EQ(Story::ally_portrait("inconnu"), 9);

    struct Choice {
        const char* label;
        StoryStopEffect effect;
    };
    struct Stop {
        const char *id, *title;
        std::array<Choice, 4> choices;
        // The ally that the fourth choice depends on; the loop expects an empty key for the other
        // three.
        const char* ally;
    };
    // The braces name fields in the order coque, moral, gold, elegance, coque_full, and C++
    // requires this to follow their declaration. Empty braces, as for "Passer ton chemin", stand
    // for a choice that changes nothing.
    const std::array<Stop, 8> stops = {{
        {"or_margot",
         "Le soir à l'anse",
         {{{"Réparer le navire", {.coque = 6}},
           {"Payer l'équipage", {.moral = 3}},
           {"Aider les pêcheurs", {.elegance = 2}},
           {"Mélie : la route des étoiles", {.coque = 6, .elegance = 1}}}},
         "melie"},
        {"festin",
         "Le festin de Gros-Louis",
         {{{"Tout l'équipage", {.moral = 2}},
           {"Vendre les provisions", {.gold = 5}},
           {"Recueillir des naufragés", {.elegance = 1}},
           {"Gros-Louis : un festin de roi", {.moral = 3, .elegance = 1}}}},
         "louis"},
        {"naufrage",
         "Un naufragé",
         {{{"Le repêcher", {.moral = 1, .elegance = 1}},
           {"Passer ton chemin", {}},
           {"Le dépouiller", {.gold = 5, .elegance = -2}},
           {"Gros-Louis : le nourrir", {.moral = 2, .elegance = 1}}}},
         "louis"},
        {"cloche",
         "La cloche",
         {{{"Prier avec elle", {.elegance = 1}},
           {"Réparer à son chantier", {.coque = 6}},
           {"Prendre ses novices à bord", {.moral = 3}},
           {"Anis : soigner les novices", {.coque = 4, .moral = 3}}}},
         "anis"},
        {"grace",
         "La grâce du gouverneur",
         {{{"Refuser", {.elegance = 1}},
           {"Feindre, et filer", {.gold = 5}},
           {"Négocier un sauf-conduit", {.coque = 6, .elegance = -1}},
           {"Bastien : leurs secrets", {.coque = 6, .gold = 5}}}},
         "bastien"},
        {"poudre",
         "La poudre du ponton",
         {{{"La vendre au port", {.gold = 5}},
           {"Les jeter à la mer", {.elegance = 1}},
           {"Repêcher des planches", {.coque = 6}},
           {"Tonnerre : charger les canons", {.gold = 8}}}},
         "tonnerre"},
        {"veille",
         "La veille de l'Œil",
         {{{"Une fête à bord", {.moral = 3}},
           {"Réparer toute la nuit", {.coque = 8}},
           {"Écrire au village", {.elegance = 1}},
           {"Maître Clou : renforcer la coque", {.coque_full = true}}}},
         "clou"},
        {"seuil",
         "Le seuil de l'Œil",
         {{{"Saluer la mémoire d'Isabeau", {.elegance = 1}},
           {"Jeter le superflu à la mer", {.coque = 6}},
           {"Distribuer le rhum", {.moral = 3}},
           {"Rosalba : jouer pour Isabeau", {.elegance = 2}}}},
         "rosalba"},
    }};
    // Turns an effect into a tuple so that one comparison covers all five fields, the ones left
    // out of the braces too. For "Le dépouiller", gold 5 and elegance -2 must match while coque,
    // moral and coque_full keep their defaults.
    auto effect_of = [](const StoryStopEffect& e) {
        return std::make_tuple(e.coque, e.moral, e.gold, e.elegance, e.coque_full);
    };
    for (std::size_t k = 0; k < stops.size(); ++k) {
        const Stop& w = stops[k];
        const StoryStop& s = Story::STOPS[k];
        SCOPED_TRACE(w.id);
        EXPECT_EQ(s.id, w.id);
        EXPECT_EQ(s.title, w.title);
        for (std::size_t c = 0; c < 4; ++c) {
            EXPECT_EQ(s.choices[c].label, w.choices[c].label);
            EXPECT_EQ(effect_of(s.choices[c].effect), effect_of(w.choices[c].effect)) << w.choices[c].label;
            EXPECT_EQ(s.choices[c].ally, c == 3 ? w.ally : "");
        }
    }
}
