// The campaign chart: the eight stops, the selected captain's sheet and the
// campaign ship.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "art/card_art.h"
#include "art/menu_art.h"
#include "art/pal.h"
#include "art/pixel_font.h"
#include "art/portraits.h"
#include "art/sea_chart.h"
#include "game/main.h"
#include "game/text_fmt.h"
#include "modes/campaign.h"
#include "rules/cards.h"
#include "rules/ship_types.h"

namespace {

constexpr Color ROUTE_ON = Color::rgb(0x8a2a14);
constexpr Color ROUTE_OFF = Color::rgb(0x6a5a40);
constexpr Color PICK_RED = Color::rgb(0x8a2a14);
constexpr Color PICK_GOLD = Color::rgb(0xe8b923);
constexpr Color LABEL_FILL = Color::rgb(0xf6eed6);
constexpr Color DESC = Color::rgb(0xcdbb92);
constexpr Color SHIP_TEXT = Color::rgb(0x9fe0ff);
// The sheet's lines stop short of the button below them.
constexpr double SHEET_TEXT_BOTTOM = Main::CAMP_GO.y - 6;

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

int type_index(int type) { return ShipTypes::type_of(type); }

std::vector<std::string> wrap(std::string_view text, double w) {
    return CardArt::wrap_text(text, w, PixelFont::font());
}

}  // namespace

Vec2 Main::_stop_pos(int i, const Rect& chart) const {
    const ChartPoint at = Campaign::foe(i).at;
    return {std::floor(chart.x + 14 + at.x * 0.74), std::floor(chart.y + at.y)};
}

std::string Main::_spoils_line(int i) const {
    std::string names;
    for (const std::string& id : Campaign::spoils(i)) {
        if (!names.empty()) names += " ou ";
        names += Cards::rec(Cards::id_of(id)).name;
    }
    if (names.empty()) return "";
    return "À gagner : " + names + ".";
}

bool Main::_camp_ship_free() const { return settings.camp_done == 0; }

void Main::_camp_reset() {
    settings.camp_done = 0;
    settings.camp_coque = CAMP_COQUE_MAX;
    settings.camp_moral = static_cast<int>(_camp_crew_min());
    settings.camp_deck.clear();
    settings.camp_offer.clear();
    settings.camp_picked.clear();
}

int Main::_camp_open_max() const { return std::clamp(settings.camp_done, 0, Campaign::count() - 1); }

InlineText<120> Main::_camp_footer() const {
    if (settings.camp_done >= Campaign::count())
        return InlineText<120>(std::string_view("Toutes les escales sont prises : la mer est à toi !"));
    return fmt_inline<120>("Escale %d sur %d · clique une escale ouverte, ou ← →", std::max(0, settings.camp_done) + 1,
                           Campaign::count());
}

InlineText<200> Main::_camp_ship_line() const {
    const int type = type_index(settings.camp_type);
    const std::string_view tname = ShipTypes::TYPE_NAMES[static_cast<size_t>(type)];
    InlineText<200> head;
    if (settings.camp_ship && !settings.camp_ship->name.empty()) {
        const std::string& name = settings.camp_ship->name;
        head = fmt_inline<200>("%.*s (%.*s) : coque %d/%d, %d marins", static_cast<int>(name.size()), name.data(),
                               static_cast<int>(tname.size()), tname.data(), settings.camp_coque, CAMP_COQUE_MAX,
                               settings.camp_moral);
    } else {
        // "Ta frégate", "Ta goélette": the ship's gender rules the word.
        head = fmt_inline<200>("%s %.*s : coque %d/%d, %d marins", TYPE_FEM[static_cast<size_t>(type)] ? "Ta" : "Ton",
                               static_cast<int>(tname.size()), tname.data(), settings.camp_coque, CAMP_COQUE_MAX,
                               settings.camp_moral);
    }
    int64_t won = 0;
    for (const auto& [id, n] : settings.camp_deck) won += std::max(0, n);
    const std::string_view h = head.view();
    if (won > 0) {
        const char* s = won > 1 ? "s" : "";
        return fmt_inline<200>("%.*s, %lld carte%s gagnée%s.", static_cast<int>(h.size()), h.data(),
                               static_cast<long long>(won), s, s);
    }
    return fmt_inline<200>("%.*s.", static_cast<int>(h.size()), h.data());
}

