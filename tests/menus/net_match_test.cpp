// The network match on a real Main over loopback: a scripted peer sends it
// what a broken or hostile program would, and two Mains play whole matches
// against each other, checking each other after every action.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fake_host.h"
#include "game/main.h"
#include "net_peer.h"

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace {

// These texts are compared whole with the Main's net_note and, for the host's version text, with
// net.status too, so a changed word or accent in the game's message fails the tests until it is
// changed here as well.
const std::string TXT_UNREADABLE = "Message illisible de l'autre ordinateur : la partie a été arrêtée.";
const std::string TXT_OUT_OF_STEP = "Les deux plateaux ne sont plus les mêmes : la partie a été arrêtée.";
// The pair is named after the end whose version is wrong: a host that refuses a hello shows the
// CLIENT text, and a client that gets a bye with "why" set to "version" shows the HOST text.
const std::string TXT_VERSION_CLIENT = "L'autre joueur n'a pas la même version du jeu.";
const std::string TXT_VERSION_HOST = "L'hôte n'a pas la même version du jeu.";
// Named after the one who left: a client reads the HOST text, a hosting Main reads the PEER text.
const std::string TXT_HOST_LEFT = "L'hôte a fermé la partie.";
const std::string TXT_PEER_LEFT = "L'adversaire a quitté la partie.";
const std::string TXT_NO_HELLO = "L'autre ordinateur n'a pas répondu. Ouvre la partie de nouveau.";

// A Main on a host with no display that skips the redraw.
struct Player {
    // Declared before the Main because the Main is built from it; members are destroyed in reverse
    // order, so the host is still there while the Main goes.
    FakeHost host;
    Main m{host};
    Player() {
        host.draws = false;
        m.start();
    }
    // One frame of `real_dt` real seconds.
    void step(double real_dt = 0) { host.run(m, 1, real_dt); }
};

// Frames of no time, wall time passing, until `done` or a second and a half.
bool pump(const std::function<void()>& frame, const std::function<bool()>& done,
          std::chrono::milliseconds limit = 3000ms) {
    // The limit is wall time on a steady clock, so a change of the system's time cannot shorten or
    // stretch it. `done` is asked after each frame and once more after the limit, which lets a
    // condition that came true at the last moment still count.
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        frame();
        if (done()) return true;
        std::this_thread::sleep_for(200us);
    }
    return done();
}

// Both ends run on this one thread, so each pass has to turn both of them. The Main's frames last
// zero seconds: messages travel while waiting here, but delays counted in frame time, such as the
// ten seconds for a hello, do not advance.
bool pump(Player& p, NetPeer& peer, const std::function<bool()>& done, std::chrono::milliseconds limit = 3000ms) {
    return pump(
        [&] {
            p.step();
            peer.poll();
        },
        done, limit);
}

// `n` counts the actions of both sides from 1 within one game, and `sig` is the signature of the
// board after the action has been applied, not before. `gid` tells which game the action belongs
// to.
Json act_msg(int64_t n, const ActionRecord& a, const std::string& sig, int64_t gid) {
    return {{"t", "act"}, {"n", n}, {"a", a.to_json()}, {"sig", sig}, {"gid", gid}};
}

// The level-0 captain's choice, the same every run.
ActionRecord choose(const GameState& g, int side, uint64_t seed = 7) {
    // The seed comes from the match clock, so the choice hangs on the board given and not on how
    // many choices were made before: with seed 7 and a clock at 12 the generator starts from 19.
    // `rnd` is lent to the context by address and has to outlive the call to Ai::choose.
    AiRandom rnd(seed + static_cast<uint64_t>(g.clock));
    AiContext ctx;
    ctx.rand = &rnd;
    return Ai::choose(g, side, 0, ctx);
}

// The peer hosts; the Main joins from its lobby and is started on game `gid`
// with the peer (side 0) to open: the peer keeps its own copy of the match.
struct ClientGame {
    Player p;
    NetPeer peer;
    // start() builds this again, because a test may change `first` after the struct is made. Once
    // the match runs it has to receive the same actions as the Main, in the same order, or the
    // signatures made from it are worthless.
    GameState mirror = GameState::new_game(SEED, 0, Main::_safe_net_setup(Json::object()));
    // Several tables below write the neighbours as literals: 4 stands for an older game and 6 for
    // the next one, so changing this number changes what those rows test.
    int64_t gid = 5;
    int first = 0;  // the side that opens; the peer is side 0
    static constexpr int64_t SEED = 4242;

    // Joined and greeted, in the lobby: the Main has said hello.
    void join() {
        // The peer has to listen first, since its port is what the Main joins. An ASSERT leaves
        // just the function it stands in, which is why callers wrap join() and start() in
        // ASSERT_NO_FATAL_FAILURE.
        const int port = peer.listen();
        p.m.mode = Mode::reseau;
        ASSERT_TRUE(p.m.net.join("127.0.0.1", port));
        ASSERT_TRUE(pump(p, peer, [&] {
            peer.accept();
            return p.m.net.connected && !peer.got.empty();
        }));
        // The wait above ends at the first message of whatever kind; this checks that it is the
        // hello.
        const auto hello = peer.take("hello");
        ASSERT_TRUE(hello);
        EXPECT_EQ((*hello)["v"], 16);
    }
    void start() {
        join();
        // Built from the same seed, first side and cleaned setup as the message below. The
        // signatures are then compared before a single action, so a later difference has to come
        // from the actions.
        mirror = GameState::new_game(SEED, first, Main::_safe_net_setup(Json::object()));
        peer.send({{"t", "start"}, {"seed", SEED}, {"first", first}, {"setup", Json::object()}, {"gid", gid}});
        ASSERT_TRUE(pump(p, peer, [&] { return p.m.mode == Mode::play; }));
        ASSERT_EQ(p.m.me, 1);
        ASSERT_EQ(p.m.game_kind, GameKind::reseau);
        ASSERT_EQ(p.m._net_sig(), Main::_net_sig_of(mirror));
    }
    // The peer's next action, applied on its copy, as it would send it.
    Json next_act(int64_t n, std::optional<std::vector<int64_t>> keep = std::nullopt) {
        // Each call moves the mirror on by one action, so call it once per action to send, in
        // order. The signature is taken after the action is applied, as the receiver will check
        // it.
        ActionRecord a = choose(mirror, mirror.current);
        // Put in before the action is applied: the mirror and the Main both meet the same raw
        // indices, and have to drop the bad ones in the same way.
        if (keep) a.keep = keep;
        EXPECT_TRUE(Ai::apply(mirror, mirror.current, a));
        return act_msg(n, a, Main::_net_sig_of(mirror), gid);
    }
};

// ---- Hostile and malformed messages ---------------------------------------------

enum class Outcome { ignored, in_step, unreadable, out_of_step, left };

// One row of the table. The messages come from a function and not as values because they need the
// running match: its game id, its mirror and the signature after the next action exist only once
// the test has started it.
struct HostileCase {
    using Msgs = std::function<std::vector<Json>(ClientGame&)>;
    HostileCase(const char* n, Msgs m, Outcome o, int64_t c = 0, std::string t = {})
        : name(n), msgs(std::move(m)), outcome(o), count(c), note(std::move(t)) {}
    const char* name;
    Msgs msgs;
    Outcome outcome;
    int64_t count;     // actions applied after the messages (ignored, in step)
    std::string note;  // left: the note shown
};

// Works on its own copy and returns it; a key that is missing is added, one that is there is
// replaced. The mirror has already moved on by then if the message came from next_act.
Json with(Json j, const char* key, Json v) {
    j[key] = std::move(v);
    return j;
}

// Takes the field out of a copy, to tell a missing field from one with a wrong value or type.
Json without(Json j, const char* key) {
    j.erase(key);
    return j;
}

