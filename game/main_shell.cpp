// Start-up, window fitting, the frame step, the demonstration match, the view
// reset, music and thunder.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "audio/audio.h"
#include "game/main.h"
#include "modes/story.h"
#include "rules/game_state_json.h"

namespace {

// The sea blue the screen shows until the scene itself is drawn.
constexpr Color SEA_BLUE = Color::rgb(0x2a6f99);

// Moves v toward target by at most rate (already times dt), never past it.
void ease(double& v, double target, double step) {
    if (v < target) v = std::min(target, v + step);
    else if (v > target) v = std::max(target, v - step);
}

bool is_menu(std::string_view mode) {
    return std::find(Main::MENUS.begin(), Main::MENUS.end(), mode) != Main::MENUS.end();
}

}  // namespace

Main::Main(Host& h) : host(h) {
    ai_choose = [](GameState& st, int side, int level) { return Ai::choose(st, side, level); };
}

// The worker must be stopped before the match it copied goes away, and the
// sound services, which call back into this controller, with it.
Main::~Main() { exit(); }

void Main::start() {
    // 1. The non-deterministic source; the opponent's comes from it too, so a
    // host with a fixed seed gives a repeatable demonstration at level 0 and 1.
    const uint64_t seed = host.random_seed();
    rand_src.seed(seed);
    Ai::seed(seed ^ 0x9e3779b97f4a7c15ull);
    // The sound services. A host without a display (tests, tools) plays
    // nothing, so it starts none: every sound call is then ignored.
    if (host.has_display()) {
        AudioSetup audio;
        audio.defer = [this](std::function<void()> fn) { host.call_deferred(std::move(fn)); };
        audio.clock_ms = [this] { return host.clock_ms(); };
        audio.music_seed = rand_src();
        // Started once per program: a second controller's start leaves the
        // running services, and their callbacks, as they are.
        audio_started = !Audio::running();
        if (audio_started) Audio::init(std::move(audio));
    }
    // 2. The effects' two ship locators: wired when the effects land.
    // 3.
    net.message = [this](const nlohmann::ordered_json& msg) { _on_net_message(msg); };
    net.joined = [this] { _on_net_joined(); };
    net.left = [this](const std::string& reason) { _on_net_left(reason); };
    // 4. The settings file. The font measure is the game's own (the default).
    settings = Settings::load(host.data_folder());
    host.set_time_scale(static_cast<double>(settings.speed));
    Sfx::set_enabled(settings.sound_on);
    Music::set_enabled(settings.music_on);
    _settle_interrupted_story();
    // 5.
    _new_demo();
    // 6.
    Sfx::set_ambience(settings.sound_on ? "mer" : "");
    // 7.
    _fit_scale();
    if (settings.fullscreen) host.call_deferred([this] { _apply_fullscreen(); });
}

void Main::_settle_interrupted_story() {
    if (!settings.story_st || !settings.story_st->playing || settings.story_st->finished()) return;
    // A game closed during a story fight (or on its end panel) is settled
    // now: with the result stored when the fight ended, else as a flight.
    StoryState& st = *settings.story_st;
    const std::optional<StoryResult> result = st.result;
    st.result.reset();
    story_news = result ? Story::apply(st, result->outcome, result->coque, result->moral) : Story::flee(st);
    // The story screens build their note from `story_news` when they land.
    host.call_deferred([this] { _save_record(); });
}

std::optional<ScaleMode> Main::fit_mode(int w, int h) {
    if (w <= 0 || h <= 0) return std::nullopt;
    const double f = std::min(w / static_cast<double>(SCREEN_W), h / static_cast<double>(SCREEN_H));
    const double k = std::floor(f);
    return k >= 1 && f / k <= 1.1 ? ScaleMode::whole : ScaleMode::fractional;
}

void Main::_fit_scale() {
    const auto [w, h] = host.window_size();
    fit_size = {w, h};
    const auto mode_wanted = fit_mode(w, h);
    if (!mode_wanted) return;
    if (host.scale_mode() != *mode_wanted) host.set_scale_mode(*mode_wanted);
}

void Main::_apply_fullscreen() {
    if (!host.has_display()) return;
    host.set_fullscreen(settings.fullscreen);
}

void Main::_toggle_fullscreen() {
    // Without a window there is no mode to follow; storing "true" at every
    // press would only put a lie in the settings file.
    if (!host.has_display()) return;
    settings.fullscreen = !host.is_fullscreen();
    _apply_fullscreen();
    _save_record();
}

