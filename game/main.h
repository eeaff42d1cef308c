// Main, the root controller: it owns the live match and the one on screen,
// the displayed values, the opponent's worker, the settings and the link,
// and runs the frame loop. The host drives it; it reaches the platform only
// through Host.
//
// Contents:
//   Mode, GameKind          the screens and the kinds of game, with their keys
//   ScreenSeams             what each screen does in a frame (update, draw, input)
//   Main                    the host's entry points, then the operations by
//                           file, then the state by concern, each concern one
//                           plain record that a new match or a new screen
//                           resets with `= {}`
// Main is one class whose member functions are spread over game/ (the shell,
// the worker, the staging, the match screen) and menus/ (the menus, the link);
// each declaration names its file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "art/color.h"
#include "art/fx.h"
#include "art/image.h"
#include "art/menu_art.h"
#include "art/screen.h"
#include "art/ship_art.h"
#include "game/host.h"
#include "game/settings_file.h"
#include "game/worker.h"
#include "menus/net.h"
#include "rules/ai.h"
#include "rules/game_state.h"

// The screen on show (`mode`). The ten menu screens come first: they are menus
// only while the demonstration runs behind them. "play" is the match (its pause
// board and hot-seat curtain are boards over it: `paused`, `curtain`), "end"
// the end-of-match panel; "rules" is also the rules pages over a frozen match.
enum class Mode : uint8_t { title, solo, duel, campagne, histoire, multi, options, rules, reseau, hauts, play, end };
inline constexpr size_t MODE_COUNT = 12;
inline constexpr std::array<std::string_view, MODE_COUNT> MODE_KEYS = {
    "title", "solo", "duel", "campagne", "histoire", "multi", "options", "rules", "reseau", "hauts", "play", "end"};
static_assert(static_cast<size_t>(Mode::end) + 1 == MODE_COUNT, "one key per screen");
constexpr std::string_view key_of(Mode m) { return MODE_KEYS[static_cast<size_t>(m)]; }
std::optional<Mode> mode_of(std::string_view key);
// One of the ten menu screens.
constexpr bool is_menu(Mode m) { return m < Mode::play; }

// The kind of the current game.
enum class GameKind : uint8_t { duel, deux, reseau, campagne, histoire, defi };
inline constexpr size_t GAME_KIND_COUNT = 6;
inline constexpr std::array<std::string_view, GAME_KIND_COUNT> GAME_KIND_KEYS = {"duel",     "deux",     "reseau",
                                                                                 "campagne", "histoire", "defi"};
static_assert(static_cast<size_t>(GameKind::defi) + 1 == GAME_KIND_COUNT, "one key per game kind");
constexpr std::string_view key_of(GameKind k) { return GAME_KIND_KEYS[static_cast<size_t>(k)]; }
std::optional<GameKind> game_kind_of(std::string_view key);

class Main;

// A card's tooltip as built, with what it was built from: the hover reads it
// every frame, and building it may play the card on a copy of the match.
struct CardTip {
    struct Key {
        const GameState* shown = nullptr;
        uint64_t match_gen = 0;
        int index = -1;
        CardId id = NO_CARD;
        int64_t clock = 0, half_clock = 0, hints_left = 0;
        int current = 0, winner = -1;
        std::array<int64_t, 2> turns{}, gold{}, coque{}, moral{}, charge{};
        std::array<int, 2> pavillon{}, last_fam{};
        std::array<bool, 2> nets{};
        uint32_t kept = 0;
        bool operator==(const Key&) const = default;
    } key;
    std::string title;
    Color title_col;
    struct Line {
        std::string text;
        Color col;
    };
    std::vector<Line> lines;
    size_t main_lines = 0;
    std::string text;  // all of it, as the tooltip registry records it
    // The title and lines written once on a clear layer of the panel's size:
    // a frame blits it instead of setting every glyph again.
    Texture baked;
};

// What one screen does, immediate mode: `update` runs at the end of every
// frame step, `draw` after the scene at every redraw, and the input seams get
// the events the shell does not take itself. An empty seam does nothing.
struct ScreenSeams {
    void (Main::*update)(double dt) = nullptr;
    void (Main::*draw)() = nullptr;
    void (Main::*key)(const KeyEvent& k) = nullptr;
    void (Main::*click)(const MouseButtonEvent& m) = nullptr;
    void (Main::*text)(std::string_view utf8) = nullptr;
};

class Main {
public:
    // Thinking time before a computer move is taken, in game seconds.
    static constexpr double AI_MIN_THINK = 0.6;
    static constexpr double AI_MIN_THINK_DEMO = 1.2;
    // Thunder comes once per storm cycle.
    static constexpr double THUNDER_PERIOD = 7.3;

    // The seams of every screen, by Mode (game/screens.cpp).
    static const std::array<ScreenSeams, MODE_COUNT> SCREENS;
    static const ScreenSeams& seams(Mode m) { return SCREENS[static_cast<size_t>(m)]; }

    explicit Main(Host& host);
    ~Main();
    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;

    // --- What the host calls (game/main_shell.cpp) ---
    void start();
    void frame(double dt);  // dt in game seconds
    void redraw();          // paints `screen`
    void key_down(const KeyEvent& k);
    void text_input(std::string_view utf8);
    void mouse_down(const MouseButtonEvent& m);
    void mouse_left() { shell.mouse_outside = true; }
    void mouse_entered() { shell.mouse_outside = false; }
    void exit();
    const uint8_t* frame_pixels() const { return screen.pixels(); }

    // --- Shell (game/main_shell.cpp) ---
    void _fit_scale();
    void _apply_fullscreen();
    void _toggle_fullscreen();
    void _new_demo();
    void _reset_view(GameState ng);
    bool _frozen() const;
    bool _ai_controls(int side) const;
    bool _net_game() const;
    bool _in_menu() const;
    void _music();
    void _thunder();
    void _save_record();
    void _settle_interrupted_story();

    // The scaling a window of w x h pixels wants (none for an empty window).
    static std::optional<ScaleMode> fit_mode(int w, int h);

    // What `_music` asks the music service for: the track ("" is silence)
    // and the intensity from which it picks the assault pool.
    struct MusicWish {
        std::string track;
        std::optional<double> intensity;  // none: left as it is
        bool operator==(const MusicWish&) const = default;
    };
    MusicWish _music_wish() const;
    // The storm's strength 0..1 on screen, from the displayed clock.
    double _storm_shown() const;
    // How deep a side's ship rests in the water of `st`, in pixels.
    static double _sink_of(const GameState& st, int side);

    // --- Screens (game/screens.cpp): the scene every screen is drawn over ---
    void _draw_scene();

