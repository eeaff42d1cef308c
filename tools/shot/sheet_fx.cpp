// The match effects: the explosion and splash strips at both sizes, on
// plain boxes and over sky and sea as the match shows them; a ball's arc
// and its end for each ammunition; floating texts stacking; every gesture
// at a telling moment; and the gestures' props four times as large.
#include <cmath>
#include <string>

#include "art/card_art.h"
#include "art/fx.h"
#include "art/fx_art.h"
#include "art/pal.h"
#include "fx_demo.h"
#include "sheets.h"

namespace {

const Color LABEL = Color::rgb(0xe8e0cc);
const Color DARK = Color::rgb(0x10202e);

// The strip's frames side by side, each over its own box.
void strip(Canvas& c, const FxArt::Sheet& s, double x, double y) {
    const Texture& tex = FxArt::tex(s.name);
    for (int k = 0; k < s.n; ++k) {
        const Rect box = {x + k * (s.w + 2), y, double(s.w), double(s.h)};
        Pal::r(c, box.x, box.y, box.w, box.h, Color::rgb(k % 2 ? 0x5d8fb6 : 0x6f9fc4));
        c.blit_region(tex, box, {double(k * s.w), 0, double(s.w), double(s.h)});
    }
}

// Draws through `paint` into a box of its own (so nothing spills over its
// neighbours), the box's top-left at (x, y) of the sheet; `paint` gets a
// surface whose logical point (lx, ly) is the box's top-left.
template <class F>
void boxed(Canvas& sheet, double x, double y, int w, int h, double lx, double ly, F paint) {
    Image img(w, h);
    {
        Canvas c(img, Affine::translate(-lx, -ly));
        paint(c);
    }
    sheet.blit(Texture(std::move(img)), {x, y});
}

// A scene of the demo table at the moment it shows, in a 78 × 88 box
// around its point (320, 214).
void scene(Canvas& sheet, const FxDemo& d, double x, double y) {
    constexpr int W = 78, H = 88;
    const double lx = 320 - W / 2.0, ly = 214 - (H - 20);
    boxed(sheet, x, y, W, H, lx, ly, [&](Canvas& c) {
        fx_demo::backdrop(c, lx, ly, W, H);
        Fx fx;
        fx.seed(7);
        d.setup(fx);
        // Walk up to the moment in small steps, so the particles and the
        // ends of the effects show as they would.
        const double first = fx.list.empty() ? 0.5 : fx.list.front().dur;
        const double when = d.show_u * first;
        for (double t = 0; t + 1e-9 < when; t += 1.0 / 60) fx.update(std::min(1.0 / 60, when - t));
        fx.draw(c, when);
        fx.draw_over(c, when);
        CardArt::text(c, {lx + 2, ly + 9}, fx_kind_name(d.kind), DARK);
    });
}

}  // namespace

