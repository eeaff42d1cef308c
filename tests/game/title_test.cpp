// The title, one-player, multiplayer, duel and lobby screens: what each
// registers, in which order and where, the texts they format, and what the
// lobby offers for each state of the link.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "art/canvas.h"
#include "art/card_art.h"
#include "art/menu_art.h"
#include "art/pixel_font.h"
#include "fake_host.h"
#include "game/main.h"
#include "modes/feats.h"

namespace {

// Fixture for the menu tests: it puts Main on a FakeHost, opens a screen with show, then reads
// back the focus list, the registered buttons and the frame's pixels. `host` is declared before
// `m` because Main is built from it and must be destroyed first.
struct Titles : ::testing::Test {
    FakeHost host;
    Main m{host};
    void SetUp() override {
        start_passive(m);
        // The pointer starts outside the window, so no entry is hovered and a screen shows its
        // resting state. Tests that need a hover go through point, which brings the mouse back in.
        m.mouse_left();
    }
    // The screen drawn twice, so that the focus list is this layout's.
    void show(Mode mode) {
        m._go_menu(mode);
        m.redraw();
        m.redraw();
    }
    // Copies the ids into plain strings, so a list can be compared with literals and a later
    // redraw cannot change it. It reflects the last layout drawn, so draw before calling it.
    std::vector<std::string> ids() const {
        std::vector<std::string> out;
        for (const auto& id : m.menus.focus_ids) out.push_back(id.str());
        return out;
    }
    Rect rect_of(std::string_view id) const {
        for (const auto& b : m.scr.buttons)
            if (b.id == id) return b.r;
        // An impossible rectangle stands for "not registered". The lobby tests rely on it: a width
        // of -1 proves that a button is absent from the layout.
        return {-1, -1, -1, -1};
    }
    // Whether every pixel of `text` as the font draws it at `pos` shows in
    // exactly `col` on the screen: the text is there, in that colour.
    // A see-through text may also sit on its own shadow: `or_col`.
    bool text_shows(Vec2 pos, std::string_view text, const Color& col, int tol = 0,
                    std::optional<Color> or_col = std::nullopt) const {
        // The text is drawn alone on an image of the screen's size, which then serves as a mask:
        // its pixels say where to look in the real frame. What surrounds the text is not compared,
        // so a longer text starting with the same glyphs matches too.
        Image alone(Screen::W, Screen::H);
        Canvas c(alone);
        CardArt::text(c, pos, text, WHITE);
        // Without `or_col`, `also` equals `want` and the second comparison changes nothing.
        const Rgba8 want = Rgba8::of(col), also = Rgba8::of(or_col.value_or(col));
        // The tolerance applies to red, green and blue separately; alpha is ignored. With tol 2, a
        // channel wanted at 100 passes from 98 to 102.
        auto near = [tol](const Rgba8& p, const Rgba8& w) {
            return std::abs(p.r - w.r) <= tol && std::abs(p.g - w.g) <= tol && std::abs(p.b - w.b) <= tol;
        };
        const auto* px = reinterpret_cast<const Rgba8*>(m.frame_pixels());
        int n = 0;
        for (int y = 0; y < Screen::H; ++y)
            for (int x = 0; x < Screen::W; ++x) {
                // Fully opaque mask pixels count as the glyph; the others are skipped, since what
                // lies behind them would show through in the frame.
                if (alone.get(x, y).a != 255) continue;
                ++n;
                const Rgba8 p = px[y * Screen::W + x];
                if (!near(p, want) && !near(p, also)) return false;
            }
        // An empty text, or one drawn wholly off the screen, leaves no pixel to compare. Returning
        // false there keeps a check from passing without having looked at anything.
        return n > 0;
    }
    bool centred_shows(double cx, double y, std::string_view text, const Color& col) const {
        // Turns a centre into the left edge that the drawing call takes: a text 100 px wide
        // centred on 320 starts at 270.
        return text_shows({cx - CardArt::text_w(text) / 2, y}, text, col);
    }
    // Reads the frame as rows of Screen::W pixels. There is no bounds check, so x and y must lie
    // on the screen.
    Rgba8 pixel(int x, int y) const { return reinterpret_cast<const Rgba8*>(m.frame_pixels())[y * Screen::W + x]; }
    // mouse_entered undoes the mouse_left of SetUp before the position is set. Frames then run on
    // the host, so the hover read afterwards belongs to the new place.
    void point(double x, double y) {
        m.mouse_entered();
        host.mx = x;
        host.my = y;
        host.run(m, 2);
    }
};

TEST_F(Titles, TheTitleBoardListsItsSixEntriesInOrder) {
    show(Mode::title);
    EXPECT_EQ(ids(), (std::vector<std::string>{"solo", "multi", "regles", "hauts", "options", "quitter"}));
    // Entries are 18 px high and 19 px apart, which leaves a 1 px gap: the first starts at 102,
    // the second at 121, the sixth at 197. Their 132 px are centred on x 320 (254 + 66).
    for (size_t k = 0; k < m.menus.focus_rects.size(); ++k)
        EXPECT_EQ(m.menus.focus_rects[k], (Rect{254, 102 + 19.0 * static_cast<double>(k), 132, 18})) << k;
}

TEST_F(Titles, EachMenuRegistersItsControlsInFocusOrder) {
    struct Case {
        Mode mode;
        // Picks between the two forms of the duel screen. With two players there is no opponent
        // level to choose, so "opt_niveau" leaves the list and the first ship takes the first
        // focus.
        bool two;
        std::vector<std::string> ids;
    };
    const std::vector<Case> cases = {
        {Mode::solo, false, {"histoire", "campagne", "duel", "defi", "retour"}},
        {Mode::multi, false, {"deux", "reseau", "retour"}},
        {Mode::duel, false, {"opt_niveau", "opt_navire0", "opt_navire1", "opt_premier", "opt_mer", "lancer", "retour"}},
        {Mode::duel, true, {"opt_navire0", "opt_navire1", "opt_premier", "opt_mer", "lancer", "retour"}},
        {Mode::reseau, false, {"heberger", "ip", "rejoindre", "retour"}},
    };
    for (const Case& c : cases) {
        // Set before show, because the controls are registered while the screen is drawn.
        m.menus.duel_for_two = c.two;
        show(c.mode);
        EXPECT_EQ(ids(), c.ids) << key_of(c.mode) << " two=" << c.two;
        EXPECT_EQ(rect_of("retour"), (Rect{24, 276, 96, 18})) << key_of(c.mode);
    }
}

TEST_F(Titles, TheScreensPlaceTheirControlsWhereTheyBelong) {
    show(Mode::solo);
    // Cards 142 px wide start 154 px apart, so 12 px separate neighbours.
    const std::array<double, 4> xs = {16, 170, 324, 478};
    const std::array<std::string_view, 4> solo = {"histoire", "campagne", "duel", "defi"};
    for (size_t i = 0; i < 4; ++i) {
        const Rect r = rect_of(solo[i]);
        EXPECT_EQ(r.x, xs[i]) << solo[i];
        EXPECT_EQ(r.w, 142) << solo[i];
        EXPECT_EQ(r.h, 176) << solo[i];
    }
    show(Mode::multi);
    EXPECT_EQ(rect_of("deux").x, 160);
    EXPECT_EQ(rect_of("reseau").x, 330);
    EXPECT_EQ(rect_of("reseau").w, 150);

    m.menus.duel_for_two = false;
    show(Mode::duel);
    const std::array<std::string_view, 5> rows = {"opt_niveau", "opt_navire0", "opt_navire1", "opt_premier", "opt_mer"};
    // Rows 20 px high, 22 px apart: the fifth starts at 44 + 88 = 132. With two players the level
    // row goes and the others move up one step, so "opt_navire0" passes from 66 to 44.
    for (size_t k = 0; k < rows.size(); ++k)
        EXPECT_EQ(rect_of(rows[k]), (Rect{194, 44 + 22.0 * k, 252, 20})) << rows[k];
    EXPECT_EQ(rect_of("lancer"), (Rect{226, 220, 188, 20}));
    m.menus.duel_for_two = true;
    show(Mode::duel);
    EXPECT_EQ(rect_of("opt_navire0"), (Rect{194, 44, 252, 20})) << "two players: the left ship comes first";
    EXPECT_EQ(m.menus.focus_ids[0], "opt_navire0");

    show(Mode::reseau);
    EXPECT_EQ(rect_of("heberger"), (Rect{220, 66, 200, 20}));
    EXPECT_EQ(rect_of("ip"), (Rect{220, 108, 200, 18}));
    EXPECT_EQ(rect_of("rejoindre"), (Rect{220, 132, 200, 20}));
}

TEST_F(Titles, TheProgressLineSaysHowFarThePlayerHasCome) {
    struct Case {
        int round, done;
        int64_t played, won;
        size_t feats;
        std::string line;
    };
    // The round picks the wording, and the stops taken pick between none, a count with its
    // singular, and finished at 8. The games and wins appear together once a game was played, even
    // with 0 wins; the feats appear from the first one. So {2, 7, 0, 0, 2} gives the stops and the
    // feats with no games between them.
    const std::vector<Case> cases = {
        {1, 0, 0, 0, 0, "Campagne : aucune escale prise"},
        {1, 1, 5, 2, 1, "Campagne : 1 escale sur 8 · parties : 5 · victoires : 2 · hauts faits : 1/16"},
        {1, 3, 0, 0, 0, "Campagne : 3 escales sur 8"},
        {1, 8, 40, 31, 16, "Campagne finie : la mer est à toi · parties : 40 · victoires : 31 · hauts faits : 16/16"},
        {2, 0, 12, 0, 0, "Tempêtes : aucune escale prise · parties : 12 · victoires : 0"},
        {2, 7, 0, 0, 2, "Tempêtes : 7 escales sur 8 · hauts faits : 2/16"},
        {2, 8, 1, 1, 0, "Tempêtes domptées : la mer est à toi · parties : 1 · victoires : 1"},
    };
    const std::vector<std::string> all = Feats::ids();
    for (const Case& c : cases) {
        m.settings.camp_round = c.round;
        m.settings.camp_done = c.done;
        m.settings.played = c.played;
        m.settings.won = c.won;
        // Takes the first ids of the real list. The count must not exceed the list's size, or the
        // range would run past its end; the case with 16 feats therefore needs at least 16 ids.
        m.settings.feats.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(c.feats));
        EXPECT_EQ(m._title_progress().view(), c.line);
    }
}

