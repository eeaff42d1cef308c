// One small staged scene per effect kind, around the point (320, 214) of
// the water line, for the "fx" sheet and the fx-anim mode.
#pragma once

#include <array>
#include <string_view>

#include "art/card_art.h"
#include "art/fx.h"
#include "art/pal.h"
#include "rules/cards.h"

// `setup` is a plain function pointer, so the lambdas in the table cannot capture anything: a
// scene must hold all its numbers itself.
struct FxDemo {
    FxKind kind;
    double show_u;  // the moment the sheet shows
    void (*setup)(Fx& fx);
};

namespace fx_demo {

// Takes the effect by value and sets its duration on that copy, so the caller's own effect is
// unchanged. A `dur` already set in `e` is overwritten.
inline FxEffect& put(Fx& fx, FxKind k, double dur, FxEffect e = {}) {
    e.dur = dur;
    return fx.add(k, e);
}
// For effects that travel between two points. The other fields keep their defaults, and callers
// set the few they need before passing the effect to `put`.
inline FxEffect with(Vec2 from, Vec2 to) {
    FxEffect e;
    e.from = from, e.to = to;
    return e;
}
// The counterpart of `with` for effects that stay around one point.
inline FxEffect at(Vec2 pos) {
    FxEffect e;
    e.pos = pos;
    return e;
}

// The table is built on the first call and lives until the program ends, so pointers into it stay
// valid. Change the array size along with the entries: too many do not compile, but too few would
// leave entries at the end with a null `setup`.
inline const std::array<FxDemo, 30>& all() {
    static const std::array<FxDemo, 30> demos = {{
        {FxKind::ball, 0.5, [](Fx& fx) { fx.ball({288, 196}, {352, 196}, "ball", true); }},
        {FxKind::flash, 0.2, [](Fx& fx) { put(fx, FxKind::flash, 0.14, at({320, 196})); }},
        {FxKind::puff, 0.3, [](Fx& fx) { put(fx, FxKind::puff, 1.4, at({320, 196})); }},
        {FxKind::boom, 0.3, [](Fx& fx) { fx.boom({320, 196}, 1); }},
        {FxKind::splash, 0.35, [](Fx& fx) { fx.splash({320, 214}, 1); }},
        {FxKind::text, 0.4, [](Fx& fx) { fx.text({320, 180}, "-3 coque", CardArt::INK_COQUE); }},
        {FxKind::fall, 0.5, [](Fx& fx) {
             FxEffect e = with({306, 190}, {330, 214});
             e.look = 5;
             put(fx, FxKind::fall, 0.6, e);
         }},
        {FxKind::dying, 0.12, [](Fx& fx) {
             FxEffect e = at({320, 204});
             e.look = 12;
             put(fx, FxKind::dying, 1.0, e);
         }},
        {FxKind::wait, 0.7, [](Fx& fx) {
             FxEffect e = at({320, 204});
             e.look = 31;
             put(fx, FxKind::wait, 0.6, e);
         }},
        {FxKind::dive, 0.45, [](Fx& fx) {
             // The dive ends on the water line at x = 342, so that the splash added below, at x =
             // 340, meets it.
             FxEffect e = with({300, 196}, {342, 214});
             e.look = 77;
             e.sfx = "rope";
             put(fx, FxKind::dive, 0.5, e);
             // As the match shows a diver: a small splash where he goes in.
             fx.splash({340, 214}, 0.7, 0.47);
         }},
        {FxKind::mastfall, 0.5, [](Fx& fx) {
             FxEffect e;
             // A mast is given by its foot and its length, not by two points, so this starts from
             // an empty effect instead of `with`.
             e.base = {312, 204}, e.len = 46, e.dirx = 1;
             put(fx, FxKind::mastfall, 0.9, e);
         }},
        {FxKind::mastup, 0.6, [](Fx& fx) {
             FxEffect e;
             e.base = {324, 204}, e.len = 44, e.sfx = "crack";
             put(fx, FxKind::mastup, 0.7, e);
         }},
        {FxKind::debris, 0.4, [](Fx& fx) {
             // A plank drifting left, a barrel and a crate drifting right,
             // far enough apart not to cover one another.
             for (int k = 0; k < 3; ++k) {
                 // Gives x = 294, 319 and 344. The leftmost piece moves left and the other two
                 // move right at the same spacing.
                 FxEffect e = at({294.0 + 25 * k, 214});
                 e.kind = k, e.dirx = k == 0 ? -1 : 1;
                 put(fx, FxKind::debris, 5.0, e);
             }
         }},
        {FxKind::chest, 0.5, [](Fx& fx) { put(fx, FxKind::chest, 0.55, with({300, 214}, {340, 200})); }},
        {FxKind::hook, 0.5, [](Fx& fx) { put(fx, FxKind::hook, 0.4, with({342, 190}, {300, 214})); }},
        {FxKind::cast, 0.7, [](Fx& fx) {
             FxEffect e = at({281, 190});
             e.id = Cards::key(0);
             put(fx, FxKind::cast, 0.45, e);
         }},
        {FxKind::grapple, 0.5, [](Fx& fx) {
             FxEffect e = with({290, 196}, {352, 192});
             e.sfx = "rope";
             put(fx, FxKind::grapple, 0.3, e);
         }},
        {FxKind::chop, 0.1, [](Fx& fx) {
             FxEffect e = at({320, 204});
             e.sfx = "crack";
             put(fx, FxKind::chop, 0.5, e);
         }},
        {FxKind::jet, 0.3, [](Fx& fx) {
             FxEffect e = at({316, 196});
             e.dirx = 1, e.sfx = "pump";
             put(fx, FxKind::jet, 0.8, e);
         }},
        {FxKind::coin, 0.5, [](Fx& fx) {
             FxEffect e = with({294, 204}, {346, 204});
             e.sfx = "coin";
             put(fx, FxKind::coin, 0.45, e);
         }},
        {FxKind::flagup, 0.5, [](Fx& fx) {
             FxEffect e;
             // `base` and `top` share x = 320, so the flag's path is vertical, 56 high.
             e.base = {320, 206}, e.top = {320, 150}, e.sfx = "rope";
             put(fx, FxKind::flagup, 0.8, e);
         }},
        {FxKind::net, 0.7, [](Fx& fx) {
             FxEffect e;
             // The rectangle runs from (300, 176) to (340, 204), centred on the x = 320 of the
             // scene.
             e.rect = {300, 176, 40, 28}, e.sfx = "rope";
             put(fx, FxKind::net, 0.6, e);
         }},
        {FxKind::hammer, 0.2, [](Fx& fx) {
             FxEffect e = at({320, 206});
             e.sfx = "hammer";
             put(fx, FxKind::hammer, 0.6, e);
         }},
        {FxKind::bucket, 0.4, [](Fx& fx) {
             FxEffect e = with({300, 200}, {342, 204});
             e.sfx = "splash";
             put(fx, FxKind::bucket, 0.6, e);
         }},
        {FxKind::ram, 0.7, [](Fx& fx) {
             FxEffect e = at({320, 204});
             e.dirx = 1, e.dbl = true, e.sfx = "hammer";
             put(fx, FxKind::ram, 0.5, e);
         }},
        {FxKind::note, 0.4, [](Fx& fx) {
             for (int k = 0; k < 3; ++k) {
                 // Three notes at x = 306, 318 and 330, with delays of 0, 0.1 and 0.2, so they
                 // start one after another from the left.
                 FxEffect e = at({306.0 + 12 * k, 206});
                 e.delay = 0.1 * k;
                 // Only the first note carries the sound; otherwise the cheer would be asked for
                 // three times.
                 if (k == 0) e.sfx = "cheer";
                 put(fx, FxKind::note, 0.7, e);
             }
         }},
        {FxKind::barrel, 0.5, [](Fx& fx) {
             FxEffect e = with({296, 206}, {344, 206});
             e.sfx = "rope";
             put(fx, FxKind::barrel, 0.8, e);
         }},
        {FxKind::musket, 0.3, [](Fx& fx) {
             FxEffect e = with({288, 196}, {352, 194});
             e.sfx = "musket";
             put(fx, FxKind::musket, 0.4, e);
         }},
        {FxKind::reach, 0.6, [](Fx& fx) {
             FxEffect e = with({296, 198}, {336, 214});
             e.sfx = "rope";
             put(fx, FxKind::reach, 0.4, e);
         }},
        {FxKind::ring, 0.4, [](Fx& fx) {
             FxEffect e = at({320, 214});
             e.col = Pal::WATER_HI;
             put(fx, FxKind::ring, 0.9, e);
         }},
    }};
    return demos;
}

inline const FxDemo* find(std::string_view name) {
    // Null has two causes: a name that fx_kind does not know, or a kind that has no scene in the
    // table. The caller must test for it before using the demo. If a kind were listed twice, the
    // first entry would be the one found.
    const auto k = fx_kind(name);
    if (!k) return nullptr;
    for (const FxDemo& d : all())
        if (d.kind == *k) return &d;
    return nullptr;
}

// Sky above the water line and sea below, in the scene's own coordinates.
inline void backdrop(DrawingSurface& c, double x, double y, double w, double h) {
    // The scenes above are placed by this same water line at y = 214, so changing it here alone
    // would leave the splashes and floating pieces off the surface.
    const double water = 214;
    // The box is split at the water line. With y = 150 and h = 100 the sky takes min(100, 64) = 64
    // rows, and the sea the 36 from 214 to 250. A box wholly above the line gets sky only.
    if (y < water) Pal::r(c, x, y, w, std::min(h, water - y), Color::rgb(0x8fb6d3));
    // max(y, water) lets a box that starts below the surface be filled from its own top: with y =
    // 230 the sea covers its full height.
    if (y + h > water) Pal::r(c, x, std::max(y, water), w, y + h - std::max(y, water), Color::rgb(0x2f6690));
    // Drawn last, since it covers the first row of the sea. It is left out when the box does not
    // contain that row.
    if (y <= water && y + h > water) Pal::r(c, x, water, w, 1, Color::rgb(0x5d96bd));
}

}  // namespace fx_demo