double Main::_camp_label_y(int i, const Rect& r, double w) const {
    const Vec2 p = _stop_pos(i, r);
    const double bx = std::clamp(p.x - w / 2, r.x + 6, std::max(r.x + 6, r.x + r.w - w - 6));
    for (const double y : {p.y - 34, p.y + 22}) {
        if (y < r.y + 16 || y + 13 > r.y + r.h - 8) continue;
        const Rect box{bx - 2, y - 2, w + 4, 13 + 4};
        bool clear = true;
        for (int j = 0; j < Campaign::count() && clear; ++j) {
            if (j == i) continue;
            const Vec2 q = _stop_pos(j, r);
            clear = !overlaps(box, {q.x - 10, q.y - 10, 20, 30});
        }
        if (clear) return y;
    }
    return p.y - 34;
}

void Main::_draw_campaign() {
    Canvas& c = screen.canvas();
    const Rect r = CAMP_CHART;
    const int n = Campaign::count();
    const int done = std::clamp(settings.camp_done, 0, n);
    const bool storm = settings.camp_round >= 2;
    const bool mouse = shell.mouse_active;
    const double mx = shell.mouse[0], my = shell.mouse[1];
    // A stale selection (progress reset under the chart) never points at a
    // closed stop, whose sheet would offer to start it.
    menus.camp_pick = std::clamp(menus.camp_pick, 0, _camp_open_max());

    // 1.
    _dim();
    SeaChart::chart(c, r, t, storm ? "Mer des tempêtes" : "Mer des Huit Escales");

    // 4.1 first: the selection follows the mouse before anything shows it.
    for (int i = 0; i < n; ++i) {
        const Vec2 p = _stop_pos(i, r);
        if (!mouse || !contains({p.x - 10, p.y - 10, 20, 20}, mx, my)) continue;
        menus.hover_id = fmt_inline<31>("camp_%d", i);
        if (i <= done && i <= _camp_open_max() && i != menus.camp_pick) menus.camp_pick = i;
    }
    const int pick = menus.camp_pick;

    // 2.
    const double pulse = 0.5 + 0.4 * std::sin(5 * t);
    for (int i = 0; i < n; ++i) {
        const Vec2 p = _stop_pos(i, r);
        if (i == pick) {
            Pal::frame(c, {p.x - 9, p.y - 9, 18, 18}, PICK_RED.at_alpha(pulse));
            Pal::frame(c, {p.x - 8, p.y - 8, 16, 16}, PICK_GOLD.at_alpha(pulse));
        }
        SeaChart::place(c, i, p);
    }
    // 3.
    for (int i = 0; i + 1 < n; ++i)
        SeaChart::dotted(c, _stop_pos(i, r), _stop_pos(i + 1, r), i < done ? ROUTE_ON : ROUTE_OFF, i < done);
    // 4.
    const double bob = std::round(std::sin(3 * t));
    for (int i = 0; i < n; ++i) {
        const Vec2 p = _stop_pos(i, r);
        if (i < done)
            MenuArt::icon(c, "crane", p.x - 4, p.y - 4);
        else if (i == done)
            MenuArt::icon(c, "fanion", p.x - 4, p.y - 4 + bob);
        else
            MenuArt::icon(c, "cadenas", p.x - 4, p.y - 4);
        CardArt::text(c, {p.x - CardArt::text_w(fmt_inline<4>("%d", i + 1)) / 2, p.y + 18}, fmt_inline<4>("%d", i + 1),
                      MenuArt::CHART_INK);
        if (i <= done) scr.buttons.push_back({{p.x - 10, p.y - 10, 20, 20}, fmt_inline<31>("camp_%d", i)});
    }

    // 5.
    const CampaignFoe& foe = Campaign::foe(pick);
    {
        const Vec2 p = _stop_pos(pick, r);
        const double w = CardArt::text_w(foe.where) + 10;
        const double bx = std::clamp(p.x - w / 2, r.x + 6, std::max(r.x + 6, r.x + r.w - w - 6));
        const double by = _camp_label_y(pick, r, w);
        const Rect box{std::floor(bx), std::floor(by), std::floor(w), 13};
        c.fill_rect(box, LABEL_FILL);
        Pal::frame(c, box, ROUTE_ON);
        CardArt::text(c, {box.x + 5, box.y + 10}, foe.where, ROUTE_ON);
    }

    // 6. The captain's sheet; its texts wrapped once per stop and campaign.
    const Rect s = CAMP_SHEET;
    const int gain = Campaign::storm_coque_gain(pick);
    if (camp.stop != pick || camp.round != settings.camp_round) {
        camp.stop = pick;
        camp.round = settings.camp_round;
        camp.title = wrap(foe.title, 144);
        camp.rule = wrap(storm ? _storm_rule(foe.rule, gain) : std::string(foe.rule), 144);
        camp.taunt = wrap("« " + std::string(foe.taunt) + " »", 144);
        camp.spoils = wrap(_spoils_line(pick), 144);
        camp.storm = gain > 0
                         ? std::string(fmt_inline<80>("Tempêtes : coque +%d, or +%d", gain, Campaign::STORM_OR).view())
                         : std::string(fmt_inline<80>("Tempêtes : or +%d", Campaign::STORM_OR).view());
    }
    MenuArt::parchment(c, s);
    const double cx = s.x + s.w / 2;
    Portraits::portrait(c, foe.portrait, cx - Portraits::SIZE, s.y + 12, 2);
    double y = 82;
    _txt_c(cx, y, foe.name, MenuArt::ACCENT);
    for (const auto& l : camp.title) {
        y += 10;
        _txt_c(cx, y, l, MenuArt::PAPER_INK.at_alpha(0.8));
    }
    y += 14;
    const double lx = 482;
    const std::string_view tname = SHIP_CHOICES[static_cast<size_t>(type_index(foe.side.type))];
    _txt({lx, y},
         fmt_inline<96>("%.*s, %.*s", static_cast<int>(foe.ship.size()), foe.ship.data(),
                        static_cast<int>(tname.size()), tname.data()),
         MenuArt::PAPER_INK);
    y += 10;
    const std::string_view level =
        Campaign::LEVEL_NAMES[static_cast<size_t>(std::clamp(Campaign::level_in(pick, settings.camp_round), 0, 2))];
    _txt({lx, y}, fmt_inline<48>("Niveau : %.*s", static_cast<int>(level.size()), level.data()), MenuArt::PAPER_INK);
    if (storm) {
        y += 10;
        _txt({lx, y}, camp.storm, MenuArt::ACCENT);
        const Rect box{lx, y - 9, CardArt::text_w(camp.storm), 11};
        if (mouse && contains(box, mx, my)) menus.hover_id = "camp_tempete";
    }
    // The longest captain's texts close up by a pixel a line rather than
    // lose their last line under the button; past that, lines are left out.
    const bool prize = pick >= done && pick < n - 1;
    const size_t count = camp.rule.size() + camp.taunt.size() + (prize ? camp.spoils.size() : 0);
    const double gaps = prize ? 12 : 8;
    const double step = y + gaps + 10.0 * static_cast<double>(count) <= SHEET_TEXT_BOTTOM ? 10 : 9;
    const auto lines = [&](const std::vector<std::string>& ls, const Color& col) {
        y += 4;
        for (const auto& l : ls) {
            if (y + step > SHEET_TEXT_BOTTOM) break;
            y += step;
            _txt({lx, y}, l, col);
        }
    };
    lines(camp.rule, MenuArt::SOFT);
    lines(camp.taunt, MenuArt::PAPER_INK.at_alpha(0.7));
    if (prize) lines(camp.spoils, MenuArt::GOOD);
    _wbtn(CAMP_GO, pick < done ? "Revanche" : "À l'abordage !", "camp_go");

    // 7.
    _menu_table();
    _wbtn({24, 276, 96, 18}, "Retour", "retour");
    _txt_c(340, 314, foe.text, DESC);

    // 8.
    if (done == 0) {
        const int type = type_index(settings.camp_type);
        const std::string_view name = SHIP_CHOICES[static_cast<size_t>(type)];
        _wbtn(CAMP_SHIP_BTN, fmt_inline<64>("Ton navire : ‹ %.*s ›", static_cast<int>(name.size()), name.data()),
              "navire_camp");
        const auto& trait = GameState::TRAITS[static_cast<size_t>(type)];
        _txt_c(340, 352,
               fmt_inline<160>("%.*s : %.*s", static_cast<int>(trait[0].size()), trait[0].data(),
                               static_cast<int>(trait[1].size()), trait[1].data()),
               SHIP_TEXT);
    } else if (done >= n) {
        _wbtn(CAMP_SHIP_BTN,
              menus.reset_armed ? "Sûr ? Clique encore"
              : storm           ? "Rejouer les tempêtes"
                                : "Campagne des tempêtes",
              "nouvelle_campagne");
        _txt_c(340, 352, "Les huit capitaines en Difficile, plus solides et plus riches. Ton navire repart de zéro.",
               SHIP_TEXT);
    } else {
        _txt_c(340, 338, _camp_ship_line(), SHIP_TEXT);
    }

    // 9.
    _foot(_camp_footer());
}
