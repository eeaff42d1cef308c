// Starting a game: each kind's seed, first side, setup and level, the common
// launch step, the rematch, the hot-seat hand-over, the daily challenge's
// seed, streak and share line, and the small French text helpers the menus
// and the match texts share.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>

#include "art/pixel_font.h"
#include "audio/audio.h"
#include "game/main.h"
#include "game/text_fmt.h"
#include "modes/campaign.h"
#include "modes/defi.h"
#include "modes/story.h"
#include "rules/game_state_json.h"
#include "rules/ship_look.h"

namespace {

int to_int(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -1000000000, 1000000000)); }

constexpr uint32_t LAUNCH_COL = 0xe9dcb8, FOE_COL = 0xffc8b8, NET_GONE_COL = 0xffb0a0, NET_ASKED_COL = 0xffd27a;

// Whole seeds of the shell's games: 0..999999, from the shell's own source.
int64_t new_seed(std::mt19937_64& src) { return std::uniform_int_distribution<int64_t>(0, 999999)(src); }

// The number written at s[at...] (digits only), and where it ends.
std::optional<std::pair<int64_t, size_t>> number_at(std::string_view s, size_t at) {
    size_t end = at;
    int64_t v = 0;
    while (end < s.size() && s[end] >= '0' && s[end] <= '9' && end - at < 12) {
        v = v * 10 + (s[end] - '0');
        ++end;
    }
    if (end == at) return std::nullopt;
    return std::pair{v, end};
}

// The first place where one of `phrases` is followed by a number, with the
// phrase's length; npos when none is.
std::pair<size_t, size_t> first_number_after(std::string_view s, std::initializer_list<std::string_view> phrases) {
    size_t best = std::string_view::npos, len = 0;
    for (const std::string_view p : phrases) {
        for (size_t at = s.find(p); at != std::string_view::npos; at = s.find(p, at + 1)) {
            if (!number_at(s, at + p.size())) continue;
            if (at < best) {
                best = at;
                len = p.size();
            }
            break;
        }
    }
    return {best, len};
}

// " or" as a word at s[at...] ("6 oranges" is no gold).
bool gold_word(std::string_view s, size_t at) {
    if (s.substr(at, 3) != " or") return false;
    if (at + 3 >= s.size()) return true;
    const unsigned char next = static_cast<unsigned char>(s[at + 3]);
    return next < 0x80 && !std::isalnum(next);
}

// Replaces the number after the phrase at `at` (of length len) by itself plus d.
std::string raise_number(std::string_view s, size_t at, size_t len, int64_t d) {
    const auto n = number_at(s, at + len);
    if (!n) return std::string(s);
    std::string out(s.substr(0, at + len));
    out += std::to_string(n->first + d);
    out += s.substr(n->second);
    return out;
}

}  // namespace

const std::array<std::string_view, 12> Main::MONTHS = {"janvier",   "février", "mars",     "avril",
                                                       "mai",       "juin",    "juillet",  "août",
                                                       "septembre", "octobre", "novembre", "décembre"};

