// A face drawn on a plain canvas copies its frame and text from a picture
// painted once; drawn on any other surface it is painted layer by layer.
// Both roads must give the same pixels, card by card, in every state.
#include <gtest/gtest.h>

#include "art/canvas.h"
#include "art/card_art.h"
#include "rules/game_state.h"

namespace {

// Passes every call on to a canvas without being one: the face cannot
// tell it is a canvas, so it takes the painted road.
class Forward final : public DrawingSurface {
public:
    explicit Forward(Canvas& c) : c_(c) {}
    void fill_rect(const Rect& r, const Color& colour) override { c_.fill_rect(r, colour); }
    void draw_text(const Font& font, Vec2 pos, std::string_view text, TextAlign align, double width, double size,
                   const Color& colour) override {
        c_.draw_text(font, pos, text, align, width, size, colour);
    }
    void blit(const Texture& tex, Vec2 pos, const Color& mult) override { c_.blit(tex, pos, mult); }
    void blit_region(const Texture& tex, const Rect& r, const Rect& src, const Color& mult) override {
        c_.blit_region(tex, r, src, mult);
    }
    void fill_polygon(std::span<const Vec2> points, const Color& colour) override { c_.fill_polygon(points, colour); }
    void set_transform(Vec2 pos, double rotation, Vec2 scale) override { c_.set_transform(pos, rotation, scale); }

private:
    Canvas& c_;
};

// A ground of every shade, so that a shadow or veil drawn twice or not at
// all shows.
Image ground(int w, int h) {
    Image im(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            im.set(x, y, {static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y * 5), static_cast<uint8_t>(x ^ y), 255});
    return im;
}

}  // namespace

TEST(CardFaceBake, CopiedFacesMatchPaintedOnes) {
    ValueParts parts{};
    parts.contre = 2, parts.moral = -1, parts.pavillon = 1;
    struct Case {
        CardState state;
        bool afford, foe, kept;
        const ValueParts* parts;
        int64_t value, cost;
        Vec2 pos;
    };
    const Case cases[] = {
        {CardState::ok, true, false, false, nullptr, -1, -1, {11.3, 7.9}},
        {CardState::poor, false, false, false, nullptr, -1, -1, {4, 6}},
        {CardState::ok, true, true, true, &parts, 7, 2, {30, 20}},
        {CardState::ok, true, false, false, &parts, 123, 999, {-20, -9}},  // cut by the image's edges
        {CardState::poor, true, true, true, nullptr, 0, 0, {60, 40}},
    };
    for (int id = 0; id < Cards::N_CARDS; ++id)
        for (const Case& k : cases)
            for (const double t : {0.0, 0.7, 3.25}) {
                Image copied = ground(120, 120), painted = copied;
                Canvas cc(copied), cp(painted);
                Forward fp(cp);
                // Twice: the first draw paints the face to keep, the second copies it.
                for (int pass = 0; pass < 2; ++pass)
                    CardArt::draw_card(cc, k.pos, CardId(id), k.state, t, k.afford, k.value, k.parts, k.foe, k.cost,
                                       k.kept);
                for (int pass = 0; pass < 2; ++pass)
                    CardArt::draw_card(fp, k.pos, CardId(id), k.state, t, k.afford, k.value, k.parts, k.foe, k.cost,
                                       k.kept);
                for (int y = 0; y < 120; ++y)
                    for (int x = 0; x < 120; ++x)
                        ASSERT_EQ(copied.get(x, y), painted.get(x, y))
                            << "card " << id << " t " << t << " at " << x << "," << y;
            }
    // Through a whole-pixel transform too.
    Image copied = ground(200, 120), painted = copied;
    Canvas cc(copied, Affine::translate(37, -5)), cp(painted, Affine::translate(37, -5));
    Forward fp(cp);
    for (int pass = 0; pass < 2; ++pass) {
        CardArt::draw_card(cc, {50, 10}, CardId(3), CardState::ok, 1, true, -1, &parts);
        CardArt::draw_card(fp, {50, 10}, CardId(3), CardState::ok, 1, true, -1, &parts);
    }
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x) ASSERT_EQ(copied.get(x, y), painted.get(x, y)) << x << "," << y;
}
