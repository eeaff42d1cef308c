// The ship sheets: "ships" (each type in each plight), "sails" (every sail
// state of each rig) and "flags" (battle flags, hoisting, ensigns and the
// white flag). Ships are drawn at their true size on a strip of sea.
#include <string>

#include "art/card_art.h"
#include "art/pal.h"
#include "rules/game_state.h"
#include "sheets.h"
#include "ship_scene.h"

namespace {
constexpr Color LABEL = Color::rgb(0x10202e);
constexpr Color SEA = Color::rgb(0x2f6f8f);
constexpr Color SEA_DEEP = Color::rgb(0x24566f);
constexpr double CELL_W = 152, CELL_H = 172, WATER = 150;  // the water line's row within a cell

// A fresh ship of a type with a look that shows its paint well.
GameState fresh(int type, int64_t seed = 11) {
    GameState g = GameState::new_game(seed);
    ShipRecord& sh = g.ship(0);
    sh.type = type;
    sh.hull = type;
    sh.stripe = (type * 2 + 1) % 6;
    sh.trim = type % 3;
    sh.figure = type + (type >= 2 ? 2 : 0);
    sh.flag = type;
    sh.windows = 5;
    sh.lanterns = 2;
    for (int i = 0; i < 9; ++i) sh.sails[static_cast<size_t>(i)] = i % 3 == 2 ? S_FURLED : S_SET;
    return g;
}

// A crew of n at every kind of post: the guns first, then helm, rigging,
// tops, the pumps and the deck.
void man(ShipRecord& sh, int n) {
    sh.crew.clear();
    for (int i = 0; i < n; ++i) {
        SailorRecord s;
        s.id = 100 + i;
        s.look = static_cast<int>(Pal::hash3(i, 77) % 100000) + (i % 9 == 8 ? GameState::KID : 0);
        const int gun = static_cast<int>(sh.ports.size());
        if (i < gun) s.post = GUN, s.index = i;
        else if (i == gun) s.post = HELM;
        else if (i < gun + 4 && sh.masts[static_cast<size_t>(i - gun - 1)] > 0 &&
                 !sh.jury[static_cast<size_t>(i - gun - 1)])  // a jury mast has no shrouds to climb
            s.post = RIG, s.index = i - gun - 1;
        else if (i >= gun + 4 && i < gun + 7 && sh.masts[static_cast<size_t>(i - gun - 4)] > 0 &&
                 !sh.jury[static_cast<size_t>(i - gun - 4)])
            s.post = TOP, s.index = i - gun - 4;
        else if (i < gun + 7) s.post = DECK, s.index = 1 + i % 6;
        else if (i < gun + 9) s.post = HOLD;
        else s.post = DECK, s.index = 1 + i % 6;
        sh.crew.push_back(s);
    }
    sh.moral = n;
}

void sea(Canvas& c, double x, double y, double w, double h) {
    Pal::r(c, x, y, w, h, SEA);
    Pal::r(c, x, y + 8, w, h - 8, SEA_DEEP);
}

// One ship with its origin at (ox, oy) on the water, sunk by `sink` pixels:
// sea, ship with its crew at their posts, the water over its foot and the
// reflection under it.
void ship_at(Canvas& c, double ox, double oy, const GameState& g, ShipDrawOptions opt, double sink = 0,
             bool crew = true) {
    CrewFigures figures;
    if (crew) opt.sailors = crew_figures(g, 0, figures);
    c.set_transform({ox, oy + sink});
    ShipArt::draw_ship(c, g, 0, opt);
    c.set_transform({});
    Pal::r(c, ox - 74, oy + 1, 156, 22, SEA.at_alpha(0.78));
    c.set_transform({ox, 0});
    ShipArt::reflection(c, g.ship(0), opt.t, 1, 1 - sink, oy + 1);
    c.set_transform({});
}

void column_labels(Canvas& c, std::span<const std::string_view> names) {
    for (size_t i = 0; i < names.size(); ++i) CardArt::text(c, {8 + CELL_W * static_cast<double>(i), 12}, names[i], LABEL);
}

void row_label(Canvas& c, double y, int type) {
    CardArt::text(c, {4, y + 12}, ShipArt::TYPE_NAMES[static_cast<size_t>(type)], LABEL);
}

// The ship frame's part src of a ship drawn alone, blitted `zoom` times as large at pos.
void ship_crop(Canvas& c, const GameState& g, const ShipDrawOptions& opt, Rect src, Vec2 pos, double zoom) {
    Image im(static_cast<int>(src.w), static_cast<int>(src.h));
    Canvas ic(im);
    ic.set_transform({-src.x, -src.y});
    ShipArt::draw_ship(ic, g, 0, opt);
    c.blit_region(Texture(std::move(im)), {pos.x, pos.y, src.w * zoom, src.h * zoom}, {0, 0, src.w, src.h});
}
}  // namespace

