// What every control id does, what every option cycles through, and the tip
// each id shows.
#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "audio/audio.h"
#include "game/main.h"
#include "modes/campaign.h"
#include "modes/feats.h"
#include "modes/story.h"

namespace {

// The number that follows `prefix` in `id`, when all that follows is decimal
// digits naming a value up to `max`. Ids come from drawn controls, but a
// malformed one must fall through harmlessly, never throw.
std::optional<int> id_number(std::string_view id, std::string_view prefix, int max) {
    if (!id.starts_with(prefix)) return std::nullopt;
    const std::string_view digits = id.substr(prefix.size());
    if (digits.empty() || digits.size() > 9) return std::nullopt;
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    int n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec != std::errc() || end != digits.data() + digits.size() || n < 0 || n > max) return std::nullopt;
    return n;
}

// One step of an option of `count` values, wrapping both ways.
int wrap(int value, int d, int count) {
    const int v = std::clamp(value, 0, count - 1);
    return ((v + d) % count + count) % count;
}

std::string str(std::string_view s) { return std::string(s); }

std::string_view trimmed(std::string_view s) {
    constexpr std::string_view blanks = " \t\r\n";
    const size_t a = s.find_first_not_of(blanks);
    if (a == std::string_view::npos) return {};
    const size_t b = s.find_last_not_of(blanks);
    return s.substr(a, b - a + 1);
}

constexpr uint32_t SAY_NOTICE = 0xffd27a, SAY_COPIED = 0x9fe08a;
// The most extra copies of one card the settings file keeps: one more would
// make the stored count unreadable and lose every copy.
constexpr int DECK_COPIES_MAX = 9;

// Fixed tips, by id.
struct FixedTip {
    std::string_view id, text;
};
constexpr FixedTip FIXED_TIPS[] = {
    {"solo", "Histoire, campagne, duel libre ou défi du jour, contre l'ordinateur."},
    {"multi", "À deux : sur le même écran, ou sur deux ordinateurs en réseau."},
    {"regles", "Les règles du jeu, et toutes les cartes."},
    {"options", "Son, musique, vitesse des animations, plein écran, conseils."},
    {"quitter", "Fermer le jeu."},
    {"version", "La version du jeu."},
    {"histoire", "Le mode Histoire : un voyage à embranchements, en vingt chapitres."},
    {"opt_mer", "La mer change le décor (vagues, roulis), pas les règles."},
    {"lancer", "Lancer la partie. (Entrée)"},
    {"retour", "Revenir à l'écran précédent. (Échap)"},
    {"opt_son", "Bruitages : canons, vagues, marins."},
    {"son", "Bruitages : canons, vagues, marins."},
    {"opt_musique", "Musique : elle suit la tension de la bataille."},
    {"opt_vitesse", "×2 ou ×3 : les animations vont plus vite."},
    {"vitesse", "×2 ou ×3 : les animations vont plus vite."},
    {"opt_ecran", "Plein écran, ou fenêtre. (F11)"},
    {"opt_conseils", "Un conseil par tour, pendant tes deux premières parties. Remets « oui » pour les revoir."},
    {"camp_go", "Lancer l'escale choisie."},
    {"camp_tempete", "Les tempêtes : plus de coque (30 au plus) et plus d'or au départ que sur sa fiche."},
    {"navire_camp", "Le navire de toute ta campagne : clique pour en changer."},
    {"hist_go", "En avant : droit au combat."},
    {"hist_suite", "Revenir au journal de bord : la suite de l'histoire."},
    {"hist_plus", "Refaire le voyage avec ton équipage et ton trésor : les adversaires seront plus coriaces."},
    {"navire_hist", "Le navire de tout ton voyage : clique pour en changer."},
    {"hist_rumeur", "Ce que les ports disent de toi : ta façon de gagner compte autant que tes victoires."},
    {"heberger", "Ouvrir une partie : l'autre joueur la rejoint avec ton adresse."},
    {"ip", "Tape ici l'adresse que l'hôte voit sur son écran."},
    {"rejoindre", "Rejoindre la partie de l'hôte, à cette adresse."},
    {"net_annuler", "Arrêter d'attendre."},
    {"page", "La page suivante des règles."},
    {"copier", "Copier ton résultat du jour, pour le coller dans un message."},
    {"suivant", "Lancer l'escale suivante, avec ton navire."},
    {"carte", "Revoir la carte marine de la campagne."},
    {"prendre_0", "Cette carte rejoint ton paquet pour toute la campagne."},
    {"prendre_1", "Cette carte rejoint ton paquet pour toute la campagne."},
    {"prendre_2", "Cette carte rejoint ton paquet pour toute la campagne."},
    {"reparer", "Ta coque revient à 30/30 pour l'escale suivante."},
    {"reprendre", "Reprendre la partie. (Échap)"},
    {"aide", "Les règles et toutes les cartes."},
    {"pret", "Ta main apparaît : que l'autre détourne les yeux !"},
    {"fin_dmg", "Les dégâts que les cartes de chaque navire ont faits à la coque de l'autre."},
    {"fin_stolen", "L'or que chaque navire a pris à l'autre, à l'abordage."},
    {"fin_counters", "Les cartes qui battaient la dernière carte de l'autre : +2 chacune."},
    {"fin_cards", "Les cartes jouées par chaque navire (sans les passes)."},
    {"fin_tours", "Le nombre de tours de chaque navire."},
};

}  // namespace

