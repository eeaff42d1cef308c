// Start-up, window fitting, the frame step, the demonstration match, the view
// reset, music and thunder.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "art/card_art.h"
#include "art/sea_art.h"
#include "audio/audio.h"
#include "game/main.h"
#include "modes/story.h"
#include "rules/game_state_json.h"

namespace {

// Moves v toward target by at most rate (already times dt), never past it.
void ease(double& v, double target, double step) {
    if (v < target) v = std::min(target, v + step);
    else if (v > target) v = std::max(target, v - step);
}

}  // namespace

std::optional<Mode> mode_of(std::string_view key) {
    for (size_t i = 0; i < MODE_KEYS.size(); ++i)
        if (MODE_KEYS[i] == key) return static_cast<Mode>(i);
    return std::nullopt;
}

std::optional<GameKind> game_kind_of(std::string_view key) {
    for (size_t i = 0; i < GAME_KIND_KEYS.size(); ++i)
        if (GAME_KIND_KEYS[i] == key) return static_cast<GameKind>(i);
    return std::nullopt;
}

Main::Main(Host& h) : host(h) {
    ai.ai_choose = [](GameState& st, int side, int level) { return Ai::choose(st, side, level); };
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
    // 2. The effects follow the ships as they bob, jolt and sail, and a card
    // leaving the hand is its real face.
    fx.anchor_fn = [this](int side) { return _origin(side).x; };
    fx.origin_fn = [this](int side) { return _origin(side); };
    fx.card_face = [](DrawingSurface& c, const FxEffect& e) {
        CardArt::draw_card(c, {0, 0}, Cards::id_of(e.id.view()), CardState::ok, 0, true, e.v, nullptr, false,
                           e.cost);
    };
    fx.sound = &_sound_bridge();
    // 3.
    net.message = [this](const nlohmann::ordered_json& msg) { _on_net_message(msg); };
    net.joined = [this] { _on_net_joined(); };
    net.left = [this](const std::string& reason) { _on_net_left(reason); };
    // 4. The settings file. The font measure is the game's own (the default).
    // Without a data folder the game would read and write wherever it was
    // started from: it plays on the defaults and stores nothing.
    const std::filesystem::path folder = host.data_folder();
    settings_stored = !folder.empty();
    if (settings_stored) {
        settings = Settings::load(folder);
    } else {
        std::fprintf(stderr, "fulgades : aucun dossier de données, les réglages ne seront pas enregistrés\n");
    }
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
    menus.story_news = result ? Story::apply(st, result->outcome, result->coque, result->moral) : Story::flee(st);
    // The story screens build their note from `story_news` when they land.
    host.call_deferred([this] { _save_record(); });
}

std::optional<ScaleMode> Main::fit_mode(int w, int h) {
    if (w <= 0 || h <= 0) return std::nullopt;
    const double f = std::min(w / static_cast<double>(Geo::W), h / static_cast<double>(Geo::H));
    const double k = std::floor(f);
    return k >= 1 && f / k <= 1.1 ? ScaleMode::whole : ScaleMode::fractional;
}

void Main::_fit_scale() {
    const auto [w, h] = host.window_size();
    shell.fit_size = {w, h};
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

void Main::_save_record() {
    if (settings_stored) settings.save(host.data_folder());
}

bool Main::_frozen() const { return paused || curtain || (mode == Mode::rules && !demo); }

bool Main::_net_game() const { return !demo && game_kind == GameKind::reseau; }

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
    Sfx::set_scene_quiet(_in_menu());

    // 2.
    t += dt;

    // 3.
    {
        const auto [w, h] = host.window_size();
        if (w != shell.fit_size[0] || h != shell.fit_size[1]) _fit_scale();
    }

    // 4.
    if (_net_game()) {
        const bool held = (paused || mode == Mode::rules) && g && g->winner < 0;
        if (held != netplay.net_pause_sent) {
            netplay.net_pause_sent = held;
            net.send({{"t", "pause"}, {"on", held}, {"gid", netplay.net_game_id}});
        }
    }

    // 5.
    ease(shell.demo_fade, shell.demo_fade_to, (shell.demo_swap > 0 ? 3.0 : 2.0) * dt);
    if (shell.demo_swap == 1 && shell.demo_fade >= 1 && demo) {
        _new_demo();
        shell.demo_fade_to = 0;
        shell.demo_swap = 2;
    } else if (shell.demo_swap == 2 && shell.demo_fade <= 0) {
        shell.demo_swap = 0;
    }

    // 6.
    SeaArt::advance(dt, shown ? static_cast<double>(shown->wind) : 0.0);

    // 7.
    if (shell.mouse_outside) {
        shell.mouse = {-1000, -1000};
    } else {
        const auto [mx, my] = host.mouse_position();
        shell.mouse = {mx, my};
    }

    // 8.
    const double real_dt = dt / std::max(0.01, host.time_scale());
    shell.mouse_still += real_dt;
    if (shell.mouse != shell.last_mouse) {
        shell.mouse_still = 0;
        if (shell.last_mouse[0] >= 0) shell.mouse_active = true;
        shell.last_mouse = shell.mouse;
    }

    // 9. Frozen is asked at each step that depends on it: a step before may
    // have changed it (the timeline lowers the hot-seat curtain, ends a match).
    if (!_frozen()) {
        scene_t += dt;
        fx.update(dt);
        _run_timeline(dt);
        // A timeline step may lower the hot-seat curtain.
        if (!_frozen()) _animate(dt);
        // The goal hint's countdown.
        _goal_hint_step(dt);
    }

    // 10.
    _poll_ai();

    // 11. A message hidden under a hovered card waits.
    if (line.message_t > 0 && !_frozen() && !_message_hidden()) line.message_t -= real_dt;

    // 12.
    if (!_frozen()) {
        if (stage.banner_t > 0) stage.banner_t -= dt;
        if (stage.enemy_card_t > 0) stage.enemy_card_t -= dt;
    }

    // 13.
    if (stage.tri_pulse_t > 0) stage.tri_pulse_t -= dt;

    // 14.
    hand.card_lift.resize(g ? g->hands[me & 1].size() : 0, 0.0);
    for (size_t i = 0; i < hand.card_lift.size(); ++i) {
        const bool lifted = !stage.busy && static_cast<int>(i) == hand.hover_card;
        ease(hand.card_lift[i], lifted ? 5.0 : 0.0, 60.0 * dt);
    }

    // 15.
    for (double& f : view.badge_flash) f = std::max(0.0, f - dt);

    // 16.
    if (!stage.busy && stage.timeline.empty() && !ai.ai_thread && g && g->winner < 0 && !paused) {
        if (_in_menu()) {
            _start_ai_turn();
        } else if (mode == Mode::play && _ai_controls(g->current)) {
            _start_ai_turn();
        }
        // A network match plays the peer's queued moves here once the link
        // and its protocol land.
    }

    // 17. The screen's own step (the match's hover follows the mouse there).
    if (const auto update = seams(mode).update) (this->*update)(dt);
    _music();
    _thunder();
    Audio::update(dt);
}

