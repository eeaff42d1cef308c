// The playing card: its face in layers, its back, and the small backs that
// mark held cards.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "art/canvas.h"
#include "art/card_art.h"
#include "art/image.h"
#include "art/menu_art.h"
#include "art/pal.h"
#include "rules/game_state.h"

const std::array<std::array<std::string_view, 5>, 3> CardArt::BADGE_SHAPES = {{
    {".kkk.", "kwddk", "kdddk", "kdddk", ".kkk."},  // a cannonball
    {".kkk.", "kkwkk", "..k..", "kdddk", "kdddk"},  // a sailor
    {".kkk.", "kyyyk", "kyGyk", "kyyyk", ".kkk."},  // a coin
}};

namespace {

const SpriteColors& badge_cols(int family) {
    static const SpriteColors base = {
        {'k', Color::rgb(0x1a1014)}, {'d', Color::rgb(0x2b2b2e)}, {'w', Color::rgb(0x8a8a90)},
        {'y', Color::rgb(0xffd23c)}, {'G', Color::rgb(0xa8781a)},
    };
    static const SpriteColors crew = {
        {'k', Color::rgb(0x1a1014)}, {'d', Color::rgb(0xc0392b)}, {'w', Color::rgb(0xf1c27d)},
        {'y', Color::rgb(0xffd23c)}, {'G', Color::rgb(0xa8781a)},
    };
    return family == Cards::EQUIPAGE ? crew : base;
}

constexpr Color BLACK35{0, 0, 0, 0.35};
constexpr Color WHITE25{1, 1, 1, 0.25};
constexpr Color WHITE30{1, 1, 1, 0.3};
constexpr Color PLATE_POOR = Color::rgb(0x5a4a5e);
constexpr Color DIGITS_POOR = Color::rgb(0xff8a7a);
constexpr Color VEIL{0.04, 0.02, 0.08, 0.5};
constexpr Color RIBBON_BG = Color::rgb(0x3d2a63);
constexpr Color RIBBON_HI = Color::rgb(0xfff0b0);
constexpr Color BACK_RIM = Color::rgb(0x6b5a8e);
constexpr Color BACK_FIELD = Color::rgb(0x2a1d45);
constexpr Color BACK_DOT = Color::rgb(0x3b2a5e);

// Only four lines fit between the picture and the card's bottom edge.
constexpr int MAX_LINES = 4;

void rect(DrawingSurface& c, int x, int y, int w, int h, const Color& col) {
    if (w > 0 && h > 0) c.fill_rect({double(x), double(y), double(w), double(h)}, col);
}

int floor_px(double v) {
    if (!(v == v)) return 0;
    return static_cast<int>(std::floor(std::clamp(v, -1e6, 1e6)));
}

// A card's face text depends on a handful of numbers; the laid-out lines
// of the last few are kept so that a frame builds no string.
struct TextKey {
    CardId id = NO_CARD;
    bool foe = false, has_parts = false, nl = false;
    int64_t v = 0, o = 0, m = 0, cond = 0;
    bool operator==(const TextKey&) const = default;
};
struct TextSlot {
    TextKey key;
    std::shared_ptr<const CardLines> lines;
    uint64_t used = 0;
};

// Four ways per set: a page of fourteen faces must not evict its own texts,
// which a direct-mapped table did whenever two of them met in one slot.
const std::shared_ptr<const CardLines>& face_lines(CardId id, int64_t v, bool foe, const ValueParts* parts) {
    constexpr size_t WAYS = 4, SETS = 64;
    static std::array<TextSlot, WAYS * SETS> slots;
    static uint64_t clock = 0;
    TextKey k{id, foe, parts != nullptr, parts && parts->nl, v, 0, 0, 0};
    if (parts) k.o = parts->o, k.m = parts->m, k.cond = parts->c;
    const uint64_t h = static_cast<uint64_t>(Pal::hash3(id * 2 + foe + 4 * k.has_parts, v, k.o * 977 + k.m * 31 + k.cond));
    TextSlot* set = &slots[((h ^ static_cast<uint64_t>(k.nl)) % SETS) * WAYS];
    TextSlot* victim = set;
    for (size_t w = 0; w < WAYS; ++w) {
        TextSlot& s = set[w];
        if (s.lines && s.key == k) {
            s.used = ++clock;
            return s.lines;
        }
        if (!s.lines || s.used < victim->used) victim = &s;
    }
    TextEx ex;
    if (parts) ex = TextEx{parts->o, parts->m, parts->c, parts->nl, false};
    victim->key = k;
    victim->lines = CardArt::card_lines(Cards::text_of(id, v, false, foe, ex), CardArt::TEXT_W);
    victim->used = ++clock;
    return victim->lines;
}

void signed_label(std::array<char, 24>& out, int64_t v) {
    std::snprintf(out.data(), out.size(), "%+lld", static_cast<long long>(v));
}

}  // namespace