void sheet_ships(Canvas& c) {
    static constexpr std::string_view STATES[] = {"intact", "troué", "en feu", "démâté", "mât de fortune",
                                                  "équipage complet", "sombrant"};
    static constexpr std::string_view FLAGS[] = {"noir", "rouge", "or", ""};
    column_labels(c, STATES);
    for (int type = 0; type < ShipArt::N_TYPES; ++type) {
        const double y = 18 + CELL_H * type;
        sea(c, 0, y + WATER, 7 * CELL_W + 8, CELL_H - WATER);
        for (int s = 0; s < 7; ++s) {
            GameState g = fresh(type);
            ShipRecord& sh = g.ship(0);
            ShipDrawOptions opt;
            opt.t = 0.4 * s + type;
            opt.pav = FLAGS[type];
            double sink = 0;
            switch (s) {
                case 1:  // holed: open and patched holes, two guns silent
                    sh.holes = {{1, 0, 0, 0}, {3, 1, 0, 2}, {4, 0, 1, -1}, {5, 1, 0, -3}, {6, 0, 0, 1}, {2, 1, 1, 0}};
                    if (sh.guns.size() > 2) sh.guns[0] = C_EMPTY, sh.guns[2] = C_EMPTY;
                    sh.scorch = {0, 1, 0, 2, 0, 0, 3, 0};
                    sh.sails[1] = S_TORN;
                    break;
                case 2:  // burning
                    sh.fires = {0, 1, 0, 2, 0, 1, 0, 0};
                    sh.scorch = {0, 2, 1, 3, 0, 1, 0, 0};
                    sh.sails[3] = S_TORN, sh.sails[4] = S_TORN;
                    sh.holes = {{2, 0, 0, 0}, {4, 1, 0, 1}};
                    break;
                case 3:  // dismasted: the main mast down, the fore one wounded
                    sh.masts = {2, 0, 1};
                    for (int i = 3; i < 6; ++i) sh.sails[static_cast<size_t>(i)] = S_GONE;
                    sh.sails[6] = S_TORN;
                    break;
                case 4:  // a jury mast on the main, the fore mast gone
                    sh.masts = {2, 1, 0};
                    sh.jury = {false, true, false};
                    sh.sails[3] = S_PATCHED, sh.sails[4] = S_GONE, sh.sails[5] = S_GONE;
                    for (int i = 6; i < 9; ++i) sh.sails[static_cast<size_t>(i)] = S_GONE;
                    sh.sails[0] = S_PATCHED;
                    break;
                case 5:  // thirty hands, a full hold and the nets up
                    man(sh, 30);
                    sh.rum = 6, sh.chests = 5, sh.coins = 10, sh.nets = true;
                    opt.wind_local = 2;
                    break;
                case 6:  // sinking, lanterns lit at dusk
                    sh.holes = {{1, 0, 0, 0}, {2, 0, 0, 2}, {3, 1, 0, 0}, {5, 0, 0, -2}, {6, 1, 0, 0}};
                    sh.masts = {1, 2, 0};
                    for (int i = 6; i < 9; ++i) sh.sails[static_cast<size_t>(i)] = S_GONE;
                    sh.coque = 2;
                    sink = 14;
                    opt.night = 0.5;
                    opt.pav_h = 0.5;
                    break;
                default: break;
            }
            if (s != 5) man(sh, 8 + 2 * type);
            ship_at(c, 76 + CELL_W * s, y + WATER, g, opt, sink);
        }
        row_label(c, y, type);
    }
}

