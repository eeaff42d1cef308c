/*
 * Runs the game in an SDL2 window: it opens the display, turns SDL events into the game's own
 * input calls, paces the frames and shows the finished picture. open() must succeed before run(),
 * because present() uses the renderer and the texture unchecked. In each turn of its loop run()
 * hands the pending events to handle(), drains the callback queue, advances and redraws the game,
 * then uploads its pixels through present(). A quit reaches the loop through two flags, one on the
 * instance and one static and atomic that a signal handler can set. The free functions at the end
 * map SDL keys to the game's by layout and by position.
 */
#include "app/sdl_host.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>
#include <string_view>

#include "game/main.h"

namespace {

// A window dragged or a machine suspended must not hand the game seconds of
// time in one frame: the staging would fire several steps at once.
constexpr double MAX_FRAME_DT = 0.25;
// The frame cap when the display does not pace presents.
constexpr double CAP_FRAME_S = 1.0 / 60.0;
// Presents faster than this on average mean that vsync is not really there.
constexpr double VSYNC_FLOOR_S = 0.005;
// Averaged against the floor above, the probe ends in a cap when these 60 frames took less than
// 0.3 s in all.
constexpr int VSYNC_PROBE_FRAMES = 60;

}  // namespace

// Static because a signal handler has no host to call; run() polls it before and after handling
// events.
std::atomic<bool> SdlHost::signal_quit_{false};

// The null test must come first: SDL names no driver when none is initialised, and a string_view
// cannot be built from null.
bool real_video_driver(const char* name) {
    if (!name) return false;
    const std::string_view n = name;
    return n != "offscreen" && n != "dummy";
}

// Integer division keeps whole multiples, and the tighter axis decides: with a 640x360 screen,
// 1920x1040 gives 3 across and 2 down, so 2. An area smaller than the screen would give 0, which
// is raised to 1.
int window_scale(int usable_w, int usable_h) {
    return std::max(1, std::min(usable_w / Geo::W, usable_h / Geo::H));
}

SdlHost::SdlHost() = default;

// The order matters: a texture belongs to its renderer and a renderer to its window. Each handle
// may still be null, since open() can stop part way and leaves the cleanup to this destructor.
SdlHost::~SdlHost() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void SdlHost::request_quit_from_signal() { signal_quit_.store(true); }

bool SdlHost::open() {
    // Without a display SDL falls back to a driver that shows nothing: the
    // game would run invisible, sound on. That is no display either.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0 || !real_video_driver(SDL_GetCurrentVideoDriver())) {
        std::fprintf(stderr, "fulgades : impossible d'ouvrir l'affichage\n");
        return false;
    }
    // SDL allocates the path, so it is copied and then released with SDL_free. On failure the
    // folder stays empty and opening goes on.
    if (char* pref = SDL_GetPrefPath("", "fulgades")) {
        data_folder_ = pref;
        SDL_free(pref);
    }

    // The largest whole multiple of the logical screen that fits the
    // desktop's usable area, so that the pixel art is seen at a readable size.
    int k = 1;
    SDL_Rect usable;
    // When the bounds cannot be read, k stays 1 and `usable`, left unset, is not looked at.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) k = window_scale(usable.w, usable.h);
    window_ = SDL_CreateWindow("Fulgades", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               Geo::W * k, Geo::H * k, SDL_WINDOW_RESIZABLE);
    if (!window_) {
        std::fprintf(stderr, "fulgades : impossible d'ouvrir la fenêtre (%s)\n", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, Geo::W / 2, Geo::H / 2);

    // SDL reads this hint when a texture is created, so it has to be set before SDL_CreateTexture
    // below.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Flags of 0 let SDL pick any renderer it has, software included, so a missing GPU or vsync
    // does not stop the game.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        std::fprintf(stderr, "fulgades : aucun moteur de rendu (%s)\n", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    // What the renderer reports counts, not what was asked for. If it cannot be queried, vsync is
    // taken as absent and run() caps the rate from its first frame.
    vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);

    // RGBA32 means the bytes R, G, B, A in memory order on any endianness, which is the layout
    // present() uploads.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                 Geo::W, Geo::H);
    if (!texture_) {
        std::fprintf(stderr, "fulgades : texture impossible (%s)\n", SDL_GetError());
        return false;
    }
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    // The frame replaces what is under it, so the alpha values in its pixels have no effect on
    // screen.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    SDL_RenderSetLogicalSize(renderer_, Geo::W, Geo::H);
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    mode_ = ScaleMode::whole;
    // SDL sends SDL_TEXTINPUT events only while text input is on; handle() relies on them for
    // typed characters.
    SDL_StartTextInput();
    return true;
}

std::pair<int, int> SdlHost::window_size() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
}

// A mode set before open() does not last, as open() goes back to whole scaling.
void SdlHost::set_scale_mode(ScaleMode mode) {
    mode_ = mode;
    if (renderer_) SDL_RenderSetIntegerScale(renderer_, mode == ScaleMode::whole ? SDL_TRUE : SDL_FALSE);
}