void Main::_button(std::string_view id) {
    // 1. Anything but a two-click id disarms the armed one.
    const bool two_click = id == "effacer" || id == "nouvelle_campagne" || id == "hist_new";
    if (!two_click) menus.reset_armed = false;

    // 2. The campaign stops. Named "camp_" ids come first: only digits name a stop.
    if (id.starts_with("camp_") && id != "camp_go") {
        const std::optional<int> i = id_number(id, "camp_", Campaign::N_FOES - 1);
        // A locked stop has no click target; a stray id for one does nothing.
        if (!i || *i > settings.camp_done) return;
        if (*i == menus.camp_pick) {
            _start_campaign(*i);
        } else {
            menus.camp_pick = *i;
        }
        return;
    }

    // 3. A click on an option steps it forward.
    if (_cycle(id, +1)) return;

    // 4. The commands. Navigation:
    if (id == "solo" || id == "multi" || id == "options" || id == "hauts" || id == "campagne" || id == "histoire") {
        if (const auto m = mode_of(id)) _go_menu(*m);
    } else if (id == "duel") {
        menus.duel_for_two = false;
        _go_menu(Mode::duel);
    } else if (id == "deux") {
        menus.duel_for_two = true;
        _go_menu(Mode::duel);
    } else if (id == "reseau") {
        netplay.net_note.clear();
        if (!net.peer()) net.status.clear();
        _go_menu(Mode::reseau);
    } else if (id == "regles") {
        mode = Mode::rules;
        menus.rules_page = 0;
        menus.rules_from_pause = false;
        menus.menu_focus = 0;
    } else if (id == "page") {
        const int pages = std::max(1, _rules_pages());
        menus.rules_page = (std::clamp(menus.rules_page, 0, pages - 1) + 1) % pages;
    } else if (id == "retour") {
        _menu_back();
    } else if (id == "quitter") {
        host.quit();

        // Starting games:
    } else if (id == "lancer") {
        if (menus.duel_for_two) {
            _start_hotseat();
        } else {
            _start_game();
        }
    } else if (id == "defi") {
        _start_defi();
    } else if (id == "camp_go" || id == "suivant") {
        const int64_t stop = id == "camp_go" ? menus.camp_pick : match_end.camp_index + 1;
        const int i = static_cast<int>(std::clamp<int64_t>(stop, 0, Campaign::N_FOES - 1));
        // Only an open stop sets sail: a locked one is won to first.
        if (i <= settings.camp_done) _start_campaign(i);
    } else if (id == "rejouer") {
        _rejouer();
    } else if (id == "hist_go" || id == "hist_parle" || id == "hist_surprise") {
        if (settings.story_st && !settings.story_st->finished()) {
            settings.story_st->approach = id == "hist_parle"      ? StoryApproach::parle
                                          : id == "hist_surprise" ? StoryApproach::surprise
                                                                  : StoryApproach::none;
        }
        _start_story();
    } else if (id == "pret") {
        _take_helm();

        // Campaign:
    } else if (id == "carte") {
        paused = false;
        _go_menu(Mode::campagne);
    } else if (const auto k = id_number(id, "prendre_", 2)) {
        if (settings.camp_picked.empty() && settings.camp_offer.size() == 3) {
            const std::string& card = settings.camp_offer[static_cast<size_t>(*k)];
            auto it = std::find_if(settings.camp_deck.begin(), settings.camp_deck.end(),
                                   [&](const auto& e) { return e.first == card; });
            if (it == settings.camp_deck.end()) {
                settings.camp_deck.emplace_back(card, 1);
            } else {
                it->second = std::min(it->second + 1, DECK_COPIES_MAX);
            }
            settings.camp_picked = card;
            menus.menu_focus = 0;
            _save_record();
            Sfx::play_ui("chest");
        }
    } else if (id == "reparer") {
        if (settings.camp_picked.empty()) {
            settings.camp_coque = CAMP_COQUE_MAX;
            settings.camp_picked = "reparer";
            menus.menu_focus = 0;
            _save_record();
            Sfx::play_ui("hammer");
        }
    } else if (id == "nouvelle_campagne") {
        if (menus.reset_armed) {
            _camp_reset();
            settings.camp_round = 2;
            menus.camp_pick = 0;
            menus.reset_armed = false;
            _save_record();
            _say("La campagne des tempêtes : choisis ton navire.", Color::rgb(SAY_NOTICE), 3);
        } else {
            menus.reset_armed = true;
        }

        // Story:
    } else if (id == "hist_radouber" || id == "hist_recruter") {
        _story_buy(id.substr(5));
    } else if (const auto c = id_number(id, "hist_stop_", 3)) {
        _story_stop_choice(*c);
    } else if (id == "hist_new") {
        _story_new();
    } else if (id == "hist_suite") {
        _go_menu(Mode::histoire);
    } else if (id == "hist_plus") {
        if (settings.story_st && settings.story_st->finished()) {
            settings.story_st = Story::next_voyage(*settings.story_st);
            _story_forget_news();
            _save_record();
            Sfx::play_ui("bell");
        }

        // Network lobby. While a link is open (waiting, joining or connected)
        // the lobby offers only to stop: opening another would tear it down.
    } else if (id == "heberger") {
        if (!net.peer()) {
            if (net.host()) {
                netplay.net_note.clear();
                menus.menu_focus = 0;
            }
            _save_record();
        }
    } else if (id == "rejoindre") {
        if (!net.peer()) {
            if (net.join(std::string(trimmed(settings.net_ip)))) {
                netplay.net_note.clear();
                menus.menu_focus = 0;
            }
            _save_record();
        }
    } else if (id == "net_annuler") {
        net.close();
        net.status.clear();

        // Match buttons, boards and end panel:
    } else if (id == "passer") {
        _pass_click();
    } else if (id == "conseil") {
        _advice();
    } else if (id == "pause") {
        // Only a match being played pauses; never the demonstration behind the menus.
        if (!demo && g && g->winner < 0) {
            paused = !paused;
            menus.menu_focus = 0;
            shell.mouse_active = false;
        }
    } else if (id == "reprendre") {
        paused = false;
    } else if (id == "aide") {
        if (!(mode == Mode::play && g && g->winner >= 0)) {
            menus.rules_from_pause = paused;
            paused = false;
            mode = Mode::rules;
            menus.rules_page = 0;
            menus.menu_focus = 0;
        }
    } else if (id == "son") {
        _set_sound(!settings.sound_on);
        _save_record();
    } else if (id == "vitesse") {
        settings.speed = settings.speed == 1 ? 2 : settings.speed == 2 ? 3 : 1;
        host.set_time_scale(static_cast<double>(settings.speed));
        _save_record();
    } else if (id == "copier") {
        const std::string share = _defi_share_line();
        host.set_clipboard(share);
        _say("Copié : " + share, Color::rgb(SAY_COPIED), 4);
        Sfx::play("tick");
    } else if (id == "menu") {
        _leave_match();

        // Progress:
    } else if (id == "effacer") {
        if (menus.reset_armed) {
            _erase_progress();
        } else {
            menus.reset_armed = true;
        }
    }
}

