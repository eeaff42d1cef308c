// The match's panel tooltips over a real duel: what each element says under
// the mouse, where the panel goes, and the panel as drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "art/card_art.h"
#include "fake_host.h"
#include "game/main.h"
#include "modes/campaign.h"

namespace {

struct Tips : ::testing::Test {
    FakeHost host;
    Main m{host};

    void SetUp() override {
        start_passive(m);
        start_duel(m, 4242, 0);
        host.run(m, 2);
        both([](GameState& s) {
            s.ship(0).type = T_FREGATE;
            s.ship(1).type = T_GALION;
            s.ship(0).name = "La Mouette";
            s.ship(1).name = "Le Requin";
            s.ship(0).coque = 24;
            s.ship(1).moral = 9;
            s.ship(1).gold = 17;
            s.ship(0).pavillon = PAV_ROUGE;
            s.ship(1).pavillon = PAV_NONE;
        });
        host.run(m, 2);
    }

    void both(const std::function<void(GameState&)>& f) {
        f(*m.g);
        f(*m.shown);
    }

    // The mouse rests at (x, y) for one frame.
    void at(double x, double y, int frames = 1) {
        host.mx = x;
        host.my = y;
        host.run(m, frames);
    }
    Rgba8 px(int x, int y) const { return m.screen.image().get(x, y); }

    // Developers set FULGADES_TIPS_DUMP to a folder to get the frame as raw RGBA.
    void dump(const std::string& name) const {
        const char* dir = std::getenv("FULGADES_TIPS_DUMP");
        if (!dir) return;
        const std::string path = std::string(dir) + "/" + name + ".rgba";
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(m.screen.pixels(), 1, static_cast<size_t>(Screen::W) * Screen::H * 4, f);
            std::fclose(f);
        }
    }
};

TEST_F(Tips, EachHoveredPlaceSaysItsOwnText) {
    struct Case {
        double x, y;
        const char* want;  // "" for no tooltip
    };
    const Case cases[] = {
        // The ship panels' rows: the hull is the same for both sides.
        {50, 18, "COQUE : à 0, le navire coule. Les Canons la frappent ; l'Aventure la répare."},
        {480, 18, "COQUE : à 0, le navire coule. Les Canons la frappent ; l'Aventure la répare."},
        {50, 30, "ÉQUIPAGE : +1 à tes cartes par 10 marins. À 5 ou moins, en danger ; à 0, un tour perdu au port."},
        {480, 30, "ÉQUIPAGE : +1 à ses cartes par 10 marins. À 5 ou moins, en danger ; à 0, un tour perdu au port."},
        {50, 42, "OR : paie les cartes, +2 par tour. Garde 50 or jusqu'à ton tour suivant pour gagner."},
        {480, 42, "OR : paie ses cartes, +2 par tour. S'il garde 50 or jusqu'à son tour suivant, il gagne."},
        // The status line: the flag square, then the trait.
        {4 + 108, 56, "PAVILLON ROUGE : +1 à tes cartes Canons, tant qu'il flotte. Un autre pavillon le remplace."},
        {432 + 108, 56, "PAVILLON : aucun hissé. Une carte en hisse un : +1 à une famille, tant qu'il flotte."},
        {4 + 150, 60, "Ta frégate. Batterie : ses cartes Canons coûtent 1 or de moins."},
        {432 + 150, 60,
         "Son galion. Coque de chêne : chaque carte Canons ennemie lui fait 1 dégât de moins (1 au moins)."},
        // The name line, right end: the trait.
        {4 + 150, 10, "Ta frégate. Batterie : ses cartes Canons coûtent 1 or de moins."},
        // The HUD buttons.
        {240, 26,
         "Passer : +1 or (sauf à 50), sans montrer de famille, donc pas de contre pour l'ennemi. Deux clics, ou P deux "
         "fois."},
        {240, 42, "Conseil : la meilleure carte brille ; Entrée pour la jouer. (H)"},
        {396, 26, "Les règles et toutes les cartes. La partie s'arrête pendant ce temps."},
        {396, 42, "Pause : son, vitesse des animations, abandon. (Échap)"},
        // The triangle: a node, the empty place of the Canons "+2" tag, a
        // label, an arrow and a miss between two nodes.
        {320, 32, "CANONS : frappe la coque ennemie (les gros coups coûtent cher). Bat Équipage."},
        {297, 31, "CANONS : frappe la coque ennemie (les gros coups coûtent cher). Bat Équipage."},
        {270, 66, "AVENTURE : répare ta coque, ou remplis ta cale. Bat Canons."},
        {333, 47, "Canons bat Équipage : une carte Canons jouée juste après une carte Équipage ennemie a +2."},
        {320, 56, ""},
        // The turn line.
        {320, 10, "Tour 1 : à toi. Joue une carte, ou passe."},
        // Between the panels and outside the bands.
        {210, 60, ""},
        {50, 2, ""},
        {50, 300, ""},
    };
    for (const auto& c : cases) {
        at(c.x, c.y);
        EXPECT_EQ(m.tips.tip_text, c.want) << c.x << "," << c.y;
        dump("tip_" + std::to_string(static_cast<int>(c.x)) + "_" + std::to_string(static_cast<int>(c.y)));
    }
}