bool SdlHost::is_fullscreen() const {
    // SDL's desktop fullscreen flag contains the SDL_WINDOW_FULLSCREEN bit, so this test also sees
    // the mode set_fullscreen() chooses.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlHost::set_fullscreen(bool on) {
    if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// Zero, negative, infinite and NaN scales all fall back to 1, so the game's time can neither stop
// nor run backwards.
void SdlHost::set_time_scale(double scale) {
    time_scale_ = std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

// Counts from SDL's start, not from a calendar date; the 64-bit counter does not wrap after 49
// days as the 32-bit one does.
int64_t SdlHost::clock_ms() const { return static_cast<int64_t>(SDL_GetTicks64()); }

uint64_t SdlHost::random_seed() {
    std::random_device rd;
    // One draw fills the high 32 bits and another the low ones. The counter is mixed in so that
    // seeds still vary where random_device is deterministic.
    return (static_cast<uint64_t>(rd()) << 32) ^ rd() ^ SDL_GetPerformanceCounter();
}

std::pair<double, double> SdlHost::mouse_position() const {
    int wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    float lx = 0, ly = 0;
    // Unlike button events, SDL_GetMouseState reports window coordinates, so they are converted
    // here. A pointer over the black borders gives values outside the logical screen.
    if (renderer_) SDL_RenderWindowToLogical(renderer_, wx, wy, &lx, &ly);
    return {lx, ly};
}

void SdlHost::set_clipboard(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

int64_t SdlHost::local_date() const {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    if (!localtime_r(&now, &tm)) return 20000101;
    // Packs year, month and day as decimal digits, so later days compare greater: tm_year 100,
    // tm_mon 1 and tm_mday 9 give 20000209. tm_year counts from 1900 and tm_mon from 0.
    return int64_t{tm.tm_year + 1900} * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

std::string SdlHost::clipboard() const {
    std::string out;
    if (char* text = SDL_GetClipboardText()) {
        out = text;
        SDL_free(text);
    }
    return out;
}

void SdlHost::handle(Main& main, const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_KEYDOWN: {
            KeyEvent k;
            // Both readings travel together: `key` follows the user's layout, `phys` the place on
            // the keyboard.
            k.key = key_from_sdl(ev.key.keysym.sym);
            k.phys = key_from_scancode(ev.key.keysym.scancode);
            k.repeat = ev.key.repeat != 0;
            const Uint16 mod = ev.key.keysym.mod;
            k.shift = (mod & KMOD_SHIFT) != 0;
            k.ctrl = (mod & KMOD_CTRL) != 0;
            k.alt = (mod & KMOD_ALT) != 0;
            main.key_down(k);
            break;
        }
        case SDL_TEXTINPUT:
            // Typed text comes apart from the key press, so one stroke can cause both key_down()
            // and text_input().
            main.text_input(ev.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN: {
            // With a logical size set, SDL has already mapped the event into
            // logical coordinates.
            MouseButtonEvent m;
            m.x = ev.button.x;
            m.y = ev.button.y;
            // Any button other than right or middle, side buttons included, is passed on as 1.
            m.button = ev.button.button == SDL_BUTTON_RIGHT    ? 3
                       : ev.button.button == SDL_BUTTON_MIDDLE ? 2
                                                               : 1;
            main.mouse_down(m);
            break;
        }
        case SDL_MOUSEMOTION:
            // Only the pointer's presence is reported; its place is read through mouse_position().
            // This also ends the mouse_left() state that run() sets at the start.
            main.mouse_entered();
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_LEAVE) main.mouse_left();
            if (ev.window.event == SDL_WINDOWEVENT_ENTER) main.mouse_entered();
            break;
        default:
            break;
    }
}

void SdlHost::present(const Main& main) {
    // The pitch is the bytes per row, 640 * 4 = 2560, so the game's frame must hold its rows
    // without padding.
    SDL_UpdateTexture(texture_, nullptr, main.frame_pixels(), Geo::W * 4);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // Clearing paints the borders too, which the copy below does not cover.
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

int SdlHost::run(Main& main) {
    main.start();
    // Until the pointer moves over the window, where SDL says it is means
    // nothing (often the window's centre): no control takes the hover then.
    main.mouse_left();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    // Goes only from false to true: once the cap is on, it stays on for the rest of the run.
    bool capped = !vsync_;
    int probe_frames = 0;
    double probe_time = 0;

    while (!quit_ && !signal_quit_.load()) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) handle(main, ev);
        // Tested again so that a quit found among the events does not run one more frame.
        if (quit_ || signal_quit_.load()) break;

        const Uint64 now = SDL_GetPerformanceCounter();
        const double raw_dt = static_cast<double>(now - last) / freq;
        last = now;
        const double real_dt = std::min(raw_dt, MAX_FRAME_DT);

        // The queue runs on real time and the game on scaled time: after a 1 s stall at scale 2,
        // the queue gets 0.25 and the game 0.5.
        queue_.drain(real_dt);
        main.frame(real_dt * time_scale_);
        main.redraw();
        present(main);

        if (!capped && probe_frames < VSYNC_PROBE_FRAMES) {
            // The unclamped time is summed, so the average reflects the true pace of the presents.
            probe_time += raw_dt;
            if (++probe_frames == VSYNC_PROBE_FRAMES && probe_time / probe_frames < VSYNC_FLOOR_S)
                capped = true;
        }
        // A minimised window's presents return at once on some drivers.
        const bool hidden = (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
        if (capped || hidden) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
            // The test keeps the difference positive, as a negative one could not be converted to
            // Uint32. With 6 ms spent, about 10.67 remain and the delay is 10.
            if (spent < CAP_FRAME_S) SDL_Delay(static_cast<Uint32>((CAP_FRAME_S - spent) * 1000.0));
        }
    }
    main.exit();
    // Cleared after exit() so that callbacks queued during it go too; in main() the host outlives
    // the game.
    queue_.clear();
    return 0;
}

Key key_from_sdl(SDL_Keycode sym) {
    // The offsets need the letters, digits and function keys of Key to be consecutive and in SDL's
    // order: SDLK_c is Key::a + 2.
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::a) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::d0) + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::f1) + (sym - SDLK_F1));
    switch (sym) {
        case SDLK_KP_0: return Key::kp0;
        case SDLK_KP_1: return Key::kp1;
        case SDLK_KP_2: return Key::kp2;
        case SDLK_KP_3: return Key::kp3;
        case SDLK_KP_4: return Key::kp4;
        case SDLK_KP_5: return Key::kp5;
        case SDLK_KP_6: return Key::kp6;
        case SDLK_KP_7: return Key::kp7;
        case SDLK_KP_8: return Key::kp8;
        case SDLK_KP_9: return Key::kp9;
        case SDLK_KP_ENTER: return Key::kp_enter;
        case SDLK_KP_PERIOD: return Key::kp_period;
        case SDLK_RETURN: return Key::enter;
        case SDLK_ESCAPE: return Key::escape;
        case SDLK_SPACE: return Key::space;
        case SDLK_TAB: return Key::tab;
        case SDLK_BACKSPACE: return Key::backspace;
        case SDLK_DELETE: return Key::del;
        case SDLK_LEFT: return Key::left;
        case SDLK_RIGHT: return Key::right;
        case SDLK_UP: return Key::up;
        case SDLK_DOWN: return Key::down;
        case SDLK_HOME: return Key::home;
        case SDLK_END: return Key::end;
        case SDLK_PAGEUP: return Key::page_up;
        case SDLK_PAGEDOWN: return Key::page_down;
        case SDLK_MINUS: return Key::minus;
        case SDLK_PERIOD: return Key::period;
        case SDLK_COMMA: return Key::comma;
        case SDLK_SEMICOLON: return Key::semicolon;
        // Exists only here, for layouts with a colon key of its own; scancodes have none.
        case SDLK_COLON: return Key::colon;
        default: return Key::other;
    }
}