TEST_F(Titles, TheProgressLineShowsInItsColour) {
    m.settings.camp_done = 2;
    m.settings.played = 3;
    m.settings.won = 1;
    show(Mode::title);
    // The expected text comes from the same method the wording test checks, so this test is about
    // place and colour.
    EXPECT_TRUE(centred_shows(320, 282, m._title_progress().view(), Color::rgb(0xffe9b0)));
    EXPECT_TRUE(centred_shows(320, 85, "Duel de navires en pleine mer", Color::rgb(0xf4ecd4)));
}

TEST_F(Titles, TheTitleTipsTurnEverySixSeconds) {
    struct Case {
        double t;
        size_t tip;
    };
    // The tip is the whole number of six-second steps, modulo 14. At 47 that is 7; at 84 step 14
    // wraps to 0; 6 * 14 * 3 + 13 = 265 gives step 44, hence tip 2. The second line is the next
    // tip, so at 83.9 it wraps from 13 to 0.
    const std::vector<Case> cases = {{0, 0}, {5.9, 0}, {6, 1}, {47, 7}, {83.9, 13}, {84, 0}, {6 * 14 * 3 + 13, 2}};
    show(Mode::title);
    for (const Case& c : cases) {
        m.t = c.t;
        const auto tips = m._title_tips();
        EXPECT_EQ(tips.tip1, Main::TITLE_TIPS[c.tip]) << c.t;
        EXPECT_EQ(tips.tip2, Main::TITLE_TIPS[(c.tip + 1) % 14]) << c.t;
    }
    m.t = 13;
    // _title_tips follows the clock by itself, but the pixels change only once the frame is drawn
    // again.
    m.redraw();
    EXPECT_TRUE(centred_shows(320, 306, Main::TITLE_TIPS[2], Color::rgb(0xefe4c8)));
    EXPECT_TRUE(centred_shows(320, 320, Main::TITLE_TIPS[3], Color::rgb(0xcdbb92)));
}