Chips CardArt::chips(const ValueParts& p) {
    Chips out;
    const auto add = [&](int64_t v, const Color& col, bool flag = false) {
        if (v == 0) return;
        Chip& ch = out.at[out.n++];
        signed_label(ch.label, v);
        ch.colour = col;
        ch.flag = flag;
    };
    add(p.contre, CHIP_CONTRE);
    add(p.moral, p.moral > 0 ? CHIP_HAUT : CHIP_BAS);
    add(p.charge, CHIP_CHARGE);
    add(p.trait, CHIP_TRAIT);
    add(p.pavillon, CHIP_PAV, true);
    return out;
}

namespace {

// What does not move on a face: the outline, the frame and its bevel, the
// body, the name band and the rules of the picture.
void paint_frame(DrawingSurface& c, int x, int y, const CardRecord& rec, int fam) {
    using CA = CardArt;
    constexpr int W = CA::W, H = CA::H, HEAD = CA::HEAD, ART_Y = CA::ART_Y, ART = CA::ART;
    const Color f = CA::FRAME[fam], b = CA::BAND[fam];
    rect(c, x, y, W, H, CA::OUTLINE);
    rect(c, x + 1, y + 1, W - 2, H - 2, f);
    rect(c, x + 1, y + 1, W - 2, 1, f.lightened(0.35));
    rect(c, x + 1, y + 1, 1, H - 2, f.lightened(0.2));
    rect(c, x + 1, y + H - 2, W - 2, 1, f.darkened(0.35));
    rect(c, x + W - 2, y + 1, 1, H - 2, f.darkened(0.25));
    rect(c, x + 3, y + 3, W - 6, H - 6, CA::OUTLINE);
    rect(c, x + 4, y + 4, W - 8, H - 8, CA::BODY);
    for (const auto& [cx, cy] : {std::pair{1, 1}, {W - 3, 1}, {1, H - 3}, {W - 3, H - 3}})
        rect(c, x + cx, y + cy, 2, 2, CA::GOLD);

    // Name band and name.
    rect(c, x + 4, y + 4, W - 8, HEAD, b);
    rect(c, x + 4, y + 4, W - 8, 1, b.lightened(0.3));
    rect(c, x + 4, y + 4 + HEAD - 1, W - 8, 1, CA::OUTLINE);
    const double nw = CA::text_w(rec.name);
    CA::text(c, {std::floor(x + (W - nw) / 2), double(y + 13)}, rec.name, CA::TXT, 11, CA::OUTLINE);

    // The two rules of the picture.
    rect(c, x + 4, y + ART_Y - 1, W - 8, 1, CA::OUTLINE);
    rect(c, x + 4, y + ART_Y + ART, W - 8, 1, CA::OUTLINE);
}

// The text under the picture, each line centred, words in their colours,
// and the family's name when there is room.
void paint_text(DrawingSurface& c, int x, int y, const CardLines& lines, int fam) {
    using CA = CardArt;
    const size_t shown = std::min<size_t>(lines.size(), MAX_LINES);
    for (size_t l = 0; l < shown; ++l) {
        double pen = std::floor(x + (CA::W - CA::card_line_w(lines[l])) / 2);
        const double base = y + CA::TEXT_Y + static_cast<double>(l) * CA::LINE;
        for (size_t k = 0; k < lines[l].words.size(); ++k) {
            const std::string& w = lines[l].words[k];
            CA::text(c, {pen, base}, w, CA::word_color(lines, l, k));
            pen += CA::text_w(w) + CA::SPACE;
        }
    }
    if (lines.size() <= 3) CA::text(c, {double(x + 6), double(y + 86)}, CA::FAM_NAMES[fam], CA::FRAME[fam].lightened(0.25));
}

// Frame and text are the same every frame for a card and its wording, so
// on a plain canvas (whole-pixel offset, no tint) they are painted once and
// copied: the picture, its badge, plate and chips lie between them and over
// nothing of theirs, and are drawn over the copy as over the painted face.
// A face is kept only if it is opaque all over and left nothing outside
// its rectangle; then copying it gives the very pixels painting gives.
struct FaceSlot {
    CardId id = NO_CARD;
    std::shared_ptr<const CardLines> lines;  // held, so no other wording can take its address
    Texture tex;                             // none: this face is always painted
    uint64_t used = 0;
};
constexpr size_t FACE_SLOTS = 32;

bool plain_canvas(DrawingSurface& c) {
    const auto* cv = dynamic_cast<Canvas*>(&c);
    if (!cv || !(cv->tint() == WHITE)) return false;
    const Affine& m = cv->xf();
    return m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && m.ox == std::floor(m.ox) &&
           m.oy == std::floor(m.oy) && std::fabs(m.ox) < 1e6 && std::fabs(m.oy) < 1e6;
}

const FaceSlot& baked_face(CardId id, const CardRecord& rec, int fam, const std::shared_ptr<const CardLines>& lines) {
    static std::array<FaceSlot, FACE_SLOTS> slots;
    static uint64_t clock = 0;
    ++clock;
    FaceSlot* oldest = &slots[0];
    for (FaceSlot& s : slots) {
        // The same wording laid out anew is the same face.
        if (s.id == id && s.lines && (s.lines == lines || *s.lines == *lines)) {
            s.used = clock;
            return s;
        }
        if (s.used < oldest->used) oldest = &s;
    }
    constexpr int M = 8, W = CardArt::W, H = CardArt::H;
    Image img(W + 2 * M, H + 2 * M);
    Canvas bc(img);
    paint_frame(bc, M, M, rec, fam);
    paint_text(bc, M, M, *lines, fam);
    bool ok = true;
    for (int y = 0; y < img.height() && ok; ++y)
        for (int x = 0; x < img.width() && ok; ++x) {
            const bool in = x >= M && x < M + W && y >= M && y < M + H;
            const Rgba8 p = img.get(x, y);
            ok = in ? p.a == 255 : p == Rgba8{};
        }
    *oldest = {id, lines, ok ? Texture(img.cut({M, M, W, H})) : Texture(), clock};
    return *oldest;
}

}  // namespace