void Main::redraw() {
    _draw_scene();
    // A menu screen is a menu only over the demonstration; its seam is drawn
    // inside the menus' focus bookkeeping.
    if (_in_menu()) _draw_menus();
    else if (const auto draw = seams(mode).draw) (this->*draw)();
}

void Main::key_down(const KeyEvent& k) {
    const bool alt_enter = k.alt && (k.key == Key::enter || k.key == Key::kp_enter);
    if (k.key == Key::f11 || alt_enter) {
        if (!k.repeat) _toggle_fullscreen();
        return;
    }
    if (const auto key = seams(mode).key) (this->*key)(k);
}

void Main::text_input(std::string_view utf8) {
    if (const auto text = seams(mode).text) (this->*text)(utf8);
}

void Main::mouse_down(const MouseButtonEvent& m) {
    if (const auto click = seams(mode).click) (this->*click)(m);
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
    if (!is_menu(mode)) mode = Mode::title;
    std::uniform_int_distribution<int64_t> pick(0, 999999);
    const int64_t seed = pick(rand_src);
    // Behind the duel screen the demonstration shows the chosen sea and
    // ships; every other screen shows an open setup.
    _reset_view(GameState::new_game(seed, 0, mode == Mode::duel ? _duel_setup() : SetupRecord{}));
}

void Main::_reset_view(GameState ng) {
    // No worker may outlive the match it was thinking for.
    _stop_ai();
    ++match_gen;
    g = std::make_unique<GameState>(std::move(ng));
    shown = std::make_unique<GameState>(g->clone());
    // Every displayed value, the staging and the hand start afresh (the
    // effects and the banner's drawing state live in these records too once
    // they land); the message line is the game starts' to reset.
    view = {};
    stage = {};
    hand = {};
    fx.clear();
    hud = {};
    match_end.settled.reset();
    if (shell.demo_swap == 0) shell.demo_fade_to = 0;  // a demonstration's closing veil ends with it
    for (int s = 0; s < 2; ++s) {
        view.disp_ship_dist[s] = shown->ship_distance(s);
        view.sink[s] = _sink_of(*shown, s);
    }
    view.disp_clock = static_cast<double>(shown->clock);
    paused = false;
}

double Main::_sink_of(const GameState& st, int side) {
    if (st.winner >= 0 && st.winner != side && st.end_reason == "coule") return 64.0;
    const int water = st.ship(side).water;
    return 0.9 * water + (water >= 9 ? 2.0 : 0.0);
}

double Main::_storm_shown() const {
    if (!shown) return 0;
    return std::clamp((view.disp_clock - static_cast<double>(shown->storm_at - 6)) / 6.0, 0.0, 1.0);
}

Main::MusicWish Main::_music_wish() const {
    if (_in_menu()) return {"title", std::nullopt};
    if (!g || !shown || g->winner >= 0) return {"", std::nullopt};
    // The eye of the storm: the story's fifth act, or the campaign's second,
    // stormy round.
    bool eye = false;
    if (!demo && game_kind == GameKind::histoire && settings.story_st && !settings.story_st->finished()) {
        const int64_t ch = settings.story_st->chapter;
        eye = ch >= 0 && ch < Story::count() && Story::chapter(ch).act == 5;
    }
    if (!demo && game_kind == GameKind::campagne && settings.camp_round >= 2) eye = true;
    MusicWish w;
    w.track = eye || shown->clock >= shown->storm_at - 6 ? "tempete" : "battle";
    const auto& a = shown->ship(0);
    const auto& b = shown->ship(1);
    w.intensity = Music::tension({a.coque, b.coque}, {a.gold, b.gold}, eye);
    return w;
}

void Main::_music() {
    const MusicWish wish = _music_wish();
    // The service ignores a request for the track it already wants, so
    // asking every frame costs nothing.
    Music::play(wish.track);
    if (wish.intensity) Music::set_intensity(*wish.intensity);
}

void Main::_thunder() {
    if (mode != Mode::play || demo || paused || !shown) return;
    const double storm = _storm_shown();
    const auto n = static_cast<int64_t>(std::floor(t / THUNDER_PERIOD));
    const double phase = std::fmod(t, THUNDER_PERIOD);
    if (storm > 0.6 && phase >= 0.25 && phase < 0.6 && n != thunder_n) {
        thunder_n = n;
        Sfx::play("thunder");
    }
}