TEST_F(Titles, AnEntrysTipTakesTheTipLineAndTheSecondLineGoes) {
    // An entry without a tip would make the comparisons below meaningless, so the test stops here
    // if "multi" has none.
    ASSERT_FALSE(m._menu_tip_of("multi").empty());
    show(Mode::title);
    point(300, 102 + 19 + 9);  // over "Multijoueur"
    EXPECT_EQ(m.menus.hover_id, "multi");
    auto tips = m._title_tips();
    EXPECT_EQ(tips.tip1, m._menu_tip_of("multi"));
    EXPECT_TRUE(tips.tip2.empty());
    EXPECT_TRUE(centred_shows(320, 306, m._menu_tip_of("multi"), Color::rgb(0xefe4c8)));
    // The keyboard takes over: the focused entry's tip, wherever the mouse is.
    m.key_down(KeyEvent{Key::down, Key::down, false, false, false, false});
    m.redraw();
    tips = m._title_tips();
    // The expected tip is looked up through the current focus index, so the test does not depend
    // on which entry the key lands on.
    EXPECT_EQ(tips.tip1, m._menu_tip_of(m.menus.focus_ids[static_cast<size_t>(m.menus.menu_focus)].view()));
    EXPECT_TRUE(tips.tip2.empty());
    // The mouse off the board: the title tips again, both lines.
    point(40, 40);
    tips = m._title_tips();
    EXPECT_FALSE(tips.tip2.empty());
}