TEST_F(Tips, BadgesAndFlagsOfTheSceneSpeakOfTheirShip) {
    at(0, 0);
    ASSERT_FALSE(m.scr.badge_rects.empty());
    for (const auto& b : m.scr.badge_rects) {
        at(b.r.x + b.r.w / 2, b.r.y + b.r.h / 2);
        const bool mine = b.side == 0;
        std::string want;
        if (b.kind == 0)
            want = std::string(mine ? "Ta" : "Sa") + " coque : " + (mine ? "24" : "30") + "/30. À 0, le navire coule.";
        if (b.kind == 1)
            want = std::string(mine ? "Ton" : "Son") + " équipage : " + std::to_string(m.shown->ship(b.side).moral) +
                   " marins. +1 aux cartes par 10 marins ; à 0, un tour perdu au port.";
        if (b.kind == 2)
            want = std::string(mine ? "Ta" : "Sa") + " cale : " + std::to_string(m.shown->ship(b.side).gold) +
                   " or (50 au plus). Qui garde 50 or jusqu'à son tour suivant gagne.";
        EXPECT_EQ(m.tips.tip_text, want) << b.side << " " << b.kind;
    }
    for (const auto& f : m.scr.flag_rects) {
        if (f.side != 0) continue;
        at(f.r.x + f.r.w / 2, f.r.y + f.r.h / 2);
        EXPECT_EQ(m.tips.tip_text,
                  "PAVILLON ROUGE : +1 à tes cartes Canons, tant qu'il flotte. Un autre pavillon le remplace.");
    }
}

TEST_F(Tips, TheBandsMeetBetweenTheHudAndTheSky) {
    // At y 84 the top band rules (nothing there at x 100), at y 85 the scene.
    at(0, 0);
    const auto& b = m.scr.badge_rects.front();
    ASSERT_GT(b.r.y, 85);
    at(100, 84);
    EXPECT_EQ(m.tips.tip_text, "");
}

TEST_F(Tips, TheKeptMarkersSayWhoKeptWhat) {
    at(0, 0);
    // The registry as the HUD fills it: the foe's marker, then the player's own.
    m.scr.kept_rects.push_back({Rect{250, 72, 14, 19}, 1, Cards::EQUIPAGE, NO_CARD});
    m.scr.kept_rects.push_back({Rect{380, 72, 14, 19}, 0, Cards::CANONS, Cards::id_of("mortier")});
    struct Case {
        double x, y;
        const char* want;
    };
    const Case cases[] = {
        {256, 80,
         "Carte gardée par l'ennemi : une carte Équipage. Il pourra la jouer à son prochain tour. Une menace pour tes "
         "marins ou ton or."},
        {249, 71,  // on the rectangle grown by one
         "Carte gardée par l'ennemi : une carte Équipage. Il pourra la jouer à son prochain tour. Une menace pour tes "
         "marins ou ton or."},
        {386, 80,
         "Ta carte gardée : « Mortier ». Elle reste dans ta main au tour suivant ; l'ennemi n'en voit que la couleur."},
        {248, 80, ""},
    };
    for (const auto& c : cases) {
        m.shell.mouse = {c.x, c.y};
        EXPECT_EQ(m._kept_tip(), c.want) << c.x << "," << c.y;
    }
    // Its panel sits just under the markers.
    m.shell.mouse = {256, 80};
    const auto ch = m._choose_tip();
    EXPECT_EQ(ch.at.x, 151);
    EXPECT_EQ(ch.at.y, 95);
    // Once the match is over the markers say nothing.
    m.g->winner = 0;
    EXPECT_EQ(m._kept_tip(), "");
}