void CardArt::draw_card(DrawingSurface& c, Vec2 pos, CardId id, CardState state, double t,
                        bool can_afford, int64_t value, const ValueParts* parts, bool foe,
                        int64_t cost, bool kept) {
    if (!Cards::valid(id)) return;
    const CardRecord& rec = Cards::rec(id);
    const int fam = std::clamp(rec.fam, 0, 2);
    const int x = floor_px(pos.x), y = floor_px(pos.y);
    const Color f = FRAME[fam];
    if (!std::isfinite(t)) t = 0;
    if (value < 0) value = rec.val;
    if (cost < 0) cost = rec.cost;
    const std::shared_ptr<const CardLines>& lines = face_lines(id, value, foe, parts);

    const FaceSlot* baked = plain_canvas(c) ? &baked_face(id, rec, fam, lines) : nullptr;
    if (baked && baked->tex) {
        // The shadow shows only right of and below the face, which covers
        // the rest of it opaquely.
        rect(c, x + W, y + 2, 2, H, BLACK35);
        rect(c, x + 2, y + H, W - 2, 2, BLACK35);
        c.blit(baked->tex, {double(x), double(y)});
    } else {
        rect(c, x + 2, y + 2, W, H, BLACK35);
        paint_frame(c, x, y, rec, fam);
    }

    // The picture.
    icon(c, rec.id, {double(x + 4), double(y + ART_Y), double(W - 8), double(ART)}, t);
    // Family badge.
    rect(c, x + 4, y + ART_Y, 10, 10, OUTLINE);
    rect(c, x + 4, y + ART_Y, 9, 9, f.darkened(0.25));
    rect(c, x + 4, y + ART_Y, 9, 1, WHITE25);
    Pal::sprite(c, x + 6, y + ART_Y + 2, BADGE_SHAPES[fam], badge_cols(fam));

    // Cost plate.
    char label[24];
    std::snprintf(label, sizeof label, "%lld", static_cast<long long>(std::min<int64_t>(cost, 999)));
    const int lw = static_cast<int>(text_w(label));
    const int pw = std::max(9, lw + 4);
    const int px = x + 74 - pw, py = y + ART_Y;
    rect(c, px - 1, py, pw + 1, 11, OUTLINE);
    const Color plate = !can_afford ? PLATE_POOR : cost >= rec.cost ? Pal::GOLD_DARK : PLATE_CHEAP;
    rect(c, px, py, pw, 10, plate);
    rect(c, px, py, pw, 1, WHITE30);
    text(c, {double(px + (pw - lw) / 2), double(py + 8)}, label, can_afford ? WHITE : DIGITS_POOR, 11,
         OUTLINE);

    // Value chips along the bottom of the picture.
    if (parts) {
        const Chips cs = chips(*parts);
        int widths[5] = {};
        int sum = 0;
        for (int i = 0; i < cs.n; ++i) {
            widths[i] = static_cast<int>(text_w(cs.at[i].text()));
            sum += widths[i] + 5 + (cs.at[i].flag ? 4 : 0);
        }
        const bool crowded = sum - 1 > 68;
        const int margin = crowded ? 2 : 4, gap = crowded ? 0 : 1;
        int cx = x + 5;
        const int cy = y + 36;
        for (int i = 0; i < cs.n; ++i) {
            const Chip& ch = cs.at[i];
            const int cw = widths[i] + margin + (ch.flag ? 4 : 0);
            // A chip that would run past the picture is left off rather
            // than drawn over the frame.
            if (cx + cw > x + 74) break;
            Color edge = ch.colour;
            if (i == 0 && parts->contre != 0) edge = edge.lightened(0.35 * (0.5 + 0.5 * std::sin(3 * t)));
            rect(c, cx, cy, cw, 10, ch.colour.darkened(0.75));
            Pal::frame(c, {double(cx), double(cy), double(cw), 10}, edge);
            int lx = cx + margin / 2;
            if (ch.flag) {
                rect(c, lx, cy + 2, 1, 6, ch.colour);
                rect(c, lx + 1, cy + 2, 3, 1, ch.colour);
                rect(c, lx + 1, cy + 3, 2, 1, ch.colour);
                rect(c, lx + 1, cy + 4, 1, 1, ch.colour);
                lx += 4;
            }
            text(c, {double(lx), double(cy + 8)}, ch.text(), ch.colour);
            cx += cw + gap;
        }
    }

    if (!(baked && baked->tex)) paint_text(c, x, y, *lines, fam);

    if (state == CardState::poor) rect(c, x, y, W, H, VEIL);

    if (kept) {
        const int bx = x + 63, by = y + 34;
        rect(c, bx, by, 11, 12, OUTLINE);
        rect(c, bx + 1, by + 1, 9, 10, RIBBON_BG);
        rect(c, bx + 3, by + 2, 5, 6, GOLD);
        rect(c, bx + 3, by + 2, 1, 6, RIBBON_HI);
        rect(c, bx + 3, by + 8, 2, 1, GOLD);
        rect(c, bx + 6, by + 8, 2, 1, GOLD);
        rect(c, bx + 3, by + 9, 1, 1, GOLD);
        rect(c, bx + 7, by + 9, 1, 1, GOLD);
    }
}