    // --- Opponent worker (game/main_ai.cpp) ---
    void _start_ai_turn();
    void _poll_ai();
    void _stop_ai();
    bool _texts_near_banner() const;
    // The side's answer checked against the rules: a refused play becomes a
    // pass, with the warning on the diagnostic output.
    ActionRecord _checked_answer(int side, ActionRecord answer) const;

    // --- The link's notices (game/main_net.cpp) ---
    void _on_net_message(const nlohmann::ordered_json& msg);
    void _on_net_joined();
    void _on_net_left(const std::string& reason);

    // --- Starting a game (game/launch.cpp) ---
    static const std::array<std::string_view, 12> MONTHS;
    // The common launch step: installs `ng` as the live match of `kind`.
    void _launch(GameState ng, GameKind kind, int level = 1);
    void _start_game();
    void _start_hotseat();
    void _start_campaign(int i);
    void _start_defi();
    SetupRecord _duel_setup();
    int _duel_first();
    void _rejouer();
    void _take_helm();
    int64_t _defi_seed() const;
    int _defi_foe() const;
    int64_t _defi_streak() const;
    std::string _defi_share_line() const;
    static std::string _storm_rule(std::string_view rule, int64_t gain);
    static std::string _lower_article(std::string_view name);
    static std::string _of_name(std::string_view name);
    static std::string _lower_first(std::string_view text);
    // The demonstration behind the duel screen shows the chosen sea and ships.
    void _demo_preview();
    // Whether the demonstration shows the duel options' sea and ships.
    bool _demo_matches() const;
    // Lower case for the Latin letters French writes (É -> é), one code
    // point, and a whole UTF-8 text (malformed bytes kept as they are).
    static char32_t _lower_cp(char32_t c);
    static std::string _lower_all(std::string_view text);

    // --- Match input (game/match_input.cpp) ---
    // Whether the local player may act now: its turn in a running match, with
    // nothing staged, pending or over the screen.
    bool _can_act() const;
    // The "play" screen's seams: keys (repeats ignored), mouse presses (the
    // pointer moved to the press first) and the hover at every frame step.
    void _play_key(const KeyEvent& k);
    void _play_mouse(const MouseButtonEvent& m);
    void _play_update(double dt);
    void _key(const KeyEvent& k);
    void _click(Vec2 p);
    void _right_click(Vec2 p);
    // The topmost card of the live hand whose area holds p (-1: none); the
    // area reaches below a card so that a raised card stays under the mouse.
    int _card_under(Vec2 p) const;
    void _update_hover();
    void _select(int i);
    void _play(int i);
    void _pass();
    void _pass_click();
    void _cancel();
    void _toggle_keep(int i);
    void _toggle_keep_sel(int i);
    // The rules' refusal of the card for the local player ("" when allowed).
    std::string _why_not(CardId id) const;
    // The match's own buttons, by id.
    void _match_button(std::string_view id);
    static constexpr double HOVER_REACH = 12;  // below a card

    // --- Hints and advice (game/hints.cpp) ---
    // The tutorial hints in the order they come, and the one on the enemy
    // ship's trait (marked shown under index -1).
    static constexpr int HINT_COUNT = 9, HINT_TRAIT_INDEX = -1;
    static const std::array<std::string_view, HINT_COUNT> HINTS;
    static const std::string_view HINT_TRAIT;
    static constexpr double GOAL_HINT_FIRST = 7, GOAL_HINT_AFTER_WARNING = 4, GOAL_HINT_RETRY = 0.1;
    static constexpr int64_t HINT_GAMES = 2;  // games played since switched on that still get hints
    static constexpr uint32_t WARN_COL = 0xff9a8a, GOOD_NEWS_COL = 0xffe9a0, HINT_COL = 0xe9dcb8,
                              NO_PLAY_COL = 0xffd27a, COUNTER_COL = 0xffe9a0, ADVICE_COL = 0x9fe0ff;
    // Arms the goal hint for a match being launched.
    void _arm_goal_hint();
    // The goal hint's countdown, from the frame step (not while frozen).
    void _goal_hint_step(double dt);
    std::string _next_hint();
    bool _hints_active() const;
    bool _has_play() const;
    bool _worse(const std::string& key, bool on, int64_t level);
    void _advice();
    std::string _advice_why(CardId id) const;
    std::string _pass_txt() const;
    // The tutorial's progress for this run of the game (the settings file
    // stores only the option and when it was switched on).
    struct Hints {
        std::set<int> hints_done;                  // shown, by index (HINT_TRAIT_INDEX for the trait)
        int hint_step = 0;                         // next index of HINTS
        std::map<std::string, int64_t> warn_seen;  // warning key -> last level warned
        double goal_hint_t = 0;                    // seconds before the goal hint
    } hints;

    // --- End of match (game/match_end.cpp) ---
    // What settling a match brought: a new daily-challenge best, and the
    // feats newly earned, in announcement order.
    struct Settled {
        bool record = false;
        std::vector<std::string> feats;
    };
    // What the end panel shows; "record" and "feats" only for a settled match.
    struct EndInfo {
        bool win = false;
        std::string reason;  // "coule" or "butin"
        bool record = false;
        std::vector<std::string> feats;
    };
    // The stops of the campaign; a first win on the last one offers no cards.
    static constexpr int CAMP_STOPS = 8;
    static constexpr int CAMP_COQUE_MIN = 15, CAMP_COQUE_MAX = 30, CAMP_COQUE_MEND = 5, CAMP_MORAL_MAX = 20;
    static constexpr int CAMP_CHEBEC = 3, CAMP_CHEBEC_CREW_MIN = 10, CAMP_CREW_MIN = 6;
    // The demonstration's end: dark at 1.9 s, a new one fading in at 2.5 s.
    static constexpr double DEMO_DARK_AT = 1.9, DEMO_RESTART_AT = 2.5;
    // The end panel's sounds: the chest for new feats, then one per news line.
    static constexpr double FEAT_CHEST_AT = 1.1, NEWS_AT = 1.4, NEWS_STEP = 0.6;
    // The sound a story news line rings, "" for none.
    static std::string_view _news_sound(std::string_view line, bool feats_earned);
    struct MatchEnd {
        std::optional<Settled> settled;  // empty until the match is settled
        EndInfo end_info;
        double end_t0 = 0;
        // The campaign stop being fought (set by the game start).
        int64_t camp_index = 0;
    } match_end;