TEST_F(Titles, TheVersionIsAHoverZone) {
    const std::string v = std::string("v") + FULGADES_VERSION;
    const double w = CardArt::text_w(v);
    show(Mode::title);
    // The version ends at x 634, so its middle depends on its width; computing it keeps the test
    // valid when the version's length changes. The zone holds y 344 but not y 337.
    point(634 - w / 2, 344);
    EXPECT_EQ(m.menus.hover_id, "version");
    point(634 - w / 2, 337);
    EXPECT_NE(m.menus.hover_id, "version");
}

TEST_F(Titles, TheDuelNotesNameEachShipOnceAndTheRandomOneWhenNeeded) {
    struct Case {
        bool two;
        int s0, s1;
        int64_t played, won;
        std::vector<std::string> notes;
    };
    const std::string second = "Le second à jouer reçoit 4 or de plus.";
    const std::string random = "Au hasard : un des quatre navires, chacun son trait.";
    const std::string galion = "Galion : -1 dégât par carte Canons ennemie.";
    const std::string chebec = "Chébec : part avec 10 marins.";
    // The notes come in a fixed order: the record against this level, the left ship, the right
    // ship if it differs, the random line once, then the second player's bonus. Ship 4 is the
    // random one, so {4, 0} gives the galion before the random line. The record needs a duel
    // played and is dropped with two players, as the last case shows with 5 played.
    const std::vector<Case> cases = {
        {false, 0, 0, 0, 0, {galion, second}},
        {false, 4, 0, 0, 0, {galion, random, second}},
        {false, 4, 4, 0, 0, {random, second}},
        {false, 0, 3, 0, 0, {galion, chebec, second}},
        {false, 3, 0, 1, 1, {"Contre Normal : 1 victoire en 1 duel.", chebec, galion, second}},
        {false,
         2,
         4,
         5,
         0,
         {"Contre Normal : 0 victoire en 5 duels.", "Goélette : garde deux cartes, +6 or au départ.", random, second}},
        {true, 1, 1, 5, 3, {"Frégate : ses Canons coûtent 1 or de moins.", second}},
    };
    for (const Case& c : cases) {
        m.menus.duel_for_two = c.two;
        m.settings.level = 1;
        m.settings.duel_ships = {c.s0, c.s1};
        // Records are stored per level, so index 1 goes with the level 1 set above. The check
        // after the loop uses index 2 with level 2 to show that the line follows the chosen level.
        m.settings.duel_rec[1] = {c.played, c.won};
        std::vector<std::string> got;
        for (const auto& n : m._duel_notes()) got.push_back(n.str());
        EXPECT_EQ(got, c.notes) << c.s0 << "/" << c.s1;
    }
    m.settings.duel_rec[2] = {4, 2};
    m.settings.level = 2;
    m.menus.duel_for_two = false;
    m.settings.duel_ships = {4, 4};
    EXPECT_EQ(m._duel_notes()[0].view(), "Contre Difficile : 2 victoires en 4 duels.");
}