void Main::_launch(GameState ng, GameKind kind, int level) {
    // 1. The demonstration and its veil end here. (The network match forgets
    // its pending start and early actions around its own launches.)
    demo = false;
    shell.demo_fade = shell.demo_fade_to = 0;
    shell.demo_swap = 0;
    // 2. A new match's coaching; the last match's words leave with it.
    hints = {};
    line = {};
    hand.hand_gone = false;
    match_end.settled.reset();
    // 3.
    game_kind = kind;
    hotseat = kind == GameKind::deux;
    ai_level = std::clamp(level, 0, 2);
    me = 0;
    curtain = paused = false;
    mode = Mode::play;
    // 4.
    _reset_view(std::move(ng));
    Sfx::play_ui("bell");
    // 5. The first player takes the helm behind the curtain.
    if (hotseat) {
        me = g->current;
        curtain = true;
        menus.menu_focus = 0;
        return;
    }
    const char* opens = g->current == me ? "À toi de jouer !" : "L'ennemi commence…";
    // 6.
    if (kind == GameKind::reseau) {
        me = net.is_host ? 0 : 1;
        netplay.foe_paused = false;
        netplay.net_pause_sent = false;
        stage.net_count = 0;
        _banner(g->current == me ? "À toi de jouer !" : "L'ennemi commence…", 2.0);
        _say(fmt("Partie en réseau : tu tiens le navire de %s.", me == 0 ? "gauche" : "droite"), Color::rgb(LAUNCH_COL),
             5);
        return;
    }
    // 7. Every other kind counts.
    settings.played += 1;
    if (kind == GameKind::duel) settings.duel_rec[static_cast<size_t>(ai_level)].played += 1;
    _save_record();
    // 8.
    switch (kind) {
    case GameKind::campagne: {
        const int64_t stop = std::clamp<int64_t>(match_end.camp_index, 0, CAMP_STOPS - 1);
        const CampaignFoe& foe = Campaign::foe(stop);
        _banner("Escale " + std::to_string(stop + 1) + " : " + std::string(foe.where), 2.5);
        _say(std::string(foe.name) + " : « " + std::string(foe.taunt) + " »", Color::rgb(FOE_COL), 6);
        break;
    }
    case GameKind::histoire: {
        if (!settings.story_st) break;
        const StoryState& st = *settings.story_st;
        if (st.chapter < 0 || st.chapter >= Story::count()) break;
        const StoryChapter c = Story::view(st, st.chapter);
        _banner("Chapitre " + std::to_string(st.chapter + 1) + " : " + std::string(c.title), 2.5);
        const std::string stakes = Story::stakes(st, st.chapter);
        _say(std::string(Story::foe(st, st.chapter).name) + ", " + _lower_first(c.where) + "." +
                 (stakes.empty() ? "" : " " + stakes),
             Color::rgb(FOE_COL), 6);
        break;
    }
    case GameKind::defi: {
        const DailyRule& rule = Campaign::daily_rule(g->seed);
        const CampaignFoe& foe = Campaign::foe(Campaign::daily_foe(g->seed));
        _banner("Défi du jour : " + std::string(rule.name), 2.4);
        _say("Contre " + _lower_article(foe.name) + ". " + std::string(rule.text) + " Gagne en un minimum de tours !",
             Color::rgb(LAUNCH_COL), 7);
        break;
    }
    default:
        _banner(opens, 2.0);
        if (_hints_active()) {
            if (g->current == me) {
                hints.hints_done.insert(0);
                _say(HINTS[0], Color::rgb(LAUNCH_COL), 7);
            }
        } else {
            _say("Pour gagner : coule l'ennemi (coque à 0), ou garde 50 or jusqu'à ton tour suivant.",
                 Color::rgb(LAUNCH_COL), 6);
        }
        break;
    }
    // 9. The goal hint waits for a player who has not had the first tip.
    _arm_goal_hint();
}

SetupRecord Main::_duel_setup() {
    SetupRecord setup = SetupRecord::object();
    const int sea = std::clamp(settings.duel_sea, 0, 3);
    if (sea < 3) setup["houle"] = SEA_HOULE[static_cast<size_t>(sea)];
    SetupRecord sides = SetupRecord::array();
    for (size_t s = 0; s < 2; ++s) {
        const int choice = std::clamp(settings.duel_ships[s], 0, 4);
        const int type = choice < 4 ? choice : static_cast<int>(std::uniform_int_distribution<int>(0, 3)(rand_src));
        sides.push_back(SetupRecord{{"type", type}});
    }
    setup["sides"] = std::move(sides);
    return setup;
}

int Main::_duel_first() {
    if (settings.duel_first == 0 || settings.duel_first == 1) return settings.duel_first;
    return std::uniform_int_distribution<int>(0, 1)(rand_src);
}

void Main::_start_game() {
    const int64_t seed = new_seed(rand_src);
    const int first = _duel_first();
    _launch(GameState::new_game(seed, first, _duel_setup()), GameKind::duel, settings.level);
}

void Main::_start_hotseat() {
    const int64_t seed = new_seed(rand_src);
    const int first = _duel_first();
    _launch(GameState::new_game(seed, first, _duel_setup()), GameKind::deux, 0);
}