    // --- Match tooltips (game/tooltips.cpp) ---
    // The buttons' tooltips, by button id.
    struct ButtonTip {
        std::string_view id, text;
    };
    static const std::array<ButtonTip, 4> BUTTON_TIPS;
    // What a kept card of each family threatens, said to its target.
    static const std::array<std::string_view, 3> POSTURES;
    // Whether each ship type's name is feminine, for "Ta"/"Ton".
    static constexpr std::array<bool, 4> TYPE_FEM = {false, true, true, false};
    static constexpr double TIP_PANEL_W = 210, TIP_PANEL_WRAP = 200, TIP_PANEL_ALPHA = 0.94;
    // Chooses the one panel tooltip of the frame and draws it.
    void _panel_tip();
    std::string _kept_tip() const;
    std::string _scene_tip() const;
    std::string _tri_tip() const;
    std::string _turn_tip() const;
    std::string _flag_tip(int side) const;
    std::string _fams_tip(int side) const;
    std::string _trait_tip(int side) const;
    // The text of the top band (triangle, buttons, ship panel rows) at the mouse.
    std::string _band_tip() const;
    Rect _tri_label_rect(int f) const;
    // Records the tooltip shown this frame.
    void _tip_seen(const Rect& r, std::span<const std::string> lines);
    // The panel tooltip's text and place as chosen for the mouse (empty text: none).
    struct TipChoice {
        std::string text;
        Vec2 at{0, 0};
        size_t lines = 0;
    };
    TipChoice _choose_tip();
    struct Tips {
        Rect tip_rect{0, 0, 0, 0};
        std::string tip_text;
        // The last text wrapped, kept while the mouse rests on it.
        std::string wrapped_for;
        std::vector<std::string> wrapped;
    } tips;

    // --- End-of-match panel (game/end_panel.cpp) ---
    // The panel's rectangle; the HUD leaves out what would meet it.
    Rect _end_rect() const;
    // The panel, drawn last in the end screen, and its two graphs.
    void _draw_end();
    void _draw_game_story();
    // The campaign's reward choice, its block's top-left at (x, y) in the panel r.
    void _draw_reward(double x, double y, const Rect& r);
    // The line naming the feats just earned, or "".
    std::string _feats_line(double max_w = 280) const;
    // One piece of advice for a beaten player, or "".
    std::string _lesson() const;
    // The decisive turn in one line, or "".
    std::string _turning_point() const;
    static int64_t _hist_turn(std::span<const int64_t> e);
    bool _reward_pending() const;
    int64_t _camp_crew_min() const;
    // The match's history as the panel reads it: the rules' entries, with a
    // turn ended heading for port kept even when no value moved.
    const std::vector<HistEntry>& _end_hist() const;
    // Called after every staged action: brings that history up to date.
    void _end_note();
    struct EndPanel {
        uint64_t gen = 0;          // the match the history belongs to
        size_t rules_n = 0;        // the rules' entries already taken
        std::array<int64_t, 2> turns{};
        std::vector<HistEntry> hist;
        std::optional<double> t0;  // when the panel first showed
        bool record = false;       // this match set the day's record
        std::vector<std::string> feats;  // the feats this match earned
        int64_t streak = 0;        // won days in a row
        std::string hover_id;      // what the mouse is over, for the footer
        // The lines of the ended match, with what they were made from.
        std::array<int64_t, 7> key{-1, -1, -1, -1, -1, -1, -1};
        std::string feats_line, turning, lesson;
    } endp;

    // --- Menu system (menus/menu_system.cpp) ---
    static const std::array<std::string_view, 3> LEVELS, FIRSTS, FIRSTS_TWO;
    static const std::array<std::string_view, 4> SEAS, SHORT_TRAITS;
    static constexpr std::array<int, 3> SEA_HOULE = {0, 2, 3};
    static const std::array<std::string_view, 5> SHIP_CHOICES;
    static const std::array<std::string_view, 14> TITLE_TIPS;
    static constexpr int TITLE_BOARD_Y = 56;
    // Every menu screen: focus bookkeeping around the screen's own drawing.
    void _draw_menus();
    void _go_menu(Mode name);
    void _menu_back();
    void _focus_begin(std::string_view key);
    void _hover_focus(int index);
    void _focus_clamp();
    void _entry(const Rect& r, std::string_view icon, std::string_view label, std::string_view id);
    void _wbtn(const Rect& r, std::string_view label, std::string_view id, bool on = true);
    void _row(const Rect& r, std::string_view label, std::string_view value, std::string_view id);
    void _choice(const Rect& r, std::string_view icon, std::string_view title, std::string_view text,
                 std::string_view status, std::string_view id);
    void _plaque(double cx, double y, std::string_view text);
    void _menu_table();
    void _dim();
    // The seams of the menu screens, the rules and the end panel.
    void _menu_key(const KeyEvent& k);
    void _menu_click(const MouseButtonEvent& m);
    void _menu_text(std::string_view utf8);
    void _end_click(const MouseButtonEvent& e);
    void _end_key(const KeyEvent& k);
    std::string _menu_tip() const;
    void _foot(std::string_view def, double cx = 340, double y = 290, const Color& col = MenuArt::TIP_INK);
    void _tip_under(double y);
    // The address field: at most this many characters, typed from this set.
    static constexpr size_t ADDRESS_MAX_LEN = 40;
    static constexpr std::string_view ADDRESS_ID = "ip";
    static bool _address_char(char32_t ch);
    // Whether the address takes one more character (width with the cursor).
    bool _address_takes(char32_t ch) const;
    // Registers a focusable control of this frame; true when it has the focus.
    bool _focus_push(const Rect& r, std::string_view id);
    // The focused id of the last drawn frame ("" when the list is empty).
    std::string_view _focused_id() const;
    // The pointing hand left of a focused control, its left edge at x,
    // centred on the row of r.
    void _menu_hand(double x, const Rect& r);
    // The index in `scr.buttons` of the first click target under (x, y), -1 for none.
    int _button_at(double x, double y) const;
    // The end panel's close: the footer with tips only, the focus clamped.
    void _end_foot();
    // A text wrapped at a width, kept from frame to frame (the lines stay
    // valid until the next call).
    const std::vector<std::string>& _menu_wrap(std::string_view text, double width);
    // The id whose tip shows: the hovered one, or the focused one once the
    // keyboard leads.
    std::string_view _tip_id() const;
    // The tip of `_tip_id()`, built again only when the id, the screen or its
    // boards change, or after a menu input (so a frame with a tip on show
    // leaves the heap alone).
    const std::string& _tip_now();
    struct MenuSys {
        struct Wrapped {
            std::string text;
            double width = 0;
            std::vector<std::string> lines;
        };
        std::vector<Wrapped> wraps;
        std::string key;         // the layout key being built, reused every frame
        uint64_t input_seq = 0;  // grows with every key, click or text the menus take
        struct Tip {
            bool valid = false;
            InlineText<31> id;
            Mode mode = Mode::title;
            GameKind kind = GameKind::duel;
            bool armed = false, paused = false, curtain = false, demo = false;
            uint64_t match_gen = 0, input_seq = 0;
            std::string text;
        } tip;
    } menusys;