TEST_F(Titles, TheDuelNotesShowUnderTheLastRow) {
    m.settings.duel_ships = {0, 0};
    m.menus.duel_for_two = false;
    show(Mode::duel);
    // Ink at 0.75 over the dark paper of the panel.
    const Color ink = MenuArt::PAPER_INK;
    const Color seen = blend(MenuArt::BOX_FILL, ink, 0.75);
    // Part of the see-through ink lies over the text's own shadow, which darkens the paper first.
    // Both blends are accepted, with a tolerance of 2 per channel for rounding.
    const Color on_shadow = blend(blend(MenuArt::BOX_FILL, Color{0, 0, 0, 1}, 0.6), ink, 0.75);
    // Five rows: the last at 132, the notes from 168; four rows: from 146.
    auto shows_at = [&](double y, std::string_view text) { return text_shows({200, y}, text, seen, 2, on_shadow); };
    EXPECT_TRUE(shows_at(168, "Galion : -1 dégât par carte Canons ennemie."));
    // One row fewer puts the last row at 110 instead of 132, and the notes stay 36 px below it:
    // 146 instead of 168.
    m.menus.duel_for_two = true;
    show(Mode::duel);
    EXPECT_TRUE(shows_at(146, "Galion : -1 dégât par carte Canons ennemie."));
}

TEST_F(Titles, TheSoloCardsSayWhereEachGameStands) {
    struct Case {
        std::function<void(Settings&)> set;
        int card;
        std::string status;
    };
    const std::vector<Case> cases = {
        {[](Settings& s) { s.story_st.reset(); }, 0, "À commencer"},
        {[](Settings& s) {
             s.story_st = StoryState{};
             // Chapters are counted from 0 and shown from 1, so 4 reads "Chapitre 5". The
             // campaign's stops work alike: 5 taken means the sixth is next.
             s.story_st->chapter = 4;
         },
         0, "Chapitre 5 sur 20"},
        {[](Settings& s) {
             s.story_st = StoryState{};
             s.story_st->chapter = 20;
             s.story_st->ending = "port";
         },
         0, "Voyage fini !"},
        {[](Settings& s) { s.camp_done = 0; }, 1, "Escale 1 sur 8"},
        {[](Settings& s) { s.camp_done = 5; }, 1, "Escale 6 sur 8"},
        {[](Settings& s) { s.camp_done = 8; }, 1, "Campagne finie !"},
        {[](Settings& s) {
             s.camp_round = 2;
             s.camp_done = 2;
         },
         1, "Tempêtes : escale 3 sur 8"},
        {[](Settings& s) {
             s.camp_round = 2;
             s.camp_done = 8;
         },
         1, "Tempêtes domptées !"},
        {[](Settings& s) { s.level = 0; }, 2, "Adversaire : Facile"},
        {[](Settings& s) { s.level = 2; }, 2, "Adversaire : Difficile"},
        {[](Settings& s) { s.defi_best.clear(); }, 3, "Pas encore gagné"},
    };
    for (const Case& c : cases) {
        // Each case sets just the fields it is about. Starting from fresh settings keeps, for
        // instance, the second round of one case from changing the wording of the next.
        m.settings = Settings{};
        c.set(m.settings);
        EXPECT_EQ(m._solo_card(c.card).status.view(), c.status) << c.card;
    }
    EXPECT_EQ(m._solo_card(2).id, "duel");
    EXPECT_EQ(m._solo_card(3).id, "defi");
}