TEST_F(Tips, PlacementStaysOnScreenAndDodgesTheEnemyCard) {
    struct Case {
        double x, y;
        bool card;
        double want_x, want_y;
    };
    const Case cases[] = {
        {10, 18, false, 4, 95},     // clamped at the left
        {630, 18, false, 426, 95},  // clamped at the right
        {396, 26, false, 296, 95},  // under the pointer
        {240, 26, true, 67, 95},    // would cover the enemy card: to its left
        {396, 26, true, 363, 95},   // to its right
        {320, 120, true, 365, 92},  // over the card itself: beside it
    };
    for (const auto& c : cases) {
        m.stage.enemy_card = c.card ? "mortier" : "";
        m.stage.enemy_card_t = c.card ? 2.0 : 0;
        at(c.x, c.y);
        ASSERT_FALSE(m.tips.tip_text.empty()) << c.x << "," << c.y;
        EXPECT_EQ(m.tips.tip_rect.x, c.want_x) << c.x << "," << c.y;
        EXPECT_EQ(m.tips.tip_rect.y, c.want_y) << c.x << "," << c.y;
        EXPECT_EQ(m.tips.tip_rect.w, 210);
        EXPECT_GE(m.tips.tip_rect.x, 4);
        EXPECT_LE(m.tips.tip_rect.x + m.tips.tip_rect.w, 636);
    }
}

TEST_F(Tips, TheEnemyCardSaysWhatItDid) {
    m.stage.enemy_card = "mortier";
    m.stage.enemy_card_t = 2.0;
    at(320, 120);
    dump("enemy_card");
    EXPECT_EQ(m.tips.tip_text.rfind("Mortier (Canons), jouée par l'ennemi. ", 0), 0u) << m.tips.tip_text;
}

TEST_F(Tips, SceneTipGoesAboveThePointerOrBelowNearTheHud) {
    at(0, 0);
    const auto badge = m.scr.badge_rects.front();
    const double cx = badge.r.x + badge.r.w / 2, cy = badge.r.y + badge.r.h / 2;
    at(cx, cy);
    ASSERT_FALSE(m.tips.tip_text.empty());
    const Rect r = m.tips.tip_rect;
    if (cy - r.h - 8 >= 86) {
        EXPECT_EQ(r.y, std::min(cy - r.h - 8, 262 - r.h - 2));
    } else {
        EXPECT_EQ(r.y, std::min(cy + 14, 262 - r.h - 2));
    }
    EXPECT_LE(r.y + r.h, 260);
}

TEST_F(Tips, ShowsAtOnceAndNeverWhilePaused) {
    // No wait: the first frame the mouse rests on the hull row shows it.
    at(50, 18);
    EXPECT_FALSE(m.tips.tip_text.empty());
    const Rect shown_at = m.tips.tip_rect;
    const Rgba8 inside = px(static_cast<int>(shown_at.x) + 3, static_cast<int>(shown_at.y) + 4);
    // Paused or behind the curtain, nothing is chosen nor drawn.
    for (int k = 0; k < 2; ++k) {
        m.paused = k == 0;
        m.curtain = k == 1;
        m.tips = {};
        at(50, 18);
        EXPECT_TRUE(m.tips.tip_text.empty()) << k;
        EXPECT_NE(px(static_cast<int>(shown_at.x) + 3, static_cast<int>(shown_at.y) + 4), inside) << k;
    }
}

TEST_F(Tips, PanelIsDrawnWithItsFrameAndPaleText) {
    at(396, 42);
    const Rect r = m.tips.tip_rect;
    ASSERT_GE(r.h, 16);
    dump("pause_tip");
    const int x = static_cast<int>(r.x), y = static_cast<int>(r.y);
    // The dark outline, the frame's colour on the inner ring, the dark inside.
    const Rgba8 out = px(x, y + 8), ring = px(x + 1, y + 8), in = px(x + 3, y + 4);
    EXPECT_LT(out.r + out.g + out.b, 120);
    EXPECT_NEAR(ring.r, 0x6b, 20);
    EXPECT_NEAR(ring.b, 0x8e, 20);
    EXPECT_LT(in.r + in.g + in.b, 150);
    // Somewhere on the text's line, the pale ink.
    bool ink = false;
    for (int xx = x + 5; xx < x + 205 && !ink; ++xx)
        for (int yy = y + 3; yy < y + 13; ++yy) {
            const Rgba8 p = px(xx, yy);
            if (p.r > 200 && p.g > 190 && p.b > 150) ink = true;
        }
    EXPECT_TRUE(ink);
}