void Main::_start_campaign(int i) {
    // 1.
    const int stop = std::clamp(i, 0, CAMP_STOPS - 1);
    match_end.camp_index = stop;
    // 2. The player's ship as the campaign left it.
    SetupRecord mine = settings.camp_ship ? settings.camp_ship->to_json() : SetupRecord::object();
    mine["type"] = settings.camp_type;
    mine["coque"] = settings.camp_coque;
    mine["moral"] = std::max<int64_t>(settings.camp_moral, _camp_crew_min());
    SetupRecord deck = SetupRecord::object();
    for (const auto& [id, n] : settings.camp_deck) deck[id] = n;
    mine["deck"] = std::move(deck);
    // 3. A reward left unchosen is taken as a repaired hull.
    const bool repaired = !settings.camp_offer.empty() && settings.camp_picked.empty();
    if (repaired) {
        settings.camp_coque = CAMP_COQUE_MAX;
        mine["coque"] = CAMP_COQUE_MAX;
    }
    // 4. Stored with the launch's count, so that a game closed now does not
    // repair the hull a second time.
    settings.camp_offer.clear();
    settings.camp_picked.clear();
    // 5.
    const int64_t seed = new_seed(rand_src);
    _launch(Campaign::new_game(stop, seed, mine, settings.camp_round), GameKind::campagne,
            Campaign::level_in(stop, settings.camp_round));
    // 6.
    if (repaired) _say("Récompense non choisie : ta coque est réparée. " + line.message, line.message_col, 8);
    // 7. The first battle names the campaign's ship for good.
    if (!settings.camp_ship) {
        const ShipRecord& s = g->ship(0);
        StoredLook look;
        look.name = s.name.str();
        ShipLook::copy_paint(look, s);
        look.type = settings.camp_type;
        settings.camp_ship = look;
        _save_record();
    }
}

int64_t Main::_defi_seed() const { return host.local_date(); }

int Main::_defi_foe() const { return Campaign::daily_foe(_defi_seed()); }

void Main::_start_defi() {
    const int64_t seed = _defi_seed();
    _launch(GameState::new_game(seed, 0, Campaign::daily_setup(Campaign::daily_foe(seed), seed)), GameKind::defi, 2);
}

int64_t Main::_defi_streak() const { return Defi::streak(settings.defi_best, _defi_seed()); }

std::string Main::_defi_share_line() const {
    if (!g) return "";
    const int64_t d = g->seed;
    // 1.
    const int64_t day = d % 100;
    const int64_t month = std::clamp<int64_t>(d / 100 % 100 - 1, 0, 11);
    const std::string day_text =
        (day == 1 ? std::string("1er") : std::to_string(day)) + " " + std::string(MONTHS[static_cast<size_t>(month)]);
    // 2.
    const std::string rule(Campaign::daily_rule(d).name);
    // 3.
    const int64_t turns = g->clock / 2 + 1;
    // 4.
    const bool won = g->winner == me;
    std::string result;
    if (won)
        result = fmt("gagné en %d tour%s", to_int(turns), turns > 1 ? "s" : "");
    else if (turns == 1)
        result = "perdu au 1er tour";
    else
        result = fmt("perdu au %de tour", to_int(turns));
    // 5. The streak as of the challenge's own day, as its end panel counts it.
    if (won) {
        const int64_t streak = Defi::streak(settings.defi_best, d);
        if (streak >= 2) result += fmt(" (série : %d jours)", to_int(streak));
    }
    // 6.
    return "Fulgades · défi du " + day_text + " (" + rule + ") : " + result + ".";
}

void Main::_rejouer() {
    switch (game_kind) {
    case GameKind::reseau:
        // A rematch needs the peer: a dead link only says so.
        if (!net.connected) {
            _say(netplay.net_note.empty() ? std::string("L'autre joueur est parti.") : netplay.net_note,
                 Color::rgb(NET_GONE_COL), 3);
            return;
        }
        if (net.is_host) {
            _start_net_game();
            return;
        }
        net.send({{"t", "again"}, {"gid", netplay.net_game_id}});
        netplay.net_note = "Revanche demandée : l'hôte relance la partie.";
        _say(netplay.net_note, Color::rgb(NET_ASKED_COL), 4);
        return;
    case GameKind::campagne:
        _start_campaign(static_cast<int>(std::clamp<int64_t>(match_end.camp_index, 0, CAMP_STOPS - 1)));
        return;
    case GameKind::histoire: _go_menu(Mode::histoire); return;
    case GameKind::defi: _start_defi(); return;
    case GameKind::deux: _start_hotseat(); return;
    default: _start_game(); return;
    }
}

