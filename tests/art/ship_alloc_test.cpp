// Once a look's hull texture is painted, drawing both ships of a match with
// full crews, their rig, flags and reflections must stay off the heap.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "art/card_art.h"
#include "art/screen.h"
#include "ship_probe.h"

namespace {
// Replaces the global operator new and delete for the whole test binary, so heap requests from the
// drawing code pass through one counter. The counter moves only while counting is true. Each test
// draws one frame at t = 0 to fill the caches, zeroes the counter, draws twenty more frames with
// counting on and expects zero.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* counted(std::size_t n) noexcept {
    if (counting) ++allocations;
    // malloc(0) may return null, which counted_or_throw would take for exhausted memory, so an
    // empty request asks for one byte.
    return std::malloc(n ? n : 1);
}
void* counted_or_throw(std::size_t n) {
    if (void* p = counted(n)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return counted_or_throw(n); }
void* operator new[](std::size_t n) { return counted_or_throw(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
// Every replaced new gets its memory from malloc, so every form of delete must hand it back to
// free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

TEST(ShipAlloc, WarmFramesTouchNoHeap) {
    GameState g = bare_ship(0);
    // The other ship keeps type 0, so the warm-up has two different hulls to paint.
    g.ship(1).type = 3;
    std::array<std::array<SailorEntry, 30>, 2> crews{};
    for (int side = 0; side < 2; ++side) {
        ShipRecord& sh = g.ship(side);
        sh.pavillon = side == 0 ? PAV_NOIR : PAV_OR;
        sh.sails = {S_SET, S_TORN, S_FURLED, S_PATCHED, S_SET, S_SET, S_SET, S_SET, S_GONE};
        sh.fires[3] = 2, sh.scorch[2] = 3, sh.rum = 3, sh.coins = 7, sh.chests = 4, sh.nets = true;
        sh.holes = {{2, 0, 0, 1}, {4, 1, 1, -2}};
        // Sailors stand 3.5 apart, from x = -50 to 51.5. Adding side keeps the numbers of the two
        // crews apart: 0, 37, 74 against 1, 38, 75.
        for (int i = 0; i < 30; ++i)
            crews[static_cast<size_t>(side)][static_cast<size_t>(i)] = {
                {-50.0 + 3.5 * i, -20}, 37 * i + side, i % 3 == 0 ? "walk" : "stand", i == 4};
    }
    Screen screen;
    const auto frame = [&](double t) {
        for (int side = 0; side < 2; ++side) {
            ShipDrawOptions opt;
            opt.t = t, opt.wind_local = side == 0 ? 1.5 : -1.5, opt.night = 0.4;
            opt.sailors = crews[static_cast<size_t>(side)];
            opt.end_flag = side == 1 ? "white" : "", opt.end_u = 0.6;
            Canvas& c = screen.canvas();
            // Side 1 is mirrored by an x scale of -1, and its wind changes sign to match.
            c.set_transform({side == 0 ? 200.0 : 440.0, 214}, 0, {side == 0 ? 1.0 : -1.0, 1});
            ShipArt::draw_ship(c, g, side, opt);
            c.set_transform({side == 0 ? 200.0 : 440.0, 0}, 0, {side == 0 ? 1.0 : -1.0, 1});
            ShipArt::reflection(c, g.ship(side), t, 1, 1, 215);
        }
        screen.canvas().set_transform({0, 0});
    };
    frame(0);  // paints both hull textures
    allocations = 0;
    counting = true;
    for (int k = 1; k <= 20; ++k) frame(k / 60.0);
    // Counting stops before the check, since gtest may allocate for its own reporting.
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    // The count itself works.
    counting = true;
    // An image must put its pixels on the heap; if this left the counter at zero, the zero above
    // would prove nothing.
    const Image probe(8, 8);
    counting = false;
    EXPECT_GT(allocations.load(), 0);
}

TEST(HandAlloc, WarmHandFramesTouchNoHeap) {
    // The faces of a hand are painted once and copied after: a frame of
    // the same hand, its pictures moving, allocates nothing.
    Screen screen;
    ValueParts parts{};
    parts.contre = 2, parts.moral = 1;
    const auto frame = [&](double t) {
        Canvas& c = screen.canvas();
        for (int i = 0; i < 8; ++i)
            CardArt::draw_card(c, {8.0 + i * 70, 262}, static_cast<CardId>(i * 3),
                               i == 5 ? CardState::poor : CardState::ok, t, i != 6, -1, i < 2 ? &parts : nullptr,
                               false, -1, i == 3);
        CardArt::draw_card(c, {281, 88}, CardId{4}, CardState::ok, t, true, -1, nullptr, true);
        CardArt::draw_back(c, {540, 150});
    };
    frame(0);
    // The counter is shared between tests, and the probe image of the ship test leaves it above
    // zero.
    allocations = 0;
    counting = true;
    for (int k = 1; k <= 20; ++k) frame(k / 60.0);
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
}