namespace {

// The back of a card: the lattice alone is a few hundred dots, so each
// size is painted once and drawn as one texture.
void paint_back(DrawingSurface& c, int x, int y, int w, int h) {
    rect(c, x, y, w, h, CardArt::OUTLINE);
    rect(c, x + 1, y + 1, w - 2, h - 2, BACK_RIM);
    rect(c, x + 2, y + 2, w - 4, h - 4, CardArt::OUTLINE);
    rect(c, x + 3, y + 3, w - 6, h - 6, BACK_FIELD);
    for (int j = 6; j < h - 5; j += 4)
        for (int i = (j / 4) % 2 ? 8 : 6; i < w - 5; i += 4) rect(c, x + i, y + j, 1, 1, BACK_DOT);
    for (const auto& [cx, cy] : {std::pair{1, 1}, {w - 3, 1}, {1, h - 3}, {w - 3, h - 3}})
        rect(c, x + cx, y + cy, 2, 2, CardArt::GOLD);
    MenuArt::spr(c, x + w / 2 - 17, y + h / 2 - 17, MenuArt::COMPASS, MenuArt::compass_cols(), 2);
}

struct BackSlot {
    int w = 0, h = 0;
    Texture tex;
};

}  // namespace

void CardArt::draw_back(DrawingSurface& c, Vec2 pos, int w, int h) {
    if (w <= 0 || h <= 0 || w > 640 || h > 640) return;
    const int x = floor_px(pos.x), y = floor_px(pos.y);
    static std::array<BackSlot, 4> slots;
    BackSlot* s = nullptr;
    for (auto& slot : slots)
        if (slot.w == w && slot.h == h) s = &slot;
    if (!s) {
        s = &slots[static_cast<size_t>(w * 31 + h) % slots.size()];
        Image img(w, h);
        Canvas bc(img);
        paint_back(bc, 0, 0, w, h);
        *s = {w, h, Texture(std::move(img))};
    }
    c.blit(s->tex, {double(x), double(y)});
}

