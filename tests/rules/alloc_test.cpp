// The opponent copies and plays light states hundreds of times per decision:
// those copies and steps must stay off the heap.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "probe.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

// Heap allocations made by f on this thread's watch.
template <class F>
long allocations_in(F&& f) {
    allocations = 0;
    counting = true;
    f();
    counting = false;
    return allocations.load();
}
}  // namespace

// Every unaligned form, so that whatever allocates through one frees through its pair.
namespace {
void* counted(std::size_t n) noexcept {
    if (counting) ++allocations;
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
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

TEST(Alloc, LightCopiesTouchNoHeap) {
    GameState g = GameState::new_game(21);
    for (int i = 0; i < 40; ++i) g.log.push_back({0, "une ligne assez longue pour le tas"});
    g.overboard.push_back(SwimmerRecord{99, 5, 200.0, 1, 0});
    GameState l;
    EXPECT_EQ(allocations_in([&] { l = g.sim_clone(); }), 0);
    GameState ll;
    EXPECT_EQ(allocations_in([&] { ll = l.sim_clone(); }), 0);
    EXPECT_TRUE(ll.lite);
    // The count itself works: a full copy carries the log.
    EXPECT_GT(allocations_in([&] { l = g.clone(); }), 40);
}

// A scratch state reused as the opponent reuses its own: once a first copy and
// step have given its event list room, copying into it again and playing every
// card of the table, then passing, touch no heap.
TEST(Alloc, LightStepsTouchNoHeap) {
    for (int i = 0; i < Cards::N_CARDS; ++i) {
        const CardId c = static_cast<CardId>(i);
        SCOPED_TRACE(Cards::key(c));
        GameState g = quiet(22);
        g.ships[0].coque = 12;  // every repair card has work
        g.ships[0].leaks = 1;
        g.ships[1].nets = i % 2 == 0;
        g.hands[0][0] = c;
        GameState l;
        for (int round = 0; round < 2; ++round) {
            g.sim_clone_into(l);
            l.preview = i % 3 == 0;
            ASSERT_TRUE(l.can_play(0, c));
            const long play = allocations_in([&] { ASSERT_TRUE(l.play(0, 0)); });
            const long pass = allocations_in([&] { ASSERT_TRUE(l.pass_turn(l.current)); });
            if (round == 0) continue;  // the first copy into a fresh state may grow its lists
            EXPECT_EQ(play, 0);
            EXPECT_EQ(pass, 0);
        }
    }
}

// The opponent's own path, as the game calls it: a level-2 choice runs its
// sixty rollouts of light copies and steps, and allocates no more than the
// level-1 choice that runs none (the few lists of the choice itself).
TEST(Alloc, ALevelTwoChoiceAllocatesNoMoreThanOneWithoutRollouts) {
    for (std::int64_t seed : {5, 17, 40}) {
        SCOPED_TRACE(seed);
        GameState g = GameState::new_game(seed);
        for (int k = 0; k < 6 && g.winner < 0; ++k) {
            const ActionRecord a = Ai::choose(g, g.current, 1);
            ASSERT_TRUE(Ai::apply(g, g.current, a));
        }
        if (g.winner >= 0) continue;
        auto cost = [&](int level) {
            AiRandom rand(9);
            AiContext ctx;
            ctx.rand = &rand;
            ctx.now_ms = [] { return std::int64_t{0}; };  // no budget stop: every rollout runs
            return allocations_in([&] { Ai::choose(g, g.current, level, ctx); });
        };
        const long plain = cost(1), strong = cost(2);
        EXPECT_LE(strong, plain + 2) << "level 1: " << plain;  // its two tallies of the rollouts
    }
}