TEST_F(Tips, LongTextsWrapInsideTheirPanel) {
    at(240, 26);  // the longest button text
    const Rect r = m.tips.tip_rect;
    EXPECT_EQ(r.h, 6 + 10 * static_cast<double>(m.tips.wrapped.size()));
    ASSERT_GE(m.tips.wrapped.size(), 2u);
    for (const auto& l : m.tips.wrapped) EXPECT_LE(CardArt::text_w(l), 200) << l;
}

}  // namespace

namespace {

TEST_F(Tips, TheTurnAndFamiliesSpeakOfBothShipsInTheHotSeat) {
    both([](GameState& s) {
        s.ship(0).fams = {2, 0, 1};
        s.ship(1).fams = {0, 3, 0};
        s.ship(1).last_fam = Cards::EQUIPAGE;
        s.ship(1).last_card = Cards::id_of("mortier");
    });
    struct Case {
        bool hotseat;
        int current;
        double x, y;
        const char* want;
    };
    const Case cases[] = {
        {false, 0, 50, 10,
         "Tes familles jouées : Canons 2, Équipage 0, Aventure 1. L'ennemi s'en souvient pour te contrer."},
        {false, 0, 480, 10,
         "Familles jouées par le Requin : Canons 0, Équipage 3, Aventure 0. De quoi deviner la suivante."},
        {true, 0, 50, 10,
         "Familles jouées par la Mouette : Canons 2, Équipage 0, Aventure 1. De quoi deviner la suivante."},
        {false, 1, 320, 10, "Tour 1 : l'ennemi joue."},
        {true, 0, 320, 10, "Tour 1 : au joueur de gauche de jouer."},
        {true, 1, 320, 10, "Tour 1 : au joueur de droite de jouer."},
        // The foe's last family and the one that counters it.
        {false, 0, 346, 62,
         "ÉQUIPAGE : recrute des marins, fais tomber ceux de l'ennemi, ou pille son or. Bat Aventure. L'ennemi vient "
         "de "
         "jouer « Mortier »."},
        {false, 0, 320, 32,
         "CANONS : frappe la coque ennemie (les gros coups coûtent cher). Bat Équipage. Joue Canons ce tour : +2 à ta "
         "carte."},
    };
    for (const auto& c : cases) {
        m.hotseat = c.hotseat;
        both([&](GameState& s) { s.current = c.current; });
        m.shell.mouse = {c.x, c.y};
        host.mx = c.x;
        host.my = c.y;
        m.redraw();
        EXPECT_EQ(m.tips.tip_text, c.want) << c.hotseat << " " << c.current << " " << c.x << "," << c.y;
    }
    both([](GameState& s) { s.winner = 0; });
    m.redraw();
    EXPECT_EQ(m._turn_tip(), "Tour 1 : la partie est finie.");
}

}  // namespace

namespace {

TEST_F(Tips, StoryAndDailyMatchesAddTheirLine) {
    m.game_kind = GameKind::histoire;
    m.settings.story_st = StoryState{};
    const std::string turn = m._turn_tip();
    const std::string head = "Tour 1 : à toi. Joue une carte, ou passe. Chapitre 1, ";
    EXPECT_EQ(turn.rfind(head, 0), 0u) << turn;
    EXPECT_GT(turn.size(), head.size() + 2) << turn;
    m.settings.story_st->ending = "fin";  // a finished voyage says nothing more
    EXPECT_EQ(m._turn_tip(), "Tour 1 : à toi. Joue une carte, ou passe.");

    // A chébec under a rule of the day that sets the crew.
    m.game_kind = GameKind::defi;
    both([](GameState& s) { s.ship(1).type = T_CHEBEC; });
    int64_t seed = 0;
    while (seed < 400 && !Campaign::daily_rule(seed).moral) ++seed;
    ASSERT_LT(seed, 400);
    both([&](GameState& s) { s.seed = seed; });
    const std::string want =
        "Son chébec. Bel équipage : il part avec 10 marins au moins. Aujourd'hui, la règle du "
        "jour l'emporte : " +
        std::to_string(*Campaign::daily_rule(seed).moral) + " marins.";
    EXPECT_EQ(m._trait_tip(1), want);
    m.game_kind = GameKind::duel;
    EXPECT_EQ(m._trait_tip(1), "Son chébec. Bel équipage : il part avec 10 marins au moins.");
}

}  // namespace
