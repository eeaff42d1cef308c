// The campaign chart over the demonstration: the stops' marks, the selection
// by mouse, the captain's sheet, the ship strip and footer, and the progress
// reset.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "art/card_art.h"
#include "art/menu_art.h"
#include "fake_host.h"
#include "game/main.h"
#include "modes/campaign.h"
#include "rules/cards.h"

namespace {

struct CampaignChart : ::testing::Test {
    FakeHost host;
    Main m{host};

    void SetUp() override {
        m.start();
        m.mouse_left();
        host.run(m, 2);
    }

    // The chart with `done` stops taken and stop `pick` selected.
    void open(int done, int pick = -1, int round = 1) {
        m.settings.camp_done = done;
        m.settings.camp_round = round;
        m._go_menu(Mode::campagne);
        m.menus.camp_pick = pick >= 0 ? pick : std::min(done, 7);
        draw();
    }
    void draw() {
        m.menus.hover_id = "";
        m.redraw();
    }
    void mouse_at(Vec2 p) {
        m.mouse_entered();
        host.mx = p.x;
        host.my = p.y;
        host.run(m, 1);
        m.shell.mouse_active = true;
        draw();
    }
    Vec2 stop(int i) const { return m._stop_pos(i, Main::CAMP_CHART); }
    Rgba8 px(double x, double y) const { return m.screen.image().get(static_cast<int>(x), static_cast<int>(y)); }
    static Rgba8 icon_col(char k) { return Rgba8::of(*MenuArt::icon_cols().find(k)); }
    bool target(std::string_view id) const {
        for (const auto& b : m.scr.buttons)
            if (b.id == id) return true;
        return false;
    }
    // Pixels of exactly this colour in r.
    int count(const Rect& r, Color col) const {
        const Rgba8 want = Rgba8::of(col);
        int n = 0;
        for (int y = static_cast<int>(r.y); y < r.y + r.h; ++y)
            for (int x = static_cast<int>(r.x); x < r.x + r.w; ++x) n += px(x, y) == want;
        return n;
    }
};

TEST_F(CampaignChart, StopsSitOnTheirCaptainsChartPoints) {
    // (floor(x + 14 + 0.74 ax), floor(y + ay)) for the first and last captains.
    EXPECT_EQ(stop(0).x, 91);
    EXPECT_EQ(stop(0).y, 192);
    EXPECT_EQ(stop(7).x, 449);
    EXPECT_EQ(stop(7).y, 184);
    const Vec2 moved = m._stop_pos(3, {100.5, 20, 300, 200});
    EXPECT_EQ(moved.x, std::floor(100.5 + 14 + 310 * 0.74));
    EXPECT_EQ(moved.y, 140);
}

// Skulls on the stops taken, the pennant on the next one, padlocks beyond;
// fresh, with three stops taken, and with all eight.
TEST_F(CampaignChart, StopsShowSkullsPennantAndPadlocks) {
    for (const int done : {0, 3, 8}) {
        open(done);
        for (int i = 0; i < 8; ++i) {
            const Vec2 p = stop(i);
            if (i < done)
                EXPECT_EQ(px(p.x - 3, p.y - 1), icon_col('w')) << "skull on stop " << i + 1 << ", " << done;
            else if (i == done)
                EXPECT_EQ(px(p.x - 2, p.y - 2), icon_col('r')) << "pennant on stop " << i + 1;
            else
                EXPECT_EQ(px(p.x - 3, p.y), icon_col('g')) << "padlock on stop " << i + 1 << ", " << done;
            // Only the open stops take a click.
            EXPECT_EQ(target("camp_" + std::to_string(i)), i <= done) << i << ", " << done;
        }
    }
}

TEST_F(CampaignChart, TakenStopsOfferARematchTheNextOneABoarding) {
    for (const auto& [pick, label] : {std::pair{0, "Revanche"}, {2, "Revanche"}, {3, "À l'abordage !"}}) {
        open(3, pick);
        const Rect b = Main::CAMP_GO;
        std::vector<Rgba8> drawn;
        for (int y = static_cast<int>(b.y); y < b.y + b.h; ++y)
            for (int x = static_cast<int>(b.x); x < b.x + b.w; ++x) drawn.push_back(px(x, y));
        // The same button on its own, with the same focus, must give the same pixels.
        m.menus.focus_ids.clear();
        m.menus.focus_rects.clear();
        m._wbtn(b, label, "camp_go");
        size_t k = 0, differ = 0;
        for (int y = static_cast<int>(b.y); y < b.y + b.h; ++y)
            for (int x = static_cast<int>(b.x); x < b.x + b.w; ++x) differ += drawn[k++] != px(x, y);
        EXPECT_EQ(differ, 0u) << pick << " " << label;
    }
}

TEST_F(CampaignChart, HoverSelectsAnOpenStopButNeverAClosedOne) {
    open(3, 3);
    mouse_at(stop(1));
    EXPECT_EQ(m.menus.hover_id, "camp_1");
    EXPECT_EQ(m.menus.camp_pick, 1);
    mouse_at(stop(5));
    EXPECT_EQ(m.menus.hover_id, "camp_5");
    EXPECT_EQ(m.menus.camp_pick, 1);
    EXPECT_FALSE(target("camp_5"));
    // The closed stop's tip comes from the hover id; its words are the commands'.
    const std::string tip = m._menu_tip_of("camp_5");
    if (!tip.empty()) {
        EXPECT_EQ(tip, "Escale 6 : fermée. Gagne d'abord l'escale 4.");
    }
}

TEST_F(CampaignChart, SelectionNeverPassesTheNextStop) {
    // A selection left beyond the progress (the progress was reset) comes back.
    open(3, 7);
    EXPECT_EQ(m.menus.camp_pick, 3);
    open(8, 7);
    EXPECT_EQ(m.menus.camp_pick, 7);
    m.settings.camp_done = 0;
    draw();
    EXPECT_EQ(m.menus.camp_pick, 0);
    m.menus.camp_pick = -4;
    draw();
    EXPECT_EQ(m.menus.camp_pick, 0);
    // The arrows walk the open stops only.
    for (const auto& [done, top] : {std::pair{3, 3}, {8, 7}, {0, 0}}) {
        open(done, 0);
        for (int i = 0; i < 10; ++i) {
            m.key_down(KeyEvent{Key::right, Key::right, false, false, false, false});
            draw();
        }
        EXPECT_EQ(m.menus.camp_pick, top) << done;
        m.key_down(KeyEvent{Key::left, Key::left, false, false, false, false});
        draw();
        EXPECT_EQ(m.menus.camp_pick, std::max(0, top - 1)) << done;
    }
}

TEST_F(CampaignChart, FocusGoesToTheSheetBackAndTheShipStrip) {
    for (const auto& [done, strip] : {std::pair{0, "navire_camp"}, {3, ""}, {8, "nouvelle_campagne"}}) {
        open(done);
        std::vector<std::string> ids;
        for (const auto& id : m.menus.focus_ids) ids.push_back(id.str());
        std::vector<std::string> want = {"camp_go", "retour"};
        if (*strip) want.emplace_back(strip);
        EXPECT_EQ(ids, want) << done;
    }
}

// The sheet leaves out lines that would run under its button; no captain's
// texts should need it, in either campaign, closing up to 9 pixels a line.
TEST_F(CampaignChart, EveryCaptainsSheetFitsAboveItsButton) {
    for (const int round : {1, 2}) {
        for (int i = 0; i < 8; ++i) {
            open(i, i, round);
            const auto n = [](const std::vector<std::string>& v) { return 9.0 * static_cast<double>(v.size()); };
            double bottom = 82 + 10.0 * static_cast<double>(m.camp.title.size()) + 14 + 10 + (round == 2 ? 10 : 0) + 4 +
                            n(m.camp.rule) + 4 + n(m.camp.taunt);
            if (i < 7) bottom += 4 + n(m.camp.spoils);
            EXPECT_LE(bottom, Main::CAMP_GO.y - 6) << "stop " << i + 1 << " round " << round;
        }
    }
}

// The lines centred on 340 under the chart stay on the screen.
TEST_F(CampaignChart, StripLinesFitTheScreen) {
    const auto fits = [](std::string_view line) {
        const double w = CardArt::text_w(line);
        return 340 - w / 2 >= 4 && 340 + w / 2 <= Screen::W - 4;
    };
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(fits(Campaign::foe(i).text)) << i;
    for (const auto& [name, text] : GameState::TRAITS) EXPECT_TRUE(fits(std::string(name) + " : " + std::string(text)));
    EXPECT_TRUE(fits("Les huit capitaines en Difficile, plus solides et plus riches. Ton navire repart de zéro."));
    StoredLook look;
    look.name = "La Sirène des Sept Brumes";
    m.settings.camp_ship = look;
    m.settings.camp_deck = {{"gaffe", 9}, {"rhum", 9}};
    EXPECT_TRUE(fits(m._camp_ship_line().view()));
}

TEST_F(CampaignChart, FooterCountsTheStops) {
    struct Case {
        int done;
        const char* want;
    };
    for (const Case& c : {Case{0, "Escale 1 sur 8 · clique une escale ouverte, ou ← →"},
                          Case{3, "Escale 4 sur 8 · clique une escale ouverte, ou ← →"},
                          Case{7, "Escale 8 sur 8 · clique une escale ouverte, ou ← →"},
                          Case{8, "Toutes les escales sont prises : la mer est à toi !"}}) {
        m.settings.camp_done = c.done;
        EXPECT_EQ(m._camp_footer().view(), c.want) << c.done;
    }
}

TEST_F(CampaignChart, SpoilsLineNamesTheExtraCardsInIdOrder) {
    EXPECT_EQ(m._spoils_line(0), "À gagner : Fond de cale ou Gaffe.");
    EXPECT_EQ(m._spoils_line(1), "À gagner : Chanson ou Rhum.");
    EXPECT_EQ(m._spoils_line(7), "À gagner : Fulgade ou Boulets rouges.");
    // Out of range reads the nearest captain, as the campaign does.
    EXPECT_EQ(m._spoils_line(-3), m._spoils_line(0));
    EXPECT_EQ(m._spoils_line(99), m._spoils_line(7));
}

TEST_F(CampaignChart, PrizeLineOnlyForAStopStillToTakeAndNeverTheLast) {
    const Rect sheet = Main::CAMP_SHEET;
    struct Case {
        int done, pick;
        bool prize;
    };
    for (const Case& c :
         {Case{0, 0, true}, Case{3, 3, true}, Case{3, 1, false}, Case{7, 7, false}, Case{8, 7, false}}) {
        open(c.done, c.pick);
        EXPECT_EQ(count(sheet, MenuArt::GOOD) > 0, c.prize) << c.done << " " << c.pick;
    }
}

TEST_F(CampaignChart, ShipLineNamesTheShipItsStateAndTheCardsWon) {
    m.settings.camp_type = 1;
    m.settings.camp_coque = 22;
    m.settings.camp_moral = 9;
    m.settings.camp_ship.reset();
    m.settings.camp_deck.clear();
    EXPECT_EQ(m._camp_ship_line().view(), "Ta frégate : coque 22/30, 9 marins.");
    m.settings.camp_type = 0;
    m.settings.camp_deck = {{"gaffe", 1}};
    EXPECT_EQ(m._camp_ship_line().view(), "Ton galion : coque 22/30, 9 marins, 1 carte gagnée.");
    StoredLook look;
    look.name = "La Mouette";
    m.settings.camp_ship = look;
    m.settings.camp_type = 3;
    m.settings.camp_deck = {{"gaffe", 1}, {"rhum", 1}};
    EXPECT_EQ(m._camp_ship_line().view(), "La Mouette (chébec) : coque 22/30, 9 marins, 2 cartes gagnées.");
}

TEST_F(CampaignChart, ResetTouchesTheCampaignProgressOnly) {
    Settings& s = m.settings;
    s.camp_done = 5;
    s.camp_round = 2;
    s.camp_type = 3;
    StoredLook look;
    look.name = "Le Goéland";
    s.camp_ship = look;
    s.camp_coque = 17;
    s.camp_moral = 14;
    s.camp_deck = {{"rhum", 2}};
    s.camp_offer = {"rhum", "gaffe", "cale"};
    s.camp_picked = "reparer";
    s.played = 12;
    s.level = 2;
    s.feats = {"x"};
    Settings want = s;
    want.camp_done = 0;
    want.camp_coque = 30;
    want.camp_moral = 10;  // a chébec's least crew
    want.camp_deck.clear();
    want.camp_offer.clear();
    want.camp_picked.clear();
    m._camp_reset();
    EXPECT_TRUE(s == want);
    s.camp_type = 1;
    m._camp_reset();
    EXPECT_EQ(s.camp_moral, 6);
}

TEST_F(CampaignChart, ShipChoiceOnlyBeforeTheFirstStop) {
    m.settings.camp_done = 0;
    EXPECT_TRUE(m._camp_ship_free());
    m.settings.camp_done = 1;
    EXPECT_FALSE(m._camp_ship_free());
}

TEST_F(CampaignChart, LabelSitsInsideTheChartAndClearOfOtherStops) {
    const Rect r = Main::CAMP_CHART;
    for (int i = 0; i < 8; ++i) {
        const double w = CardArt::text_w(Campaign::foe(i).where) + 10;
        const double y = m._camp_label_y(i, r, w);
        const Vec2 p = stop(i);
        EXPECT_TRUE(y == p.y - 34 || y == p.y + 22) << i;
        EXPECT_GE(y, r.y + 16) << i;
        EXPECT_LE(y + 13, r.y + r.h - 8) << i;
    }
    // A narrow name fits above stop 2; a wide one would cover stop 3 and goes below.
    EXPECT_EQ(m._camp_label_y(1, r, 30), stop(1).y - 34);
    EXPECT_EQ(m._camp_label_y(1, r, 200), stop(1).y + 22);
    // Covering something either way, it stays above.
    EXPECT_EQ(m._camp_label_y(1, r, 440), stop(1).y - 34);
}

TEST_F(CampaignChart, StormCampaignShowsTheStormsGifts) {
    // The admiral's hull is already 30: only the gold grows.
    open(8, 4, 2);
    EXPECT_EQ(m.camp.storm, "Tempêtes : or +4");
    open(8, 0, 2);
    EXPECT_EQ(m.camp.storm, "Tempêtes : coque +3, or +4");
    // Its line explains itself under the mouse: below the name, two lines of
    // title, the ship and the level.
    ASSERT_EQ(m.camp.title.size(), 2u);
    mouse_at({490, 132});
    EXPECT_EQ(m.menus.hover_id, "camp_tempete");
    std::string rule;
    for (const auto& l : m.camp.rule) rule += l + " ";
    // The rule itself is rewritten by the game start's own helper.
    const std::string rewritten = Main::_storm_rule(Campaign::foe(0).rule, 3);
    if (rewritten != Campaign::foe(0).rule) {
        EXPECT_NE(rule.find("Coque à 24."), std::string::npos) << rule;
    }
}

// Developers set FULGADES_CAMP_SHOT to a folder to see the chart fresh, in
// the storm campaign with every stop taken, and with the mouse on a closed stop.
TEST_F(CampaignChart, Pictures) {
    const char* dir = std::getenv("FULGADES_CAMP_SHOT");
    if (!dir) GTEST_SKIP();
    const auto save = [&](const char* name) {
        if (FILE* f = std::fopen((std::string(dir) + "/" + name).c_str(), "wb")) {
            std::fwrite(m.screen.pixels(), 1, static_cast<size_t>(Screen::W) * Screen::H * 4, f);
            std::fclose(f);
        }
    };
    m.settings.camp_type = 2;
    open(0);
    save("camp_fresh.rgba");
    m.settings.camp_ship = StoredLook{};
    m.settings.camp_ship->name = "La Fine Écume";
    open(8, 6, 2);
    save("camp_storm.rgba");
    open(6, 6, 2);
    save("camp_tight.rgba");
    open(2, 1);
    mouse_at(stop(5));
    save("camp_closed.rgba");
}

// The end panel of a campaign match: the foe's face and words, its lesson,
// and the reward's origin line and card tooltips.
struct CampaignEnd : ::testing::Test {
    FakeHost host;
    Main m{host};

