// The running visual effects of the match screen: cannon balls with their
// flashes and smoke, explosions, splashes, floating texts, the gestures of
// cards and crew, the particles, and the scene's shake. Presentation only:
// nothing here reads or changes a match.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "art/color.h"
#include "art/fx_sound.h"
#include "art/geom.h"
#include "art/surface.h"

// The kinds, the fields each reads, and how long the match usually runs it
// with what sound at its start (the adder sets "dur" and "sfx"):
//   ball      from to ammo hit arc   0.28 + d/900 (bomb 0.55 + d/900), by ball();
//             ends in an explosion (hot 0.6, bomb 1.1, else 0.8), sparks for
//             grape, or a splash 0.8 at "to" for a miss; the top pass in a match
//   flash     pos                    0.14 "cannon", by ball()
//   puff      pos r                  1.4 by ball(); 0.9 a torn sail; 1.2 a fire
//   boom      pos size               max(0.5, 0.55 size), by boom()
//   splash    pos size               0.7, by splash(); always on the water line
//   text      pos s col side ax mk   1.5, by text()
//   fall      from to look           0.6; ends in a splash 0.5 at "to"
//   dying     pos look               1.0
//   wait      pos look               0.6 (0.66 for the second)
//   dive      from to look           0.5 "rope"
//   mastfall  base len dirx side o0  0.9; splashes (1.5) at MAST_FALL of it
//   mastup    base len               0.7 "crack"
//   debris    pos kind dirx          5.0
//   chest     from to                0.55
//   hook      from to                0.4
//   cast      pos id v cost          0.45; the top pass
//   grapple   from to                0.3 "rope" on the first
//   chop      pos                    0.5 "crack"
//   jet       pos dirx               0.8 "pump" on the first
//   coin      from to arc            0.35 to 0.5, "coin" on some
//   flagup    base top               0.8 (1.1 lowering first) "rope"
//   net       rect                   0.6 "rope"
//   hammer    pos                    0.6 "hammer" on the first
//   bucket    from to                0.6 "splash"
//   ram       pos dirx dbl           0.5 "hammer" on the first
//   note      pos                    0.7 "cheer" on the first
//   barrel    from to                0.8 "rope"
//   musket    from to                0.4 "musket"
//   reach     from to                0.4 "rope"
//   ring      pos col                0.4 to 0.9
enum class FxKind : uint8_t {
    ball, flash, puff, boom, splash, text, fall, dying, wait, dive, mastfall, mastup, debris, chest,
    hook, cast, grapple, chop, jet, coin, flagup, net, hammer, bucket, ram, note, barrel, musket,
    reach, ring
};
inline constexpr std::array<std::string_view, 30> FX_KIND_NAMES = {
    "ball",   "flash",  "puff", "boom",  "splash", "text",  "fall",  "dying", "wait",   "dive",
    "mastfall", "mastup", "debris", "chest", "hook", "cast", "grapple", "chop", "jet",  "coin",
    "flagup", "net",    "hammer", "bucket", "ram", "note",  "barrel", "musket", "reach", "ring"};
// The kind of a name; none for an unknown name.
std::optional<FxKind> fx_kind(std::string_view name);
inline std::string_view fx_kind_name(FxKind k) { return FX_KIND_NAMES[static_cast<size_t>(k)]; }

enum class Ammo : uint8_t { ball, chain, grape, hot, bomb };
// "chain", "grape", "hot", "bomb"; anything else is a plain ball.
Ammo ammo_of(std::string_view name);

// A short text kept inside the record, so adding a floating text never
// allocates; longer texts are cut at a whole character.
class FxText {
public:
    static constexpr size_t CAP = 63;
    FxText() = default;
    FxText(std::string_view s) { assign(s); }  // NOLINT: a text converts
    FxText(const char* s) { assign(s); }       // NOLINT: and so does a literal
    void assign(std::string_view s);
    std::string_view view() const { return {buf_.data(), len_}; }
    bool empty() const { return len_ == 0; }
    bool operator==(std::string_view o) const { return view() == o; }

private:
    std::array<char, CAP + 1> buf_{};
    size_t len_ = 0;
};

// One effect. Every kind reads only its own fields (see the kinds above);
// the others keep their defaults.
struct FxEffect {
    FxKind k = FxKind::ring;
    double age = 0;    // seconds since it started; negative while it waits
    double dur = 0.6;  // it ends when age reaches dur
    double delay = 0;  // as given when added
    // Played once, when it starts; empty for none. Kept in the record, so a
    // caller's name may go away while the effect waits.
    FxText sfx;
    bool started = false;  // its sound has been played (or it had none)

    Vec2 from, to, pos;
    Ammo ammo = Ammo::ball;
    bool hit = false;
    double arc = -1;  // ball: its height; coin: -1 for the usual 16
    double size = 1;  // boom, splash
    double r = 4;     // puff
    FxText s;         // text
    Color col = WHITE;
    int side = -1;    // text, mastfall: the ship it follows
    double ax = 0;    // text: the anchor when it was asked
    double mk = 0;    // text: how hidden by the banner so far
    int64_t look = 0; // sailors
    Vec2 base, top, o0;
    double len = 0, dirx = 1;
    int8_t quay = -1;  // mastfall: -1 not yet decided, 0 water, 1 quay
    bool splashed = false;
    int kind = 0;      // debris: 0 plank, 1 barrel, else a crate
    FxText id;         // cast: the card id
    int64_t v = -1, cost = -1;  // cast
    Rect rect;         // net
    bool dbl = false;  // ram: a double charge
};

