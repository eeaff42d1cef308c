// The events of a shown step as effects, sounds, texts and banners; the
// change texts over each ship; a ship going down.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "art/pal.h"
#include "fake_host.h"
#include "game/main.h"
#include "main_fixture.h"

namespace {

// Hands hand-made event records and altered game states straight to the controller's effect
// methods, then reads the outcome from the effects list, the banner, the played sounds and the
// view's timers. The fixture starts one fixed duel and empties the effects list, so a test counts
// only what it caused itself. Effects pile up in that shared list from call to call, so a test
// that checks several cases clears it before each one. No frame runs between an event and its
// checks, which lets times be compared with the current scene time.
struct EventFx : MainWithSounds {
    void SetUp() override {
        MainWithSounds::SetUp();
        m.fx.seed(3);
        // The effects' ship locators, as the match screen gives them.
        m.fx.anchor_fn = [this](int side) { return m._origin(side).x; };
        // Both locators ask for the origin when called, so an effect tied to a side follows the
        // ship instead of keeping its place at set-up.
        m.fx.origin_fn = [this](int side) { return m._origin(side); };
        start_duel(m, 4242, 0);
        host.run(m, 1);
        // Whatever the start of the duel and its first frame added must go, or it would enter the
        // counts below.
        m.fx.clear();
    }

    // Keeps list order and duplicates: comparing the whole vector also catches an extra text or a
    // swapped pair.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& e : m.fx.list)
            if (e.k == FxKind::text) out.emplace_back(e.s.view());
        return out;
    }
    // Exact match, first hit, null if none. The pointer goes into the live list, so look the text
    // up again after any call that adds or clears effects.
    const FxEffect* text(std::string_view s) const {
        for (const auto& e : m.fx.list)
            if (e.k == FxKind::text && e.s == s) return &e;
        return nullptr;
    }
    long count(FxKind k) const {
        return std::count_if(m.fx.list.begin(), m.fx.list.end(), [k](const FxEffect& e) { return e.k == k; });
    }
};

using Texts = std::vector<std::string>;

}  // namespace