    // --- Menu commands and tips (menus/commands.cpp) ---
    void _button(std::string_view id);
    bool _cycle(std::string_view id, int d = 1);
    std::string _menu_tip_of(std::string_view id) const;
    // The same tip written into a buffer that keeps its capacity (valid until
    // the next call): a tip shown every frame allocates nothing once warm.
    std::string_view _menu_tip_view(std::string_view id) const;
    void _menu_tip_to(std::string& out, std::string_view id) const;
    // The commands' own steps.
    void _set_sound(bool on);
    void _leave_match();
    void _erase_progress();
    void _story_forget_news();
    void _story_new();
    void _story_buy(std::string_view article);
    void _story_stop_choice(int k);
    struct CommandTips {
        std::string buf;
    };
    mutable CommandTips command_tips;

    // --- Title, solo, multiplayer, duel and lobby (menus/title.cpp, menus/lobby.cpp) ---
    void _draw_title();
    void _draw_solo();
    void _draw_multi();
    void _draw_duel();
    void _draw_network();
    std::string _net_key() const;
    // One line of a menu text, kept inline so a frame leaves the heap alone.
    using MenuLine = InlineText<191>;
    // The title's progress line: the campaign, then the games and the feats
    // once there are any.
    MenuLine _title_progress() const;
    // The title's tip lines: the hovered or focused entry's tip alone, else the
    // title tip of the moment and the next one (tip2 empty when not shown).
    struct TitleTips {
        std::string_view tip1, tip2;
    };
    TitleTips _title_tips();
    // The cards of the one-player screen, left to right.
    struct SoloCard {
        std::string_view icon, title, text;
        InlineText<63> status;
        std::string_view id;
    };
    static constexpr int SOLO_CARDS = 4;
    SoloCard _solo_card(int i);
    // The notes under the duel settings, top to bottom.
    FixedVec<MenuLine, 6> _duel_notes() const;
    // What the lobby offers for the link's state: host or join (no link, or a
    // closed one), wait as host, wait as client, or a peer connected with no
    // game yet (only cancelling: hosting or joining again would drop it).
    enum class LobbyState : uint8_t { open, host_waiting, client_waiting, connected };
    LobbyState _lobby_state() const;
    static constexpr std::string_view LOBBY_NO_ADDRESS = "127.0.0.1 (ce seul ordinateur)";
    struct TitleScreens {
        // The daily challenge's card text, for the day it was made for.
        int64_t defi_day = -1;
        std::string defi_text;
        // The machine's addresses, read once per hosted link.
        std::function<std::vector<std::string>()> local_addresses = [] { return Net::local_addresses(); };
        uint64_t addrs_link = 0;
        std::vector<std::string> addrs;
    } titles;

    // --- Campaign chart (menus/campaign.cpp) ---
    void _draw_campaign();
    Vec2 _stop_pos(int i, const Rect& chart) const;
    std::string _spoils_line(int i) const;
    bool _camp_ship_free() const;
    void _camp_reset();
    // The chart's place on the screen, and the captain's sheet beside it.
    static constexpr Rect CAMP_CHART{6, 6, 462, 250};
    static constexpr Rect CAMP_SHEET{474, 6, 160, 250};
    static constexpr Rect CAMP_GO{492, 228, 124, 20};
    static constexpr Rect CAMP_SHIP_BTN{230, 322, 220, 18};
    // The last stop the chart lets one select: the next one to take, at most the eighth.
    int _camp_open_max() const;
    // The footer's own line and the campaign ship's line, formatted without the heap.
    InlineText<120> _camp_footer() const;
    InlineText<200> _camp_ship_line() const;
    // The top of the selected stop's name box of width w: above the stop,
    // or below it when above leaves the chart or covers another stop.
    double _camp_label_y(int i, const Rect& chart, double w) const;
    // The end panel's reward block (game/end_panel.cpp): where its first card
    // comes from, and the tooltip of the offered card under the mouse.
    void _reward_origin(double x, double y);
    void _reward_tip(double x, double y);
    // The campaign's texts as drawn, wrapped once for what they were made from,
    // so that a frame of the chart or of the end panel leaves the heap alone.
    struct CampTexts {
        int stop = -1, round = -1;
        std::vector<std::string> title, rule, taunt, spoils;
        std::string storm;  // "Tempêtes : ..." in the storm campaign
        // The foe's last words on the end panel.
        int words_stop = -1, words_win = -1;
        std::vector<std::string> words;
        // The reward card's tooltip; `tip_seen` is its title and lines, as recorded.
        CardId tip_card = NO_CARD;
        std::string tip_title;
        std::vector<std::string> tip_lines, tip_seen;
        // The reward's first card's origin, or "".
        int from_stop = -1;
        std::string from_card, from_line;
    } camp;

    // --- Story screens (menus/story.cpp) ---
    void _draw_story();
    void _story_update(double dt);
    void _start_story();
    bool _story_fleeing() const;
    std::vector<std::string> _story_note_of(std::span<const std::string> news) const;
    void _draw_story_end(const Rect& r, double x, double y);
    std::string _story_stop_tip(int choice) const;
    // The act card stays 3 real seconds; acts are numbered in Roman numerals.
    static constexpr double ACT_CARD_LEN = 3.0;
    static constexpr std::array<std::string_view, 5> ROMAN = {"I", "II", "III", "IV", "V"};
    // The route chart on the left and the page on the right.
    static constexpr Rect STORY_CHART{6, 6, 300, 250}, STORY_PAGE{312, 6, 322, 250};
    // Where chapter i stands on the route chart r.
    static Vec2 _story_pos(int64_t i, const Rect& r);
    // A log entry's title: its saved one, else the chapter's as seen at the
    // rank it was played at.
    std::string _log_title(const StoryLogEntry& e) const;
    std::string _story_last_text() const;
    // A voyage exists, is not over and waits at no stopover.
    bool _story_runs() const;
    Rect _act_card_rect() const;
    // Real seconds: the act card and the rumour's glow run on the host's
    // clock, which a change of game speed leaves alone.
    double _story_clock() const;
    double _act_card_age() const;
    bool _act_card_showing() const;
    double _rumor_glow() const;
    // Prepared texts of the page and the bar (rebuilt only when the story,
    // its note or the chosen ship changes), and the page's pieces.
    void _story_build();
    void _story_title(std::string_view text, double y);
    double _story_par(std::string_view text, double x, double y, double w, const Color& col);
    void _story_page_start();
    void _story_page_stop();
    void _story_page_chapter();
    void _story_bar_build();
    void _draw_story_chart();
    void _draw_story_bar();
    // Wrapped lines of a text, kept between frames.
    const std::vector<std::string>& _story_wrap(std::string_view text, double w);
    struct StoryScreen {
        struct Item {
            Vec2 p;
            std::string s;
            Color col;
            double size = 11;
        };
        struct Btn {
            Rect r;
            std::string label;
            InlineText<31> id;
            bool on = true;
        };
        struct Zone {
            Rect r;
            InlineText<31> id;
        };
        struct Face {
            Vec2 p;
            int64_t portrait = 0;
            int k = 1;
        };
        // What the prepared texts were made from.
        bool built = false;
        std::optional<StoryState> key_st;
        std::vector<std::string> key_note;
        int key_type = -1;
        // The page.
        std::vector<Item> items;
        std::vector<Btn> page_btns;
        std::vector<Zone> page_zones;
        std::vector<Face> faces;
        std::optional<Vec2> compass;
        // The bar.
        std::vector<Item> bar_items;
        std::vector<Zone> bar_zones;
        std::array<Btn, 2> shop{};
        std::string ship_btn, rumor;
        // The news the note was last built from (none since the last fight began).
        std::vector<std::string> news_noted;
        bool glowing = false;  // the rumour has changed in sight since the start
        // The end panel's feats line, for the feats it was made from.
        std::vector<std::string> feats_key;
        std::string feats_line;
        struct Wrapped {
            double w = 0;
            std::vector<std::string> lines;
        };
        std::map<std::string, Wrapped, std::less<>> wraps;
    } story_scr;