void Main::_save_record() { settings.save(host.data_folder()); }

bool Main::_frozen() const { return paused || curtain || (mode == "rules" && !demo); }

bool Main::_net_game() const { return !demo && game_kind == "reseau"; }

bool Main::_in_menu() const { return demo && is_menu(mode); }

bool Main::_ai_controls(int side) const {
    if (_net_game()) return false;
    if (demo) return true;
    return !hotseat && side != me;
}

void Main::frame(double dt) {
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    // The link delivers its notices between frames.
    net.poll();

    // 1. Behind the menus only interface sounds play.
    _step(1);
    Sfx::set_scene_quiet(_in_menu());

    _step(2);
    t += dt;

    _step(3);
    {
        const auto [w, h] = host.window_size();
        if (w != fit_size[0] || h != fit_size[1]) _fit_scale();
    }

    _step(4);
    if (_net_game()) {
        const bool held = (paused || mode == "rules") && g && g->winner < 0;
        if (held != net_pause_sent) {
            net_pause_sent = held;
            net.send({{"t", "pause"}, {"on", held}, {"gid", net_game_id}});
        }
    }

    _step(5);
    ease(demo_fade, demo_fade_to, (demo_swap > 0 ? 3.0 : 2.0) * dt);
    if (demo_swap == 1 && demo_fade >= 1 && demo) {
        _new_demo();
        demo_fade_to = 0;
        demo_swap = 2;
    } else if (demo_swap == 2 && demo_fade <= 0) {
        demo_swap = 0;
    }

    // 6. The sea's drift with the shown wind: wired with the sea art.
    _step(6);

    _step(7);
    if (mouse_outside) {
        mouse = {-1000, -1000};
    } else {
        const auto [mx, my] = host.mouse_position();
        mouse = {mx, my};
    }

    _step(8);
    const double real_dt = dt / std::max(0.01, host.time_scale());
    mouse_still += real_dt;
    if (mouse != last_mouse) {
        mouse_still = 0;
        if (last_mouse[0] >= 0) mouse_active = true;
        last_mouse = mouse;
    }

    // Frozen is asked at each step that depends on it: a step before may have
    // changed it (the timeline lowers the hot-seat curtain, ends a match).
    if (!_frozen()) {
        _step(9);
        scene_t += dt;
        // The effects, the timeline, the eased displayed values and the goal
        // hint's countdown run here once the staging lands.
    }

    _step(10);
    _poll_ai();

    _step(11);
    // A message hidden under a hovered card waits (wired with the hand).
    if (message_t > 0 && !_frozen()) message_t -= real_dt;

    if (!_frozen()) {
        _step(12);
        if (banner_t > 0) banner_t -= dt;
        if (enemy_card_t > 0) enemy_card_t -= dt;
    }

    _step(13);
    if (tri_pulse_t > 0) tri_pulse_t -= dt;

    _step(14);
    card_lift.resize(g ? g->hands[me & 1].size() : 0, 0.0);
    for (size_t i = 0; i < card_lift.size(); ++i) {
        const bool lifted = !busy && static_cast<int>(i) == hover_card;
        ease(card_lift[i], lifted ? 5.0 : 0.0, 60.0 * dt);
    }

    _step(15);
    for (double& f : badge_flash) f = std::max(0.0, f - dt);

    _step(16);
    if (!busy && timeline.empty() && !ai_thread && g && g->winner < 0 && !paused) {
        if (_in_menu()) {
            _start_ai_turn();
        } else if (mode == "play" && _ai_controls(g->current)) {
            _start_ai_turn();
        }
        // A network match plays the peer's queued moves here once the link
        // and its protocol land.
    }

    _step(17);
    // The hover follows the mouse once the match input lands.
    _music();
    _thunder();
    Audio::update(dt);
}

void Main::redraw() {
    // The scene is drawn here once the match screen lands; until then the
    // screen shows the open sea.
    screen.begin_frame(SEA_BLUE);
}

void Main::key_down(const KeyEvent& k) {
    const bool alt_enter = k.alt && (k.key == Key::enter || k.key == Key::kp_enter);
    if (k.key == Key::f11 || alt_enter) {
        if (!k.repeat) _toggle_fullscreen();
        return;
    }
    // The other keys go to the match input and the menus once they land.
}

void Main::text_input(std::string_view) {
    // Typed text feeds the address field of the lobby once it lands.
}

void Main::mouse_down(const MouseButtonEvent&) {
    // Clicks go to the match input and the menus once they land.
}