void sheet_fx(Canvas& c) {
    // The strips at 1×, each frame on its own box.
    double y = 6;
    for (const FxArt::Sheet& s : FxArt::sheets()) {
        std::string label(s.name);  // the font has no underscore
        for (char& ch : label) ch = ch == '_' ? ' ' : ch;
        CardArt::text(c, {4, y + 10}, label, LABEL);
        strip(c, s, 74, y);
        y += s.h + 4;
    }
    // The same frames over sky and sea: explosions in the air, splashes
    // standing on the water line.
    boxed(c, 292, 4, 344, 98, 0, 0, [](Canvas& p) {
        Pal::r(p, 0, 0, 344, 76, Color::rgb(0x8fb6d3));
        Pal::r(p, 0, 76, 344, 1, Color::rgb(0x5d96bd));
        Pal::r(p, 0, 77, 344, 21, Color::rgb(0x2f6690));
        for (int k = 0; k < 8; ++k) {
            FxArt::frame(p, "boom", k, {16.0 + 25 * k, 16});
            FxArt::frame(p, "boom_petit", k, {212.0 + 16 * k, 16});
            FxArt::frame(p, "gerbe", k, {16.0 + 25 * k, 76}, 1, true);
            FxArt::frame(p, "gerbe_petite", k, {212.0 + 16 * k, 76}, 1, true);
        }
    });

    // A ball's arc for each ammunition: its positions every tenth of the
    // flight, and what it ends in a moment after it lands.
    const std::string_view ammo[] = {"ball", "chain", "grape", "hot", "bomb"};
    for (int a = 0; a < 5; ++a) {
        boxed(c, 4 + a * 105.0, 108, 100, 110, 300, 110, [&](Canvas& sc) {
            fx_demo::backdrop(sc, 300, 110, 100, 110);
            Fx fx;
            fx.seed(3);
            const double dur = fx.ball({306, 204}, {392, 204}, ammo[a], true);
            FxEffect b = fx.list.front();
            for (int k = 0; k <= 10; ++k) {
                b.age = dur * k / 10.0;
                fx.list.front() = b;
                fx.draw(sc, 0.013 * k);
            }
            Fx end;
            end.seed(3);
            end.ball({306, 204}, {392, 204}, ammo[a], true);
            for (double t = 0; t < dur + 0.12; t += 1.0 / 60) end.update(1.0 / 60);
            end.draw(sc, dur + 0.12);
            CardArt::text(sc, {302, 119}, ammo[a], DARK);
        });
    }
    // Five texts asked at once at (320, 150): four stack, the fifth waits
    // its turn (drawn here 1.5 s later, when it has risen in the free place).
    boxed(c, 529, 108, 107, 110, 266, 96, [](Canvas& tc) {
        fx_demo::backdrop(tc, 266, 96, 107, 110);
        for (double when : {0.2, 1.5}) {
            Fx fx;
            const char* texts[] = {"-4 coque", "-2 moral", "+3 or", "Feu !", "-1 voile"};
            const Color cols[] = {CardArt::INK_COQUE, CardArt::INK_MORAL, CardArt::INK_OR, Pal::FIRE[1],
                                  CardArt::TXT};
            for (int k = 0; k < 5; ++k) fx.text({when < 1 ? 300.0 : 342.0, 150}, texts[k], cols[k]);
            for (double t = 0; t < when; t += 0.1) fx.update(0.1);
            fx.draw(tc, when);
        }
        CardArt::text(tc, {268, 200}, "0,2 s", DARK);
        CardArt::text(tc, {334, 200}, "1,5 s", DARK);
    });
    CardArt::text(c, {6, 229}, "Boulet, chaîne, mitraille, boulet rouge, bombe ; cinq textes à la fois", LABEL);

    // Every gesture, eight to a row.
    int i = 0;
    for (const FxDemo& d : fx_demo::all()) {
        if (d.kind <= FxKind::text) continue;
        scene(c, d, 1 + (i % 8) * 80.0, 234 + (i / 8) * 90.0);
        ++i;
    }

    // The props of the gestures, 4× on deck planks.
    const SpriteColors tools = {{'k', Pal::INK}, {'l', Pal::IRON_LIGHT}, {'b', Pal::WOOD_LIGHT},
                                {'w', Pal::WATER_HI}, {'o', Pal::IRON}};
    const SpriteColors iron = {{'k', Pal::IRON}, {'l', Pal::IRON_LIGHT}};
    const SpriteColors coin = {{'y', Pal::GOLD}, {'d', Pal::GOLD_DARK}, {'w', Color::rgb(0xfff3a0)}};
    const SpriteColors note = {{'k', Color{1, 0.95, 0.75, 1}}};
    struct Prop {
        const char* name;
        std::span<const std::string_view> rows;
        const SpriteColors* cols;
    };
    const Prop props[] = {{"HOOK", Fx::HOOK, &iron},         {"AXE", Fx::AXE, &tools},
                          {"HAMMER", Fx::HAMMER, &tools},     {"BUCKET", Fx::BUCKET, &tools},
                          {"BARREL A", Fx::BARREL_A, &tools}, {"BARREL B", Fx::BARREL_B, &tools},
                          {"NOTE", Fx::NOTE, &note},          {"COIN", Fx::COIN, &coin}};
    for (int k = 0; k < 8; ++k) {
        const double x = 1 + k * 80.0, top = 506;
        boxed(c, x, top, 78, 44, 0, 0, [&](Canvas& p) {
            Pal::r(p, 0, 0, 78, 44, Color::rgb(0x6b4226));
            for (int r = 5; r < 44; r += 6) Pal::r(p, 0, r, 78, 1, Color::rgb(0x43291a));
            CardArt::text(p, {3, 10}, props[k].name, LABEL);
            // 4×: each sprite pixel drawn through a scaled transform.
            p.set_transform({20, 14}, 0, {4, 4});
            Pal::sprite(p, 0, 0, props[k].rows, *props[k].cols);
            p.set_transform({0, 0});
        });
    }
}