    // --- Feats, options, rules, pause and curtain (menus/boards.cpp, menus/rules.cpp) ---
    void _draw_feats();
    void _draw_options();
    void _draw_rules();
    void _draw_pause();
    void _draw_curtain();
    int _rules_pages() const;
    int _rules_text_pages() const;
    // The rules in eight entries, four to a page; "{tempête}" stands for the
    // storm's first turn.
    struct RuleEntry {
        std::string_view title, text;
    };
    static const std::array<RuleEntry, 8> RULES;
    static constexpr int RULES_PER_PAGE = 4;
    static constexpr int RULES_CARDS_PER_PAGE = 14;
    static constexpr int RULES_CARD_PAGES = (Cards::N_CARDS + RULES_CARDS_PER_PAGE - 1) / RULES_CARDS_PER_PAGE;
    // The counter triangle in a row, its line at top + 8.
    void _rules_triangle(double top);
    // Card page k: the deck's cards from 14 k, with the tip of the hovered one.
    void _rules_cards(int page);
    // The storm's first turn as the rules pages state it: the match's own
    // over a match, the default over the menus.
    int64_t _rules_storm_turn() const;
    // A rule's text with its placeholder filled in.
    static std::string _rule_text(size_t i, int64_t storm_turn);
    // A key while the hot-seat curtain is down (game/match_input.cpp).
    void _curtain_key(const KeyEvent& k);
    // What a board's control reads (a row's label and value, a button's
    // label) and its id, in focus order.
    struct BoardItem {
        InlineText<31> label, value;
        std::string_view id;
    };
    std::array<BoardItem, 5> _pause_items() const;
    std::array<BoardItem, 5> _option_rows() const;
    // The curtain's word on the other player's last move; with a card played,
    // its face shows under it.
    InlineText<63> _curtain_line() const;
    // What the boards keep from frame to frame so that drawing them does not
    // wrap the same texts again.
    struct Boards {
        int64_t rules_storm = -1;  // the storm turn the rule lines were wrapped for
        std::array<std::vector<std::string>, 8> rule_lines;
        CardId tip_card = NO_CARD;  // the card whose tip lines are kept
        std::vector<std::string> tip_lines;
    } boards;

    // --- Network match (menus/net_match.cpp, game/main_net.cpp) ---
    static constexpr int64_t NET_VERSION = 16;
    static constexpr double NET_HELLO_WAIT = 10.0;
    void _start_net_game();
    void _net_start(const nlohmann::ordered_json& msg);
    std::string _net_sig() const;
    // An unreadable message: the link closes and the game ends as a loss of
    // link (it changes the link, so it cannot be const). Always true.
    bool _net_broken();
    bool _net_ends_here() const;
    // The network signature of any match: what _net_sig gives for `g`.
    static std::string _net_sig_of(const GameState& st);
    // One received action: its number in the game, the action as checked,
    // the signature the peer found after it, and its game id.
    struct NetAct {
        int64_t n = 0;
        ActionRecord a;
        std::string sig;
        int64_t gid = 0;
    };
    // A hostile peer may not fill our memory: past these the message is unreadable
    // (queue) or dropped (early actions).
    static constexpr size_t NET_QUEUE_MAX = 64, NET_EARLY_MAX = 64;
    // An end panel stays at least this long before a rematch starts; a refused
    // client is closed this long after its "bye"; a client that said "hello"
    // waits this long for its "start".
    static constexpr double NET_REMATCH_WAIT = 2.5, NET_BYE_CLOSE = 0.3, NET_START_WAIT = 10.0;
    static constexpr uint32_t NET_LOST_COL = 0xffb0a0;
    void _net_again_later(double delay);
    void _net_start_later(double delay);
    void _play_remote(const NetAct& q);
    // The action record a peer sent, checked for type only (nullopt: "{}").
    static std::optional<ActionRecord> _safe_action(const nlohmann::ordered_json& value);
    // The part of a received setup that is taken: a swell and two ship types.
    static SetupRecord _safe_net_setup(const nlohmann::ordered_json& value);
    // The frame's network step: the peer's next queued action, when it may play.
    void _net_queue_step();
    // The end step's part: remembers when the panel showed, schedules the rematch.
    void _net_game_over();
    // Real seconds since the end panel of the network match showed.
    double _net_panel_age() const;
    // A message kind's handling (game/main_net.cpp).
    void _net_hello(const nlohmann::ordered_json& msg);
    void _net_bye(const nlohmann::ordered_json& msg);
    void _net_on_start(const nlohmann::ordered_json& msg);
    void _net_on_act(const nlohmann::ordered_json& msg);
    void _net_on_pause(const nlohmann::ordered_json& msg);
    void _net_on_again(const nlohmann::ordered_json& msg);
    // A delayed step on real seconds that is dropped when this controller is gone.
    void _net_after(double seconds, std::function<void()> fn);
    // A network match is on screen: played, on its end panel or under its rules.
    bool _net_match_shown() const;
    bool _net_in_lobby() const { return demo && mode == Mode::reseau; }
    struct NetQueue {
        std::vector<NetAct> net_queue;                 // the peer's actions of this game, waiting
        nlohmann::ordered_json net_start_pending;      // null: none
        std::vector<NetAct> net_early;                 // actions of the pending game
        bool net_again = false;                        // the host heard "again" during the match
        int64_t end_shown_ms = 0;                      // host clock when the end panel showed
        uint64_t started_link = 0;                     // the link on which a game started
        bool out_of_step = false;                      // this board is known to differ from the peer's
        // A delayed rematch is already on its way: a peer repeating itself arms no more timers.
        bool again_armed = false, start_armed = false;
        std::shared_ptr<int> alive = std::make_shared<int>(0);  // timers hold it weakly
    } netq;

