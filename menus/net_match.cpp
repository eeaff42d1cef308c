// A match over the network: the host decides every game, both machines play
// the same actions and check each other's signature after every one.
#include <algorithm>
#include <cstdio>

#include <openssl/evp.h>

#include "audio/audio.h"
#include "game/main.h"
#include "rules/json_read.h"

namespace {

using Json = nlohmann::ordered_json;

const char* const TXT_OUT_OF_STEP = "Les deux plateaux ne sont plus les mêmes : la partie a été arrêtée.";
const char* const TXT_UNREADABLE = "Message illisible de l'autre ordinateur : la partie a été arrêtée.";

// A whole number as the peer wrote it: a real, even 16.0, is not one.
std::optional<int64_t> whole(const Json& v) { return json_read::exact_int(v); }

// Returns the digest as 32 lowercase hex digits, high half of each byte first: 0x3f becomes "3f".
// Both machines compare these strings as text, so the format has to match exactly.
std::string md5_hex(const std::string& text) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(text.data(), text.size(), md, &len, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out(2 * len, '0');
    for (unsigned int i = 0; i < len; ++i) {
        out[2 * i] = hex[md[i] >> 4];
        out[2 * i + 1] = hex[md[i] & 15];
    }
    return out;
}

}  // namespace

// Two boards agree only if this whole text agrees, down to the order of the hands: [a,b] and [b,a]
// give different digests. _play_remote() compares the result with the one the peer sent, so both
// machines must build the text alike; a change to it on one side alone would stop the match.
std::string Main::_net_sig_of(const GameState& st) {
    // The visible state, then what it does not show: both hands in order,
    // the generator and the clock.
    std::string text = st.signature();
    text.reserve(text.size() + 256);
    for (int s = 0; s < 2; ++s) {
        text += '[';
        bool first = true;
        for (CardId c : st.hands[s]) {
            if (!first) text += ',';
            first = false;
            text += Cards::key(c);
        }
        text += ']';
    }
    text += std::to_string(st.rng);
    text += std::to_string(st.clock);
    return md5_hex(text);
}

std::string Main::_net_sig() const { return g ? _net_sig_of(*g) : std::string(); }

std::optional<ActionRecord> Main::_safe_action(const Json& value) { return ActionRecord::from_json(value); }

// Copies only known fields into a fresh record, so nothing else in the peer's message reaches
// new_game(). "sides" ends up with two objects whatever came in, and a value that is not a whole
// number is left out. For example {"houle": 7, "sides": [{"type": -1}]} becomes houle 3 and sides
// [{"type": 0}, {}].
SetupRecord Main::_safe_net_setup(const Json& value) {
    SetupRecord out = SetupRecord::object();
    Json sides = Json::array({Json::object(), Json::object()});
    if (value.is_object()) {
        if (const auto it = value.find("houle"); it != value.end()) {
            if (const auto h = whole(*it)) out["houle"] = std::clamp<int64_t>(*h, 0, 3);
        }
        if (const auto it = value.find("sides"); it != value.end() && it->is_array()) {
            for (size_t i = 0; i < 2 && i < it->size(); ++i) {
                const Json& side = (*it)[i];
                if (!side.is_object()) continue;
                const auto ty = side.find("type");
                if (ty == side.end()) continue;
                if (const auto t = whole(*ty)) sides[i]["type"] = std::clamp<int64_t>(*t, 0, 3);
            }
        }
    }
    out["sides"] = std::move(sides);
    return out;
}

// Runs fn later unless netq.alive has been released by then. The callbacks given here capture
// this, so the weak pointer is what keeps a late timer from touching a Main that is gone.
void Main::_net_after(double seconds, std::function<void()> fn) {
    std::weak_ptr<int> alive = netq.alive;
    host.after_real_seconds(seconds, [alive, fn = std::move(fn)] {
        if (!alive.expired()) fn();
    });
}