void Main::exit() {
    _stop_ai();
    // The peer learns at once that we are gone, instead of timing out.
    net.close();
    // Only the services this controller started: they call back into it.
    if (audio_started) Audio::shutdown();
    audio_started = false;
}

void Main::_new_demo() {
    demo = true;
    hotseat = false;
    me = 0;
    curtain = false;
    if (!is_menu(mode)) mode = "title";
    std::uniform_int_distribution<int64_t> pick(0, 999999);
    const int64_t seed = pick(rand_src);
    // The duel screen's preview takes the duel options' setup once the game
    // starts land; every other screen shows an open setup.
    _reset_view(GameState::new_game(seed, 0, SetupRecord{}));
}

void Main::_reset_view(GameState ng) {
    // 1. No worker may outlive the match it was thinking for.
    _stop_ai();
    ++match_gen;
    // 2.
    hand_gone = false;
    jolts.clear();
    cheer_t = {-10, -10};
    port_trip = {-10, -10};
    port_hold.clear();
    hatch_rise.clear();
    port_pending = {false, false};
    // 3.
    g = std::make_unique<GameState>(std::move(ng));
    shown = std::make_unique<GameState>(g->clone());
    pav_anim = {};
    // 4. The banner's drawing state and the effects are cleared here too once
    // the match screen and the effects land.
    timeline.clear();
    busy = false;
    // 5. The hand animation's old hand is emptied here too once it lands.
    redeal_t = -10;
    keep_slide.clear();
    keep_sel.clear();
    keep_mode = false;
    pass_armed = false;
    advice_pass = false;
    advice_card = -1;
    advice_keep_prev.clear();
    // 6.
    banner_t = 0;
    kept_shown = {};
    kept_gone = {};
    cap_side = -1;
    tri_pulse = -1;
    badge_prev.fill(-1);
    gauge_fill.fill(-1);
    val_lag.clear();
    status_prev.clear();
    status_pulse.clear();
    badge_flash.fill(0);
    // 7.
    for (int s = 0; s < 2; ++s) {
        disp_ship_dist[s] = shown->ship_distance(s);
        sink[s] = _sink_of(*shown, s);
    }
    disp_clock = static_cast<double>(shown->clock);
    sdisp.clear();
    // 8. The last action's record is emptied here too once the staging lands.
    enemy_card.clear();
    paused = false;
}

double Main::_sink_of(const GameState& st, int side) {
    if (st.winner >= 0 && st.winner != side && st.end_reason == "coule") return 64.0;
    const int water = st.ship(side).water;
    return 0.9 * water + (water >= 9 ? 2.0 : 0.0);
}

double Main::_storm_shown() const {
    if (!shown) return 0;
    return std::clamp((disp_clock - static_cast<double>(shown->storm_at - 6)) / 6.0, 0.0, 1.0);
}

Main::MusicWish Main::_music_wish() const {
    if (_in_menu()) return {"title", std::nullopt};
    if (!g || !shown || g->winner >= 0) return {"", std::nullopt};
    // The eye of the storm: the story's fifth act, or the campaign's second,
    // stormy round.
    bool eye = false;
    if (!demo && game_kind == "histoire" && settings.story_st && !settings.story_st->finished()) {
        const int64_t ch = settings.story_st->chapter;
        eye = ch >= 0 && ch < Story::count() && Story::chapter(ch).act == 5;
    }
    if (!demo && game_kind == "campagne" && settings.camp_round >= 2) eye = true;
    MusicWish w;
    w.track = eye || shown->clock >= shown->storm_at - 6 ? "tempete" : "battle";
    const auto& a = shown->ship(0);
    const auto& b = shown->ship(1);
    w.intensity = Music::tension({a.coque, b.coque}, {a.gold, b.gold}, eye);
    return w;
}

void Main::_music() {
    music_wish = _music_wish();
    // The service ignores a request for the track it already wants, so
    // asking every frame costs nothing.
    Music::play(music_wish.track);
    if (music_wish.intensity) Music::set_intensity(*music_wish.intensity);
}

void Main::_thunder() {
    if (mode != "play" || demo || paused || !shown) return;
    const double storm = _storm_shown();
    const auto n = static_cast<int64_t>(std::floor(t / THUNDER_PERIOD));
    const double phase = std::fmod(t, THUNDER_PERIOD);
    if (storm > 0.6 && phase >= 0.25 && phase < 0.6 && n != thunder_n) {
        thunder_n = n;
        ++thunder_count;
        Sfx::play("thunder");
    }
}