    // --- Staging (game/staging.cpp, game/event_fx.cpp) ---
    void _execute(int side, const ActionRecord& a);
    // A new banner for `secs` seconds: every call is a new one, even with the
    // same text, so its fade-in starts again.
    void _banner(std::string text, double secs);
    // The ship frame on screen: x toward the bow, y up (negative) from the
    // water line, mirrored for side 1.
    Vec2 _origin(int side) const;
    Vec2 _jolt(int side) const;
    Vec2 _to_screen(int side, Vec2 p) const;
    Vec2 _to_local(int side, Vec2 q) const;
    Rect _local_rect(int side, const Rect& r) const;
    // Displayed values held back until an effect delivers them (k: 0 hull,
    // 1 crew, 2 gold).
    double _lag_left(int s, int k) const;
    int64_t _lagged(int s, int k, int64_t v) const;
    void _set_lags(const GameState& old, const std::vector<EventRecord>& evs);
    void _hold(int s, int k, int64_t v, double until);
    // The six statuses of side s on screen, the crew-dependent ones from the
    // lagged crew.
    std::array<Status, 6> _shown_statuses(int s) const;
    // The timeline's due steps; stops when a step installs another match.
    void _run_timeline(double dt);
    void _add_step(double left, std::function<void()> run);
    void _show_state(const GameState& state, const std::vector<EventRecord>& evs);
    void _animate(double dt);
    void _after_action();
    void _story_keep_result();
    // The card's own gestures on the ships; returns when they end (0: none).
    double _card_acts(int side, CardId id, const GameState& before, const GameState& after,
                      const std::vector<EventRecord>& evs);
    static double _movement_duration(const GameState& before, const GameState& after);
    // A displayed sailor's screen point; (320, 214) when it is not displayed.
    Vec2 _sailor_screen(int64_t id) const;
    // The value parts a card's chips show.
    ValueParts _shown_parts(const GameState& st, int side, CardId id) const;
    // What the end of a match and the turn hand over to the hints and the
    // end panel.
    void _turn_hint();
    const Settled& _settle_game();
    void _game_over();
    // Sounds of the match, through the effects' sound (silent when none).
    void _sfx(std::string_view name);
    // The effects' sound, played by the sound service (game/fx_sound_bridge.cpp).
    static FxSound& _sound_bridge();
    // Event effects (game/event_fx.cpp).
    void _event_fx(const EventRecord& e, const GameState& old, const GameState& nw);
    void _stat_texts(const GameState& a, const GameState& b, const std::vector<EventRecord>& evs);
    void _sinking_fx(int side, double was, double now);
    static int64_t _find_look(const GameState& st, int side, int64_t id);
    Rect _sail_rect(int s, int i) const;
    // The staging's constants.
    static constexpr double ACT_START = 0.3, JOLT_LEN = 0.5, SHIP_MOVE_SPEED = 12.0, PORT_TRIP = 2.4,
                            PORT_DIST = 5.8, ENEMY_CARD_TIME = 2.4;
    static constexpr std::array<double, 2> PORT_DOCKED = {0.6, 1.5};

    // --- Match screen (game/match_screen.cpp) ---
    // The match, or the demonstration behind the menus, in its layers.
    void _draw_match();
    // The scene's shake for this frame; none while the scene is frozen.
    Vec2 _shake_offset();
    // The framed dark panel of tooltips, the HUD and the menus.
    void _panel(const Rect& r, double alpha = 0.96, const Color& border = Color::rgb(0x6b5a8e));
    // Text with a one-pixel shadow, left end of the baseline at pos.
    void _txt(Vec2 pos, std::string_view s, const Color& col = WHITE, double size = 11);
    // The same, centred on cx.
    void _txt_c(double cx, double y, std::string_view s, const Color& col = WHITE, double size = 11);
    // One ship with its crew, flags and hit areas; `shake` is the frame's offset.
    void _draw_ship(int side, double night, Vec2 shake);
    // The battle flag being changed on a side's mast this frame, if any.
    struct PavOpt {
        std::optional<int> pav;  // the flag shown (PAV_NONE included)
        double pav_h = 1;        // its hoist height 0..1
    };
    PavOpt _pav_opt(int side);
    void _draw_ropes();
    void _glows(double night);
    void _draw_badges();
    void _badge(int side, int kind, Vec2 centre, std::span<const std::string_view> icon, std::string_view text,
                const Color& col, int64_t value, double alpha = 1);
    // The storm's sky flash and bolt, `phase` seconds into cycle n.
    void _lightning(double phase, int64_t n);
    // 0 until six half-turns before the storm, 1 from its half-turn on.
    double _storm_factor() const;
    // How strongly a side's reflection and its value badges show: a ship that
    // sinks loses the one, then the other.
    double _reflection_alpha(int side) const;
    double _badge_alpha(int side) const;
    // Flag animation: lowering the old flag, hoisting the new one.
    static constexpr double PAV_DOWN = 0.3, PAV_UP = 0.8;
    static constexpr double CHEER_LEN = 1.3;
    static constexpr double HATCH_DEPTH = 10;
    static constexpr double END_FLAG_RISE = 1.2;
    static constexpr double BADGE_BLINK = 0.7;
    // The value badges' icons: a hull, a chest, and the crew's faces
    // (0 smiling, 1 straight, 2 frowning, 4 the anchor of a crew gone).
    static constexpr std::array<std::string_view, 7> BADGE_HULL = {
        "........k", "k......kk", "kwwwwwwwk", "klllllllk", "kwwwwwwwk", ".kwwwwwk.", "..kkkkk..",
    };
    static constexpr std::array<std::string_view, 7> BADGE_COIN = {
        ".kkkkkkk.", "kwwwwwwwk", "kkkkykkkk", "kwwyyywwk", "kwwwywwwk", "kwwwwwwwk", "kkkkkkkkk",
    };
    static constexpr std::array<std::array<std::string_view, 8>, 5> BADGE_FACES = {{
        {"..kkkkk..", ".kyyyyyk.", "kyykykyyk", "kyyyyyyyk", "kykyyykyk", "kyykkkyyk", ".kyyyyyk.", "..kkkkk.."},
        {"..kkkkk..", ".kyyyyyk.", "kyykykyyk", "kyyyyyyyk", "kyyyyyyyk", "kyykkkyyk", ".kyyyyyk.", "..kkkkk.."},
        {"..kkkkk..", ".kyyyyyk.", "kyykykyyk", "kyyyyyyyk", "kyykkkyyk", "kykyyykyk", ".kyyyyyk.", "..kkkkk.."},
        {".........", ".........", ".........", ".........", ".........", ".........", ".........", "........."},
        {"...yyy...", "...y.y...", "...yyy...", ".yyyyyyy.", "....y....", "y...y...y", "yy..y..yy", ".yyyyyyy."},
    }};