const std::vector<HostileCase>& hostile_cases() {
    // Built at the first call and kept, so the test count, the test names and the test body all
    // read the same rows by index.
    static const std::vector<HostileCase> cases = {
        {"a valid action", [](ClientGame& c) { return std::vector<Json>{c.next_act(1)}; }, Outcome::in_step, 1},
        {"kept indices outside the hand and repeated are dropped by the rules",
         [](ClientGame& c) {
             // 99 and -3 lie outside the hand and 2 comes twice. The reader lets them through and
             // the rules sort them out, so the action counts and the two signatures still agree.
             return std::vector<Json>{c.next_act(1, std::vector<int64_t>{99, -3, 2, 2})};
         },
         Outcome::in_step, 1},
        {"an action numbered 2 first", [](ClientGame& c) { return std::vector<Json>{with(c.next_act(1), "n", 2)}; },
         Outcome::out_of_step},
        {"a wrong signature",
         [](ClientGame& c) { return std::vector<Json>{with(c.next_act(1), "sig", std::string(32, 'a'))}; },
         Outcome::out_of_step},
        {"a card outside the hand",
         [](ClientGame& c) {
             // The message is well formed, so reading accepts it and the rules refuse it when it
             // is played. That is why the outcome is out of step and not unreadable.
             return std::vector<Json>{act_msg(1, ActionRecord::play(8), Main::_net_sig_of(c.mirror), c.gid)};
         },
         Outcome::out_of_step},
        {"a keep of nine",
         [](ClientGame& c) {
             Json a = c.next_act(1);
             // The length is what is refused here: the earlier row shows that repeated or outside
             // indices pass the reader. A list this long is turned down before the rules see it.
             a["a"]["keep"] = Json::array({0, 1, 2, 3, 4, 5, 6, 7, 0});
             return std::vector<Json>{a};
         },
         Outcome::unreadable},
        {"a keep with a real",
         [](ClientGame& c) {
             Json a = c.next_act(1);
             // 1.0 equals 1 as a number, but JSON keeps it as a real, and the reader wants whole
             // numbers by type. The card index, action number and game id rows below hold it to
             // the same rule.
             a["a"]["keep"] = Json::array({0, 1.0});
             return std::vector<Json>{a};
         },
         Outcome::unreadable},
        {"an action of kind fire",
         [](ClientGame& c) {
             return std::vector<Json>{with(c.next_act(1), "a", Json{{"kind", "fire"}})};
         },
         Outcome::unreadable},
        {"a play without a card",
         [](ClientGame& c) {
             return std::vector<Json>{with(c.next_act(1), "a", Json{{"kind", "play"}})};
         },
         Outcome::unreadable},
        {"a card index as a real",
         [](ClientGame& c) {
             return std::vector<Json>{with(c.next_act(1), "a", Json{{"kind", "play"}, {"hi", 0.0}})};
         },
         Outcome::unreadable},
        {"a number as a text", [](ClientGame& c) { return std::vector<Json>{with(c.next_act(1), "n", "1")}; },
         Outcome::unreadable},
        {"a number as a real", [](ClientGame& c) { return std::vector<Json>{with(c.next_act(1), "n", 1.0)}; },
         Outcome::unreadable},
        {"no number", [](ClientGame& c) { return std::vector<Json>{without(c.next_act(1), "n")}; },
         Outcome::unreadable},
        {"a signature that is no text", [](ClientGame& c) { return std::vector<Json>{with(c.next_act(1), "sig", 5)}; },
         Outcome::unreadable},
        {"a game id as a real", [](ClientGame& c) { return std::vector<Json>{with(c.next_act(1), "gid", 5.0)}; },
         Outcome::unreadable},
        {"an action of an old game", [](ClientGame& c) { return std::vector<Json>{with(c.next_act(1), "gid", 4)}; },
         Outcome::ignored},
        {"an action without a game id counts for game 0",
         [](ClientGame& c) { return std::vector<Json>{without(c.next_act(1), "gid")}; }, Outcome::ignored},
        {"a kind that is a number",
         [](ClientGame&) {
             // A kind that is no text, or no kind at all, makes the message unreadable and ends
             // the match, whereas a text the Main does not know is passed over. The three rows
             // from here on draw that line.
             return std::vector<Json>{Json{{"t", 7}}};
         },
         Outcome::unreadable},
        {"no kind",
         [](ClientGame&) {
             return std::vector<Json>{Json{{"n", 1}}};
         },
         Outcome::unreadable},
        {"an unknown kind",
         [](ClientGame&) {
             return std::vector<Json>{Json{{"t", "salut"}, {"v", 1}}};
         },
         Outcome::ignored},
        {"a hello to the client",
         [](ClientGame&) {
             return std::vector<Json>{Json{{"t", "hello"}, {"v", 16}}};
         },
         Outcome::ignored},
        {"a rematch request to the client",
         [](ClientGame& c) {
             return std::vector<Json>{Json{{"t", "again"}, {"gid", c.gid}}};
         },
         Outcome::ignored},
        {"a start with a seed past 999999",
         [](ClientGame&) {
             // 1000000 is the first value past the limit and the other fields are good, so the
             // seed alone decides. The host's own seeds are checked against the same 0 to 999999
             // range further down.
             return std::vector<Json>{Json{{"t", "start"}, {"seed", 1000000}, {"first", 0}, {"gid", 6}}};
         },
         Outcome::unreadable},
        {"a start with a negative seed",
         [](ClientGame&) {
             return std::vector<Json>{Json{{"t", "start"}, {"seed", INT64_MIN}, {"first", 0}, {"gid", 6}}};
         },
         Outcome::unreadable},
        {"a start with a seed as a text",
         [](ClientGame&) {
             return std::vector<Json>{Json{{"t", "start"}, {"seed", "12"}, {"first", 0}}};
         },
         Outcome::unreadable},
        {"a start with a real seed",
         [](ClientGame&) {
             return std::vector<Json>{Json{{"t", "start"}, {"seed", 12.0}, {"first", 0}}};
         },
         Outcome::unreadable},
        {"a start without its first side",
         [](ClientGame&) {
             return std::vector<Json>{Json{{"t", "start"}, {"seed", 12}}};
         },
         Outcome::unreadable},
        {"a start with a game id as a text",
         [](ClientGame&) {
             return std::vector<Json>{Json{{"t", "start"}, {"seed", 12}, {"first", 1}, {"gid", "6"}}};
         },
         Outcome::unreadable},
        {"a start during the match waits for its end",
         [](ClientGame&) {
             // A valid start for the next game: the running match goes on with no action applied
             // and no note. Another test follows such a start through to the end panel.
             return std::vector<Json>{Json{{"t", "start"}, {"seed", 12}, {"first", 1}, {"gid", 6}}};
         },
         Outcome::ignored},
        {"a bye in the middle of the match",
         [](ClientGame&) {
             // The count is given as 0 just to reach the note, the last argument of the row.
             return std::vector<Json>{Json{{"t", "bye"}}};
         },
         Outcome::left, 0, TXT_HOST_LEFT},
    };
    return cases;
}

// The parameter is a row's index and not the row itself, so it stays a plain number from which the
// name and the messages are looked up.
class Hostile : public testing::TestWithParam<size_t> {};