// Names keys by their US position: the key right of Tab is Key::q here even on an AZERTY keyboard,
// where key_from_sdl() gives Key::a.
Key key_from_scancode(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::a) + (code - SDL_SCANCODE_A));
    // The scancodes run 1 to 9, then 0.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::d1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::f1) + (code - SDL_SCANCODE_F1));
    // The keypad also runs 1 to 9, then 0, so both zeros are left to the switch. KP_7 is Key::kp1
    // + 6.
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
        return static_cast<Key>(static_cast<int>(Key::kp1) + (code - SDL_SCANCODE_KP_1));
    switch (code) {
        case SDL_SCANCODE_0: return Key::d0;
        case SDL_SCANCODE_KP_0: return Key::kp0;
        case SDL_SCANCODE_KP_ENTER: return Key::kp_enter;
        case SDL_SCANCODE_KP_PERIOD: return Key::kp_period;
        case SDL_SCANCODE_RETURN: return Key::enter;
        case SDL_SCANCODE_ESCAPE: return Key::escape;
        case SDL_SCANCODE_SPACE: return Key::space;
        case SDL_SCANCODE_TAB: return Key::tab;
        case SDL_SCANCODE_BACKSPACE: return Key::backspace;
        case SDL_SCANCODE_DELETE: return Key::del;
        case SDL_SCANCODE_LEFT: return Key::left;
        case SDL_SCANCODE_RIGHT: return Key::right;
        case SDL_SCANCODE_UP: return Key::up;
        case SDL_SCANCODE_DOWN: return Key::down;
        case SDL_SCANCODE_HOME: return Key::home;
        case SDL_SCANCODE_END: return Key::end;
        case SDL_SCANCODE_PAGEUP: return Key::page_up;
        case SDL_SCANCODE_PAGEDOWN: return Key::page_down;
        case SDL_SCANCODE_MINUS: return Key::minus;
        case SDL_SCANCODE_PERIOD: return Key::period;
        case SDL_SCANCODE_COMMA: return Key::comma;
        case SDL_SCANCODE_SEMICOLON: return Key::semicolon;
        default: return Key::other;
    }
}