    // --- HUD (game/hud.cpp) ---
    static constexpr int TRI_PANEL_H = 80, SHIP_PANEL_H = 64;
    static constexpr int STATUS_Y = 51, STATUS_STEP = 16;
    // The family nodes Canons, Équipage, Aventure, their icons and where
    // the counter family's "+2" tag sits from each centre.
    static constexpr std::array<Vec2, 3> TRI_NODES = {{{320, 32}, {346, 62}, {294, 62}}};
    static constexpr std::array<std::string_view, 3> TRI_ICONS = {"canon", "chapeau", "piece"};
    static constexpr std::array<Vec2, 3> TRI_TAGS = {{{-29, -5}, {-8, 9}, {-8, 9}}};
    static constexpr int KEPT_W = 14, KEPT_H = 19, KEPT_Y = 72;
    static constexpr double KEPT_FLIP = 0.2;
    // Status icons 9 x 8 in the order of the statuses, and digits 3 x 5
    // (game/hud_sprites.cpp); "k" is the one ink.
    static const std::array<std::array<std::string_view, 8>, 6> STATUS_ICONS;
    static const std::array<std::array<std::string_view, 5>, 10> DIGITS;
    struct BannerBox {
        Rect box;
        double alpha = 0;
    };
    using KeptIds = FixedVec<CardId, 8>;

    void _draw_hud();
    void _btn(const Rect& r, std::string_view label, std::string_view id, bool on = true);
    void _sky_note(double cx, std::string_view text, const Color& col, double alpha = 1);
    // This frame's banner, with its bookkeeping: call before drawing.
    BannerBox _banner_box();
    void _draw_banner(const BannerBox& b);
    void _banner_at(const Rect& r, double alpha, std::string_view text);
    void _draw_triangle();
    void _ship_panel(int side);
    void _gauge(double x, double y, std::string_view label, int64_t n, int64_t max, const Color& col,
                std::string_view text, bool zones, int key = -1);
    void _status_square(double x, double y, int k, bool on, int64_t count, bool alarm, int pulse = -1);
    void _flag_square(double x, double y, std::string_view flag);
    std::string _status_tip(int side, int k) const;
    void _draw_kept();
    Rect _kept_slot(int side, int k) const;
    KeptIds _kept_ids(int side) const;
    void _draw_enemy_card(double sx);
    // The pass button's label: "Passer", or armed "Passer ?" / "+%d or ?".
    std::string _pass_label() const;

    // --- Hand and message line (game/hand.cpp) ---
    static constexpr int CARD_Y = Geo::HAND_Y + 5;  // top of a card at rest
    static constexpr int CARD_GAP = 2;
    static constexpr double REDEAL_DOWN = 0.3;  // old cards sink
    static constexpr double REDEAL_UP = 0.4;    // before the first new card rises
    static constexpr double REDEAL_STEP = 0.04;  // each further card, left to right
    static constexpr double REDEAL_RISE = 0.3;  // one card's rise
    static constexpr int TIP_W = 208;
    static constexpr double MESSAGE_WIN = 2.5;  // mouse stillness that brings a message over a card
    // Left x of card i in a hand of n.
    static double _hand_x(int i, int n);
    // Where card i of the live hand is now (layout, hover lift, redeal).
    Vec2 _card_pos(int i) const;
    // Where card i of `old_hand` is while it sinks.
    Vec2 _old_card_pos(int i) const;
    bool _slides_from(int old_i) const;
    KeptList _kept_marks() const;
    // The hand shows backs: a hot-seat match whose next player has not taken the helm.
    bool _hand_hidden() const;
    void _say(std::string_view text, const Color& col = WHITE, double secs = 3);
    void _draw_hand();
    void _card_at(int i, CardId id);
    void _draw_card_tip();
    void _draw_message();
    bool _message_wins() const;
    bool _message_hidden() const;
    const std::vector<std::string>& _message_lines();
    static int64_t _parts_sum(const ValueParts& p);
    // The hovered card's tooltip, rebuilt only when what it reads changes.
    const CardTip& _card_tip(int i);

    // ===================== State =====================

    // The platform.
    Host& host;

    // Match and screen.
    Mode mode = Mode::title;
    std::unique_ptr<GameState> g;      // the live match (none before start)
    std::unique_ptr<GameState> shown;  // the match on screen
    bool demo = true;
    GameKind game_kind = GameKind::duel;
    int me = 0;
    bool hotseat = false, curtain = false, paused = false;
    int ai_level = 1;
    uint64_t match_gen = 0;  // grows with every installed match; the worker's answer must match it
    Screen screen;           // the 640 x 360 frame buffer the host shows
    Fx fx;                   // the match's effects, drawn in two passes
    Net net;                 // the network link, for the whole life of the program

    // Clocks and weather, never reset.
    double t = 0, scene_t = 0, rain_k = 0;
    int64_t thunder_n = -1;

    // The displayed values and gauges of the match on screen.
    struct View {
        double disp_clock = 0;
        std::array<double, 2> disp_ship_dist{5.0, 5.0};
        std::array<double, 2> sink{0, 0};
        struct Jolt {
            int side = 0;
            double start = 0, strength = 0;
            bool dip = false;
        };
        std::vector<Jolt> jolts;
        struct ShownSailor {
            int side = 0;
            double x = 0, y = 0;  // in the ship's frame
        };
        std::map<int64_t, ShownSailor> sdisp;
        std::array<double, 2> port_trip{-10, -10};
        std::array<bool, 2> port_pending{false, false};
        std::map<int64_t, double> port_hold, hatch_rise;
        std::array<double, 2> cheer_t{-10, -10};
        struct FlagChange {
            int old_flag = 0, new_flag = 0;
            double start = 0;
        };
        std::array<std::optional<FlagChange>, 2> pav_anim;
        std::array<double, 2> end_flag_t0{-1, -1};
        std::map<int, std::pair<double, double>> val_lag;  // side*3+k -> value, until
        std::array<double, 6> gauge_fill{-1, -1, -1, -1, -1, -1}, gauge_ghost{}, gauge_hold{};
        std::vector<bool> status_prev;
        std::vector<double> status_pulse;
        std::array<int64_t, 6> badge_prev{-1, -1, -1, -1, -1, -1};
        std::array<double, 6> badge_flash{};
        std::array<bool, 6> badge_up{};
    } view;