void Main::_set_sound(bool on) {
    settings.sound_on = on;
    Sfx::set_enabled(on);
    Sfx::set_ambience(on ? "mer" : "");
}

void Main::_leave_match() {
    const bool from_pause = paused;
    paused = false;
    if (_net_game() || net.peer()) net.close();
    if (_story_fleeing() && settings.story_st && g) {
        StoryState& st = *settings.story_st;
        const ShipRecord& mine = g->ship(0);
        const int64_t coque = std::max<int64_t>(0, mine.coque - st.applied.coque);
        const int64_t moral = std::max<int64_t>(0, mine.moral - st.applied.moral);
        menus.story_news = Story::flee(st, coque, moral);
        menus.story_note = _story_note_of(menus.story_news);
        _save_record();
        _go_menu(Mode::histoire);
        return;
    }
    if (!demo && game_kind == GameKind::campagne && from_pause) {
        _go_menu(Mode::campagne);
    } else {
        _go_menu(Mode::title);
    }
}

void Main::_erase_progress() {
    _camp_reset();
    settings.camp_ship.reset();
    settings.story_st.reset();
    _story_forget_news();
    settings.defi_best.clear();
    settings.feats.clear();
    settings.played = 0;
    settings.won = 0;
    settings.duel_rec = {};
    settings.camp_round = 1;
    settings.hints_since = 0;
    menus.reset_armed = false;
    _save_record();
    _say("Progression effacée.", Color::rgb(SAY_NOTICE), 2);
}