bool Main::_net_match_shown() const {
    return _net_game() && (mode == Mode::play || mode == Mode::end || mode == Mode::rules);
}

void Main::_start_net_game() {
    // A game nobody can join is never started: the rematch on a dead link
    // only says so (the rematch button shows the note).
    if (!net.connected || !net.is_host) return;
    netq.net_again = false;
    netplay.net_note.clear();
    // The seed stays within 0 to 999999 because _net_start() clamps to that range; a larger one
    // would be cut on the guest only and the two games would deal differently.
    const auto seed = static_cast<int64_t>(rand_src() % 1'000'000ull);
    const int first = std::clamp(_duel_first(), 0, 1);
    // Both machines build the match from the same checked record.
    const SetupRecord setup = _safe_net_setup(_duel_setup());
    ++netplay.net_game_id;
    net.send({{"t", "start"}, {"seed", seed}, {"first", first}, {"setup", setup}, {"gid", netplay.net_game_id}});
    netq.started_link = net.link_id();
    _launch(GameState::new_game(seed, first, setup), GameKind::reseau, 0);
    // The launch's network part, whatever else the launch does.
    me = 0;
    netq.net_queue.clear();
    netq.net_start_pending = nullptr;
    netq.net_early.clear();
    netq.out_of_step = false;
    netplay.foe_paused = false;
    netplay.net_pause_sent = false;
    stage.net_count = 0;
}

// The guest's half of _start_net_game(): it launches from the host's seed, first player and setup,
// and takes side 1 where the host takes 0. A missing or malformed number counts as 0. Actions that
// arrived ahead of this start are kept if they carry its game id and dropped otherwise.
void Main::_net_start(const Json& msg) {
    const auto gid_of = [](const Json& m) -> int64_t {
        const auto it = m.find("gid");
        const auto v = it == m.end() ? std::optional<int64_t>(0) : whole(*it);
        return v ? *v : 0;
    };
    const int64_t gid = gid_of(msg);
    std::vector<NetAct> early;
    for (NetAct& a : netq.net_early)
        if (a.gid == gid) early.push_back(std::move(a));
    netq.net_early.clear();
    netq.net_start_pending = nullptr;
    netplay.net_game_id = gid;
    netplay.net_note.clear();
    const auto field = [&msg](const char* key) -> int64_t {
        const auto it = msg.find(key);
        return it == msg.end() ? 0 : whole(*it).value_or(0);
    };
    const int64_t seed = std::clamp<int64_t>(field("seed"), 0, 999999);
    const int first = static_cast<int>(std::clamp<int64_t>(field("first"), 0, 1));
    const auto setup_it = msg.find("setup");
    const SetupRecord setup = _safe_net_setup(setup_it == msg.end() ? Json() : *setup_it);
    netq.started_link = net.link_id();
    _launch(GameState::new_game(seed, first, setup), GameKind::reseau, 0);
    me = 1;
    netq.net_queue.clear();
    netq.out_of_step = false;
    netplay.foe_paused = false;
    netplay.net_pause_sent = false;
    stage.net_count = 0;
    // Requeued only now, because the queue was cleared after the launch. Past NET_QUEUE_MAX the
    // later ones are dropped.
    for (NetAct& a : early) {
        if (netq.net_queue.size() >= NET_QUEUE_MAX) break;
        netq.net_queue.push_back(std::move(a));
    }
}

// Net gives its notices from poll() only, so the loss is reported here by hand after the close.
bool Main::_net_broken() {
    std::fprintf(stderr, "réseau : message illisible\n");
    netq.net_queue.clear();
    net.close();
    _on_net_left(TXT_UNREADABLE);
    return true;
}