// Each row gets a fresh match over its own link. The messages go out in one burst, then the Main
// is turned until it has either stopped the match with a note or taken everything, and the state
// it is left in is compared with the row.
TEST_P(Hostile, MessageHasItsOutcome) {
    const HostileCase& hc = hostile_cases()[GetParam()];
    SCOPED_TRACE(hc.name);
    ClientGame c;
    ASSERT_NO_FATAL_FAILURE(c.start());
    // Begun after the match has started, so that what is read back belongs to the messages under
    // test.
    testing::internal::CaptureStderr();
    for (const Json& msg : hc.msgs(c)) c.peer.send(msg);
    // A pause notice after them tells when they have all been taken.
    c.peer.send({{"t", "pause"}, {"on", true}, {"gid", c.gid}});
    Main& m = c.p.m;
    // Two ways to be done: a note means the match was stopped, otherwise the pause notice has
    // arrived and the queue is empty. The queue has to be asked as well, since an action may have
    // been read but not yet played when the notice takes effect.
    const bool settled = pump(
        c.p, c.peer, [&] { return !m.netplay.net_note.empty() || (m.netplay.foe_paused && m.netq.net_queue.empty()); });
    // Read back before the assertion: leaving the test with the capture still open would make the
    // next CaptureStderr fail.
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(settled);
    switch (hc.outcome) {
    case Outcome::ignored:
    case Outcome::in_step:
        EXPECT_EQ(m.netplay.net_note, "");
        EXPECT_EQ(m.mode, Mode::play);
        EXPECT_TRUE(m.net.connected);
        EXPECT_EQ(m.stage.net_count, hc.count);
        // When nothing was applied the mirror may be one action ahead, because next_act played the
        // action there before the message was altered. The boards can be compared only when the
        // Main took it too.
        if (hc.count > 0) {
            EXPECT_EQ(m._net_sig(), Main::_net_sig_of(c.mirror));
        }
        // A message that is passed over has to be passed over silently: not one network line in
        // the log.
        EXPECT_EQ(err.find("réseau"), std::string::npos) << err;
        break;
    case Outcome::unreadable:
        EXPECT_EQ(m.netplay.net_note, TXT_UNREADABLE);
        EXPECT_NE(err.find("réseau : message illisible"), std::string::npos) << err;
        break;
    case Outcome::out_of_step:
        EXPECT_EQ(m.netplay.net_note, TXT_OUT_OF_STEP);
        EXPECT_NE(err.find("réseau : partie désynchronisée à l'action"), std::string::npos) << err;
        break;
    case Outcome::left: EXPECT_EQ(m.netplay.net_note, hc.note); break;
    }
    if (hc.outcome == Outcome::unreadable || hc.outcome == Outcome::out_of_step || hc.outcome == Outcome::left) {
        // The match could not end here: back to the multiplayer screen, with
        // nothing left to play and the link gone.
        EXPECT_EQ(m.mode, Mode::multi);
        EXPECT_TRUE(m.netq.net_queue.empty());
        // The mode has already changed, but the link is let go on a later frame; after this step
        // the Main no longer has a peer, and the other end then sees the link close.
        c.p.step();
        EXPECT_FALSE(m.net.peer());
        EXPECT_TRUE(pump(c.p, c.peer, [&] { return c.peer.closed(); }));
    }
}