void Main::_story_forget_news() {
    menus.story_news.clear();
    menus.story_note.clear();
    menus.rumor_seen = -1;
}

void Main::_story_new() {
    if (!settings.story_st) {
        StoryShip ship;
        ship.type = std::clamp(settings.story_type, 0, 3);
        settings.story_st = Story::new_state(ship);
        _story_forget_news();
        _save_record();
        Sfx::play_ui("bell");
        return;
    }
    const StoryState& st = *settings.story_st;
    // A voyage that ended with nothing to keep is let go at the first click.
    const bool nothing_kept = st.finished() && st.allies.empty() && st.tresor == 0;
    if (menus.reset_armed || nothing_kept) {
        settings.story_st.reset();
        _story_forget_news();
        menus.reset_armed = false;
        menus.menu_focus = 0;
        _save_record();
    } else {
        menus.reset_armed = true;
    }
}

void Main::_story_buy(std::string_view article) {
    if (!settings.story_st || settings.story_st->finished()) return;
    StoryState& st = *settings.story_st;
    if (!Story::buy(st, article)) return;
    const std::string_view other = article == "radouber" ? "recruter" : "radouber";
    const std::string target = Story::can_buy(st, article) ? "hist_" + str(article)
                               : Story::can_buy(st, other) ? "hist_" + str(other)
                                                           : std::string("retour");
    // The next frame's focus list: this one's without the shop buttons that
    // cannot be bought any more (they are drawn, but take no focus).
    int index = 0;
    for (const auto& f : menus.focus_ids) {
        const std::string_view fid = f.view();
        if ((fid == "hist_radouber" || fid == "hist_recruter") && !Story::can_buy(st, fid.substr(5))) continue;
        if (fid == target) {
            menus.menu_focus = index;
            break;
        }
        ++index;
    }
    _save_record();
    Sfx::play_ui("coin");
}

