// The link's three notices and what each message of the peer means: the
// version handshake, the game starts, the actions, the pauses and the
// rematch requests. Everything from the peer is tested for type first.
#include <algorithm>

#include "audio/audio.h"
#include "game/main.h"
#include "rules/json_read.h"

namespace {

using Json = nlohmann::ordered_json;

const char* const TXT_VERSION_CLIENT = "L'autre joueur n'a pas la même version du jeu.";
const char* const TXT_VERSION_HOST = "L'hôte n'a pas la même version du jeu.";
const char* const TXT_HOST_LEFT = "L'hôte a fermé la partie.";
const char* const TXT_NO_HELLO = "L'autre ordinateur n'a pas répondu. Ouvre la partie de nouveau.";
const char* const TXT_NO_START = "L'hôte n'a pas lancé la partie. Rejoins-le de nouveau.";

// A key's whole number: `missing` when absent, nullopt when it is there but
// not a whole number (a real such as 5.0 is not one).
std::optional<int64_t> whole_at(const Json& msg, const char* key, std::optional<int64_t> missing) {
    const auto it = msg.find(key);
    if (it == msg.end()) return missing;
    return json_read::exact_int(*it);
}

}  // namespace

void Main::_on_net_message(const Json& msg) {
    // A peer we have let go (a refused version) may still be heard from.
    if (!net.connected) return;
    const auto t = msg.find("t");
    if (t == msg.end() || !t->is_string()) {
        _net_broken();
        return;
    }
    const std::string& kind = t->get_ref<const std::string&>();
    if (kind == "hello")
        _net_hello(msg);
    else if (kind == "bye")
        _net_bye(msg);
    else if (kind == "start")
        _net_on_start(msg);
    else if (kind == "act")
        _net_on_act(msg);
    else if (kind == "pause")
        _net_on_pause(msg);
    else if (kind == "again")
        _net_on_again(msg);
    // Any other kind is a newer game's: ignored.
}

void Main::_on_net_joined() {
    Sfx::play_ui("bell");
    const uint64_t link = net.link_id();
    if (net.is_host) {
        // A connection that never says hello is not a player.
        _net_after(NET_HELLO_WAIT, [this, link] {
            if (net.link_id() != link || !net.connected || !_net_in_lobby() || netq.started_link == link) return;
            net.close();
            net.status.clear();
            netplay.net_note = TXT_NO_HELLO;
            Sfx::play_ui("error");
        });
    } else {
        // Nor is a host that never starts the game.
        _net_after(NET_START_WAIT, [this, link] {
            if (net.link_id() != link || !net.connected || !_net_in_lobby() || netq.started_link == link) return;
            net.close();
            net.status.clear();
            netplay.net_note = TXT_NO_START;
            Sfx::play_ui("error");
        });
    }
}

void Main::_on_net_left(const std::string& reason) {
    netplay.net_note = reason;
    netq.net_start_pending = nullptr;
    netq.net_early.clear();
    netplay.foe_paused = false;
    if (_net_match_shown()) {
        if (_net_ends_here()) {
            // The end is already on its way: the player stays to see it.
            _say(reason, Color::rgb(NET_LOST_COL), 6);
        } else {
            netq.net_queue.clear();
            paused = false;
            _go_menu(Mode::multi);
        }
    } else if (_net_in_lobby()) {
        net.status = reason;
    }
}

void Main::_net_hello(const Json& msg) {
    if (!net.is_host || !_net_in_lobby()) return;
    const auto v = whole_at(msg, "v", std::nullopt);
    if (!v || *v != NET_VERSION) {
        netplay.net_note = TXT_VERSION_CLIENT;
        net.send({{"t", "bye"}, {"why", "version"}});
        // Nothing more goes out, and its leaving raises no notice.
        net.connected = false;
        const uint64_t link = net.link_id();
        _net_after(NET_BYE_CLOSE, [this, link] {
            if (net.link_id() != link) return;
            net.close();
            net.status.clear();
        });
        return;
    }
    _start_net_game();
}

void Main::_net_bye(const Json& msg) {
    if (net.is_host) return;
    const auto why = msg.find("why");
    const bool version = why != msg.end() && why->is_string() && why->get_ref<const std::string&>() == "version";
    const std::string reason = version ? TXT_VERSION_HOST : TXT_HOST_LEFT;
    // The host is leaving: its going raises no second notice, and the link
    // closes after this frame.
    net.connected = false;
    const uint64_t link = net.link_id();
    _net_after(0.0, [this, link] {
        if (net.link_id() == link) net.close();
    });
    _on_net_left(reason);
}

void Main::_net_on_start(const Json& msg) {
    const bool in_net_game = !demo && game_kind == GameKind::reseau;
    if (net.is_host || !(_net_in_lobby() || in_net_game)) return;
    const auto seed = whole_at(msg, "seed", std::nullopt);
    const auto first = whole_at(msg, "first", std::nullopt);
    const auto gid = whole_at(msg, "gid", 0);
    // A seed out of its range would overflow the match's seeding.
    if (!seed || *seed < 0 || *seed > 999999 || !first || !gid) {
        _net_broken();
        return;
    }
    if (in_net_game && mode != Mode::end) {
        netq.net_start_pending = msg;
    } else if (in_net_game) {
        netq.net_start_pending = msg;
        _net_start_later(std::max(0.0, NET_REMATCH_WAIT - _net_panel_age()));
    } else {
        _net_start(msg);
    }
}

void Main::_net_on_act(const Json& msg) {
    const auto gid = whole_at(msg, "gid", 0);
    const auto n = whole_at(msg, "n", std::nullopt);
    const auto sig = msg.find("sig");
    const auto a = msg.find("a");
    std::optional<ActionRecord> act;
    if (a != msg.end()) act = _safe_action(*a);
    if (!gid || !n || sig == msg.end() || !sig->is_string() || !act) {
        _net_broken();
        return;
    }
    NetAct q{*n, std::move(*act), sig->get<std::string>(), *gid};
    if (_net_game() && netplay.net_game_id == *gid) {
        // The peer plays one action per turn: a flood is not a game.
        if (netq.net_queue.size() >= NET_QUEUE_MAX) {
            _net_broken();
            return;
        }
        netq.net_queue.push_back(std::move(q));
        return;
    }
    if (!netq.net_start_pending.is_null() && netq.net_early.size() < NET_EARLY_MAX &&
        whole_at(netq.net_start_pending, "gid", 0) == *gid) {
        netq.net_early.push_back(std::move(q));
    }
    // Else an action of another game: dropped.
}

void Main::_net_on_pause(const Json& msg) {
    const auto gid = whole_at(msg, "gid", netplay.net_game_id);
    if (!gid || *gid != netplay.net_game_id) return;
    const auto on = msg.find("on");
    netplay.foe_paused = on != msg.end() && on->is_boolean() && on->get<bool>();
}

void Main::_net_on_again(const Json& msg) {
    if (!net.is_host) return;
    const auto gid = whole_at(msg, "gid", netplay.net_game_id);
    if (!gid || *gid != netplay.net_game_id || !_net_game()) return;
    if (mode == Mode::end) {
        _net_again_later(std::max(0.0, NET_REMATCH_WAIT - _net_panel_age()));
    } else if (mode == Mode::play || mode == Mode::rules) {
        netq.net_again = true;
    }
}
