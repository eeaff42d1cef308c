// The match effects: the explosion and splash strips at both sizes (and
// twice as large), a ball's arc for each ammunition, floating texts
// stacking, and every gesture at a telling moment.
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

// The strip's frames side by side, each over its own box; z times as large.
void strip(Canvas& c, const FxArt::Sheet& s, double x, double y, int z) {
    const Texture& tex = FxArt::tex(s.name);
    for (int k = 0; k < s.n; ++k) {
        const Rect box = {x + k * (s.w * z + 2), y, double(s.w * z), double(s.h * z)};
        Pal::r(c, box.x, box.y, box.w, box.h, Color::rgb(k % 2 ? 0x5d8fb6 : 0x6f9fc4));
        c.blit_region(tex, box, {double(k * s.w), 0, double(s.w), double(s.h)});
    }
}

// A scene of the demo table at its own coordinates, drawn so that its
// point (320, 214) lands at (cx, cy).
void scene(Image& img, const FxDemo& d, double cx, double cy, double w, double h) {
    Canvas c(img, Affine::translate(cx - 320, cy - 214));
    const double x0 = 320 - w / 2, y0 = 214 - (h - 20);
    fx_demo::backdrop(c, x0, y0, w, h);
    Fx fx;
    fx.seed(7);
    d.setup(fx);
    // Walk up to the moment in small steps, so the particles and the ends
    // of the effects show as they would.
    const double first = fx.list.empty() ? 0.5 : fx.list.front().dur;
    const double when = d.show_u * first;
    double t = 0;
    for (; t + 1e-9 < when; t += 1.0 / 60) fx.update(std::min(1.0 / 60, when - t));
    fx.draw(c, when);
    fx.draw_over(c, when);
    CardArt::text(c, {x0 + 2, y0 + 9}, fx_kind_name(d.kind), Color::rgb(0x10202e));
}

}  // namespace

void sheet_fx(Canvas& c) {
    Image& img = c.image();
    // The strips: at 1× on the left, the large ones at 2× on the right.
    double y = 6;
    for (const FxArt::Sheet& s : FxArt::sheets()) {
        std::string label(s.name);  // the font has no underscore
        for (char& ch : label) ch = ch == '_' ? ' ' : ch;
        CardArt::text(c, {4, y + 10}, label, LABEL);
        strip(c, s, 74, y, 1);
        y += s.h + 4;
    }
    strip(c, *FxArt::sheet("boom"), 290, 6, 2);
    strip(c, *FxArt::sheet("gerbe"), 290, 58, 2);

    // A ball's arc for each ammunition: its positions every tenth of the
    // flight over a stretch of sea, then its end.
    const std::string_view ammo[] = {"ball", "chain", "grape", "hot", "bomb"};
    for (int a = 0; a < 5; ++a) {
        const double x0 = 6 + a * 104.0, top = 118;
        Canvas sc(img, Affine::translate(x0 - 300, top - 120));
        fx_demo::backdrop(sc, 300, 120, 100, 100);
        Fx fx;
        fx.seed(3);
        const double dur = fx.ball({306, 200}, {394, 200}, ammo[a], true);
        FxEffect b = fx.list.front();
        for (int k = 0; k <= 10; ++k) {
            b.age = dur * k / 10.0;
            fx.list.front() = b;
            fx.draw(sc, 0.013 * k);
        }
        CardArt::text(c, {x0 + 2, top + 9}, ammo[a], Color::rgb(0x10202e));
    }
    // Five texts asked at once at one place: four stack, the fifth waits.
    {
        Canvas tc(img, Affine::translate(530 - 270, 118 - 90));
        fx_demo::backdrop(tc, 270, 90, 100, 100);
        Fx fx;
        const char* texts[] = {"-4 coque", "-2 moral", "+3 or", "Feu !", "-1 voile"};
        const Color cols[] = {CardArt::INK_COQUE, CardArt::INK_MORAL, CardArt::INK_OR, Pal::FIRE[1], CardArt::TXT};
        for (int k = 0; k < 5; ++k) fx.text({320, 170}, texts[k], cols[k]);
        fx.update(0.2);
        fx.draw(tc, 0.2);
    }
    CardArt::text(c, {6, 231}, "Boulet, chaîne, mitraille, boulet rouge, bombe ; textes empilés", LABEL);

    // Every gesture, eight to a row.
    int i = 0;
    for (const FxDemo& d : fx_demo::all()) {
        if (d.kind <= FxKind::text) continue;
        const double cx = 40 + (i % 8) * 80.0, cy = 300 + (i / 8) * 90.0;
        scene(img, d, cx, cy, 78, 88);
        ++i;
    }
}