void Main::_story_stop_choice(int k) {
    if (!settings.story_st || settings.story_st->finished() || settings.story_st->stop.empty()) return;
    StoryState& st = *settings.story_st;
    const auto offers = Story::stop_choices(st);
    // Only a choice the stopover offers (an absent ally's is not).
    if (std::none_of(offers.begin(), offers.end(), [&](const StoryStopOffer& o) { return o.index == k; })) return;
    const int lv0 = Story::rumor_level(st);
    Story::choose_stop(st, k);
    menus.story_note.clear();
    Story::rumor_news(st, lv0, menus.story_note);
    menus.menu_focus = 0;
    _save_record();
    Sfx::play_ui("coin");
    if (!menus.story_note.empty()) {
        const std::string_view sound = menus.story_note.front().starts_with(Story::RUMOR_UP) ? "murmure" : "soupir";
        host.after_real_seconds(0.35, [sound] { Sfx::play_ui(sound); });
    }
}

bool Main::_cycle(std::string_view id, int d) {
    d = d < 0 ? -1 : 1;
    if (id == "opt_niveau") {
        settings.level = wrap(settings.level, d, 3);
    } else if (id == "opt_premier") {
        settings.duel_first = wrap(settings.duel_first, d, 3);
    } else if (id == "opt_mer") {
        settings.duel_sea = wrap(settings.duel_sea, d, 4);
        _demo_preview();
    } else if (id == "opt_navire0" || id == "opt_navire1") {
        int& ship = settings.duel_ships[id == "opt_navire1" ? 1 : 0];
        ship = wrap(ship, d, static_cast<int>(SHIP_CHOICES.size()));
        _demo_preview();
    } else if (id == "navire_hist") {
        if (settings.story_st) return true;  // the voyage's ship is chosen
        settings.story_type = wrap(settings.story_type, d, 4);
    } else if (id == "navire_camp") {
        if (!_camp_ship_free()) return true;  // chosen for the whole campaign
        settings.camp_type = wrap(settings.camp_type, d, 4);
        if (settings.camp_ship) settings.camp_ship->type = settings.camp_type;
        settings.camp_coque = CAMP_COQUE_MAX;
        settings.camp_moral = settings.camp_type == CAMP_CHEBEC ? CAMP_CHEBEC_CREW_MIN : CAMP_CREW_MIN;
    } else if (id == "opt_son") {
        _set_sound(!settings.sound_on);
    } else if (id == "opt_musique") {
        settings.music_on = !settings.music_on;
        Music::set_enabled(settings.music_on);
    } else if (id == "opt_vitesse") {
        settings.speed = wrap(settings.speed - 1, d, 3) + 1;
        host.set_time_scale(static_cast<double>(settings.speed));
    } else if (id == "opt_ecran") {
        _toggle_fullscreen();  // saves as well
        Sfx::play("tick");
        return true;
    } else if (id == "opt_conseils") {
        settings.hints_on = !settings.hints_on;
        if (settings.hints_on) settings.hints_since = settings.played;
    } else {
        return false;
    }
    Sfx::play("tick");
    _save_record();
    return true;
}

std::string Main::_menu_tip_of(std::string_view id) const {
    std::string tip;
    _menu_tip_to(tip, id);
    return tip;
}

std::string_view Main::_menu_tip_view(std::string_view id) const {
    // The buffer keeps its capacity: once warm, a tip shown every frame
    // costs no allocation.
    _menu_tip_to(command_tips.buf, id);
    return command_tips.buf;
}