// The end of the range is left out, so a table of N rows gives the indices 0 to N-1. A new row
// becomes a test without a change here.
INSTANTIATE_TEST_SUITE_P(Table, Hostile, testing::Range<size_t>(0, hostile_cases().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // so "a keep of nine" becomes a_keep_of_nine. Names also have to
                             // differ, so two rows cannot differ in punctuation alone. The cast is
                             // there because isalnum is undefined for a negative char.
                             std::string name;
                             for (char ch : std::string(hostile_cases()[info.param].name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

TEST(NetMatchClient, ActionsTravelNumberedAndSigned) {
    // The Main opens, the peer answers, the Main plays again; then the peer
    // sends an action numbered 5 when 3 have been applied.
    ClientGame c;
    // Set before start(), which puts it both in the message and in the mirror.
    c.first = 1;
    ASSERT_NO_FATAL_FAILURE(c.start());
    Main& m = c.p.m;
    // Steps of a quarter second, not of zero: the staging of an action needs time to run out, and
    // the next action is not played before it has.
    const auto settle = [&] {
        return pump(
            [&] {
                c.p.step(0.25);
                c.peer.poll();
            },
            [&] { return !m.stage.busy && m.stage.timeline.empty(); });
    };
    // The numbers run across both sides: the Main's own actions are 1 and 3, and the peer's answer
    // in between is 2.
    for (int64_t n : {1, 3}) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(settle());
        ASSERT_EQ(m.g->current, 1);
        const ActionRecord mine = choose(*m.g, 1);
        m._execute(1, mine);
        std::optional<Json> act;
        // The assignment inside the condition keeps the message found, so that its fields can be
        // checked once the wait is over.
        ASSERT_TRUE(pump(c.p, c.peer, [&] { return (act = c.peer.take("act")).has_value(); }));
        EXPECT_EQ((*act)["n"], n);
        EXPECT_EQ((*act)["gid"], c.gid);
        EXPECT_EQ(ActionRecord::from_json((*act)["a"]), mine);
        // Applied to the mirror before the signatures are compared, since the one sent describes
        // the board after the action.
        ASSERT_TRUE(Ai::apply(c.mirror, 1, mine));
        // The signature covers the hands, the generator and the clock as well.
        EXPECT_EQ((*act)["sig"], Main::_net_sig_of(c.mirror));
        // The plain signature leaves out things the network one covers; if the two were equal, a
        // drift in those would pass unseen.
        EXPECT_NE((*act)["sig"], c.mirror.signature());
        if (n == 3) break;
        c.peer.send(c.next_act(2));
        ASSERT_TRUE(pump(
            [&] {
                c.p.step(0.25);
                c.peer.poll();
            },
            [&] { return m.stage.net_count == 2; }));
        EXPECT_EQ(m._net_sig(), Main::_net_sig_of(c.mirror));
    }
    ASSERT_TRUE(settle());
    ASSERT_EQ(m.g->current, 0);
    testing::internal::CaptureStderr();
    // Three actions are applied, so 4 is the number due. The log names the number received, 5,
    // which is what the search below looks for.
    c.peer.send(act_msg(5, ActionRecord::pass(), Main::_net_sig_of(c.mirror), c.gid));
    ASSERT_TRUE(pump(c.p, c.peer, [&] { return !m.netplay.net_note.empty(); }));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(m.netplay.net_note, TXT_OUT_OF_STEP);
    EXPECT_NE(err.find("réseau : partie désynchronisée à l'action 5"), std::string::npos) << err;
    EXPECT_EQ(m.mode, Mode::multi);
}

// One match carries all the rows, and each starts from the pause state the previous one left. Rows
// that expect false come after a true one, and the ignored messages come while the peer is paused,
// so a wrong reading shows as a change; reordering the rows would take that away.
TEST(NetMatchClient, PauseTakesOnlyTheBooleanTrueOfThisGame) {
    struct Case {
        Json msg;
        bool paused;
    };
    ClientGame c;
    ASSERT_NO_FATAL_FAILURE(c.start());
    Main& m = c.p.m;
    const std::vector<Case> cases = {
        {{{"t", "pause"}, {"on", true}, {"gid", 5}}, true},
        {{{"t", "pause"}, {"on", false}, {"gid", 5}}, false},
        {{{"t", "pause"}, {"on", true}}, true},  // no id: this game
        {{{"t", "pause"}, {"on", 1}, {"gid", 5}}, false},
        {{{"t", "pause"}, {"on", true}, {"gid", 5}}, true},
        {{{"t", "pause"}, {"on", "true"}}, false},
        {{{"t", "pause"}, {"on", true}, {"gid", 5}}, true},
        {{{"t", "pause"}, {"on", false}, {"gid", 4}}, true},    // an old game: ignored
        {{{"t", "pause"}, {"on", false}, {"gid", 5.0}}, true},  // not a whole number: ignored
        {{{"t", "pause"}}, false},
    };
    // Counts the actions of both sides. It goes up once for the peer's marker action and once for
    // the Main's answer, so while the turns alternate the markers are numbered 1, 3, 5 and so on.
    int64_t n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.msg.dump());
        c.peer.send(k.msg);
        // An unknown kind after it: the peer's bytes are all read once the
        // Main has answered the next message. A played action is the marker.
        ++n;
        // Messages arrive in the order sent, so once this action is applied the pause before it
        // has been handled. It also shows that a paused peer does not hold up the Main's queue:
        // the action is played even in the rows where foe_paused ends up true.
        c.peer.send(c.next_act(n));
        ASSERT_TRUE(pump(
            [&] {
                c.p.step(0.25);
                c.peer.poll();
            },
            [&] { return m.stage.net_count == n; }));
        EXPECT_EQ(m.netplay.foe_paused, k.paused);
        // The Main's answer has to wait until the staging of the peer's action is over.
        ASSERT_TRUE(pump(
            [&] {
                c.p.step(0.25);
                c.peer.poll();
            },
            [&] { return !m.stage.busy && m.stage.timeline.empty(); }));
        if (m.g->winner >= 0) break;
        // The Main answers, so that the peer may play again.
        if (m.g->current == 1) {
            const ActionRecord mine = choose(*m.g, 1);
            m._execute(1, mine);
            // The mirror takes the Main's answer directly, without reading it from the link;
            // otherwise the next marker would be chosen and signed on an older board.
            ASSERT_TRUE(Ai::apply(c.mirror, 1, mine));
            ++n;
        }
        EXPECT_EQ(m.netplay.net_note, "");
    }
}

TEST(NetMatchClient, PausedPeerIsShownOnTheSky) {
    ClientGame c;
    ASSERT_NO_FATAL_FAILURE(c.start());
    Main& m = c.p.m;
    // Pixels of the note's ink in the sky note's box.
    const auto inked = [&] {
        // Frames skip the drawing on this host, so the picture is asked for explicitly each time
        // before its pixels are read.
        m.redraw();
        const uint8_t* px = m.frame_pixels();
        int n = 0;
        for (int y = 85; y < 97; ++y)
            for (int x = 240; x < 400; ++x) {
                // Four bytes a pixel and 640 pixels a row: the box's first pixel, x 240 and y 85,
                // is at byte 4 * (85 * 640 + 240) = 218560.
                const uint8_t* p = px + 4 * (y * 640 + x);
                n += p[0] == 0xff && p[1] == 0xd2 && p[2] == 0x7a;
            }
        return n;
    };
    // Nothing of this colour may be in the box beforehand, or the count after the pause would
    // prove nothing.
    EXPECT_EQ(inked(), 0);
    c.peer.send({{"t", "pause"}, {"on", true}, {"gid", c.gid}});
    ASSERT_TRUE(pump(c.p, c.peer, [&] { return m.netplay.foe_paused; }));
    // A floor and not an exact count, so that a small change to the lettering does not break the
    // test.
    EXPECT_GT(inked(), 20);
    c.peer.send({{"t", "pause"}, {"on", false}, {"gid", c.gid}});
    ASSERT_TRUE(pump(c.p, c.peer, [&] { return !m.netplay.foe_paused; }));
    EXPECT_EQ(inked(), 0);
}

TEST(NetMatchClient, FloodPastTheQueueIsUnreadable) {
    ClientGame c;
    ASSERT_NO_FATAL_FAILURE(c.start());
    Main& m = c.p.m;
    m.paused = true;  // the queue waits while the pause board is open
    // The signatures are dummies: an action is checked when it is played, and none is played while
    // the board is open.
    for (int64_t n = 1; n <= static_cast<int64_t>(Main::NET_QUEUE_MAX); ++n)
        c.peer.send(act_msg(n, ActionRecord::pass(), std::string(32, '0'), c.gid));
    // Filled right up to the limit the queue is still in order, with no note. The single action
    // sent next is what stops the match.
    ASSERT_TRUE(pump(c.p, c.peer, [&] { return m.netq.net_queue.size() == Main::NET_QUEUE_MAX; }));
    EXPECT_EQ(m.netplay.net_note, "");
    testing::internal::CaptureStderr();
    c.peer.send(act_msg(65, ActionRecord::pass(), std::string(32, '0'), c.gid));
    ASSERT_TRUE(pump(c.p, c.peer, [&] { return !m.netplay.net_note.empty(); }));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(m.netplay.net_note, TXT_UNREADABLE);
    // Stopping the match empties the queue too, so that none of the waiting actions can be played
    // afterwards.
    EXPECT_TRUE(m.netq.net_queue.empty());
}

TEST(NetMatchClient, PauseBoardHoldsTheQueue) {
    ClientGame c;
    ASSERT_NO_FATAL_FAILURE(c.start());
    Main& m = c.p.m;
    m.paused = true;
    c.peer.send(c.next_act(1));
    ASSERT_TRUE(pump(c.p, c.peer, [&] { return m.netq.net_queue.size() == 1; }));
    // Two and a half seconds go by with the action still waiting, so it is the open board that
    // holds it and not a delay that would run out.
    for (int i = 0; i < 10; ++i) c.p.step(0.25);
    EXPECT_EQ(m.stage.net_count, 0);
    // The peer is told, and the action plays once the board closes.
    ASSERT_TRUE(pump(c.p, c.peer, [&] { return c.peer.take("pause").has_value(); }));
    m.paused = false;
    // One frame of no time is enough: the waiting action is played as soon as the board is closed.
    c.p.step();
    EXPECT_EQ(m.stage.net_count, 1);
    EXPECT_EQ(m._net_sig(), Main::_net_sig_of(c.mirror));
}

// The Main (side 1) opens with 50 gold and heads for port: the peer's pass
// that follows gives it the match.
struct WinningPass {
    // set_up() stops one action short of the end: the Main has played its pass, while the mirror
    // has also taken the peer's and is won. `act` holds that second pass ready and unsent, so a
    // test can send it, spoil it or look at it first.
    ClientGame c;
    Json act;
    void set_up() {
        c.first = 1;
        ASSERT_NO_FATAL_FAILURE(c.start());
        Main& m = c.p.m;
        // Written straight into both boards. If only one had the gold, the signatures would part
        // at the first action and the match would be stopped before the end under test.
        m.g->ship(1).gold = GameState::GOLD_WIN;
        c.mirror.ship(1).gold = GameState::GOLD_WIN;
        m._execute(1, ActionRecord::pass());
        ASSERT_TRUE(Ai::apply(c.mirror, 1, ActionRecord::pass()));
        ASSERT_EQ(m.stage.net_count, 1);
        ASSERT_EQ(m._net_sig(), Main::_net_sig_of(c.mirror));
        ASSERT_TRUE(Ai::apply(c.mirror, 0, ActionRecord::pass()));
        // Signed after the winning pass, so the signature is that of the finished board.
        act = act_msg(2, ActionRecord::pass(), Main::_net_sig_of(c.mirror), c.gid);
        ASSERT_EQ(c.mirror.winner, 1);
    }
};

TEST(NetMatchClient, EndsHereForeseesTheEndThroughTheSameChecksAsThePlay) {
    WinningPass w;
    ASSERT_NO_FATAL_FAILURE(w.set_up());
    Main& m = w.c.p.m;
    struct Case {
        int64_t n;
        std::string sig;
        bool ends;
    };
    const std::string sig = w.act["sig"];
    // One action is applied, so 2 is due. The right number with the right signature ends the
    // match; a false signature, or number 3 with the right one, does not, though the action is the
    // same pass each time.
    for (const Case& k : {Case{2, sig, true}, Case{2, std::string(32, 'f'), false}, Case{3, sig, false}}) {
        // The queue is set by hand and no frame is run, so nothing gets played and each case meets
        // the same board. Asking must not change it either.
        m.netq.net_queue = {Main::NetAct{k.n, ActionRecord::pass(), k.sig, w.c.gid}};
        EXPECT_EQ(m._net_ends_here(), k.ends) << k.n << " " << k.sig;
    }
    m.netq.net_queue.clear();
    EXPECT_FALSE(m._net_ends_here());
}

TEST(NetMatchClient, HostLeavingAfterItsWinningActionLeavesTheEndToSee) {
    WinningPass w;
    ASSERT_NO_FATAL_FAILURE(w.set_up());
    Main& m = w.c.p.m;
    w.c.peer.send(w.act);
    w.c.peer.close();
    // The peer has closed and is not polled any more. The wait ends on leaving play in whatever
    // direction, so a wrong screen is reported by the check of the mode below and not as a
    // time-out.
    ASSERT_TRUE(pump([&] { w.c.p.step(0.25); }, [&] { return m.mode != Mode::play; }, 5000ms));
    EXPECT_EQ(m.mode, Mode::end);
    EXPECT_EQ(m.g->winner, 1);
    // Both things are shown: the end of the match and the reason why no rematch can follow.
    EXPECT_EQ(m.netplay.net_note, TXT_HOST_LEFT);
}

TEST(NetMatchClient, WinningActionOutOfStepShowsNoPanel) {
    WinningPass w;
    ASSERT_NO_FATAL_FAILURE(w.set_up());
    Main& m = w.c.p.m;
    testing::internal::CaptureStderr();
    w.c.peer.send(with(w.act, "sig", std::string(32, 'f')));
    ASSERT_TRUE(pump([&] { w.c.p.step(0.25); }, [&] { return !m.netplay.net_note.empty(); }));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(m.netplay.net_note, TXT_OUT_OF_STEP);
    // Ten more seconds of frames, time enough for an end panel that was wrongly under way to
    // appear.
    for (int i = 0; i < 40; ++i) w.c.p.step(0.25);
    EXPECT_EQ(m.mode, Mode::multi);
}

TEST(NetMatchClient, StartSetupIsClampedToASwellAndTwoTypes) {
    ClientGame c;
    ASSERT_NO_FATAL_FAILURE(c.join());
    // Values too large, fields a peer has no say in (coque, name, storm_at) and a second side that
    // is no object, all in one setup. This test only joins beforehand, because it sends a start of
    // its own.
    const Json setup = Json::parse(R"({"houle":9,"sides":[{"type":7,"coque":1,"name":"X"},"z"],"storm_at":2})");
    c.peer.send({{"t", "start"}, {"seed", 77}, {"first", 9}, {"setup", setup}, {"gid", 3}});
    Main& m = c.p.m;
    ASSERT_TRUE(pump(c.p, c.peer, [&] { return m.mode == Mode::play; }));
    EXPECT_EQ(m.netplay.net_game_id, 3);
    EXPECT_EQ(m.g->houle, 3);
    EXPECT_EQ(m.g->ship(0).type, 3);
    // The hull is the one the game gives this type, not the 1 asked for in the message.
    EXPECT_EQ(m.g->ship(0).coque, 30);
    EXPECT_NE(m.g->ship(0).name.str(), "X");
    EXPECT_EQ(m.g->storm_at, GameState::STORM_CLOCK);
    EXPECT_EQ(m.g->current, 1);  // "first" 9 clamped to 1
    // What is left of the setup is two sides and the clamped numbers: 9 becomes 3, 7 becomes 3,
    // "z" becomes an empty side and the rest is dropped.
    EXPECT_EQ(Main::_safe_net_setup(setup), Json::parse(R"({"houle":3,"sides":[{"type":3},{}]})"));
    EXPECT_EQ(Main::_safe_net_setup(Json("x")), Json::parse(R"({"sides":[{},{}]})"));
    // -4.5 is a real and is dropped, not clamped, and sides that are no list count as two empty
    // ones. In the next check the whole number -4 is clamped to 0 instead, as is a type of -2.
    EXPECT_EQ(Main::_safe_net_setup(Json::parse(R"({"houle":-4.5,"sides":{"type":1}})")),
              Json::parse(R"({"sides":[{},{}]})"));
    EXPECT_EQ(Main::_safe_net_setup(Json::parse(R"({"houle":-4,"sides":[1,{"type":-2}]})")),
              Json::parse(R"({"houle":0,"sides":[{},{"type":0}]})"));
}

TEST(NetMatchClient, VersionByeShowsOnTheLobbyAndCloses) {
    ClientGame c;
    ASSERT_NO_FATAL_FAILURE(c.join());
    Main& m = c.p.m;
    c.peer.send({{"t", "bye"}, {"why", "version"}});
    ASSERT_TRUE(pump(c.p, c.peer, [&] { return !m.netplay.net_note.empty(); }));
    EXPECT_EQ(m.netplay.net_note, TXT_VERSION_HOST);
    EXPECT_EQ(m.net.status, TXT_VERSION_HOST);
    EXPECT_EQ(m.mode, Mode::reseau);
    // The note comes first and the link goes on the next frame.
    c.p.step();
    EXPECT_FALSE(m.net.peer());
    // The host's own closing, after, tells nothing more.
    c.peer.close();
    // Twenty frames for the Main to notice that the other end has closed too; the version text has
    // to outlive that, as it is the one that tells the player what to do.
    for (int i = 0; i < 20; ++i) c.p.step();
    EXPECT_EQ(m.net.status, TXT_VERSION_HOST);
}

TEST(NetMatchClient, HostThatNeverStartsIsLeft) {
    ClientGame c;
    ASSERT_NO_FATAL_FAILURE(c.join());
    Main& m = c.p.m;
    // Nine seconds in, the link still stands; three more make twelve and it is gone. Joining took
    // no frame time, so the count starts close to zero.
    for (int i = 0; i < 9; ++i) c.p.step(1.0);
    EXPECT_TRUE(m.net.connected);
    for (int i = 0; i < 3; ++i) c.p.step(1.0);
    EXPECT_FALSE(m.net.peer());
    EXPECT_EQ(m.net.status, "");
    EXPECT_FALSE(m.netplay.net_note.empty());
}

// ---- The host's handshake ---------------------------------------------------------

struct HostGame {
    Player p;
    NetPeer peer;
    void open() {
        p.m.mode = Mode::reseau;
        // Port 0 asks the system for a free port, so runs side by side do not fight over one;
        // local_port() then tells the peer where to connect.
        ASSERT_TRUE(p.m.net.host(0));
        peer.connect(p.m.net.local_port());
        ASSERT_TRUE(pump(p, peer, [&] { return p.m.net.connected; }));
    }
    // After a hello: the match runs, its start read by the peer.
    Json start() {
        open();
        peer.send({{"t", "hello"}, {"v", 16}});
        Json s;
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        // If no start comes, the caller gets a null Json.
        EXPECT_TRUE(pump(p, peer, [&] {
            auto got = peer.take("start");
            if (got) s = *got;
            return got.has_value();
        }));
        return s;
    }
    // The match ends now, as its last step would end it.
    void end_match() {
        // Ends the match by hand on the Main alone, without playing it out; winner and reason have
        // to be set before _game_over is called.
        p.m.g->winner = 0;
        p.m.g->end_reason = "coule";
        p.m._game_over();
        ASSERT_EQ(p.m.mode, Mode::end);
    }
};

TEST(NetMatchHost, HelloStartsTheFirstGame) {
    HostGame h;
    const Json s = h.start();
    Main& m = h.p.m;
    EXPECT_EQ(m.mode, Mode::play);
    EXPECT_EQ(m.game_kind, GameKind::reseau);
    EXPECT_EQ(m.me, 0);
    ASSERT_TRUE(s["seed"].is_number_integer());
    // The range a client accepts: a seed outside it would be refused as unreadable at the other
    // end.
    EXPECT_GE(s["seed"].get<int64_t>(), 0);
    EXPECT_LE(s["seed"].get<int64_t>(), 999999);
    EXPECT_EQ(s["gid"], 1);
    EXPECT_EQ(m.netplay.net_game_id, 1);
    // The client builds the same match from the message alone.
    const GameState twin =
        GameState::new_game(s["seed"].get<int64_t>(), s["first"].get<int>(), Main::_safe_net_setup(s["setup"]));
    EXPECT_EQ(m._net_sig(), Main::_net_sig_of(twin));
    // A start from a client is not taken.
    h.peer.send({{"t", "start"}, {"seed", 1}, {"first", 0}, {"gid", 9}});
    // Sent after the start as a marker: once the pause shows, the start has been read as well, and
    // it has neither changed the game id nor been put aside for later.
    h.peer.send({{"t", "pause"}, {"on", true}});
    ASSERT_TRUE(pump(h.p, h.peer, [&] { return m.netplay.foe_paused; }));
    EXPECT_EQ(m.netplay.net_game_id, 1);
    EXPECT_TRUE(m.netq.net_start_pending.is_null());
}

// The parameter is the whole hello. The version has to be the whole number 16: 15, the text "16",
// the real 16.0 and no version at all are each refused.
class OtherVersion : public testing::TestWithParam<Json> {};

TEST_P(OtherVersion, IsRefused) {
    HostGame h;
    ASSERT_NO_FATAL_FAILURE(h.open());
    Main& m = h.p.m;
    h.peer.send(GetParam());
    ASSERT_TRUE(pump(h.p, h.peer, [&] { return !m.netplay.net_note.empty(); }));
    EXPECT_EQ(m.netplay.net_note, TXT_VERSION_CLIENT);
    EXPECT_EQ(m.mode, Mode::reseau);
    // The Main already counts itself as not connected, though the link itself is still open to let
    // the bye through.
    EXPECT_FALSE(m.net.connected);
    ASSERT_TRUE(pump(h.p, h.peer, [&] { return !h.peer.got.empty(); }));
    const auto bye = h.peer.take("bye");
    ASSERT_TRUE(bye);
    EXPECT_EQ((*bye)["why"], "version");
    // The link stays 0.3 s, so that the bye gets there, then closes quietly.
    h.p.step(0.2);
    EXPECT_TRUE(m.net.peer());
    // 0.2 s and then 0.4 s in all, one on each side of the delay. The waits above run frames of no
    // time and so use up none of it.
    h.p.step(0.2);
    EXPECT_FALSE(m.net.peer());
    EXPECT_EQ(m.net.status, "");
    EXPECT_EQ(m.netplay.net_note, TXT_VERSION_CLIENT);
}

INSTANTIATE_TEST_SUITE_P(Hello, OtherVersion,
                         testing::Values(Json{{"t", "hello"}, {"v", 15}}, Json{{"t", "hello"}, {"v", "16"}},
                                         Json{{"t", "hello"}, {"v", 16.0}}, Json{{"t", "hello"}}));

TEST(NetMatchHost, SilentClientIsDroppedAfterTenSeconds) {
    HostGame h;
    ASSERT_NO_FATAL_FAILURE(h.open());
    Main& m = h.p.m;
    // 99 steps of 0.1 s make 9.9 s and the next makes 10.1 s. The test keeps clear of 10 itself,
    // where the rounding of the sum would decide.
    for (int i = 0; i < 99; ++i) h.p.step(0.1);
    EXPECT_TRUE(m.net.connected);
    h.p.step(0.2);
    EXPECT_FALSE(m.net.peer());
    EXPECT_EQ(m.netplay.net_note, TXT_NO_HELLO);
    EXPECT_EQ(m.net.status, "");
    EXPECT_TRUE(pump(h.p, h.peer, [&] { return h.peer.closed(); }));
}

TEST(NetMatchHost, HelloWaitOfAnOldLinkLeavesTheNextAlone) {
    HostGame h;
    ASSERT_NO_FATAL_FAILURE(h.open());
    Main& m = h.p.m;
    for (int i = 0; i < 5; ++i) h.p.step(1.0);
    m.net.close();
    ASSERT_TRUE(m.net.host(0));
    NetPeer second;
    second.connect(m.net.local_port());
    ASSERT_TRUE(pump(h.p, second, [&] { return m.net.connected; }));
    // The first link's wait ends here: the second link has had only six seconds.
    for (int i = 0; i < 6; ++i) h.p.step(1.0);
    EXPECT_TRUE(m.net.connected);
    EXPECT_EQ(m.netplay.net_note, "");
    // Eleven seconds on the second link now, counted from its own connection, so it is dropped by
    // its own wait.
    for (int i = 0; i < 5; ++i) h.p.step(1.0);
    EXPECT_FALSE(m.net.peer());
    EXPECT_EQ(m.netplay.net_note, TXT_NO_HELLO);
}

TEST(NetMatchHost, HelloWaitDoesNotCloseARunningGame) {
    HostGame h;
    h.start();
    // Past the ten seconds of the hello wait: a client that did greet must not be cut off when
    // that time comes.
    for (int i = 0; i < 12; ++i) h.p.step(1.0);
    EXPECT_TRUE(h.p.m.net.connected);
    EXPECT_EQ(h.p.m.mode, Mode::play);
}

// ---- Rematches: at least 2.5 real seconds of end panel ---------------------------------

TEST(NetMatchHost, AgainDuringTheLastAnimationWaitsForThePanel) {
    HostGame h;
    h.start();
    Main& m = h.p.m;
    h.peer.send({{"t", "again"}, {"gid", 0}});  // an old game: ignored
    h.peer.send({{"t", "again"}, {"gid", 1}});
    ASSERT_TRUE(pump(h.p, h.peer, [&] { return m.netq.net_again; }));
    // The game speed does not shorten the wait: it counts real seconds.
    h.p.host.set_time_scale(3);
    ASSERT_NO_FATAL_FAILURE(h.end_match());
    // The request remembered during the match is used up when the panel opens; from here on a
    // timer carries it.
    EXPECT_FALSE(m.netq.net_again);
    // 2.4 real seconds still show the panel and 2.6 start the game. At speed 3 the first stretch
    // already makes 7.2 game seconds, so a wait counted in game time would have ended long before.
    for (int i = 0; i < 24; ++i) h.p.step(0.1);
    EXPECT_EQ(m.mode, Mode::end);
    h.p.step(0.2);
    EXPECT_EQ(m.mode, Mode::play);
    EXPECT_EQ(m.netplay.net_game_id, 2);
    ASSERT_TRUE(pump(h.p, h.peer, [&] { return h.peer.take("start").has_value(); }));
}

TEST(NetMatchHost, AgainOnThePanelCountsTheTimeItHasShown) {
    struct Case {
        double shown_before;  // real seconds of panel before the request
        double waits;         // real seconds after it until the new game
    };
    // The 2.5 seconds run from the opening of the panel, not from the request: after 1.0 s there
    // are 1.5 left, after 4.0 s there is nothing left to wait for.
    for (const Case k : {Case{1.0, 1.5}, Case{4.0, 0.0}}) {
        SCOPED_TRACE(k.shown_before);
        HostGame h;
        h.start();
        Main& m = h.p.m;
        ASSERT_NO_FATAL_FAILURE(h.end_match());
        // The small margin absorbs rounding: ten additions of 0.1 give slightly less than 1.0, and
        // without it an eleventh step would be run.
        for (double t = 0; t < k.shown_before - 1e-9; t += 0.1) h.p.step(0.1);
        h.peer.send({{"t", "again"}});  // no id: this game
        // The Main reads the request only in a frame, so this count is taken before it can act on
        // it. One timer more is the sign that the request has been accepted, in the case with
        // nothing left to wait for as well.
        const size_t timers = h.p.host.queue.pending();
        ASSERT_TRUE(pump(h.p, h.peer, [&] { return h.p.host.queue.pending() > timers; }));
        // For a wait of 1.5 this runs 14 steps, 1.4 s, and the step after brings it to 1.6. For a
        // wait of 0 it runs none, and the next step starts the game.
        for (double t = 0; t < k.waits - 0.15; t += 0.1) h.p.step(0.1);
        EXPECT_EQ(m.mode, Mode::end);
        h.p.step(0.2);
        EXPECT_EQ(m.mode, Mode::play);
        EXPECT_EQ(m.netplay.net_game_id, 2);
    }
}

TEST(NetMatchHost, RematchOnADeadLinkStartsNothing) {
    HostGame h;
    h.start();
    Main& m = h.p.m;
    ASSERT_NO_FATAL_FAILURE(h.end_match());
    h.peer.close();
    ASSERT_TRUE(pump(h.p, h.peer, [&] { return !m.net.connected; }));
    // The player stays on the end panel, told why.
    EXPECT_EQ(m.mode, Mode::end);
    EXPECT_EQ(m.netplay.net_note, TXT_PEER_LEFT);
    // What the rematch button calls, done directly: with the link gone it must neither leave the
    // panel nor use up a game id.
    m._start_net_game();
    EXPECT_EQ(m.mode, Mode::end);
    EXPECT_EQ(m.netplay.net_game_id, 1);
}

TEST(NetMatchClient, StartDuringTheMatchWaitsForTheEndPanel) {
    ClientGame c;
    ASSERT_NO_FATAL_FAILURE(c.start());
    Main& m = c.p.m;
    c.peer.send({{"t", "start"}, {"seed", 12}, {"first", 0}, {"setup", Json::object()}, {"gid", 6}});
    ASSERT_TRUE(pump(c.p, c.peer, [&] { return !m.netq.net_start_pending.is_null(); }));
    // The new start is only put aside; the running game keeps its id, so actions still arriving
    // for it are not taken for old ones.
    EXPECT_EQ(m.netplay.net_game_id, 5);
    m.g->winner = 1;
    m.g->end_reason = "coule";
    m._game_over();
    for (int i = 0; i < 24; ++i) c.p.step(0.1);
    EXPECT_EQ(m.mode, Mode::end);
    c.p.step(0.2);
    EXPECT_EQ(m.mode, Mode::play);
    EXPECT_EQ(m.netplay.net_game_id, 6);
    EXPECT_EQ(m.g->seed, 12);
}

TEST(NetMatchClient, RematchAfterOneSecondOfPanelStartsOneAndAHalfLaterWithItsEarlyActions) {
    ClientGame c;
    ASSERT_NO_FATAL_FAILURE(c.start());
    Main& m = c.p.m;
    m.g->winner = 1;
    m.g->end_reason = "coule";
    m._game_over();
    for (int i = 0; i < 10; ++i) c.p.step(0.1);
    // The host's new game, and its first action sent straight after.
    c.gid = 6;
    // Game id and mirror are replaced before next_act is called, since it chooses, signs and
    // labels the action from them.
    c.mirror = GameState::new_game(99, 0, Main::_safe_net_setup(Json::object()));
    c.peer.send({{"t", "start"}, {"seed", 99}, {"first", 0}, {"setup", Json::object()}, {"gid", 6}});
    const Json first = c.next_act(1);
    c.peer.send(with(first, "gid", 4));  // an older game's: dropped
    c.peer.send(first);
    ASSERT_TRUE(pump(c.p, c.peer, [&] { return m.netq.net_early.size() == 1; }));
    // 1.0 s before the request and 1.3 s after it make 2.3 s of panel, still short of the 2.5.
    for (int i = 0; i < 13; ++i) c.p.step(0.1);
    EXPECT_EQ(m.mode, Mode::end);
    c.p.step(0.2);
    ASSERT_EQ(m.mode, Mode::play);
    EXPECT_EQ(m.netplay.net_game_id, 6);
    // The action that came early has moved to the new game's queue; the frame after plays it like
    // one that came in time.
    EXPECT_TRUE(m.netq.net_early.empty());
    c.p.step();
    EXPECT_EQ(m.stage.net_count, 1);
    EXPECT_EQ(m._net_sig(), Main::_net_sig_of(c.mirror));
    EXPECT_EQ(m.netplay.net_note, "");
}

TEST(NetMatchClient, EarlyActionsPastSixtyFourAreDropped) {
    ClientGame c;
    ASSERT_NO_FATAL_FAILURE(c.start());
    Main& m = c.p.m;
    c.peer.send({{"t", "start"}, {"seed", 12}, {"first", 0}, {"setup", Json::object()}, {"gid", 6}});
    for (int64_t n = 1; n <= 70; ++n) c.peer.send(act_msg(n, ActionRecord::pass(), std::string(32, '0'), 6));
    c.peer.send({{"t", "pause"}, {"on", true}});
    ASSERT_TRUE(pump(c.p, c.peer, [&] { return m.netplay.foe_paused; }));
    // 70 were sent: the first 64 are kept and 65 to 70 are dropped without a note. That differs
    // from the queue of the running game, where one too many stops the match.
    EXPECT_EQ(m.netq.net_early.size(), Main::NET_EARLY_MAX);
    EXPECT_EQ(m.netq.net_early.back().n, 64);
    EXPECT_EQ(m.netplay.net_note, "");
}

// ---- Two Mains over loopback ---------------------------------------------------------

// A host and a client joined from their lobbies, playing with the level-0
// captain on both sides; every action's network signature is compared.
struct Duo {
    Player a, b;  // a hosts (side 0), b joins (side 1)
    std::map<int64_t, std::string> sig_a, sig_b;
    int64_t mismatches = 0;
    uint64_t ai_seed = 1;
    // Set: the side whose own action wins the match leaves at once.
    bool leave_on_win = false;
    std::function<void(Main&, int64_t)> after_own;  // called after each own action, with its number
    Main* leaver = nullptr;

    void join() {
        a.m.mode = Mode::reseau;
        b.m.mode = Mode::reseau;
        ASSERT_TRUE(a.m.net.host(0));
        ASSERT_TRUE(b.m.net.join("127.0.0.1", a.m.net.local_port()));
        // Nothing is sent by hand: the client's hello and the host's start pass between the two
        // Mains by themselves.
        ASSERT_TRUE(pump(
            [&] {
                a.step();
                b.step();
            },
            [&] { return a.m.mode == Mode::play && b.m.mode == Mode::play; }));
        // Frames of 0.1 real seconds then carry 0.3 game seconds, so the staging is over in fewer
        // of them.
        for (Player* p : {&a, &b}) p->host.set_time_scale(3);
    }
    // Records the signature a Main shows after each action and compares it as soon as both sides
    // have one for the same action, whichever comes second.
    void note(Main& m, std::map<int64_t, std::string>& into) {
        if (!m._net_game() || !m.g || m.mode != Mode::play) return;
        if (m.stage.net_count == 0) return;
        // One entry per action of each game.
        const int64_t n = m.netplay.net_game_id * 100000 + m.stage.net_count;
        if (into.count(n)) return;
        into[n] = m._net_sig();
        // Tells the two maps apart by address, so `into` has to be sig_a or sig_b itself and not a
        // copy.
        const auto& other = &into == &sig_a ? sig_b : sig_a;
        if (auto it = other.find(n); it != other.end() && it->second != into[n]) ++mismatches;
    }
    void drive(Player& p) {
        Main& m = p.m;
        if (m.mode != Mode::play || !m._net_game() || !m.g || m.g->winner >= 0 || m.g->current != m.me) return;
        // A side does not act while an action is still being staged, as a player could not either.
        if (m.stage.busy || !m.stage.timeline.empty()) return;
        m._execute(m.me, choose(*m.g, m.me, ai_seed));
        // Runs after the action has been executed with its true signature, so a change made to the
        // board here first matters to the action that follows.
        if (after_own) after_own(m, m.stage.net_count);
        if (leave_on_win && m.g->winner >= 0) {
            // Closed in the same frame as the winning action, so that the other side gets the
            // action and the departure together.
            m.net.close();
            leaver = &m;
        }
    }
    void frame() {
        drive(a);
        drive(b);
        a.step(0.1);
        note(a.m, sig_a);
        b.step(0.1);
        note(b.m, sig_b);
    }
    // Plays until both show their end panel (or something stops the game).
    bool play_out(int max_frames = 20000) {
        for (int i = 0; i < max_frames; ++i) {
            frame();
            if (a.m.mode == Mode::end && b.m.mode == Mode::end) return true;
            if (!a.m.netplay.net_note.empty() || !b.m.netplay.net_note.empty()) return false;
        }
        return false;
    }
    // Only gets the records ready; the caller starts the rematch. Clearing them lets their size be
    // compared with the new game's action count, and another AI seed gives the captains other
    // choices.
    void new_game() {
        sig_a.clear();
        sig_b.clear();
        ++ai_seed;
    }
};

// Enough seeds to matter under the sanitizers in CI's time; NET_MATCH_SEEDS
// asks for more (the labelled long run).
int seed_count() {
    // A value that is no number reads as 0 and is raised to 1, so at least one match is played.
    if (const char* s = std::getenv("NET_MATCH_SEEDS")) return std::max(1, std::atoi(s));
    return 200;
}

TEST(NetMatchDuo, WholeMatchesStayInStep) {
    Duo d;
    ASSERT_NO_FATAL_FAILURE(d.join());
    const int games = seed_count();
    std::set<int64_t> seeds;
    for (int k = 0; k < games; ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(d.a.m.netplay.net_game_id, k + 1);
        ASSERT_EQ(d.b.m.netplay.net_game_id, k + 1);
        ASSERT_EQ(d.a.m.g->seed, d.b.m.g->seed);
        seeds.insert(d.a.m.g->seed);
        ASSERT_TRUE(d.play_out()) << d.a.m.netplay.net_note << " / " << d.b.m.netplay.net_note;
        EXPECT_EQ(d.mismatches, 0);
        EXPECT_EQ(d.a.m.g->winner, d.b.m.g->winner);
        EXPECT_EQ(d.a.m._net_sig(), d.b.m._net_sig());
        EXPECT_EQ(d.a.m.stage.net_count, d.b.m.stage.net_count);
        // As many records as actions: none slipped by between two frames, so the comparison of the
        // maps covers the whole match.
        EXPECT_EQ(static_cast<int64_t>(d.sig_a.size()), d.a.m.stage.net_count);
        EXPECT_EQ(d.sig_a, d.sig_b);
        if (k + 1 == games) break;
        // Cleared before the rematch is asked for, because the frames run while waiting already
        // record the new game.
        d.new_game();
        // The rematch: the host's button, or the client's request.
        if (k % 2 == 0)
            d.a.m._start_net_game();
        else
            d.b.m.net.send({{"t", "again"}, {"gid", d.b.m.netplay.net_game_id}});
        // Whole frames are run here, with time passing: the end panel has to be shown long enough
        // before a requested rematch begins, and both captains may already be playing by then.
        ASSERT_TRUE(pump(
            [&] { d.frame(); },
            [&] { return d.a.m.mode == Mode::play && d.b.m.mode == Mode::play && d.b.m.netplay.net_game_id == k + 2; },
            10000ms));
    }
    // Seeds are drawn at random, so a few may repeat: of 200 games more than 180 have to differ,
    // which a generator stuck on one value would fail.
    EXPECT_GT(seeds.size(), static_cast<size_t>(games * 9 / 10));
}

TEST(NetMatchDuo, InjectedChangeIsCaughtAtTheNextAction) {
    struct Case {
        const char* name;
        std::function<void(GameState&)> change;
    };
    const std::vector<Case> cases = {
        {"gold", [](GameState& g) { g.ship(0).gold += 1; }},
        {"generator", [](GameState& g) { g.rng = GameState::next_rng(g.rng); }},
        {"hidden hand",
         [](GameState& g) {
             // Swaps the first card with the first different one: the hand holds the same cards in
             // another order, and that alone has to be noticed.
             auto& h = g.hands[1];
             for (size_t i = 1; i < h.size(); ++i)
                 if (h[i] != h[0]) {
                     std::swap(h[0], h[i]);
                     return;
                 }
             // Reached when all the cards are alike and a swap would change nothing; the first one
             // is replaced by another card instead.
             h[0] = h[0] == Cards::id_of("abordage") ? Cards::id_of("bordee") : Cards::id_of("abordage");
         }},
        {"clock", [](GameState& g) { g.clock += 2; }},
        {"hull", [](GameState& g) { g.ship(1).coque -= 1; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Duo d;
        d.leave_on_win = false;
        // The host's board drifts after its own third action.
        d.after_own = [&](Main& m, int64_t n) {
            // `n` counts the actions of both sides, so this is the match's third action, and it
            // has to be the host's own for the change to be made. The boards agreed on 3, which is
            // why the log has to name action 4.
            if (&m == &d.a.m && n == 3 && m.g->winner < 0) k.change(*m.g);
        };
        ASSERT_NO_FATAL_FAILURE(d.join());
        testing::internal::CaptureStderr();
        const bool ended = d.play_out();
        const std::string err = testing::internal::GetCapturedStderr();
        // Both end panels came up, so nobody noticed. The capture is already closed here, so the
        // next case can open its own.
        if (ended) {
            ADD_FAILURE() << "the drift was never found";
            continue;
        }
        // The side that receives action 4 is the one to notice, and the note tells which it was.
        // Had neither noticed, the check below would fail on the client.
        Main& caught = d.a.m.netplay.net_note == TXT_OUT_OF_STEP ? d.a.m : d.b.m;
        EXPECT_EQ(caught.netplay.net_note, TXT_OUT_OF_STEP);
        EXPECT_NE(err.find("réseau : partie désynchronisée à l'action 4"), std::string::npos) << err;
        // The other one is told the link went, and neither shows a panel.
        for (int i = 0; i < 50; ++i) d.frame();
        EXPECT_NE(d.a.m.mode, Mode::end);
        EXPECT_NE(d.b.m.mode, Mode::end);
        EXPECT_EQ(caught.mode, Mode::multi);
    }
}

TEST(NetMatchDuo, PeerLeavingAfterItsWinningActionLeavesTheEndToSee) {
    for (uint64_t s = 1; s <= 2; ++s) {
        SCOPED_TRACE(s);
        Duo d;
        // Two seeds for two different courses of the match, so the departure is not tried on a
        // single ending alone.
        d.ai_seed = s;
        d.leave_on_win = true;
        ASSERT_NO_FATAL_FAILURE(d.join());
        for (int i = 0; i < 20000 && !d.leaver; ++i) d.frame();
        ASSERT_TRUE(d.leaver);
        // The departure is judged from the side that stayed, which may be the host or the client
        // depending on who won.
        Main& stayed = d.leaver == &d.a.m ? d.b.m : d.a.m;
        // The last action and the departure come together; the end still shows.
        ASSERT_TRUE(pump([&] { d.frame(); }, [&] { return stayed.mode == Mode::end; }, 10000ms))
            << key_of(stayed.mode) << " " << stayed.netplay.net_note;
        // The last action was applied before the broken link was acted upon: same winner, same
        // signature as on the board that left.
        EXPECT_EQ(stayed.g->winner, d.leaver->g->winner);
        EXPECT_EQ(stayed._net_sig(), d.leaver->_net_sig());
        EXPECT_EQ(stayed.netplay.net_note, stayed.net.is_host ? TXT_PEER_LEFT : TXT_HOST_LEFT);
    }
}

}  // namespace