void CardArt::draw_mini_back(DrawingSurface& c, const Rect& r, int family) {
    if (family < 0 || family > 2 || !(r.w == r.w) || !(r.h > 0)) return;
    const double rw = std::min(r.w, 4096.0), rh = std::min(r.h, 4096.0);
    const int w = static_cast<int>(std::floor(rw));
    if (w < 2) return;
    const Color f = FRAME[family];
    const int x = floor_px(r.x + (rw - w) / 2), y = floor_px(r.y);
    const int hh = static_cast<int>(std::floor(rh));
    Pal::r(c, x + 1, y + 1, w, rh, BLACK35);
    Pal::r(c, x, y, w, rh, OUTLINE);
    if (w < 4) {
        // Down to a sliver: one column of colour inside the outline at width 2.
        Pal::r(c, x + 1, y + 1, std::max(1, w - 2), rh - 2, f);
        return;
    }
    Pal::r(c, x + 1, y + 1, w - 2, rh - 2, f);
    Pal::r(c, x + 1, y + 1, w - 2, 1, f.lightened(0.35));
    if (w < 6) return;
    Pal::r(c, x + 2, y + 2, w - 4, rh - 4, BAND[family]);
    const Color dot = f.darkened(0.2);
    for (int j = 4; j < hh - 3; j += 3)
        for (int i = (j / 3) % 2 ? 4 : 3; i < w - 3; i += 3) rect(c, x + i, y + j, 1, 1, dot);
    Pal::px(c, x + 1, y + 1, GOLD);
    Pal::px(c, x + w - 2, y + 1, GOLD);
    Pal::px(c, x + 1, y + rh - 2, GOLD);
    Pal::px(c, x + w - 2, y + rh - 2, GOLD);
}
