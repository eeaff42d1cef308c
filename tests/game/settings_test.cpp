/*
 * Checks the settings store from text to disk: what a text reads as, what is written back, which
 * file load() picks and what save() leaves when a step fails. The reading tests pass texts or JSON
 * values to from_text(), safe_int(), safe_look() and safe_story(), mostly from tables of cases run
 * one by one. The disk tests work in a TempFolder, plant files with spit(), go through save() and
 * load(), then compare bytes with slurp(). full_settings() and some_story() supply filled values
 * that both halves share, so a change to either reaches many tests. One distinction runs through
 * it all: broken syntax refuses the whole text, while a well-formed value that does not fit is
 * clamped, dropped or defaulted.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "art/card_art.h"
#include "game/settings_file.h"

using nlohmann::ordered_json;
namespace fs = std::filesystem;
using namespace settings_read;

namespace {

// A fresh data folder per test, removed afterwards.
class TempFolder {
public:
    // The process id keeps parallel runs apart, the static counter keeps folders apart within one
    // run, and the test's name makes a leftover folder easy to trace. A test that builds several
    // folders in a loop relies on the counter, since pid and test name stay the same there.
    TempFolder() {
        static int n = 0;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() /
                ("fulgades-settings-" + std::to_string(::getpid()) + "-" + std::to_string(n++) + "-" +
                 (info ? std::string(info->name()) : std::string("x")));
        // Process ids come round again, so a folder left by a killed run could bear the same name;
        // its files would otherwise be loaded as if this test had written them.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() {
        // The error_code overloads are used because a filesystem error thrown from a destructor
        // would end the program; a folder that cannot be removed is left behind without failing
        // the test.
        std::error_code ec;
        // Gives the owner full rights back before removal: ReadOnlyFolderKeepsTheOldFile takes the
        // write right away, and files cannot be deleted from a folder that lacks it.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    fs::path file(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

// Reads in binary, so the comparisons are byte for byte. A file that cannot be opened gives an
// empty string, so a test that must tell a missing file from an empty one asks fs::exists() as
// well.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Creates the file or replaces its content, going past save() so that a test can plant a broken or
// half-written file. The stream closes on return, so the text is in the file before the next
// load().
void spit(const fs::path& p, std::string_view text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// Each glyph 6 px wide: enough to tell a wide address from a narrow one.
int64_t six_px(std::string_view s) {
    // Counts characters, not bytes: a UTF-8 continuation byte has the form 10xxxxxx and adds
    // nothing, so "é" (two bytes) measures 6. A fixed width makes the address limit exact in the
    // tests: 30 digits measure 180 and are kept, 31 measure 186 and are refused.
    int64_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 6 : 0;
    return n;
}

// For texts that must be readable. A refusal is recorded as a failure with the text shown, and the
// defaults are returned so that the caller's checks can still run; a check that expects defaults
// therefore cannot hide the refusal.
Settings read(std::string_view text) {
    auto s = Settings::from_text(text, six_px);
    EXPECT_TRUE(s.has_value()) << text;
    return s.value_or(Settings{});
}

// A voyage under way: chapter 6 and no ending set. The values lie inside the ranges the reader
// accepts and the ids are ones it knows, because the round-trip tests expect the state back
// unchanged. SafeStory edits the JSON of this state key by key, so a value moved out of range here
// would upset its cases too.
StoryState some_story() {
    StoryState st;
    st.chapter = 6;
    st.rank = 1;
    st.elegance = -3;
    st.allies = {"melie", "louis"};
    st.needles = 2;
    st.flags.bastien_coule = true;
    st.flags.naufrages = 2;
    st.stop = "festin";
    st.ship.name = "La Rapiécée";
    st.ship.hull = 2;
    st.ship.stripe = 1;
    st.ship.sail_tint = 3;
    st.ship.figure = 4;
    st.ship.flag = 5;
    st.ship.windows = 4;
    st.ship.lanterns = 2;
    st.ship.trim = 1;
    st.ship.type = 2;
    st.coque = 19;
    st.moral = 11;
    st.gold = 5;
    // Two entries with different outcomes, so that a log that loses its order or its outcomes on
    // the way through the file shows up in the comparison.
    st.log.push_back({0, 0, StoryOutcome::coule, "Bastien coule au pied du môle.", "Le départ", "bastien"});
    st.log.push_back({1, 1, StoryOutcome::perdu_butin, "Fuir compte comme une défaite.", "Mélie", "melie"});
    st.last = StoryOutcome::perdu_butin;
    st.last_text = "Mélie file avec ta bourse.";
    st.playing = true;
    st.tresor = 37;
    st.voyage = 2;
    st.said = {"melie:pirate"};
    st.applied = {3, 2};
    st.approach = StoryApproach::parle;
    st.act_seen = 2;
    st.result = StoryResult{StoryOutcome::butin, 12, 7};
    return st;
}

// Every value must both survive reading and, but for music_on, differ from the default. That ties
// some of them together: won stays within played (77 of 120), hints_since within played (40), and
// camp_picked is one of the three in camp_offer. Several sit right on a limit, such as the count
// of 9 for "chasse" and the daily best of 999, which shows that the limit itself is allowed.
Settings full_settings() {
    Settings s;
    s.played = 120;
    s.won = 77;
    s.duel_rec = {DuelRecord{10, 9}, DuelRecord{20, 11}, DuelRecord{30, 2}};
    s.camp_round = 2;
    s.level = 2;
    s.sound_on = false;
    // True is also the default, but with the sound off it still tests the key: were "musique" not
    // written, the music would follow the sound and read back as false.
    s.music_on = true;
    s.hints_on = false;
    s.hints_since = 40;
    s.speed = 3;
    s.fullscreen = true;
    s.duel_first = 2;
    s.duel_sea = 1;
    s.duel_ships = {0, 3};
    s.camp_done = 5;
    s.camp_ship = StoredLook{"Le Hardi des Brumes", 4, 5, 3, 5, 5, 5, 3, 2, 3};
    s.camp_type = 3;
    s.camp_coque = 17;
    s.camp_moral = 12;
    s.camp_deck = {{"rhum", 2}, {"abordage", 1}, {"chasse", 9}};
    s.camp_offer = {"cale", "abordage", "contrebande"};
    s.camp_picked = "abordage";
    s.story_st = some_story();
    s.story_type = 2;
    s.defi_best = {{20261225, 12}, {20261226, 999}, {20270101, 1}};
    s.feats = {"victoire", "serie", "maitre"};
    s.net_ip = "192.168.1.20";
    return s;
}

}  // namespace

// The rule for a stored whole number: an integer, a real cut towards zero (1.9 gives 1, -1.9 gives
// -1) or a text made of an optional sign and digits is clamped to lo..hi. Booleans, null, lists,
// objects, NaN and other texts take the default, which is clamped as well: "x" with default 50 in
// 0..9 gives 9.
TEST(SettingsRead, SafeInt) {
    struct Case { ordered_json v; int64_t def, lo, hi, want; };
    // The huge values must be compared with the bounds before any conversion to int64_t. The
    // largest uint64_t would wrap to -1 and give 0 instead of 30, and casting 1e300 or an infinity
    // is undefined behaviour. Infinity gives the upper bound and minus infinity the lower one,
    // whereas NaN has no side to fall on and takes the default.
    const Case cases[] = {
        {7, 1, 0, 2, 2},
        {-7, 1, 0, 2, 0},
        {"1", 0, 0, 2, 1},
        {"+2", 0, 0, 5, 2},
        {"-3", 0, -9, 9, -3},
        {1.9, 0, 0, 9, 1},
        {-1.9, 0, -9, 9, -1},
        {2.7, 1, 1, 3, 2},
        {true, 1, 0, 2, 1},
        {false, 0, 0, 2, 0},
        {nullptr, 4, 0, 4, 4},
        {ordered_json::array({1}), 3, 0, 9, 3},
        {ordered_json::object(), 3, 0, 9, 3},
        {"12abc", 5, 0, 9, 5},
        {"", 5, 0, 9, 5},
        {"-", 5, 0, 9, 5},
        {"+-1", 5, -9, 9, 5},
        {" 3", 5, 0, 9, 5},
        {"99999999999999999999", 0, 0, 1000000, 1000000},
        {"-99999999999999999999", 0, -5, 1000000, -5},
        {ordered_json(std::numeric_limits<uint64_t>::max()), 0, 0, 30, 30},
        {ordered_json(std::numeric_limits<int64_t>::min()), 0, 1, 30, 1},
        {std::nan(""), 6, 1, 20, 6},
        {std::numeric_limits<double>::infinity(), 6, 1, 20, 20},
        {-std::numeric_limits<double>::infinity(), 6, 1, 20, 1},
        {1e300, 0, 0, 999, 999},
        {-1e300, 0, 0, 999, 0},
        {1.8446744073709552e+19, 0, 0, 999, 999},
        {-0.0, 3, 0, 9, 0},
        {"x", 50, 0, 9, 9},  // the default is clamped too
    };
    // The JSON library dumps NaN and the infinities as "null", so a failure showing null may come
    // from one of those rows; the expected number tells which.
    for (const Case& c : cases) EXPECT_EQ(safe_int(c.v, c.def, c.lo, c.hi), c.want) << c.v.dump();
}

// Only a real JSON boolean counts. The number 1 is tried with both defaults to show that the
// default comes back rather than the number's truth, and the text "true" is treated the same way.
// A null pointer stands for a key that is absent.
TEST(SettingsRead, CfgBool) {
    const ordered_json t = true, f = false, one = 1, text = "true";
    EXPECT_TRUE(cfg_bool(&t, false));
    EXPECT_FALSE(cfg_bool(&f, true));
    EXPECT_TRUE(cfg_bool(&one, true));
    EXPECT_FALSE(cfg_bool(&one, false));
    EXPECT_FALSE(cfg_bool(&text, false));
    EXPECT_TRUE(cfg_bool(nullptr, true));
}

// A look stands or falls by its name: without a text of 1 to 40 characters that is not all blanks
// there is no look, whatever else is stored. The other parts are forgiving, and each falls back or
// is clamped by itself.
TEST(SettingsRead, SafeLook) {
    EXPECT_FALSE(safe_look(ordered_json::array()));
    EXPECT_FALSE(safe_look(ordered_json::object()));
    EXPECT_FALSE(safe_look({{"name", "   "}}));
    EXPECT_FALSE(safe_look({{"name", " \t\n"}}));
    EXPECT_FALSE(safe_look({{"name", 3}}));
    EXPECT_FALSE(safe_look({{"name", std::string(41, 'a')}}));
    // 40 characters, accented: counted as characters, not bytes
    std::string forty;
    for (int i = 0; i < 40; ++i) forty += "é";
    ASSERT_TRUE(safe_look({{"name", forty}}));
    // Traced part by part: hull 9 is clamped to 4, stripe -1 to 0, sail_tint "2" reads as 2,
    // figure true is no number and takes 0, the absent flag takes 0, windows 1 is raised to its
    // minimum of 3, lanterns 7.9 is cut to 7 and clamped to 3, trim null takes 0 and type 3 stays.
    // The unknown key "x" is ignored.
    const auto l = safe_look({{"name", "La Fière"}, {"hull", 9}, {"stripe", -1}, {"sail_tint", "2"}, {"figure", true},
                              {"windows", 1}, {"lanterns", 7.9}, {"trim", nullptr}, {"type", 3}, {"x", 1}});
    ASSERT_TRUE(l);
    EXPECT_EQ(*l, (StoredLook{"La Fière", 4, 0, 2, 0, 0, 3, 3, 0, 3}));
    // A name by itself is enough. The parts that do not default to 0 are the windows (3) and the
    // lanterns (1).
    EXPECT_EQ(*safe_look({{"name", "Nue"}}), (StoredLook{"Nue", 0, 0, 0, 0, 0, 3, 1, 0, 0}));
}

// Each case is a small file holding just the keys it is about, so all the rest must come out as
// defaults. The checks look at the fields concerned, except the last case, which compares the
// whole Settings.
TEST(SettingsRead, Keys) {
    struct Case {
        const char* what;
        std::string text;
        std::function<void(const Settings&)> check;
    };
    // An ending belongs to chapter 20. Here the chapter stays at the 6 of some_story(), so the
    // whole story is refused rather than just its ending.
    ordered_json ending5 = some_story().to_json();
    ending5["ending"] = "maitre";
    // The matching pair: chapter 20 with an ending is a finished story and is read.
    ordered_json over = some_story().to_json();
    over["chapter"] = 20;
    over["ending"] = "brisee";
    // Type 3 has a crew minimum of 10, so the stored 6 is raised to 10 although 6 lies within the
    // general range of 1 to 20.
    ordered_json chebec = some_story().to_json();
    chebec["ship"]["type"] = 3;
    chebec["moral"] = 6;
    ordered_json lacking = some_story().to_json();
    lacking.erase("log");

    // Many rows test one key against another. Wins and hints_since are held to the number of
    // games, the pick must be in the offer or be "reparer", an offer needs exactly three known
    // ids, music follows the sound when it has no key of its own, and the campaign type comes from
    // the look unless "type" is given. A reader that treats keys one at a time would break these.
    const Case cases[] = {
        {"wins cut to games", "[bilan]\nparties=5\nvictoires=9\n", [](const Settings& s) { EXPECT_EQ(s.won, 5); }},
        {"games bounded", "[bilan]\nparties=5000000\nvictoires=-2\n",
         [](const Settings& s) { EXPECT_EQ(s.played, 1000000); EXPECT_EQ(s.won, 0); }},
        {"duel records", "[bilan]\nduels=[[5,9],[3],\"x\"]\n",
         [](const Settings& s) {
             // The second number of a record is cut to the first: [5,9] becomes {5, 5}. A
             // malformed entry costs its own record alone, so [3] and "x" become empty ones while
             // the first is kept; a list without exactly three entries loses them all, as the next
             // case shows.
             EXPECT_EQ(s.duel_rec[0], (DuelRecord{5, 5}));
             EXPECT_EQ(s.duel_rec[1], (DuelRecord{}));
             EXPECT_EQ(s.duel_rec[2], (DuelRecord{}));
         }},
        {"duels need three", "[bilan]\nduels=[[5,2],[3,1]]\n", [](const Settings& s) { EXPECT_EQ(s.duel_rec[0], (DuelRecord{})); }},
        {"level", "[reglages]\nniveau=7\n", [](const Settings& s) { EXPECT_EQ(s.level, 2); }},
        {"level as text", "[reglages]\nniveau=\"0\"\n", [](const Settings& s) { EXPECT_EQ(s.level, 0); }},
        {"sound needs a boolean", "[reglages]\nson=1\n", [](const Settings& s) { EXPECT_TRUE(s.sound_on); EXPECT_TRUE(s.music_on); }},
        {"music follows sound", "[reglages]\nson=false\n", [](const Settings& s) { EXPECT_FALSE(s.music_on); }},
        {"music of its own", "[reglages]\nson=false\nmusique=true\n", [](const Settings& s) { EXPECT_TRUE(s.music_on); }},
        {"hints since, at most the games", "[bilan]\nparties=3\n[reglages]\nconseils_depuis=8\n",
         [](const Settings& s) { EXPECT_EQ(s.hints_since, 3); }},
        {"speed cut to whole", "[reglages]\nvitesse=2.7\n", [](const Settings& s) { EXPECT_EQ(s.speed, 2); }},
        {"speed bounded", "[reglages]\nvitesse=0.5\n", [](const Settings& s) { EXPECT_EQ(s.speed, 1); }},
        {"ships need two", "[reglages]\nnavires=[1,2,3]\n", [](const Settings& s) { EXPECT_EQ(s.duel_ships, (std::array<int, 2>{4, 4})); }},
        {"ships clamped", "[reglages]\nnavires=[9,\"x\"]\n", [](const Settings& s) { EXPECT_EQ(s.duel_ships, (std::array<int, 2>{4, 4})); }},
        {"ships kept", "[reglages]\nnavires=[0,3]\n", [](const Settings& s) { EXPECT_EQ(s.duel_ships, (std::array<int, 2>{0, 3})); }},
        {"sea and first", "[reglages]\nmer=-1\npremier=5\n", [](const Settings& s) { EXPECT_EQ(s.duel_sea, 0); EXPECT_EQ(s.duel_first, 2); }},
        {"round", "[campagne]\nmanche=3\nescales=12\n", [](const Settings& s) { EXPECT_EQ(s.camp_round, 2); EXPECT_EQ(s.camp_done, 8); }},
        {"type from the look", "[campagne]\nnavire={\"name\":\"Le Fou\",\"type\":3}\n",
         [](const Settings& s) { ASSERT_TRUE(s.camp_ship); EXPECT_EQ(s.camp_type, 3); }},
        {"type of its own", "[campagne]\nnavire={\"name\":\"Le Fou\",\"type\":3}\ntype=1\n", [](const Settings& s) { EXPECT_EQ(s.camp_type, 1); }},
        {"nameless look", "[campagne]\nnavire={\"type\":3}\n", [](const Settings& s) { EXPECT_FALSE(s.camp_ship); EXPECT_EQ(s.camp_type, 0); }},
        {"hull and crew", "[campagne]\ncoque=0\nmoral=99\n", [](const Settings& s) { EXPECT_EQ(s.camp_coque, 1); EXPECT_EQ(s.camp_moral, 20); }},
        {"deck: known ids, counts to 9", "[campagne]\npaquet={\"x\":3,\"chasse\":12}\n",
         [](const Settings& s) { EXPECT_EQ(s.camp_deck, (decltype(s.camp_deck){{"chasse", 9}})); }},
        {"deck: zero dropped, order kept", "[campagne]\npaquet={\"rhum\":1,\"cale\":0,\"abordage\":\"2\",\"gaffe\":true}\n",
         [](const Settings& s) { EXPECT_EQ(s.camp_deck, (decltype(s.camp_deck){{"rhum", 1}, {"abordage", 2}})); }},
        {"offer and pick", "[campagne]\noffre=[\"cale\",\"abordage\",\"contrebande\"]\nchoix=\"cale\"\n",
         [](const Settings& s) { EXPECT_EQ(s.camp_offer.size(), 3u); EXPECT_EQ(s.camp_picked, "cale"); }},
        {"pick to repair", "[campagne]\noffre=[\"cale\",\"abordage\",\"contrebande\"]\nchoix=\"reparer\"\n",
         [](const Settings& s) { EXPECT_EQ(s.camp_picked, "reparer"); }},
        {"pick not offered", "[campagne]\noffre=[\"cale\",\"abordage\",\"contrebande\"]\nchoix=\"rhum\"\n",
         [](const Settings& s) { EXPECT_EQ(s.camp_picked, ""); }},
        {"offer of two", "[campagne]\noffre=[\"cale\",\"abordage\"]\nchoix=\"cale\"\n",
         [](const Settings& s) { EXPECT_TRUE(s.camp_offer.empty()); EXPECT_EQ(s.camp_picked, ""); }},
        {"offer with an unknown id", "[campagne]\noffre=[\"cale\",\"abordage\",\"canon\"]\n",
         [](const Settings& s) { EXPECT_TRUE(s.camp_offer.empty()); }},
        {"story with an ending at chapter 5", "[histoire]\netat=" + ending5.dump() + "\n",
         [](const Settings& s) { EXPECT_FALSE(s.story_st); }},
        {"finished story", "[histoire]\netat=" + over.dump() + "\n",
         [](const Settings& s) { ASSERT_TRUE(s.story_st); EXPECT_EQ(s.story_st->ending, "brisee"); }},
        {"story lacking its log", "[histoire]\netat=" + lacking.dump() + "\n", [](const Settings& s) { EXPECT_FALSE(s.story_st); }},
        {"chébec story crew at its minimum", "[histoire]\netat=" + chebec.dump() + "\n",
         [](const Settings& s) { ASSERT_TRUE(s.story_st); EXPECT_EQ(s.story_st->moral, 10); }},
        {"story type", "[histoire]\ntype=4\n", [](const Settings& s) { EXPECT_EQ(s.story_type, 3); }},
        {"daily bests",
         "[defi]\nrecords={\"20261225\":12,\"abc\":3,\"20261226\":0,\"20261227\":1000,\"99999999999999999999\":5,\"-5\":2,"
         "\"20261228\":true,\" 7\":4}\n",
         [](const Settings& s) {
             // Of the eight entries three remain. "abc", " 7" and the twenty-digit key are not
             // whole numbers that fit a day, the scores 0 and true are dropped, and 1000 is cut to
             // 999. The key -5 is kept, since a day may be any whole number that fits.
             EXPECT_EQ(s.defi_best, (std::map<int64_t, int>{{-5, 2}, {20261225, 12}, {20261227, 999}}));
         }},
        {"feats", "[hauts_faits]\nobtenus=[\"serie\",\"x\",3,\"serie\",\"victoire\"]\n",
         [](const Settings& s) { EXPECT_EQ(s.feats, (std::vector<std::string>{"serie", "victoire"})); }},
        {"feats not a list", "[hauts_faits]\nobtenus=\"serie\"\n", [](const Settings& s) { EXPECT_TRUE(s.feats.empty()); }},
        {"address of 41 characters", "[reseau]\nadresse=\"" + std::string(41, '1') + "\"\n",
         [](const Settings& s) { EXPECT_EQ(s.net_ip, "127.0.0.1"); }},
        {"address too wide", "[reseau]\nadresse=\"" + std::string(31, '1') + "\"\n",
         [](const Settings& s) { EXPECT_EQ(s.net_ip, "127.0.0.1"); }},
        {"address that fits", "[reseau]\nadresse=\"" + std::string(30, '1') + "\"\n",
         [](const Settings& s) { EXPECT_EQ(s.net_ip, std::string(30, '1')); }},
        {"IPv6 address", "[reseau]\nadresse=\"fe80::1\"\n", [](const Settings& s) { EXPECT_EQ(s.net_ip, "fe80::1"); }},
        {"address with what cannot be typed", "[reseau]\nadresse=\"1.2.3.4; rm\"\n",
         [](const Settings& s) { EXPECT_EQ(s.net_ip, "127.0.0.1"); }},
        {"empty address", "[reseau]\nadresse=\"\"\n", [](const Settings& s) { EXPECT_EQ(s.net_ip, ""); }},
        {"unknown keys and sections ignored, last duplicate wins",
         "; a comment\n# another\n[autre]\nx=1\n[bilan]\nrien=[1,2]\nparties=3\nparties=4\n",
         [](const Settings& s) { EXPECT_EQ(s.played, 4); }},
        {"CRLF and blanks", "\xEF\xBB\xBF[bilan]\r\n  parties = 6 \r\n\r\n", [](const Settings& s) { EXPECT_EQ(s.played, 6); }},
        {"a key read from its own section only", "[reglages]\nparties=9\n", [](const Settings& s) { EXPECT_EQ(s.played, 0); }},
        {"wrong types everywhere",
         "[bilan]\nparties=true\nduels={}\n[reglages]\nson=\"oui\"\nnavires=\"4,4\"\n[campagne]\npaquet=[1]\nnavire=7\n"
         "[histoire]\netat=[]\n[defi]\nrecords=[]\n[reseau]\nadresse=127\n",
         [](const Settings& s) { EXPECT_EQ(s, Settings{}); }},
    };
    // The trace names the case in every failure below it, including one reported inside read(),
    // where the row could not otherwise be told.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.check(read(c.text));
    }
}

// Guards the line between a damaged file and an odd one: any syntax error refuses the whole text,
// so that load() can turn to another copy instead of taking half a file for the player's data.
// Unknown keys and sections are no errors, and neither is a large but well-formed value.
TEST(SettingsRead, SyntaxErrorsMakeTheWholeFileUnreadable) {
    std::string deep = "[bilan]\nduels=";
    for (int i = 0; i < MAX_DEPTH + 1; ++i) deep += '[';
    for (int i = 0; i < MAX_DEPTH + 1; ++i) deep += ']';
    // Nests exactly MAX_DEPTH lists, the deepest value still inside the limit.
    std::string ok_deep = "[bilan]\nduels=";
    for (int i = 0; i < MAX_DEPTH; ++i) ok_deep += '[';
    for (int i = 0; i < MAX_DEPTH; ++i) ok_deep += ']';
    // One object of n keys under an unknown key: its size alone decides.
    auto keys = [](size_t n) {
        // Writes {"k0":0,"k1":0,...}. The names are all different, because duplicates could merge
        // and leave fewer than n keys.
        std::string t = "[bilan]\nautre={";
        for (size_t i = 0; i < n; ++i) t += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
        return t + "}\n";
    };
    const std::string bad[] = {
        "garbage",
        "[bilan\nparties=1\n",
        "[]\n",
        "[Bilan]\n",
        "parties=1\n",  // before any section
        "[bilan]\nparties=\n",
        "[bilan]\nparties=12abc\n",
        "[bilan]\nparties=NaN\n",
        "[bilan]\nduels=[[1,2],\n",
        "[reseau]\nadresse=\"127.0.0.1\n",
        "[reseau]\nadresse=\"\\ud800\"\n",
        "[reseau]\nadresse=\"\xC3\"\n",
        "[bilan]\n=1\n",
        "[bilan]\npar ties=1\n",
        "[bilan]\nparties=1 2\n",
        "[bilan]\nparties=" + std::string(MAX_FILE_BYTES, '1') + "\n",
    };
    // Past the nesting or key limits, a syntax error is still the file's.
    const std::string bad_deep = "[bilan]\nduels=" + std::string(MAX_DEPTH + 1, '[') + std::string(MAX_DEPTH, ']') + "\n";
    std::string bad_keys = "[bilan]\nautre={";
    // The "<=" gives MAX_KEYS + 1 keys, one past the limit, so the error after them is met when
    // the reader has already given up on holding the object.
    for (size_t i = 0; i <= MAX_KEYS; ++i) bad_keys += "\"k" + std::to_string(i) + "\":0,";
    bad_keys += "}\n";  // the trailing comma
    // The message is cut to 60 characters because the last text is more than MAX_FILE_BYTES long.
    for (const std::string& t : bad) EXPECT_FALSE(Settings::from_text(t, six_px)) << t.substr(0, 60);
    // One more bracket is opened than closed. The reader must follow the brackets past MAX_DEPTH
    // to notice; stopping at the limit would pass this off as a value that is merely too deep.
    EXPECT_FALSE(Settings::from_text(bad_deep, six_px));
    EXPECT_FALSE(Settings::from_text(bad_keys, six_px));
    EXPECT_TRUE(Settings::from_text(ok_deep, six_px));
    EXPECT_TRUE(Settings::from_text(keys(MAX_KEYS), six_px));
    // the same count in a text, or spread over several objects, is no object of that size
    EXPECT_TRUE(Settings::from_text("[bilan]\nautre=[{\"a\":1},\"" + std::string(2 * MAX_KEYS, ':') + "\"]\n", six_px));
    // Every object here has two keys, while together they hold twice MAX_KEYS + 1. The limit is
    // counted for each object, so a running total over the whole value would be wrong.
    std::string spread = "[bilan]\nautre=[";
    for (size_t i = 0; i < MAX_KEYS + 1; ++i) spread += i ? ",{\"a\":0,\"b\":1}" : "{\"a\":0,\"b\":1}";
    EXPECT_TRUE(Settings::from_text(spread + "]\n", six_px));
    // the daily records hold one key a day and know no such limit
    std::string days = "[defi]\nrecords={";
    // The keys are the numbers 0 to 3999, which the reader accepts as days, and the score 7 is
    // within bounds, so none of the 4000 entries may be dropped for any other reason.
    for (int d = 0; d < 4000; ++d) days += (d ? ",\"" : "\"") + std::to_string(d) + "\":7";
    const auto many = Settings::from_text(days + "}\n", six_px);
    ASSERT_TRUE(many);
    EXPECT_EQ(many->defi_best.size(), 4000u);
    // An empty text has no syntax error and simply sets nothing, so it counts as readable. The
    // "empty main and tmp" case of the load matrix depends on this: such a main file is not set
    // aside.
    EXPECT_TRUE(Settings::from_text("", six_px));
}

// A value past the readers' limits is well-formed text the game cannot hold:
// that value alone takes its default, and the rest of the file still reads.
TEST(SettingsRead, ValuesPastTheLimitsFallBackAlone) {
    // Repeats the opening text n times and then the closing text n times: "[" and "]" with n = 2
    // give [[]].
    const auto nested = [](const char* open, const char* close, int n) {
        std::string t;
        for (int i = 0; i < n; ++i) t += open;
        for (int i = 0; i < n; ++i) t += close;
        return t;
    };
    std::string many_keys = "{";
    // MAX_KEYS + 1 different keys, one past the limit. The same size with a syntax error inside
    // refuses the file in the test above; here the object is well-formed and costs just its own
    // value.
    for (size_t i = 0; i <= MAX_KEYS; ++i) many_keys += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
    many_keys += "}";
    struct Case {
        const char* what;
        std::string section, key, value;
    };
    // The nesting limit counts from the value itself: the dictionary row has MAX_DEPTH lists
    // inside one object, which makes MAX_DEPTH + 1 levels. A number such as 1e400 follows the JSON
    // grammar but overflows a double, which a parser may report as an error; here it must not
    // condemn the file.
    const Case cases[] = {
        {"a whole number beyond a real", "bilan", "parties", "1e400"},
        {"a negative one", "bilan", "victoires", "-1e400"},
        {"a real beyond a real", "reglages", "vitesse", "2.5e999"},
        {"one inside a list", "reglages", "navires", "[1,1e400]"},
        {"nesting past the limit", "bilan", "duels", nested("[", "]", MAX_DEPTH + 1)},
        {"nesting in a dictionary", "campagne", "navire", "{\"a\":" + nested("[", "]", MAX_DEPTH) + "}"},
        {"too many keys", "campagne", "paquet", many_keys},
        {"a daily record beyond a real", "defi", "records", "{\"20260101\":1e400}"},
    };
    for (const Case& c : cases) {
        // The faulty line is put in the middle, so the values read before it and after it both
        // prove that reading went on. A section may open twice: rows for "bilan" and "reglages"
        // repeat a header, and the keys of both parts count.
        SCOPED_TRACE(c.what);
        // Known values around the faulty one, in its section and in others.
        std::string text = "[bilan]\nparties=40\n";
        text += "[" + c.section + "]\n" + c.key + "=" + c.value + "\n";
        text += "[reglages]\nniveau=2\n[reseau]\nadresse=\"10.0.0.9\"\n";
        const auto s = Settings::from_text(text, six_px);
        ASSERT_TRUE(s);
        // The faulty value took its default.
        Settings only = *s;
        Settings defaults;
        // In the first row "parties" is written twice, 40 and then 1e400. The last duplicate wins
        // even when it is the faulty one, so the result is the default 0 and not the earlier 40.
        defaults.played = c.key == std::string("parties") ? 0 : 40;
        defaults.level = 2;
        defaults.net_ip = "10.0.0.9";
        // Compares everything, so a faulty value that leaks into a neighbouring field is caught as
        // well.
        EXPECT_EQ(only, defaults);
    }
}

// Pins the text byte for byte: order of sections and keys, blank lines, and the speed written as a
// real (1.0). The closing "; fin" is a comment to the reader, but load() needs it to tell a
// complete ".tmp" from one cut short, so it has to be the last thing written.
TEST(SettingsWrite, DefaultFileInWriteOrder) {
    const std::string want =
        "[bilan]\nparties=0\nvictoires=0\nduels=[[0,0],[0,0],[0,0]]\n"
        "\n[campagne]\nmanche=1\nescales=0\nnavire={}\ntype=0\ncoque=30\nmoral=6\npaquet={}\noffre=[]\nchoix=\"\"\n"
        "\n[reglages]\nniveau=1\nson=true\nmusique=true\nconseils=true\nconseils_depuis=0\nvitesse=1.0\nplein_ecran=false\n"
        "premier=0\nmer=3\nnavires=[4,4]\n"
        "\n[histoire]\netat={}\ntype=0\n"
        "\n[defi]\nrecords={}\n"
        "\n[hauts_faits]\nobtenus=[]\n"
        "\n[reseau]\nadresse=\"127.0.0.1\"\n"
        "\n; fin\n";
    EXPECT_EQ(Settings{}.to_text(), want);
    EXPECT_EQ(read(want), Settings{});
}

// Checks both directions: the values come back equal, and writing them again gives the same bytes,
// so repeated saves do not drift.
TEST(SettingsWrite, RoundTripOfEveryKey) {
    const Settings s = full_settings();
    const std::string text = s.to_text();
    // The speed is a whole number in memory but is stored with a decimal; reading cuts it back to
    // 3.
    EXPECT_NE(text.find("vitesse=3.0\n"), std::string::npos);
    const Settings back = read(text);
    EXPECT_EQ(back, s);
    EXPECT_EQ(back.to_text(), text);
    // each field differs from its default, so the round trip covers every key
    const Settings d;
    // A key the writer forgot would read back as its default, and the comparison above would miss
    // it if the field held that default. A new field therefore needs a differing value in
    // full_settings() and a check here.
    EXPECT_NE(s.played, d.played); EXPECT_NE(s.won, d.won); EXPECT_NE(s.duel_rec, d.duel_rec);
    EXPECT_NE(s.camp_round, d.camp_round); EXPECT_NE(s.level, d.level); EXPECT_NE(s.sound_on, d.sound_on);
    EXPECT_NE(s.hints_on, d.hints_on); EXPECT_NE(s.hints_since, d.hints_since); EXPECT_NE(s.speed, d.speed);
    EXPECT_NE(s.fullscreen, d.fullscreen); EXPECT_NE(s.duel_first, d.duel_first); EXPECT_NE(s.duel_sea, d.duel_sea);
    EXPECT_NE(s.duel_ships, d.duel_ships); EXPECT_NE(s.camp_done, d.camp_done); EXPECT_NE(s.camp_ship, d.camp_ship);
    EXPECT_NE(s.camp_type, d.camp_type); EXPECT_NE(s.camp_coque, d.camp_coque); EXPECT_NE(s.camp_moral, d.camp_moral);
    EXPECT_NE(s.camp_deck, d.camp_deck); EXPECT_NE(s.camp_offer, d.camp_offer); EXPECT_NE(s.camp_picked, d.camp_picked);
    EXPECT_NE(s.story_st, d.story_st); EXPECT_NE(s.story_type, d.story_type); EXPECT_NE(s.defi_best, d.defi_best);
    EXPECT_NE(s.feats, d.feats); EXPECT_NE(s.net_ip, d.net_ip);
    // music on while sound is off: both stored
    Settings m;
    // With the sound off, a missing "musique" key would read as music off; true can come back only
    // if the key itself was stored.
    m.sound_on = false;
    m.music_on = true;
    EXPECT_TRUE(read(m.to_text()).music_on);
}

TEST(SettingsWrite, TextsThatCannotBreakTheFile) {
    Settings s;
    // Written raw, this name would close its quotes, open a second [bilan] and set the games to 9.
    // It must be escaped into a single line, so that the name returns whole and played stays 0.
    s.camp_ship = StoredLook{"Le \"Fou\"\n[bilan]\nparties=9", 0, 0, 0, 0, 0, 3, 1, 0, 0};
    s.camp_picked = "";
    s.net_ip = "10.0.0.1";
    const Settings back = read(s.to_text());
    EXPECT_EQ(back.camp_ship, s.camp_ship);
    EXPECT_EQ(back.played, 0);
    // invalid UTF-8 in memory is replaced, never thrown
    Settings bad;
    bad.feats = {"victoire"};
    // The byte FF occurs nowhere in UTF-8, and the JSON library's dump() throws on such text by
    // default. The name is not expected back as it was; the written file just has to be readable.
    bad.camp_ship = StoredLook{"La \xFF", 0, 0, 0, 0, 0, 3, 1, 0, 0};
    EXPECT_TRUE(Settings::from_text(bad.to_text(), six_px));
}

// Which file load() takes: the main file, the ".tmp" left by an interrupted
// save, or the defaults; when the main file is set aside; and what the folder
// holds afterwards: a ".tmp" that wins becomes the main file at once.
TEST(SettingsLoad, TmpMainIllisibleMatrix) {
    // The number of games tells the versions apart: 10 for the old one, 11 for the new, 0 for the
    // defaults and 12 for the subset.
    Settings old_s;
    old_s.played = 10;
    Settings new_s;
    new_s.played = 11;
    const std::string good_old = old_s.to_text();
    const std::string good_new = new_s.to_text();
    const std::string bad = "[bilan]\nparties=oops\n";
    const std::string subset = "[bilan]\nparties=12\n";  // lacks the main file's other sections
    // Every section, but cut just after the last header, or before the end line.
    const std::string cut_after_header = good_new.substr(0, good_new.find("[reseau]") + 9);
    // This text has every section and every value and lacks just the end line; the one above stops
    // after "[reseau]" and its newline (8 + 1 characters). Both look nearly whole, and taking
    // either over a good main file could lose settings.
    const std::string no_end = good_new.substr(0, good_new.find(std::string(Settings::END_LINE)));
    // The order matters: these values index want_played in the loop below.
    enum Want { OLD, NEW, DEFAULTS, SUBSET };
    struct Case {
        const char* what;
        std::optional<std::string> main, tmp;
        Want want;
        SettingsSource source;
        bool set_aside;
    };
    // A complete ".tmp" beats a good main file, because a save writes it first and it is thus the
    // newer one. A partial ".tmp" loses to a readable main file but still beats an unreadable one,
    // where some values are better than none. The main file is set aside when it cannot be read,
    // whichever source wins.
    const Case cases[] = {
        {"nothing", std::nullopt, std::nullopt, DEFAULTS, SettingsSource::defaults, false},
        {"main only", good_old, std::nullopt, OLD, SettingsSource::main_file, false},
        {"unreadable main", bad, std::nullopt, DEFAULTS, SettingsSource::defaults, true},
        {"tmp only", std::nullopt, good_new, NEW, SettingsSource::tmp_file, false},
        {"main and complete tmp", good_old, good_new, NEW, SettingsSource::tmp_file, false},
        {"main and partial tmp", good_old, subset, OLD, SettingsSource::main_file, false},
        {"main and tmp cut after its last header", good_old, cut_after_header, OLD, SettingsSource::main_file, false},
        {"main and tmp without its end", good_old, no_end, OLD, SettingsSource::main_file, false},
        {"unreadable main and partial tmp", bad, subset, SUBSET, SettingsSource::tmp_file, true},
        {"unreadable main and tmp", bad, bad, DEFAULTS, SettingsSource::defaults, true},
        {"main and unreadable tmp", good_old, bad, OLD, SettingsSource::main_file, false},
        {"empty main and tmp", "", good_new, NEW, SettingsSource::tmp_file, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const fs::path main = dir.file("fulgades.cfg");
        const fs::path tmp = dir.file("fulgades.cfg.tmp");
        if (c.main) spit(main, *c.main);
        if (c.tmp) spit(tmp, *c.tmp);
        // An earlier set-aside copy is planted so that the test sees both outcomes: it must be
        // replaced when this main file is set aside and left untouched when it is not.
        spit(dir.file("fulgades.cfg.illisible"), "an older copy");
        Settings::LoadReport rep;
        const Settings s = Settings::load(dir.path(), six_px, &rep);
        EXPECT_EQ(rep.source, c.source);
        EXPECT_EQ(rep.set_aside, c.set_aside);
        const int64_t want_played[] = {10, 11, 0, 12};
        EXPECT_EQ(s.played, want_played[c.want]);
        // The copy must hold the unreadable bytes exactly, so that the player's data can still be
        // recovered by hand.
        EXPECT_EQ(slurp(dir.file("fulgades.cfg.illisible")), c.set_aside ? *c.main : std::string("an older copy"));
        if (c.source == SettingsSource::tmp_file) {
            // The promoted file has the bytes of the ".tmp" as they were, even when it is the
            // partial one; it is moved into place and not written anew from the values read.
            EXPECT_EQ(slurp(main), *c.tmp);
            EXPECT_FALSE(fs::exists(tmp));
        } else {
            // only a winning ".tmp" changes the main file
            EXPECT_EQ(fs::exists(main), c.main.has_value());
            // This covers an unreadable main file with no usable ".tmp" too: it is copied aside
            // and also stays where it was, so loading by itself destroys nothing.
            if (c.main) {
                EXPECT_EQ(slurp(main), *c.main);
            }
        }
    }
}

// A version recovered from the ".tmp" survives a later save that fails.
TEST(SettingsLoad, RecoveredTmpOutlivesAFailedSave) {
    // Three versions in a row: v1 is saved properly, v2 exists only as a ".tmp" left by an
    // interrupted save, and v3 is the save that fails.
    Settings v1, v2, v3;
    v1.played = 1;
    v2.played = 2;
    v3.played = 3;
    // The failed save leaves the recovered version, or its own complete ".tmp".
    const std::pair<SaveFaults, int64_t> failures[] = {
        {{.write_tmp = true}, 2}, {{.flush_tmp = true}, 2}, {{.rename = true, .write_direct = true}, 3}};
    // When writing or flushing the ".tmp" fails, v3 is lost and v2 must remain. When the rename
    // and the direct write both fail, the main file is damaged but the ".tmp" already holds v3
    // complete, so the next load gives 3 although save() answered false.
    for (const auto& [f, want] : failures) {
        TempFolder dir;
        ASSERT_TRUE(v1.save(dir.path()));
        spit(dir.file("fulgades.cfg.tmp"), v2.to_text());
        // This load is a needed step and not just a check: it turns the ".tmp" into the main file.
        // Without that, saving v3 would write over the only copy of v2, and a failure there would
        // bring back v1.
        EXPECT_EQ(Settings::load(dir.path(), six_px).played, 2);
        EXPECT_FALSE(v3.save(dir.path(), f));
        EXPECT_EQ(Settings::load(dir.path(), six_px).played, want);
    }
}

// After a good save the main file holds exactly to_text() and nothing else is left, so the next
// load() has no ".tmp" to weigh against it.
TEST(SettingsSave, WritesThroughTmpAndLeavesNoTmp) {
    TempFolder dir;
    const Settings s = full_settings();
    ASSERT_TRUE(s.save(dir.path()));
    EXPECT_FALSE(fs::exists(dir.file("fulgades.cfg.tmp")));
    EXPECT_EQ(slurp(dir.file("fulgades.cfg")), s.to_text());
    EXPECT_EQ(Settings::load(dir.path(), six_px), s);
    // an unreadable file is replaced by the next save
    spit(dir.file("fulgades.cfg"), "oops");
    // Loading is what puts the unreadable file aside. It happens before the save replaces the main
    // file, which is why "oops" can still be found at the end.
    EXPECT_EQ(Settings::load(dir.path(), six_px), Settings{});
    ASSERT_TRUE(s.save(dir.path()));
    EXPECT_EQ(Settings::load(dir.path(), six_px), s);
    EXPECT_EQ(slurp(dir.file("fulgades.cfg.illisible")), "oops");
}

// A save that cannot even create its ".tmp" must stop there and answer false. It must not go on to
// write the main file directly, since a failure halfway would then cost the old version as well.
TEST(SettingsSave, BlockedTmpKeepsTheOldFile) {
    Settings old_s;
    old_s.played = 3;
    Settings new_s = full_settings();
    {
        // The ".tmp" cannot be created (a folder stands in its way).
        TempFolder dir;
        ASSERT_TRUE(old_s.save(dir.path()));
        const std::string before = slurp(dir.file("fulgades.cfg"));
        // A folder of that name blocks the file for every user, root included, so this test needs
        // no change of user, unlike the read-only one.
        fs::create_directory(dir.file("fulgades.cfg.tmp"));
        EXPECT_FALSE(new_s.save(dir.path()));
        EXPECT_EQ(slurp(dir.file("fulgades.cfg")), before);
        EXPECT_EQ(new_s, full_settings());  // the values stay in memory
    }
}

// Runs a save as a user the folder's permissions bind. They do not bind root,
// so as root the save runs in a child that has become "nobody" first.
// Gives the save's answer, or nullopt when no such user could be had.
std::optional<bool> save_as_bound_user(const Settings& s, const fs::path& folder) {
    // An ordinary user is already bound by the permissions, so the save runs in this process.
    if (::geteuid() != 0) return s.save(folder);
    // The change of user cannot be undone, so it takes place in a child and the tests that follow
    // keep their rights. The child shares the files but not the memory; its answer comes back as
    // the exit code: 1 for saved, 0 for refused, 2 when it could not become the other user.
    const pid_t pid = ::fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        constexpr uid_t NOBODY = 65534;
        // The group goes first: once setuid() has given root up, the process may no longer change
        // its group. _exit() is used so that the child neither flushes output buffers copied from
        // the parent nor runs its exit handlers.
        if (::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0) ::_exit(2);
        ::_exit(s.save(folder) ? 1 : 0);
    }
    int status = 0;
    // A child killed by a signal or ending with another code gives no answer, so a crash inside
    // save() is not mistaken for a refused save; the caller's ASSERT_TRUE fails on it.
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > 1) return std::nullopt;
    return WEXITSTATUS(status) == 1;
}

// Folder permissions govern creating and renaming files, not writing into one that exists. For an
// ordinary user the old file is therefore still writable, and the save must fail at the ".tmp"
// rather than fall back to writing the main file directly.
TEST(SettingsSave, ReadOnlyFolderKeepsTheOldFile) {
    Settings old_s;
    old_s.played = 3;
    const Settings new_s = full_settings();
    TempFolder dir;
    ASSERT_TRUE(old_s.save(dir.path()));
    const std::string before = slurp(dir.file("fulgades.cfg"));
    // Everyone may read and enter the folder, nobody may write in it.
    const auto read_only = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(dir.path(), read_only);
    const std::optional<bool> saved = save_as_bound_user(new_s, dir.path());
    // Rights are restored before the first assertion, so that a failure there does not leave a
    // locked folder and the checks below can read it.
    fs::permissions(dir.path(), fs::perms::owner_all);
    ASSERT_TRUE(saved) << "no user the permissions bind";
    EXPECT_FALSE(*saved);
    EXPECT_EQ(slurp(dir.file("fulgades.cfg")), before);
    EXPECT_FALSE(fs::exists(dir.file("fulgades.cfg.tmp")));
}

// A save that fails at any step leaves a file that reads whole: old or new.
TEST(SettingsSave, InterruptedAtEachStep) {
    // Games and address both differ between old and new, and the whole Settings are compared, so a
    // mixture of the two versions cannot pass for either.
    Settings old_s;
    old_s.played = 3;
    old_s.net_ip = "10.0.0.3";
    const Settings new_s = full_settings();
    enum Want { OLD, NEW };
    struct Case {
        const char* what;
        SaveFaults f;
        bool ok;
        bool tmp_left;
        Want want;
        bool aside;  // the cut main file is kept aside before the ".tmp" replaces it
    };
    // The steps run in order: write and flush the ".tmp", rename it, and if that fails write and
    // flush the main file directly. Until the ".tmp" is whole a failure removes it and keeps the
    // old file, which is also why "all at once" ends like the first row. From then on the new
    // version exists somewhere, even where save() answers false. A failed folder flush does not
    // count as a failed save.
    const Case cases[] = {
        {"half-written tmp", {.write_tmp = true}, false, false, OLD, false},
        {"tmp flush fails", {.flush_tmp = true}, false, false, OLD, false},
        {"rename fails, direct write done", {.rename = true}, true, false, NEW, false},
        {"rename and direct write fail", {.rename = true, .write_direct = true}, false, true, NEW, true},
        {"rename and direct flush fail", {.rename = true, .flush_direct = true}, false, true, NEW, false},
        {"folder flush fails", {.flush_dir = true}, true, false, NEW, false},
        {"all at once", {true, true, true, true, true, true}, false, false, OLD, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        ASSERT_TRUE(old_s.save(dir.path()));
        EXPECT_EQ(new_s.save(dir.path(), c.f), c.ok);
        // Looked at before loading, because load() promotes a winning ".tmp" and so removes the
        // evidence.
        EXPECT_EQ(fs::exists(dir.file("fulgades.cfg.tmp")), c.tmp_left);
        Settings::LoadReport rep;
        const Settings back = Settings::load(dir.path(), six_px, &rep);
        EXPECT_EQ(back, c.want == OLD ? old_s : new_s);
        // Tells the last two failures of the direct path apart. A failed direct write leaves a cut
        // main file that cannot be read and is put aside; a failed direct flush leaves a readable
        // one, so nothing is put aside although the ".tmp" wins in both.
        EXPECT_EQ(fs::exists(dir.file("fulgades.cfg.illisible")), c.aside);
        EXPECT_FALSE(fs::exists(dir.file("fulgades.cfg.tmp"))) << "a winning tmp is the main file now";
        // and the next save, undisturbed, mends everything
        ASSERT_TRUE(new_s.save(dir.path()));
        // Neither a set-aside copy nor the traces of the failure may hinder a later save.
        EXPECT_FALSE(fs::exists(dir.file("fulgades.cfg.tmp")));
        EXPECT_EQ(Settings::load(dir.path(), six_px), new_s);
    }
}

TEST(SettingsLoad, CrashBetweenTmpAndRename) {
    TempFolder dir;
    Settings old_s;
    old_s.played = 3;
    ASSERT_TRUE(old_s.save(dir.path()));
    const Settings new_s = full_settings();
    // Plants the state of a save stopped after its ".tmp" was complete but before the rename: the
    // old main file beside a newer, whole ".tmp".
    spit(dir.file("fulgades.cfg.tmp"), new_s.to_text());
    EXPECT_EQ(Settings::load(dir.path(), six_px), new_s);
    EXPECT_EQ(slurp(dir.file("fulgades.cfg")), new_s.to_text()) << "promoted";
    // a crash while writing it: the cut ".tmp" lacks sections, the old file holds
    ASSERT_TRUE(old_s.save(dir.path()));
    // Cut at "[histoire]", the text still reads without error but lacks that section and those
    // after it. Syntax alone would accept it, so completeness has to be judged separately. The old
    // version is saved again first because the load above has replaced it.
    const std::string t = new_s.to_text();
    spit(dir.file("fulgades.cfg.tmp"), t.substr(0, t.find("[histoire]")));
    EXPECT_EQ(Settings::load(dir.path(), six_px), old_s);
}

// Every file the fuzzer kept: the reader never fails, and what it reads writes
// back to a text that reads the same.
TEST(SettingsCorpus, EveryFileReadsSafely) {
    // FULGADES_TEST_DATA is a macro and must be set by the build to the folder of test data.
    const fs::path corpus = fs::path(FULGADES_TEST_DATA) / "settings_corpus";
    ASSERT_TRUE(fs::is_directory(corpus));
    int files = 0;
    for (const auto& e : fs::directory_iterator(corpus)) {
        if (!e.is_regular_file()) continue;
        ++files;
        SCOPED_TRACE(e.path().filename().string());
        const auto s = Settings::from_text(slurp(e.path()), six_px);
        // Refusing a corpus file is a valid outcome; for those the test just shows that the reader
        // returns. The rest must satisfy the stronger rule below.
        if (!s) continue;
        const std::string text = s->to_text();
        const auto again = Settings::from_text(text, six_px);
        ASSERT_TRUE(again);
        // Reading has already clamped and dropped what does not fit, so a second pass must change
        // nothing. A difference here means the writer produces something the reader still
        // corrects.
        EXPECT_EQ(*again, *s);
    }
    // An empty folder would otherwise let the test pass without reading anything.
    EXPECT_GT(files, 0);
}

// Without a measure of its own, the address is measured in the game's font.
TEST(SettingsRead, AddressMeasuredInTheGameFont) {
    // from_text() gets no measure here, unlike in the other reading tests. The wide address has 40
    // letters, which the length limit allows, so it can be refused for its width alone.
    const auto narrow = Settings::from_text("[reseau]\nadresse=\"192.168.100.200\"\n");
    ASSERT_TRUE(narrow);
    EXPECT_EQ(narrow->net_ip, "192.168.100.200");
    const auto wide = Settings::from_text("[reseau]\nadresse=\"" + std::string(40, 'M') + "\"\n");
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->net_ip, "127.0.0.1");
}

// Whatever the lobby lets a player type (its characters, 40 at most, 188 px
// with the cursor in the game's font) is stored and loads back unchanged.
TEST(SettingsRead, EveryTypedAddressLoadsBack) {
    // The 65 characters the lobby accepts. Should its set grow, this one must grow too, or
    // addresses that can be typed would go untested.
    const std::string typeable = "0123456789.:-abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (size_t start = 0; start < typeable.size(); ++start) {
        // The steps vary the mix of narrow and wide letters. Step 1 takes neighbours, step 7
        // shares no factor with 65 and so runs through the whole set, and step 13 repeats five
        // characters: from "0" it gives "0", "a", "n", "A", "N" and then "0" again.
        for (size_t step : {size_t{1}, size_t{7}, size_t{13}}) {
            Settings s;
            // The default address is not empty, and typing has to start from nothing.
            s.net_ip.clear();
            for (size_t k = 0;; ++k) {
                const char c = typeable[(start + k * step) % typeable.size()];
                // Tests the text with the next character and the cursor before adding it, so the
                // address kept is the longest that still fits. If the reader were stricter by a
                // single pixel or character, such an address would come back as the default.
                if (s.net_ip.size() >= 40 || CardArt::text_w(s.net_ip + c + "_") > 188) break;
                s.net_ip += c;
            }
            SCOPED_TRACE(s.net_ip);
            // Read with the game's font, because the limit of 188 px above was measured with it;
            // six_px would give other widths.
            const auto back = Settings::from_text(s.to_text());
            ASSERT_TRUE(back);
            EXPECT_EQ(back->net_ip, s.net_ip);
        }
    }
}

// The stored story state, key by key.
TEST(SettingsRead, SafeStory) {
    // A story is refused whole when a required key is missing or one of its containers has the
    // wrong type. A wrong value inside a sound structure is put right on its own, as the cases
    // further down show.
    const ordered_json base = some_story().to_json();
    for (const char* k : {"chapter", "rank", "elegance", "allies", "needles", "flags", "stop", "ship", "coque", "moral",
                          "gold", "log", "ending"}) {
        // Each key is removed from a fresh copy, so that just one is missing at a time.
        ordered_json v = base;
        v.erase(k);
        EXPECT_FALSE(safe_story(v)) << "without " << k;
    }
    for (const auto& [k, bad] : std::vector<std::pair<const char*, ordered_json>>{
             {"allies", "melie"}, {"log", ordered_json::object()}, {"flags", ordered_json::array()}, {"ship", "x"}}) {
        ordered_json v = base;
        v[k] = bad;
        EXPECT_FALSE(safe_story(v)) << k;
    }
    EXPECT_FALSE(safe_story(ordered_json::array()));
    ordered_json no_end = base;
    // The base state writes an "ending" key that is empty, so the key is present here; it is the
    // empty value that chapter 20 does not accept.
    no_end["chapter"] = 20;
    EXPECT_FALSE(safe_story(no_end));  // chapter 20 needs an ending

    struct Case {
        const char* what;
        std::function<void(ordered_json&)> edit;
        std::function<void(const StoryState&)> check;
    };
    const Case cases[] = {
        {"ranges", [](ordered_json& v) {
             // Values beyond both ends of their ranges. 1e20 does not fit an int64_t, so the gold
             // has to be limited before it is converted.
             v["chapter"] = -4; v["rank"] = 9; v["elegance"] = -1000; v["needles"] = 70; v["coque"] = 0;
             v["gold"] = 1e20; v["tresor"] = 5000; v["voyage"] = 0; v["act_seen"] = 9; },
         [](const StoryState& s) {
             EXPECT_EQ(s.chapter, 0); EXPECT_EQ(s.rank, 2); EXPECT_EQ(s.elegance, -99); EXPECT_EQ(s.needles, 7);
             EXPECT_EQ(s.coque, 1); EXPECT_EQ(s.gold, 20); EXPECT_EQ(s.tresor, 999); EXPECT_EQ(s.voyage, 1);
             EXPECT_EQ(s.act_seen, 5); }},
        {"defaults of the optional keys", [](ordered_json& v) {
             // Most of these keys hold something other than their default in the base state, so
             // the defaults seen afterwards can come from nowhere but the missing keys. The voyage
             // starts at 1 and not at 0.
             for (const char* k : {"tresor", "voyage", "act_seen", "said", "result", "playing", "last", "last_text", "approach"}) v.erase(k); },
         [](const StoryState& s) {
             EXPECT_EQ(s.tresor, 0); EXPECT_EQ(s.voyage, 1); EXPECT_TRUE(s.said.empty()); EXPECT_FALSE(s.result);
             EXPECT_FALSE(s.playing); EXPECT_FALSE(s.last); EXPECT_EQ(s.approach, StoryApproach::none); }},
        {"allies: known, once", [](ordered_json& v) { v["allies"] = {"melie", "zorro", "melie", 3, "clou"}; },
         [](const StoryState& s) { EXPECT_EQ(s.allies, (std::vector<std::string>{"melie", "clou"})); }},
        {"flags only when true", [](ordered_json& v) {
             // A flag needs a real boolean: 1 and "true" both leave it unset, whereas the wreck
             // count is a bounded number.
             v["flags"] = {{"bastien_coule", 1}, {"anis_attend", true}, {"repris_veuve", "true"}, {"naufrages", 0}}; },
         [](const StoryState& s) {
             EXPECT_FALSE(s.flags.bastien_coule); EXPECT_TRUE(s.flags.anis_attend); EXPECT_FALSE(s.flags.repris_veuve);
             EXPECT_EQ(s.flags.naufrages, 0); }},
        {"wrecks bounded", [](ordered_json& v) { v["flags"] = {{"naufrages", 1000}}; },
         [](const StoryState& s) { EXPECT_EQ(s.flags.naufrages, 99); }},
        {"ids that name nothing", [](ordered_json& v) {
             v["stop"] = "x"; v["approach"] = "fuir"; v["last"] = "gagne"; v["playing"] = 1; },
         [](const StoryState& s) {
             EXPECT_EQ(s.stop, ""); EXPECT_EQ(s.approach, StoryApproach::none); EXPECT_FALSE(s.last); EXPECT_FALSE(s.playing); }},
        {"last text too long", [](ordered_json& v) { v["last_text"] = std::string(400, 'a'); },
         [](const StoryState& s) { EXPECT_EQ(s.last_text, ""); }},
        {"said: valid, distinct, at most 28", [](ordered_json& v) {
             // Seven names by four endings make 28 valid entries, and that is the most there can
             // be without repeats. The list opens with a duplicate, an unknown name, an unknown
             // ending and a number, all dropped; "melie:final" comes round again in the loop but
             // keeps its first place.
             ordered_json said = ordered_json::array({"melie:final", "melie:final", "x:final", "melie:x", 3});
             for (const char* a : {"melie", "louis", "anis", "bastien", "tonnerre", "clou", "rosalba"})
                 for (const char* k : {"aiguille", "compagnie", "pirate", "final"}) said.push_back(std::string(a) + ":" + k);
             v["said"] = said; },
         [](const StoryState& s) { EXPECT_EQ(s.said.size(), 28u); EXPECT_EQ(s.said.front(), "melie:final"); }},
        {"result of three only", [](ordered_json& v) { v["result"] = {"butin", 99, -1}; },
         [](const StoryState& s) { ASSERT_TRUE(s.result); EXPECT_EQ(*s.result, (StoryResult{StoryOutcome::butin, 30, 0})); }},
        {"result of two dropped", [](ordered_json& v) { v["result"] = {"butin", 9}; },
         [](const StoryState& s) { EXPECT_FALSE(s.result); }},
        {"log entries", [](ordered_json& v) {
             // Two of the five entries remain. {1, 2} is too short, "x" is no list and "gagne" is
             // no outcome, so those go entirely. The first entry is kept with chapter 25 cut to 19
             // and rank 7 to 2, and its missing texts are empty. The last keeps its outcome and
             // loses its three overlong texts, which are emptied rather than shortened.
             v["log"] = {{25, 7, "coule"}, {1, 2}, "x", {3, 1, "gagne", "t"}, {4, 0, "butin", std::string(400, 'a'), std::string(60, 'b'), std::string(24, 'c')}}; },
         [](const StoryState& s) {
             ASSERT_EQ(s.log.size(), 2u);
             EXPECT_EQ(s.log[0].chapter, 19); EXPECT_EQ(s.log[0].rank, 2); EXPECT_EQ(s.log[0].text, "");
             EXPECT_EQ(s.log[1].outcome, StoryOutcome::butin);
             EXPECT_EQ(s.log[1].text, ""); EXPECT_EQ(s.log[1].title, ""); EXPECT_EQ(s.log[1].foe, ""); }},
        {"nameless ship keeps its type", [](ordered_json& v) { v["ship"] = {{"type", 7}, {"hull", 2}}; },
         [](const StoryState& s) { EXPECT_EQ(s.ship.type, 3); EXPECT_EQ(s.ship.name, ""); EXPECT_FALSE(s.ship.hull); }},
        {"crew: 1 to 20, and a chébec's minimum", [](ordered_json& v) { v["ship"]["type"] = 3; v["moral"] = 2; },
         [](const StoryState& s) { EXPECT_EQ(s.moral, 10); }},
        {"crew above 20", [](ordered_json& v) { v["moral"] = 25; }, [](const StoryState& s) { EXPECT_EQ(s.moral, 20); }},
        {"finished voyage", [](ordered_json& v) { v["chapter"] = 20; v["ending"] = "large"; },
         [](const StoryState& s) { EXPECT_TRUE(s.finished()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each edit works on its own copy of the base, so the cases do not depend on their order.
        ordered_json v = base;
        c.edit(v);
        const auto st = safe_story(v);
        // None of these edits may cost the whole story; a case that did would belong with the
        // refusals above.
        ASSERT_TRUE(st);
        c.check(*st);
    }
}