// Each event's own words, banners and sounds.
TEST_F(EventFx, EventsSayTheirWordsAndMakeTheirSounds) {
    // An empty banner with a time of 0 means the event must leave the banner alone, since the loop
    // resets both to these values before each case.
    struct Case {
        EventRecord e;
        Texts texts;
        std::string banner;
        double banner_t;
        std::vector<std::string> sounds;
    };
    // Read from the match, because the banners for side 1 contain the ship's name.
    const std::string foe = m.g->ship(1).name.str();
    // Side 0 is the player and side 1 the opponent, so mutiny and hold appear once for each side
    // with different wording. Sabotage appears twice because its second text depends on n: 1 adds
    // the lost card, 0 does not.
    const std::vector<Case> cases = {
        {{.k = Ev::mast_fall, .s = 1, .m = 1}, {"Mât abattu !"}, "", 0, {"crack"}},
        {{.k = Ev::leak, .s = 0}, {"Voie d'eau !"}, "", 0, {}},
        {{.k = Ev::loot, .s = 0, .n = 5}, {"Pillage : 5 or !"}, "", 0, {}},
        {{.k = Ev::flag, .s = 0, .flag = PAV_ROUGE}, {"Pavillon rouge !"}, "", 0, {}},
        {{.k = Ev::flag, .s = 0, .flag = PAV_OR}, {"Pavillon d'or !"}, "", 0, {}},
        {{.k = Ev::flag_down, .s = 1}, {"Pavillon abattu !"}, "", 0, {}},
        {{.k = Ev::cheer, .s = 0}, {"Hourra !"}, "", 0, {"cheer"}},
        {{.k = Ev::mutiny_soon, .s = 1}, {"Plus un marin à bord !"}, "", 0, {}},
        {{.k = Ev::sabotage, .s = 1, .n = 1}, {"Sabotage !", "Carte gardée perdue !"}, "", 0, {}},
        {{.k = Ev::sabotage, .s = 1, .n = 0}, {"Sabotage !"}, "", 0, {}},
        {{.k = Ev::cap, .s = 1}, {"Cap sur le port !"}, "Cap sur le port !", 2.2, {"bell"}},
        {{.k = Ev::nets_hold, .s = 0}, {"Les filets tiennent !"}, "", 0, {}},
        {{.k = Ev::nets, .s = 0}, {"Filets tendus"}, "", 0, {}},
        {{.k = Ev::charge, .s = 0}, {"Charge double !"}, "", 0, {}},
        {{.k = Ev::douse, .s = 0}, {"Incendie éteint"}, "", 0, {}},
        {{.k = Ev::dive, .s = 0, .x = 300}, {"Un coffre !"}, "", 0, {"chest"}},
        {{.k = Ev::board, .s = 0}, {"À l'abordage !"}, "", 0, {"sabre"}},
        {{.k = Ev::mutiny, .s = 0}, {}, "Plus un marin : tu rentres au port recruter, ton tour est perdu", 3.0, {"bell"}},
        {{.k = Ev::mutiny, .s = 1}, {}, foe + " rentre au port recruter : tu rejoues !", 3.0, {"bell"}},
        {{.k = Ev::hold, .s = 0}, {}, "Il recrute : à son retour, il pourra encore t'arrêter !", 3.0, {}},
        {{.k = Ev::hold, .s = 1}, {}, "Tu recrutes au port : à ton retour, arrête son butin !", 3.0, {}},
        {{.k = Ev::tear, .s = 0, .i = 4}, {}, "", 0, {"sail"}},
        {{.k = Ev::ignite, .s = 0, .cell = 3}, {}, "", 0, {"fire"}},
        {{.k = Ev::water, .s = 0, .n = 2}, {}, "", 0, {"splash"}},
        {{.k = Ev::patch, .s = 0}, {}, "", 0, {"hammer"}},
        {{.k = Ev::fish, .s = 0, .x = 300}, {}, "", 0, {"chest"}},
        {{.k = Ev::cast_off, .s = 0}, {}, "", 0, {"rope"}},
        {{.k = Ev::storm, .s = 1}, {}, "", 0, {"splash"}},
        {{.k = Ev::chest_up, .s = -1, .x = 300}, {}, "", 0, {"chest"}},
        {{.k = Ev::damage, .s = 1, .n = 3}, {}, "", 0, {}},
    };
    for (const Case& c : cases) {
        m.fx.clear();
        sounds.played.clear();
        // Without this reset, the "Cap sur le port !" banner and its 2.2 would still be there for
        // the nets_hold case after it, which expects none.
        m.stage.banner = "";
        m.stage.banner_t = 0;
        // The same state is passed twice, so no difference between states can play a part: the
        // event record alone decides the outcome.
        m._event_fx(c.e, *m.shown, *m.shown);
        EXPECT_EQ(texts(), c.texts) << ev_name(c.e.k);
        EXPECT_EQ(m.stage.banner, c.banner) << ev_name(c.e.k);
        EXPECT_DOUBLE_EQ(m.stage.banner_t, c.banner_t) << ev_name(c.e.k);
        EXPECT_EQ(sounds.played, c.sounds) << ev_name(c.e.k);
    }
    // Hot seat: the same banners, for whoever is at the helm.
    m.hotseat = true;
    // No reset is needed here, as each call must replace the banner and nothing else is checked.
    m._event_fx({.k = Ev::mutiny, .s = 1}, *m.shown, *m.shown);
    EXPECT_EQ(m.stage.banner, foe + " rentre au port recruter : l'autre rejoue !");
    m._event_fx({.k = Ev::hold, .s = 1}, *m.shown, *m.shown);
    EXPECT_EQ(m.stage.banner, "Au port : au retour, un tour pour arrêter son butin");
}

TEST_F(EventFx, TextsHaveTheirColoursAndFollowTheirShip) {
    m._event_fx({.k = Ev::mast_fall, .s = 1, .m = 0}, *m.shown, *m.shown);
    const FxEffect* t = text("Mât abattu !");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->col, Color::rgb(0xffb0a0));
    EXPECT_EQ(t->side, 1);
    EXPECT_DOUBLE_EQ(t->delay, 0.3);
    m._event_fx({.k = Ev::loot, .s = 0, .n = 12}, *m.shown, *m.shown);
    t = text("Pillage : 12 or !");
    ASSERT_TRUE(t);
    // The event names side 0, yet the text is tied to no ship: side -1.
    EXPECT_EQ(t->side, -1) << "the plunder is written mid-screen";
    EXPECT_EQ(t->col, Pal::GOLD);
    // The loot is 12, above the limit, so it is the cap that gives 8 and not the amount.
    EXPECT_EQ(count(FxKind::coin), 8) << "at most eight coins fly";
}