    void SetUp() override {
        start_passive(m);
        start_duel(m, 4242, 0);
        host.run(m, 2);
        m.game_kind = GameKind::campagne;
    }
    void finish(int stop, int winner) {
        m.match_end.camp_index = stop;
        m.g->winner = winner;
        m.g->end_reason = "coule";
        m.g->hist = {{-1, 30, 30, 0, 0, 0, 0, 0, 0}, {0, 30, 20, 0, 0, 0, 0, 0, 1}};
        m.endp = {};
        m.shown = std::make_unique<GameState>(m.g->clone());
        m.mode = Mode::end;
    }
    void draw() {
        m.endp.t0 = m.t - 5;
        m.screen.begin_frame({0, 0, 0, 1});
        m.scr.clear();
        m._draw_end();
    }
    Rgba8 px(double x, double y) const { return m.screen.image().get(static_cast<int>(x), static_cast<int>(y)); }
    std::string words() const {
        std::string s;
        for (const auto& l : m.camp.words) s += (s.empty() ? "" : " ") + l;
        return s;
    }
};

TEST_F(CampaignEnd, FoeShowsItsFaceAndGloatsOrConcedes) {
    finish(2, 1);
    draw();
    const Rect r = m._end_rect();
    // The portrait's frame: its dark outline and gold rim, 4 pixels outside the face.
    EXPECT_EQ(px(r.x + 18, r.y + 66), Rgba8::of(Color::rgb(0x1c110a)));
    EXPECT_EQ(px(r.x + 21, r.y + 69), Rgba8::of(Color::rgb(0xa8781a)));
    EXPECT_EQ(words(), "« " + std::string(Campaign::foe(2).says_win) + " »");
    finish(2, 0);
    draw();
    EXPECT_EQ(words(), "« " + std::string(Campaign::foe(2).says_lose) + " »");
    // A duel shows no foe.
    m.game_kind = GameKind::duel;
    finish(2, 1);
    draw();
    EXPECT_NE(px(r.x + 18, r.y + 66), Rgba8::of(Color::rgb(0x1c110a)));
}

TEST_F(CampaignEnd, BeatenByACaptainItsOwnLesson) {
    finish(0, 1);
    EXPECT_EQ(m._lesson(), "Astuce : " + std::string(Campaign::foe(0).lesson));
    finish(0, 0);
    EXPECT_EQ(m._lesson(), "");
}

TEST_F(CampaignEnd, FirstOfferedCardNamesTheShipItCameFrom) {
    finish(0, 0);
    m.settings.camp_coque = 20;
    m.settings.camp_offer = {"gaffe", "rhum", "mortier"};
    draw();
    EXPECT_EQ(m.camp.from_line, "La première vient du navire " + Main::_of_name(Campaign::foe(0).name) + ".");
    // Not the captain's own card: nothing said.
    m.settings.camp_offer = {"rhum", "gaffe", "mortier"};
    draw();
    EXPECT_EQ(m.camp.from_line, "");
}

TEST_F(CampaignEnd, OfferedCardUnderTheMouseExplainsItself) {
    finish(0, 0);
    m.settings.camp_offer = {"gaffe", "rhum", "mortier"};
    m.shell.mouse_active = true;
    const Rect r = m._end_rect();
    const double x = r.x + 140, y = r.y + 70 - 4;
    for (int k = 0; k < 3; ++k) {
        const Vec2 card{x + 78.0 * k, y + 20};
        m.shell.mouse = {card.x + 30, card.y + 40};
        draw();
        const CardRecord& rec = Cards::rec(Cards::id_of(m.settings.camp_offer[static_cast<size_t>(k)]));
        const std::string title = std::string(rec.name) + " · " +
                                  std::string(Cards::FAMILIES[static_cast<size_t>(rec.fam)]) + " · " +
                                  std::to_string(rec.cost) + " or";
        EXPECT_EQ(m.tips.tip_text.rfind(title + " ", 0), 0u) << m.tips.tip_text;
        const Rect tip = m.tips.tip_rect;
        const double h = 22 + 10.0 * static_cast<double>(m.camp.tip_lines.size());
        EXPECT_EQ(tip.x, std::clamp(card.x + 39 - 104, 4.0, 428.0)) << k;
        EXPECT_EQ(tip.y, std::max(4.0, card.y - h - 4)) << k;
        EXPECT_EQ(tip.w, 208);
        EXPECT_EQ(tip.h, h);
    }
    // Away from the cards, no tooltip.
    m.shell.mouse = {10, 10};
    m.tips.tip_text.clear();
    draw();
    EXPECT_EQ(m.tips.tip_text, "");
}

// Developers set FULGADES_END_SHOT to a folder to see the reward's tooltip.
TEST_F(CampaignEnd, Picture) {
    const char* dir = std::getenv("FULGADES_END_SHOT");
    if (!dir) GTEST_SKIP();
    finish(0, 0);
    m.settings.camp_coque = 20;
    m.settings.camp_offer = {"gaffe", "fulgade", "mortier"};
    m.shell.mouse_active = true;
    m.shell.mouse = {290, 150};
    draw();
    if (FILE* f = std::fopen((std::string(dir) + "/camp_reward_tip.rgba").c_str(), "wb")) {
        std::fwrite(m.screen.pixels(), 1, static_cast<size_t>(Screen::W) * Screen::H * 4, f);
        std::fclose(f);
    }
}

}  // namespace