TEST_F(Titles, TheDailyCardNamesTheFoeTheShipAndTheRuleInLowerCase) {
    EXPECT_EQ(
        m._solo_card(3).text,
        "Contre Dame Ondine, en Difficile, avec une goélette. Règle du jour : mer forte, et la tempête se lève au "
        "13e tour.");
    m.settings.defi_best[20250301] = 14;
    // A better score on another day must not show: records are looked up by the host's current
    // day, and the record disappears once that day changes.
    m.settings.defi_best[20250228] = 9;
    EXPECT_EQ(m._solo_card(3).status.view(), "Record du jour : 14 tours");
    host.today = 20250302;
    EXPECT_EQ(m._solo_card(3).status.view(), "Pas encore gagné");
    EXPECT_NE(m._solo_card(3).text.find("Règle du jour : "), std::string_view::npos);
}

TEST_F(Titles, TheDailyCardTextKeepsClearOfItsStatusEveryDay) {
    // Six lines from 98 px below the card's top, 10 px apart, end clear of
    // the status 10 px above its bottom (176 px high).
    for (int64_t y = 2025; y <= 2026; ++y)
        for (int64_t mo = 1; mo <= 12; ++mo)
            for (int64_t d = 1; d <= 28; ++d) {
                // The day is packed as year, month and day in decimal digits. Stopping at 28 keeps
                // each date valid in any month without a calendar.
                host.today = y * 10000 + mo * 100 + d;
                const std::string text(m._solo_card(3).text);
                EXPECT_LE(CardArt::wrap_text(text, 142 - 18, PixelFont::font()).size(), 6u) << host.today << text;
            }
    // The longest rule after a long foe name: the rule goes by its name.
    host.today = 20250715;
    EXPECT_EQ(m._solo_card(3).text,
              "Contre l'amiral Poudrebrune, en Difficile, avec une frégate. Règle du jour : pavillons noirs.");
}

TEST_F(Titles, TheMultiplayerScreenShowsTheNetworkNote) {
    // Set before show, so the test also proves that the note survives the change of screen.
    m.netplay.net_note = "L'adversaire a quitté la partie.";
    show(Mode::multi);
    EXPECT_TRUE(centred_shows(340, 310, m.netplay.net_note, Color::rgb(0xff9a8a)));
}

