// The shell's own cost per frame: the frame step without drawing, the
// per-frame upload and present of the 640x360 buffer, and how the frame time
// behaves while a level-2 choice runs on the worker.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "bench_host.h"
#include "game/main.h"
#include "rules/game_state_json.h"

namespace {

using Clock = std::chrono::steady_clock;

// A duel on the player's turn: the frame step runs whole but nothing thinks.
void start_idle_duel(Main& m) {
    m.start();
    m.demo = false;
    m.game_kind = GameKind::duel;
    m.mode = Mode::play;
    m.me = 0;
    m._reset_view(GameState::new_game(31337, 0, SetupRecord{}));
}

void BM_FrameStep(benchmark::State& state) {
    BenchHost host{"fulgades-bench"};
    Main m{host};
    start_idle_duel(m);
    m.hand.hover_card = 3;
    for (auto _ : state) {
        host.queue.drain(1.0 / 60.0);
        m.frame(1.0 / 60.0);
        benchmark::DoNotOptimize(m.t);
    }
    m.exit();
}
BENCHMARK(BM_FrameStep);

// The frame step with the demonstration playing itself at level 0 behind the
// title (workers start, answers are checked and applied).
void BM_FrameStepDemo(benchmark::State& state) {
    BenchHost host{"fulgades-bench"};
    Main m{host};
    m.start();
    int64_t moves = 0;  // of the demonstrations sailed to their end
    const auto played = [&] { return m.g->turns_played[0] + m.g->turns_played[1]; };
    for (auto _ : state) {
        host.queue.drain(0.05);
        m.frame(0.05);  // 20 frames per demo move
        if (m.g->winner >= 0) {
            moves += played();
            m._new_demo();
        }
    }
    state.counters["moves"] = static_cast<double>(moves + played());
    m.exit();
}
BENCHMARK(BM_FrameStepDemo);

// From a new controller to its first frame drawn: reading the settings,
// the demonstration's match, the bakes of the title. Run it alone
// (--benchmark_filter=StartToFirstFrame) for the cold figure: the first
// iteration pays for every bake, the later ones find them warm.
void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        BenchHost host{"fulgades-bench"};
        Main m{host};
        m.start();
        host.queue.drain(1.0 / 60.0);
        m.frame(1.0 / 60.0);
        m.redraw();
        benchmark::DoNotOptimize(m.frame_pixels());
        m.exit();
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

// What the SDL host does with each frame: clear to the border colour,
// upload the RGBA buffer to the streaming texture, copy it scaled, present.
// A hidden window on the machine's video driver when there is one, else
// SDL's software renderer on a surface.
void BM_UploadPresent(benchmark::State& state) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no video subsystem");
        return;
    }
    SDL_Window* win = SDL_CreateWindow("bench", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN);
    SDL_Surface* surf = nullptr;
    SDL_Renderer* r = nullptr;
    if (win) r = SDL_CreateRenderer(win, -1, 0);
    if (!r) {
        surf = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
        r = SDL_CreateSoftwareRenderer(surf);
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    state.SetLabel(std::string(info.name ? info.name : "?") + (win ? "" : " (no window)"));
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, Geo::W, Geo::H);
    SDL_RenderSetLogicalSize(r, Geo::W, Geo::H);
    SDL_RenderSetIntegerScale(r, SDL_TRUE);
    std::vector<uint8_t> px(static_cast<size_t>(Geo::W) * Geo::H * 4, 0x80);
    for (auto _ : state) {
        SDL_UpdateTexture(tex, nullptr, px.data(), Geo::W * 4);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderCopy(r, tex, nullptr, nullptr);
        SDL_RenderPresent(r);
        px[0]++;
    }
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(r);
    if (surf) SDL_FreeSurface(surf);
    if (win) SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_UploadPresent)->Unit(benchmark::kMicrosecond);

// A mid-game position: both sides' computer plays a dozen moves first.
GameState mid_game() {
    GameState g = GameState::new_game(2718, 0, SetupRecord{});
    for (int i = 0; i < 12 && g.winner < 0; ++i) Ai::apply(g, g.current, Ai::choose(g, g.current, 1));
    return g;
}

// Frames of the step and redraw while the main thread waits for a worker
// that runs a whole level-2 choice; arg 0 runs the same frames with no
// worker, for comparison. Counters: the worst and the mean frame.
void BM_FrameWhileThinking(benchmark::State& state) {
    const bool thinking = state.range(0) != 0;
    BenchHost host{"fulgades-bench"};
    Main m{host};
    start_idle_duel(m);
    const GameState pos = mid_game();
    double worst = 0, total = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        std::unique_ptr<Worker<ActionRecord>> w;
        if (thinking) {
            w = std::make_unique<Worker<ActionRecord>>(
                [g = pos.clone()] { return Ai::choose(g, g.current, 2); }, ActionRecord::pass());
        }
        // As long as the choice takes, or 20 frames without a worker.
        for (int i = 0; thinking ? !w->finished() : i < 20; ++i) {
            const auto t0 = Clock::now();
            m.frame(1.0 / 60.0);
            m.redraw();
            const double dt = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            worst = std::max(worst, dt);
            total += dt;
            ++frames;
        }
        if (w) benchmark::DoNotOptimize(w->take());
    }
    state.counters["worst_frame_us"] = worst;
    state.counters["mean_frame_us"] = frames ? total / static_cast<double>(frames) : 0;
    state.counters["frames"] = static_cast<double>(frames);
    m.exit();
}
BENCHMARK(BM_FrameWhileThinking)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