    // The staging of the last action and what it puts on show.
    struct Staging {
        struct TimelineStep {
            double left = 0;
            std::function<void()> run;
        };
        std::vector<TimelineStep> timeline;
        bool busy = false;
        int mutiny_side = -1, cap_side = -1;
        int tri_pulse = -1;
        double tri_pulse_t = 0;
        std::string enemy_card;
        int enemy_card_side = 1;
        double enemy_card_t = 0;
        std::string banner;  // every assignment bumps banner_seq
        double banner_t = 0;
        int64_t banner_seq = 0;
        // The last move: card id ("" for a pass), play or pass, its value
        // (the gold of a pass) and its value parts.
        struct LastCard {
            std::string id;
            bool play = false;
            int64_t value = 0;
            ValueParts parts;
        };
        std::optional<LastCard> last_card;
        int64_t enemy_card_v = 0;
        ValueParts enemy_card_parts;
        int64_t net_count = 0;
    } stage;

    // What the screen shows this frame and where, so that clicks and tips act on
    // what is drawn: every redraw empties the registries, and the match
    // screen, the HUD and the hand fill them while drawing.
    struct MatchScreen {
        struct Button {
            Rect r;
            InlineText<31> id;
        };
        struct Badge {
            Rect r;
            int side = 0, kind = 0;  // kind 0 hull, 1 crew, 2 gold
        };
        struct FlagArea {
            Rect r;
            int side = 0, flag = PAV_NONE;
        };
        struct KeptMark {
            Rect r;
            int side = 0, family = 0;
            CardId card = NO_CARD;  // the local player's own markers only
        };
        std::vector<Button> buttons, tip_buttons;
        std::vector<Badge> badge_rects;
        std::vector<FlagArea> flag_rects;
        std::vector<KeptMark> kept_rects;
        // The shake offset of the frame being drawn.
        Vec2 shake{0, 0};
        // The sailors handed to the ship art, kept so a frame allocates nothing.
        std::vector<SailorEntry> sailors;
        void clear() {
            buttons.clear();
            tip_buttons.clear();
            badge_rects.clear();
            flag_rects.clear();
            kept_rects.clear();
        }
    } scr;

    // The message line above the hand: the game starts reset it, a view reset does not.
    struct MessageLine {
        std::string message;
        double message_t = 0;
        Color message_col = WHITE;
        double message_start = 0;  // presentation time the current text began
        // The text wrapped, for the text it was wrapped from.
        std::string wrapped_for;
        std::vector<std::string> wrapped;
    } line;

    // The hand, the selection and the advice.
    struct Hand {
        int hover_card = -1;
        std::vector<double> card_lift;
        std::vector<int> keep_sel, advice_keep_prev;
        bool keep_mode = false, pass_armed = false, advice_pass = false, hand_gone = false;
        int advice_card = -1;
        double redeal_t = -10;
        // The redeal: the hand before the move, the index in it of the card
        // played (-1: none), and the kept cards that slide, as pairs of old
        // and new index one after the other.
        std::vector<CardId> old_hand;
        int old_skip = -1;
        std::vector<int> keep_slide;
        CardTip tip;            // the last tooltip built
        int64_t tip_builds = 0;  // how often it was rebuilt
    } hand;

    // The HUD's own bookkeeping: the banner's, the kept markers', the turn
    // line's rectangle and this frame's hot areas.
    struct Hud {
        int64_t banner_seq_seen = 0;
        double banner_start = 0;  // on `t`
        double banner_y = 110;
        struct Banner {
            Rect box;
            double alpha = 0;
            std::string text;
            double time = 0;  // when it was replaced
        };
        Banner banner_last, banner_old;
        // The enemy card on show and when it first showed, on `t` like the banner.
        std::string card_seen;
        double card_seen_t = 0, card_start = -1e9;
        // Its value as first seen, kept while it shows.
        int64_t card_v = -1;
        ValueParts card_parts;
        Rect turn_rect;
        struct KeptMark {
            int family = 0;
            double time = 0;  // appear or vanish time, on `t`
            int slot = 0;     // the slot it shrinks in
        };
        std::array<FixedVec<KeptMark, 8>, 2> kept_shown, kept_gone;
    } hud;

    // Mouse, window and the demonstration's veil.
    struct Shell {
        std::array<double, 2> mouse{0, 0};
        std::array<double, 2> last_mouse{-1, -1};
        double mouse_still = 0;
        bool mouse_outside = false, mouse_active = true;
        std::array<int, 2> fit_size{0, 0};
        double demo_fade = 0, demo_fade_to = 0;
        int demo_swap = 0;
    } shell;

    // The opponent's worker.
    struct Opponent {
        // The choice. Tests may put a scripted one here; it runs on the
        // worker's thread with the worker's own copy of the match.
        std::function<ActionRecord(GameState&, int side, int level)> ai_choose;
        std::unique_ptr<Worker<ActionRecord>> ai_thread;  // none: no worker exists
        double ai_started = 0;
        uint64_t ai_gen = 0;  // the match the worker thinks for
        int ai_side = 0;
        // Tests: the system refuses the next threads, as when it runs out of them.
        bool refuse_threads = false;
    } ai;

    // The menus' state, beside the progress that `settings` holds.
    struct Menus {
        // The keyboard focus, and this frame's focusable controls in drawing order.
        int menu_focus = 0;
        std::vector<InlineText<31>> focus_ids;
        std::vector<Rect> focus_rects;
        std::string focus_key;
        InlineText<31> hover_id;
        bool reset_armed = false;
        int rules_page = 0;
        bool rules_from_pause = false;
        bool duel_for_two = false;
        int camp_pick = 0;                    // the stop selected on the chart
        std::vector<std::string> story_news;  // what settling the last story fight brought
        std::vector<std::string> story_note;  // shown on the story page after a fight or a stopover
        int act_card = 0;
        double act_card_t0 = 0;
        int rumor_seen = -1;
        double rumor_t0 = 0;
    } menus;

    // Settings and progress, as the settings file stores them.
    Settings settings;
    // False when the platform gives no data folder: nothing is read or written.
    bool settings_stored = true;

    // The network match.
    struct NetMatch {
        int64_t net_game_id = 0;
        bool net_pause_sent = false;  // the pause state last sent to the peer
        bool foe_paused = false;      // the peer has its pause board or its rules open
        std::string net_note;         // the last network notice, shown in the lobby
    } netplay;

    // The non-deterministic source of the shell and menus (never the match's).
    std::mt19937_64 rand_src;

    bool audio_started = false;  // this controller started the sound services
};