// A host link that another Net joins on this machine.
struct LinkPair {
    Net other;
    // Polls both ends from this thread until the condition holds, for at most 400 rounds of 5 ms,
    // about two seconds. The final call to `done` tells success from running out of rounds.
    static bool wait_for(const std::function<bool()>& done, Net& a, Net& b) {
        for (int i = 0; i < 400 && !done(); ++i) {
            a.poll();
            b.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
};

TEST_F(Titles, TheLobbyOffersWhatTheLinksStateAllows) {
    // A fixed list replaces the system's answer, so the lobby does not depend on the network of
    // the machine running the tests.
    m.titles.local_addresses = [] { return std::vector<std::string>{"10.0.0.5", "192.168.1.12"}; };
    // No link.
    show(Mode::reseau);
    EXPECT_EQ(ids(), (std::vector<std::string>{"heberger", "ip", "rejoindre", "retour"}));
    const std::string none = m._net_key();
    EXPECT_EQ(none, "");
    // Hosting, nobody yet.
    ASSERT_TRUE(m.net.host(0));
    m.redraw();
    m.redraw();
    EXPECT_EQ(ids(), (std::vector<std::string>{"net_annuler", "retour"}));
    EXPECT_EQ(rect_of("net_annuler"), (Rect{220, 132, 200, 20}));
    EXPECT_EQ(rect_of("heberger").w, -1);
    const std::string hosting = m._net_key();
    // Joining a host that is not there yet (no frame runs, so it stays joining).
    const int port = m.net.local_port();
    m.net.close();
    ASSERT_TRUE(m.net.join("127.0.0.1", port));
    m.redraw();
    m.redraw();
    EXPECT_EQ(ids(), (std::vector<std::string>{"net_annuler", "retour"}));
    EXPECT_EQ(rect_of("net_annuler"), (Rect{220, 96, 200, 20}));
    const std::string joining = m._net_key();
    m.net.close();
    // Connected, waiting for the game: only cancelling.
    LinkPair pair;
    ASSERT_TRUE(pair.other.host(0));
    ASSERT_TRUE(m.net.join("127.0.0.1", pair.other.local_port()));
    // Both ends are awaited: one side may report the connection before the other has seen it.
    ASSERT_TRUE(LinkPair::wait_for([&] { return m.net.connected && pair.other.connected; }, m.net, pair.other));
    m.redraw();
    m.redraw();
    EXPECT_EQ(ids(), (std::vector<std::string>{"net_annuler", "retour"}));
    EXPECT_EQ(rect_of("heberger").w, -1);
    EXPECT_EQ(rect_of("rejoindre").w, -1);
    const std::string connected = m._net_key();
    // A click where "Héberger" and "Rejoindre" were leaves the link up.
    m.mouse_down({320, 76, 1});
    // y 76 falls inside the 66 to 86 span of "heberger" and y 142 inside the 132 to 152 span of
    // "rejoindre", so a leftover click zone would be hit here.
    m.mouse_down({320, 142, 1});
    EXPECT_TRUE(m.net.connected);
    EXPECT_TRUE(m.net.peer());
    // Each state its own layout key, so no stale rectangle moves the focus.
    EXPECT_NE(hosting, none);
    // Hosting, joining and connected offer the same two ids, but "net_annuler" sits at 132 when
    // hosting and at 96 when joining. The ids alone would not reveal that the layout changed; the
    // keys must.
    EXPECT_NE(joining, hosting);
    EXPECT_NE(connected, joining);
    EXPECT_NE(connected, hosting);
    m.net.close();
    show(Mode::reseau);
    EXPECT_EQ(ids(), (std::vector<std::string>{"heberger", "ip", "rejoindre", "retour"}));
}

TEST_F(Titles, AFailedJoinOffersHostingAndJoiningAgain) {
    // A port nobody listens on: hosted, then closed.
    ASSERT_TRUE(m.net.host(0));
    const int port = m.net.local_port();
    m.net.close();
    show(Mode::reseau);
    ASSERT_TRUE(m.net.join("127.0.0.1", port));
    m.redraw();
    m.redraw();
    EXPECT_EQ(ids(), (std::vector<std::string>{"net_annuler", "retour"}));
    EXPECT_EQ(m.net.status, "Connexion à 127.0.0.1…");
    // An idle link, there because wait_for polls two of them; the failure comes from polling
    // m.net.
    Net none;
    ASSERT_TRUE(LinkPair::wait_for([&] { return !m.net.peer(); }, m.net, none));
    m.redraw();
    m.redraw();
    EXPECT_EQ(ids(), (std::vector<std::string>{"heberger", "ip", "rejoindre", "retour"}));
    EXPECT_TRUE(centred_shows(320, 208, "Connexion impossible.", MenuArt::SOFT));
}

TEST_F(Titles, AHostListsAtMostThreeAddressesOrThisMachineAlone) {
    int asked = 0;
    m.titles.local_addresses = [&] {
        ++asked;
        return std::vector<std::string>{"10.0.0.5", "192.168.1.12", "192.168.1.13", "192.168.1.14"};
    };
    show(Mode::reseau);
    ASSERT_TRUE(m.net.host(0));
    m.redraw();
    m.redraw();
    // The lobby was already drawn twice without a link, so a total of 1 also shows that no address
    // was asked for before hosting.
    EXPECT_EQ(asked, 1) << "the system is asked once per link, not per frame";
    const Color accent = MenuArt::ACCENT;
    EXPECT_TRUE(text_shows({186, 90}, "10.0.0.5", accent));
    EXPECT_TRUE(text_shows({186, 102}, "192.168.1.12", accent));
    EXPECT_TRUE(text_shows({186, 114}, "192.168.1.13", accent));
    // Lines are 12 px apart, so a fourth address would sit at 126.
    EXPECT_FALSE(text_shows({186, 126}, "192.168.1.14", accent));
    EXPECT_TRUE(text_shows({170, 76}, "Donne à l'autre joueur une de ces adresses :", MenuArt::PAPER_INK));

    m.net.close();
    // Closing and hosting again makes a new link, which asks for the addresses afresh; an empty
    // answer must leave the host with the local line.
    m.titles.local_addresses = [] { return std::vector<std::string>{}; };
    ASSERT_TRUE(m.net.host(0));
    m.redraw();
    EXPECT_TRUE(text_shows({186, 90}, "127.0.0.1 (ce seul ordinateur)", accent));
    m.net.close();
}

TEST_F(Titles, TheLobbyStatusIsTheLinksOrTheDefaultWrapped) {
    show(Mode::reseau);
    const std::string def = "L'hôte joue à gauche et règle la mer comme pour une partie à deux.";
    const auto lines = CardArt::wrap_text(def, 300, PixelFont::font());
    // With no lines the loop below would check nothing and still pass.
    ASSERT_GE(lines.size(), 1u);
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(centred_shows(320, 208 + 10.0 * static_cast<double>(i), lines[i], MenuArt::SOFT)) << lines[i];
    // Joining shows the link's own status instead.
    ASSERT_TRUE(m.net.join("127.0.0.1", 9));
    m.redraw();
    EXPECT_TRUE(centred_shows(320, 208, m.net.status, MenuArt::SOFT));
    m.net.close();
}

TEST_F(Titles, TheAddressFieldShowsItsFocusAndItsCursor) {
    m.settings.net_ip = "192.168.1.12";
    show(Mode::reseau);
    // Not focused: paper-dark frame, dark fill, the address in ink.
    EXPECT_EQ(pixel(300, 108), Rgba8::of(MenuArt::PAPER_DARK));
    EXPECT_EQ(pixel(400, 116), Rgba8::of(Color::rgb(0x120c1e)));
    EXPECT_TRUE(text_shows({226, 121}, "192.168.1.12", MenuArt::PAPER_INK));
    // Focused (second in the list): the accent frame, the cursor while the
    // second is in its first half.
    m.menus.menu_focus = 1;
    m.t = 10.2;
    m.redraw();
    EXPECT_EQ(pixel(300, 108), Rgba8::of(MenuArt::ACCENT));
    // The cursor is drawn right after the address, so its x is the text's start plus its width. It
    // shows at 10.2, where the fraction is below one half, and is gone at 10.7.
    const double cx = 226 + CardArt::text_w("192.168.1.12");
    EXPECT_TRUE(text_shows({cx, 121}, "_", MenuArt::PAPER_INK));
    m.t = 10.7;
    m.redraw();
    EXPECT_FALSE(text_shows({cx, 121}, "_", MenuArt::PAPER_INK));
}

}  // namespace