struct FxParticle {
    Vec2 pos, vel;  // pixels, pixels per second
    Color col;
    double life = 0, delay = 0;  // seconds
};

// The pixel recorder: stands in for a surface where only rectangles are
// drawn, so a figure can be painted later as one flat layer that fades
// evenly. Reused from frame to frame: clear keeps its storage.
class Veil final : public DrawingSurface {
public:
    struct Px {
        int x, y;
        Color c;
    };
    void fill_rect(const Rect& r, const Color& colour) override;
    // Every recorded pixel, its alpha multiplied by a.
    void paint(DrawingSurface& c, double a) const;
    void clear();
    const std::vector<Px>& px() const { return px_; }
    // The recorded colour of a pixel, or none.
    const Color* at(int x, int y) const;

    // A figure bigger than this is cut off (a silhouette is a few thousand).
    static constexpr size_t MAX_PX = 1 << 16;

private:
    int32_t _find(int x, int y, bool insert);
    std::vector<Px> px_;
    std::vector<int32_t> slots_;  // open addressing into px_, -1 empty
};

// The match screen's effects. One lives as long as the application.
class Fx {
public:
    static constexpr double TEXT_TOP = 108;  // 84 + 1 + 9 + 14
    static constexpr double MAST_FALL = 0.75;
    // The quays' inner edges and surface (the harbours of the backdrop).
    static constexpr double QUAY_EDGE_L = 52, QUAY_EDGE_R = 588, QUAY_Y = 190;
    // Bounds that no real scene comes near; past them new effects are
    // dropped rather than piling up.
    static constexpr size_t MAX_EFFECTS = 512, MAX_PARTS = 2048;

    std::vector<FxEffect> list;
    std::vector<FxParticle> parts;
    double shake = 0;
    Rect mask;
    double mask_a = 0;
    std::function<double(int)> anchor_fn;  // a side's ship's screen x
    std::function<Vec2(int)> origin_fn;    // a side's ship's x and water-line y
    bool late_balls = false;
    FxSound* sound = nullptr;  // none: silent
    // The face of a played card ("cast"), drawn at (0, 0) through the
    // transform the effect sets; none: a blank card of its family.
    std::function<void(DrawingSurface&, const FxEffect&)> card_face;

    // Seeded from the machine's entropy; tests seed it.
    Fx();
    void seed(uint64_t s) { rng_ = s; }
    // A real drawn evenly from a to b by the particles' random source.
    double uniform(double a, double b);

    // Makes d an effect of kind k waiting d.delay seconds, appends it and
    // returns it (valid until the next add). d.dur ≤ 0 or unknown counts as 0.6.
    FxEffect& add(FxKind k, FxEffect d);
    // A cannon shot; returns its flight time.
    double ball(Vec2 from, Vec2 to, std::string_view ammo, bool hit, double delay = 0);
    void boom(Vec2 pos, double size = 1, double delay = 0);
    void splash(Vec2 pos, double size = 1, double delay = 0);
    void text(Vec2 pos, std::string_view s, const Color& col, double delay = 0, int side = -1);

    void update(double dt);
    void draw(DrawingSurface& c, double t, bool over = false);
    void draw_over(DrawingSurface& c, double t) { draw(c, t, true); }
    void clear();

    struct MastPose {
        Vec2 base, tip;
        double alpha;
        Vec2 splash;
    };
    // The falling mast f at progress u; decides f.quay on the first call.
    MastPose _mast_pose(FxEffect& f, double u) const;

    // A drawing (a ship's silhouette, a figure) recorded and painted as one
    // flat layer at opacity a, so its overlapping parts fade evenly.
    using DrawFn = void (*)(DrawingSurface& c, const void* ctx);
    void silhouette(DrawingSurface& c, DrawFn fn, const void* ctx, double a);

    // Prop sprites of the gestures.
    static const std::array<std::string_view, 5> HOOK;
    static const std::array<std::string_view, 7> AXE;
    static const std::array<std::string_view, 7> HAMMER;
    static const std::array<std::string_view, 4> BUCKET;
    static const std::array<std::string_view, 5> BARREL_A, BARREL_B;
    static const std::array<std::string_view, 6> NOTE;
    static const std::array<std::string_view, 5> COIN;

private:
    struct Start {
        enum { explosion, splash, sparks } what;
        Vec2 at;
        double size;
    };
    void _play(std::string_view name) const;
    // Whether any of the effect can show near the screen; effects far off
    // it cost nothing to draw.
    bool _near_screen(const FxEffect& e) const;
    // A line cut to a band around the screen, so a wild end point cannot
    // make it walk millions of pixels.
    static void _seg(DrawingSurface& c, Vec2 a, Vec2 b, const Color& col);
    void _end(const FxEffect& e);
    Vec2 _text_point(const FxEffect& e, double age) const;
    void _draw_shot(DrawingSurface& c, FxEffect& e, double u, double t);
    void _draw_text(DrawingSurface& c, FxEffect& e, double u);
    void _draw_gesture(DrawingSurface& c, FxEffect& e, double u, double t);  // gestures.cpp
    void _draw_cast(DrawingSurface& c, const FxEffect& e, double u);

    uint64_t rng_;
    std::vector<Start> starts_;  // the ends of this update, in order
    Veil veil_;
};