void sheet_sails(Canvas& c) {
    static constexpr std::string_view STATES[] = {"établies", "serrées", "déchirées", "rapiécées",
                                                  "perdues", "mêlées, vent 2", "rayées, vent -2"};
    column_labels(c, STATES);
    for (int type = 0; type < ShipArt::N_TYPES; ++type) {
        const double y = 18 + CELL_H * type;
        sea(c, 0, y + WATER, 7 * CELL_W + 8, CELL_H - WATER);
        for (int s = 0; s < 7; ++s) {
            GameState g = fresh(type, 5);
            ShipRecord& sh = g.ship(0);
            ShipDrawOptions opt;
            opt.t = 0.7 * s;
            static constexpr int ALL[] = {S_SET, S_FURLED, S_TORN, S_PATCHED, S_GONE};
            if (s < 5) sh.sails.fill(ALL[s]);
            if (s == 5) {
                // One torn level and two furled; three furled; set, patched, gone.
                sh.sails = {S_TORN, S_FURLED, S_FURLED, S_FURLED, S_FURLED, S_FURLED, S_SET, S_PATCHED, S_GONE};
                opt.wind_local = 2;
            }
            if (s == 6) {
                sh.sail_tint = 3;
                sh.sails.fill(S_SET);
                opt.wind_local = -2;
            }
            man(sh, 4);
            ship_at(c, 76 + CELL_W * s, y + WATER, g, opt);
        }
        row_label(c, y, type);
    }
}

void sheet_flags(Canvas& c) {
    // The three battle flags waving, six moments each, then three times as large.
    CardArt::text(c, {6, 12}, "pavillons de combat", LABEL);
    int row = 0;
    for (const auto& st : ShipArt::pav_styles()) {
        const double y = 20 + 20.0 * row++;
        for (int k = 0; k < 6; ++k) ShipArt::draw_pavillon(c, {30 + 28.0 * k, y}, st.id, 0.23 * k);
        Image im(ShipArt::PAV_W + 2, ShipArt::PAV_H + 4);
        Canvas ic(im);
        ShipArt::draw_pavillon(ic, {ShipArt::PAV_W + 1.0, 2}, st.id, 0.1);
        c.blit_region(Texture(std::move(im)), {200 + 72.0 * (row - 1), 20, 66, 51}, {0, 0, 22, 17});
        CardArt::text(c, {200 + 72.0 * (row - 1), 84}, st.id, LABEL);
    }
    // The ensigns of the six flag colours on their staff, three times as large.
    CardArt::text(c, {430, 12}, "enseignes", LABEL);
    for (int f = 0; f < 6; ++f) {
        GameState g = fresh(0);
        g.ship(0).flag = f;
        g.ship(0).masts = {0, 0, 0};  // no stay across the ensign
        ShipDrawOptions opt;
        opt.t = 0.3 * f;
        const double st = ShipArt::stern_top(0);
        const double x = 430 + 56.0 * (f % 6);
        ship_crop(c, g, opt, {-72, st - 18, 14, 10}, {x, 24}, 3);
        CardArt::text(c, {x + 16, 60}, std::to_string(f), LABEL);
    }
    // Hoisting: pav_h from 0 to 1, then the white flag replacing the ensign.
    CardArt::text(c, {6, 112}, "hisser : 0 · 0,25 · 0,5 · 0,75 · 1", LABEL);
    CardArt::text(c, {6, 112 + CELL_H}, "pavillon blanc : 0 · 0,25 · 0,5 · 0,75 · 1", LABEL);
    sea(c, 0, 104 + WATER, 5 * CELL_W, CELL_H - WATER);
    sea(c, 0, 104 + CELL_H + WATER, 5 * CELL_W, CELL_H - WATER);
    for (int k = 0; k < 5; ++k) {
        GameState g = fresh(k % 4);
        ShipDrawOptions opt;
        opt.pav = "noir";
        opt.pav_h = 0.25 * k;
        opt.t = 0.5;
        ship_at(c, 76 + CELL_W * k, 104 + WATER, g, opt, 0, false);
        ShipDrawOptions end;
        end.end_flag = "white";
        end.end_u = 0.25 * k;
        end.t = 0.5;
        ship_at(c, 76 + CELL_W * k, 104 + CELL_H + WATER, g, end, 0, false);
    }
}