// The change texts of a step: reasons for a loss outside a card's step, the
// price of a card beside what it brought.
TEST_F(EventFx, ChangeTextsSayWhatChangedAndWhy) {
    const CardId calfats = Cards::id_of("calfats");
    // The gold rows below rest on this price, so a changed cost stops the test here instead of
    // failing in the table.
    ASSERT_EQ(m.shown->cost_of(0, calfats), 3);
    // hull, crew and gold are differences added to ship 0; want lists the texts in the order hull,
    // crew, gold.
    struct Case {
        const char* what;
        int64_t hull, crew, gold;
        std::vector<EventRecord> evs;
        Texts want;
    };
    const EventRecord card{.k = Ev::card, .s = 0, .card = calfats};
    // A card's price is split from the net gold: +2 net with a cost of 3 reads as 2 + 3 = 5 gained
    // and 3 paid, while -3 net leaves 0 gained and so no gain text. Reasons are named once each,
    // so two water events and one burn give "(eau, feu)".
    const std::vector<Case> cases = {
        {"leaks and fire in the phase", -3, 0, 0, {{.k = Ev::water, .s = 0, .n = 2}, {.k = Ev::burn, .s = 0}, {.k = Ev::water, .s = 0}}, {"-3 coque (eau, feu)"}},
        {"the storm", -2, 0, 0, {{.k = Ev::storm, .s = 0}}, {"-2 coque (tempête)"}},
        {"the same loss in a card's step", -3, 0, -3, {card, {.k = Ev::water, .s = 0}, {.k = Ev::burn, .s = 0}}, {"-3 coque", "-3 or"}},
        {"a loss of the other ship's", -3, 0, 0, {{.k = Ev::water, .s = 1}}, {"-3 coque"}},
        {"a repair", 4, 0, 0, {}, {"+4 coque"}},
        {"a cost of 3 and 5 gained", 0, 0, 2, {card}, {"+5 or", "-3 or"}},
        {"a cost of 3 and nothing gained", 0, 0, -3, {card}, {"-3 or"}},
        {"gold without a card", 0, 0, 2, {}, {"+2 or"}},
        {"one sailor lost", 0, -1, 0, {}, {"-1 marin"}},
        {"two sailors gained", 0, 2, 0, {}, {"+2 marins"}},
        {"all three", -2, -3, 1, {}, {"-2 coque", "-3 marins", "+1 or"}},
    };
    for (const Case& c : cases) {
        m.fx.clear();
        // A fresh clone per case keeps the shown state as the "before" side and stops changes
        // adding up.
        GameState b = m.shown->clone();
        b.ship(0).coque += c.hull;
        b.ship(0).moral += c.crew;
        b.ship(0).gold += c.gold;
        m._stat_texts(*m.shown, b, c.evs);
        EXPECT_EQ(texts(), c.want) << c.what;
        for (const auto& e : m.fx.list) EXPECT_EQ(e.side, 0) << c.what;
    }
    m.fx.clear();
    GameState b = m.shown->clone();
    b.ship(1).coque -= 2;
    b.ship(1).gold += 3;
    m._stat_texts(*m.shown, b, {});
    const FxEffect* hull = text("-2 coque");
    const FxEffect* gold = text("+3 or");
    ASSERT_TRUE(hull && gold);
    EXPECT_EQ(hull->col, Color::rgb(0xff8a7a));
    EXPECT_EQ(gold->col, Pal::GOLD);
    EXPECT_EQ(hull->side, 1);
    EXPECT_DOUBLE_EQ(hull->delay, 0);
    EXPECT_GE(gold->delay, 0.15) << "one after the other";
}