void Main::_take_helm() {
    if (!g) return;
    curtain = false;
    me = g->current & 1;
    const auto& kept = g->kept[static_cast<size_t>(me)];
    hand.keep_sel.assign(kept.begin(), kept.end());
    _banner(fmt("À toi, %s !", g->ship(me).name.str().c_str()), 1.6);
    _sfx("turn");
    _turn_hint();
}

std::string Main::_storm_rule(std::string_view rule, int64_t gain) {
    std::string out(rule);
    // 1. The hull the storm gives the captain.
    if (gain > 0) {
        const auto [at, len] = first_number_after(out, {"coque à ", "Coque à "});
        if (at != std::string_view::npos) out = raise_number(out, at, len, gain);
    }
    // 2. The gold it starts with: "part avec N or".
    const std::string_view phrase = "part avec ";
    for (size_t at = out.find(phrase); at != std::string::npos; at = out.find(phrase, at + 1)) {
        const auto n = number_at(out, at + phrase.size());
        if (!n || !gold_word(out, n->second)) continue;
        out = raise_number(out, at, phrase.size(), Campaign::STORM_OR);
        break;
    }
    return out;
}

std::string Main::_lower_article(std::string_view name) {
    for (const std::string_view art : {"Le ", "La ", "Les ", "L'"}) {
        if (!name.starts_with(art)) continue;
        std::string out(name);
        out[0] = 'l';
        return out;
    }
    return std::string(name);
}

std::string Main::_of_name(std::string_view name) {
    const std::string low = _lower_article(name);
    const std::string_view v = low;
    if (v.starts_with("le ")) return "du " + std::string(v.substr(3));
    if (v.starts_with("les ")) return "des " + std::string(v.substr(4));
    return "de " + low;
}

char32_t Main::_lower_cp(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    // Latin-1: À..Þ, but not the multiplication sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0x178) return 0xFF;  // Ÿ
    if (c == 0x130) return U'i';  // İ
    if (c == 0x131) return c;     // ı has no capital pair here
    // Latin Extended-A pairs capital then small (Œ, Ş ...), but for the
    // odd-numbered runs from Ĺ to Ň and from Ź to Ž.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return (c % 2 == 0) ? c + 1 : c;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 1) ? c + 1 : c;
    return c;
}

std::string Main::_lower_first(std::string_view text) {
    if (text.empty()) return "";
    size_t i = 0;
    const char32_t c = utf8_next(text, i);
    // A malformed first byte is left as it is.
    if (c == UTF8_INVALID) return std::string(text);
    return utf8_encode(_lower_cp(c)) + std::string(text.substr(i));
}

std::string Main::_lower_all(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t at = i;
        const char32_t c = utf8_next(text, i);
        if (c == UTF8_INVALID)
            out += text.substr(at, i - at);
        else
            out += utf8_encode(_lower_cp(c));
    }
    return out;
}

bool Main::_demo_matches() const {
    if (!g) return false;
    const int sea = std::clamp(settings.duel_sea, 0, 3);
    if (sea < 3 && g->houle_base != SEA_HOULE[static_cast<size_t>(sea)]) return false;
    for (int s = 0; s < 2; ++s) {
        const int choice = settings.duel_ships[static_cast<size_t>(s)];
        if (choice >= 0 && choice < 4 && g->ship(s).type != choice) return false;
    }
    return true;
}

void Main::_demo_preview() {
    if (!demo || mode != Mode::duel || shell.demo_swap == 1) return;
    if (_demo_matches()) return;
    // The frame step darkens the scene, starts the matching demonstration
    // when dark and fades it in.
    shell.demo_swap = 1;
    shell.demo_fade_to = 1;
}