void Main::_menu_tip_to(std::string& out, std::string_view id) const {
    out.clear();
    const auto put = [&out](std::string_view s) { out.append(s); };
    const auto put_n = [&out](int64_t n) {
        char b[24];
        const auto r = std::to_chars(b, b + sizeof b, n);
        out.append(b, r.ptr);
    };

    for (const FixedTip& f : FIXED_TIPS) {
        if (f.id == id) {
            put(f.text);
            return;
        }
    }

    const StoryState* st = settings.story_st ? &*settings.story_st : nullptr;
    const bool story_runs = st && !st->finished();
    const bool two_here = !demo && game_kind == GameKind::deux;

    if (id == "hauts") {
        put("Tes hauts faits : ");
        put_n(static_cast<int64_t>(settings.feats.size()));
        put(" sur ");
        put_n(static_cast<int64_t>(Feats::LIST.size()));
        put(" obtenus.");
    } else if (id == "opt_niveau") {
        static constexpr std::array<std::string_view, 3> BY_LEVEL = {"Facile : il se trompe souvent.",
                                                                     "Normal : il joue le meilleur coup du moment.",
                                                                     "Difficile : il prévoit les tours suivants."};
        put(BY_LEVEL[static_cast<size_t>(std::clamp(settings.level, 0, 2))]);
    } else if (id == "opt_navire0" || id == "opt_navire1") {
        const int c = std::clamp(settings.duel_ships[id == "opt_navire1" ? 1 : 0], 0, 4);
        if (c == 4) {
            put("Au hasard : un des quatre navires, chacun son trait.");
        } else {
            put(SHIP_CHOICES[static_cast<size_t>(c)]);
            put(" : ");
            put(SHORT_TRAITS[static_cast<size_t>(c)]);
            put(".");
        }
    } else if (id == "opt_premier") {
        put("Le second à jouer reçoit ");
        put_n(GameState::SECOND_GOLD);
        put(" or de plus.");
    } else if (id == "effacer") {
        put(menus.reset_armed ? "Clique encore : tout est effacé."
                              : "Efface l'histoire, la campagne, les hauts faits, les records du défi et le bilan. "
                                "Les réglages restent.");
    } else if (id == "nouvelle_campagne") {
        if (settings.camp_round >= 2) {
            put(menus.reset_armed ? "Clique encore : les tempêtes recommencent."
                                  : "Recommencer la campagne des tempêtes, avec le navire de ton choix.");
        } else {
            put(menus.reset_armed ? "Clique encore : la campagne des tempêtes commence."
                                  : "Une seconde campagne, plus dure : tous les capitaines en Difficile.");
        }
    } else if (id == "hist_parle") {
        put("Parlementer : l'ennemi commence avec ");
        put_n(Story::PARLEY_GOLD);
        put(" or de plus, mais ta réputation grandit.");
    } else if (id == "hist_surprise") {
        put("Par surprise : sa coque a ");
        put_n(Story::SURPRISE_COQUE);
        put(" de moins, mais ta réputation baisse.");
    } else if (id == "hist_new") {
        if (menus.reset_armed) {
            put("Clique encore : ce voyage est perdu, tu reviens au départ.");
        } else if (!st) {
            put("Lever l'ancre : le voyage commence, avec le navire choisi.");
        } else {
            put("Revenir au départ : choisir un navire et lever l'ancre pour un nouveau voyage.");
        }
    } else if (id.starts_with("hist_stop_")) {
        if (const auto k = id_number(id, "hist_stop_", 3)) put(_story_stop_tip(*k));
    } else if (id == "hist_aiguilles") {
        put("Les aiguilles de la boussole d'Isabeau : il en faut au moins ");
        put_n(Story::NEEDLES_TREASURE);
        put(" sur 7 pour trouver la Zazirizo Ruzuz.");
    } else if (id == "hist_radouber" || id == "hist_recruter") {
        const StoryShopItem* item = Story::shop_item(id.substr(5));
        if (!item) return;
        put("Au port, pour ");
        put_n(item->price);
        put(" doublons : ");
        put(item->effect);
        put(".");
        if (story_runs && !Story::can_buy(*st, item->id))
            put(st->tresor < item->price ? " Pas assez de doublons." : " Inutile pour l'instant.");
    } else if (id == "hist_navire") {
        const auto gain = [](StoryOutcome oc) { return Story::TRESOR_GAIN[static_cast<size_t>(oc)]; };
        put("Rang : +1 si tu gagnes, -1 si tu coules. Doublons : +");
        put_n(gain(StoryOutcome::butin));
        put(" au butin, +");
        put_n(gain(StoryOutcome::coule));
        put(" s'il coule, ");
        put_n(gain(StoryOutcome::perdu_butin));
        put(" s'il part riche ; si tu coules, la moitié.");
    } else if (id == "hist_equipage") {
        put(!st || st->allies.empty() ? "Tes alliés : personne encore. Des chapitres t'en offrent, chacun t'aidera."
                                      : "Tes alliés : chacun t'aide à chaque combat. Survole un nom.");
    } else if (id.starts_with("hist_allie_")) {
        const StoryAlly* a = Story::ally(id.substr(11));
        if (!a) return;
        put(a->name);
        put(", ");
        put(a->description);
        put(" : ");
        put(a->bonus_text);
    } else if (id.starts_with("hist_ch_")) {
        const auto i = id_number(id, "hist_ch_", static_cast<int>(STORY_CHAPTERS) - 1);
        if (!i) return;
        put("Chapitre ");
        put_n(*i + 1);
        if (!st) {
            put(" : ");
            put(Story::chapter(*i).where);
            put(". Plus loin sur ta route.");
            return;
        }
        // The last time this chapter was played in the voyage.
        const auto played =
            std::find_if(st->log.rbegin(), st->log.rend(), [&](const StoryLogEntry& e) { return e.chapter == *i; });
        if (played != st->log.rend()) {
            const StoryChapter then = Story::view(*st, *i, played->rank);
            put(", ");
            put(played->title.empty() ? then.title : std::string_view(played->title));
            put(" : ");
            put(played->text.empty() ? out_text(then.out, played->outcome) : std::string_view(played->text));
            return;
        }
        const StoryChapter c = Story::view(*st, *i);
        if (story_runs && st->chapter == *i) {
            put(", ");
            put(c.title);
            put(" : ");
            put(c.where);
            put(". C'est là que tu vas.");
        } else {
            put(" : ");
            put(c.where);
            put(". Plus loin sur ta route.");
        }
    } else if (id.starts_with("camp_")) {
        const auto i = id_number(id, "camp_", Campaign::N_FOES - 1);
        if (!i) return;
        put("Escale ");
        put_n(*i + 1);
        if (*i > settings.camp_done) {
            put(" : fermée. Gagne d'abord l'escale ");
            put_n(settings.camp_done + 1);
            put(".");
            return;
        }
        const CampaignFoe& foe = Campaign::foe(*i);
        put(", ");
        put(foe.where);
        put(" : ");
        put(foe.name);
        if (*i < settings.camp_done) put(" (déjà prise)");
        put(".");
    } else if (id == "rejouer") {
        switch (game_kind) {
        case GameKind::campagne: put("Revanche : rejouer cette escale."); break;
        case GameKind::defi: put("Relancer le défi du jour."); break;
        case GameKind::reseau:
            put(net.is_host ? "Relancer une partie." : "Demander une revanche à l'autre joueur.");
            break;
        case GameKind::deux: put("Une nouvelle partie à deux."); break;
        default: put("Une nouvelle partie, avec les mêmes réglages."); break;
        }
    } else if (id == "menu") {
        if (curtain) {
            put("Quitter cette partie à deux, sans montrer ta main. (Échap, puis Entrée)");
        } else if (paused && _story_fleeing()) {
            put("Fuir le combat : le chapitre compte comme perdu.");
        } else if (paused) {
            put("Quitter la partie et revenir au menu.");
        } else {
            put("Revenir au menu principal.");
        }
    } else if (id == "fin_coque") {
        put("Les coques tour après tour : ");
        put(two_here ? "à gauche en bleu, à droite en rouge" : "la tienne en bleu, la sienne en rouge");
        put(". Un trait dessous : un contre (+2).");
    } else if (id == "fin_or") {
        put("L'or tour après tour, jusqu'aux 50 du butin : ");
        put(two_here ? "à gauche en bleu, à droite en rouge" : "le tien en bleu, le sien en rouge");
        put(". Un point d'or : un cap sur le port.");
    }
}