// Recruits after a mutiny wait on the quay, 0.6 s and 0.84 s; others climb
// out of the hatch.
TEST_F(EventFx, RecruitsWaitOnTheQuayAfterAMutiny) {
    m._event_fx({.k = Ev::mutiny, .s = 1}, *m.shown, *m.shown);
    EXPECT_TRUE(m.view.port_pending[1]);
    EXPECT_DOUBLE_EQ(m.view.port_trip[1], m.scene_t);
    EXPECT_EQ(count(FxKind::wait), 2);
    // Must come after the mutiny: the pending flag it left sends these recruits to the quay, and
    // this event clears it. The first waits 0.6 s, the next 0.24 s longer.
    m._event_fx({.k = Ev::recruit, .s = 1, .ids = {901, 902}}, *m.shown, *m.shown);
    EXPECT_FALSE(m.view.port_pending[1]);
    EXPECT_NEAR(m.view.port_hold.at(901) - m.scene_t, 0.6, 1e-9);
    EXPECT_NEAR(m.view.port_hold.at(902) - m.scene_t, 0.84, 1e-9);
    EXPECT_DOUBLE_EQ(m.view.sdisp.at(902).x, -74);
    // Side 0 had no mutiny, so its flag is unset and its recruits take the hatch.
    m._event_fx({.k = Ev::recruit, .s = 0, .ids = {903, 904}}, *m.shown, *m.shown);
    EXPECT_TRUE(m.view.port_hold.count(903) == 0);
    EXPECT_NEAR(m.view.hatch_rise.at(904) - m.scene_t, 0.06, 1e-9);
    EXPECT_DOUBLE_EQ(m.view.sdisp.at(904).y, -22);
}

// A ship sunk from the surface, eased at a fixed step: 27 rings, 9 splashes
// and 4 pieces of wreckage while it sinks to 56 px.
TEST_F(EventFx, ASinkingShipLeavesRingsSplashesAndWreckage) {
    m.shown->winner = 0;
    m.shown->end_reason = "coule";
    m.view.sink[1] = 0;
    // 1200 steps of 1/60 s make 20 s. Calling _animate directly leaves out the timers and redraws
    // of host.run.
    for (int i = 0; i < 60 * 20; ++i) m._animate(1.0 / 60);
    // Although the motion is eased, the depth must land on 64, not merely approach it.
    EXPECT_DOUBLE_EQ(m.view.sink[1], 64);
    long rings = 0, splashes = 0, debris = 0;
    for (const auto& e : m.fx.list) {
        rings += e.k == FxKind::ring;
        splashes += e.k == FxKind::splash;
        debris += e.k == FxKind::debris;
    }
    EXPECT_EQ(rings, 27);
    EXPECT_EQ(splashes, 9);
    EXPECT_EQ(debris, 4);
}

TEST_F(EventFx, LooksAndSails) {
    const auto& crew = m.shown->ship(0).crew;
    ASSERT_FALSE(crew.empty());
    EXPECT_EQ(Main::_find_look(*m.shown, 0, crew[0].id), crew[0].look);
    // An invalid side or an unknown sailor gives look 0 instead of failing.
    EXPECT_EQ(Main::_find_look(*m.shown, -1, crew[0].id), 0);
    EXPECT_EQ(Main::_find_look(*m.shown, 0, -5), 0);
    m.shown->ship(0).sails[1] = S_SET;
    m.shown->ship(0).sails[2] = S_FURLED;
    const Rect set = m._sail_rect(0, 1);
    const Rect furled = m._sail_rect(0, 2);
    const Rect geo = Geo::sail_rect(0, 1);
    EXPECT_DOUBLE_EQ(set.h, geo.h);
    EXPECT_DOUBLE_EQ(set.x, m._origin(0).x + geo.x);
    // A furled sail is 4 high, whatever height the geometry gives.
    EXPECT_DOUBLE_EQ(furled.h, 4);
    // Side 1 is mirrored.
    const Rect mirrored = m._sail_rect(1, 1);
    // Mirroring turns the right edge into the left one, hence the extra width: a sail from 10 to
    // 30 beside the origin would span -30 to -10, so x is -10 - 20 = -30.
    EXPECT_DOUBLE_EQ(mirrored.x, m._origin(1).x - geo.x - geo.w);
}