// Tells whether the game is over or will be once the queued actions are played, without touching
// the real board. With net_count at 4 the queue must run 5, 6, 7; a gap, a refused action or a
// wrong signature ends the forecast with false.
bool Main::_net_ends_here() const {
    if (!g || netq.out_of_step) return false;
    if (g->winner >= 0 || mode == Mode::end) return true;
    if (netq.net_queue.empty()) return false;
    // The same road as the real replay, on a full copy: a light one draws
    // other random numbers and would foretell another end.
    GameState copy = g->clone();
    int64_t count = stage.net_count;
    for (const NetAct& q : netq.net_queue) {
        if (q.n != count + 1) return false;
        if (!Ai::apply(copy, copy.current, q.a)) return false;
        ++count;
        if (_net_sig_of(copy) != q.sig) return false;
        if (copy.winner >= 0) return true;
    }
    return false;
}

// Plays one action of the peer and checks it. With net_count at 4, only action 5 is executed;
// _execute() must then have raised the count to 5 and the board must give the peer's signature.
// Anything else stops the match and closes the link.
void Main::_play_remote(const NetAct& q) {
    if (!g) return;
    const int64_t before = stage.net_count;
    const bool in_order = q.n == before + 1;
    if (in_order) _execute(g->current, q.a);
    const bool in_step = in_order && stage.net_count == before + 1 && _net_sig() == q.sig;
    if (in_step) return;
    std::fprintf(stderr, "réseau : partie désynchronisée à l'action %lld\n", static_cast<long long>(q.n));
    // What was staged of this action must not end on a win or a loss: the
    // board is known to differ from the peer's.
    netq.out_of_step = true;
    netq.net_queue.clear();
    net.close();
    _on_net_left(TXT_OUT_OF_STEP);
}

void Main::_net_queue_step() {
    if (netq.net_queue.empty() || !g || mode != Mode::play || g->current == me) return;
    // Taken out of the queue before it is played, since _play_remote() may clear the queue. One
    // action at most leaves per call, and only on the other side's turn.
    const NetAct q = std::move(netq.net_queue.front());
    netq.net_queue.erase(netq.net_queue.begin());
    _play_remote(q);
}

double Main::_net_panel_age() const { return static_cast<double>(host.clock_ms() - netq.end_shown_ms) / 1000.0; }

// Picks up a rematch that was settled before the end showed: the host's own wish in net_again, or
// on the guest a start message already received.
void Main::_net_game_over() {
    if (!_net_game()) return;
    netq.end_shown_ms = host.clock_ms();
    if (net.is_host && netq.net_again) {
        netq.net_again = false;
        _net_again_later(NET_REMATCH_WAIT);
    } else if (!net.is_host && !netq.net_start_pending.is_null()) {
        _net_start_later(NET_REMATCH_WAIT);
    }
}

// One timer at a time. When it fires, the flag drops first so that a refused attempt can be armed
// again; then the link and the game id must still be those of the arming, or a rematch meant for
// an earlier game or peer would start now.
void Main::_net_again_later(double delay) {
    if (netq.again_armed) return;
    netq.again_armed = true;
    const int64_t gid = netplay.net_game_id;
    const uint64_t link = net.link_id();
    _net_after(std::max(0.0, delay), [this, gid, link] {
        netq.again_armed = false;
        if (mode != Mode::end || !_net_game() || !net.connected || net.link_id() != link) return;
        if (netplay.net_game_id != gid) return;
        _start_net_game();
    });
}

void Main::_net_start_later(double delay) {
    if (netq.start_armed) return;
    netq.start_armed = true;
    const int64_t gid = netplay.net_game_id;
    const uint64_t link = net.link_id();
    _net_after(std::max(0.0, delay), [this, gid, link] {
        netq.start_armed = false;
        if (mode != Mode::end || !_net_game() || !net.connected || net.link_id() != link) return;
        if (netplay.net_game_id != gid || netq.net_start_pending.is_null()) return;
        // A copy is needed: _net_start() empties net_start_pending before it reads the seed and
        // the setup from its argument.
        const Json msg = netq.net_start_pending;
        _net_start(msg);
    });
}
