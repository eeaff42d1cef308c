// The link over loopback only (127.0.0.1 and ::1), with short time-outs.
#include "menus/net.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <asio/buffer.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

#include "menus/net_wire.h"

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using Bytes = std::vector<std::uint8_t>;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

constexpr Net::Timing FAST{std::chrono::milliseconds(300), std::chrono::milliseconds(600),
                           std::chrono::milliseconds(50)};

// What one Net told Main.
struct Ear {
    std::vector<Json> messages;
    int joined = 0;
    std::vector<std::string> left;
    std::function<void(const std::string&)> on_left;  // extra reaction, for the tests that need one

    explicit Ear(Net& net) {
        net.message = [this](const Json& m) { messages.push_back(m); };
        net.joined = [this] { ++joined; };
        net.left = [this](const std::string& r) {
            left.push_back(r);
            if (on_left) on_left(r);
        };
    }
};

// Polls every link, as frames would, until `done` holds or `limit` passes.
bool pump(std::initializer_list<Net*> nets, const std::function<bool()>& done,
          std::chrono::milliseconds limit = 2000ms) {
    auto until = Clock::now() + limit;
    while (Clock::now() < until) {
        for (Net* n : nets) n->poll();
        if (done()) return true;
        std::this_thread::sleep_for(1ms);
    }
    return done();
}

void pump_for(std::initializer_list<Net*> nets, std::chrono::milliseconds span) {
    pump(
        nets, [] { return false; }, span);
}

Bytes frame(NetWire::Kind kind, const Bytes& payload) {
    Bytes b;
    NetWire::append_frame(b, kind, payload);
    return b;
}

Bytes greeting() { return frame(NetWire::GREET, Bytes(std::begin(NetWire::GREETING), std::end(NetWire::GREETING))); }

Bytes message(const Json& j) {
    Bytes b;
    NetWire::append_message(b, j);
    return b;
}

// A port nobody listens on right now.
int free_port() {
    asio::io_context io;
    tcp::acceptor a(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    return a.local_endpoint().port();
}

bool ipv6_loopback() {
    asio::io_context io;
    asio::error_code ec;
    tcp::acceptor a(io);
    a.open(tcp::v6(), ec);
    if (!ec) a.bind(tcp::endpoint(asio::ip::make_address("::1"), 0), ec);
    return !ec;
}

// A hand-driven socket playing a peer that may misbehave.
struct Raw {
    asio::io_context io;
    tcp::socket s{io};

    void connect(int port) {
        s.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
    }
    void write(const Bytes& b) { asio::write(s, asio::buffer(b)); }
    Bytes got;           // everything read so far
    bool ended = false;  // the other end closed the connection

    // Reads what has arrived, without blocking; true once `done` holds. With
    // no time limit, it reads only what has already arrived.
    bool read_until(const std::function<bool()>& done, std::chrono::milliseconds limit = 2000ms) {
        s.non_blocking(true);
        auto until = Clock::now() + limit;
        std::uint8_t buf[4096];
        while (!done() && !ended) {
            asio::error_code ec;
            std::size_t n = s.read_some(asio::buffer(buf), ec);
            if (!ec) {
                got.insert(got.end(), buf, buf + n);
            } else if (ec != asio::error::would_block) {
                ended = true;
            } else if (Clock::now() < until) {
                std::this_thread::sleep_for(1ms);
            } else {
                break;
            }
        }
        return done();
    }
};

// A host link and a client link joined to it.
struct Pair : ::testing::Test {
    Net host{FAST};
    Net client{FAST};
    Ear host_ear{host};
    Ear client_ear{client};

    // Both ends close and hear each other, so neither waits on the other at exit.
    void TearDown() override {
        host.close();
        client.close();
        pump_for({&host, &client}, 5ms);
    }

    void link(const std::string& address = "127.0.0.1") {
        ASSERT_TRUE(host.host(0));
        ASSERT_NE(host.local_port(), 0);
        ASSERT_TRUE(client.join(address, host.local_port()));
        ASSERT_TRUE(
            pump({&host, &client}, [&] { return host.connected && client.connected && !host_ear.messages.empty(); }));
    }
};

// A host link and a hand-driven peer that has greeted it, free to misbehave after.
struct RawGuest : ::testing::Test {
    Net host{FAST};
    Ear ear{host};
    Raw guest;

    void SetUp() override {
        ASSERT_TRUE(host.host(0));
        guest.connect(host.local_port());
        guest.write(greeting());
        ASSERT_TRUE(pump({&host}, [&] { return host.connected; }));
    }
};

}  // namespace

TEST(NetConstants, GameValuesAndTimeOuts) {
    EXPECT_EQ(Net::PORT, 24680);
    EXPECT_EQ(Net::VERSION, 16);
    Net::Timing t;
    EXPECT_GE(t.connect_timeout, 4000ms);
    EXPECT_LE(t.connect_timeout, 6000ms);
    EXPECT_GE(t.peer_timeout, 15000ms);
    EXPECT_LE(t.peer_timeout, 30000ms);
    EXPECT_LT(t.heartbeat * 4, t.peer_timeout);
    Net net;
    EXPECT_FALSE(net.peer());
    EXPECT_FALSE(net.connected);
    EXPECT_FALSE(net.is_host);
    EXPECT_EQ(net.status, "");
    EXPECT_EQ(net.link_id(), 0u);
}

TEST_F(Pair, HostAndJoinGreetAndTalk) {
    ASSERT_TRUE(host.host(0));
    EXPECT_TRUE(host.is_host);
    EXPECT_TRUE(host.peer());
    EXPECT_EQ(host.status, "En attente d'un adversaire…");
    ASSERT_TRUE(client.join("127.0.0.1", host.local_port()));
    EXPECT_FALSE(client.is_host);
    EXPECT_EQ(client.status, "Connexion à 127.0.0.1…");
    client.send(Json{{"t", "early"}});  // not connected yet: lost without a word

    ASSERT_TRUE(
        pump({&host, &client}, [&] { return host.connected && client.connected && !host_ear.messages.empty(); }));
    EXPECT_EQ(host.status, "Adversaire trouvé !");
    EXPECT_EQ(client.status, "Adversaire trouvé !");
    EXPECT_EQ(host_ear.joined, 1);
    EXPECT_EQ(client_ear.joined, 1);
    ASSERT_EQ(host_ear.messages.size(), 1u) << "the early message must not arrive";
    EXPECT_EQ(host_ear.messages[0], (Json{{"t", "hello"}, {"v", 16}}));

    const Json act = {{"t", "act"}, {"n", 1}, {"a", {{"kind", "pass"}, {"keep", {1, 4}}}}, {"sig", "ab"}, {"gid", 1}};
    for (int k = 0; k < 3; ++k) host.send(act);
    client.send(Json{{"t", "pause"}, {"on", true}, {"gid", 1}});
    ASSERT_TRUE(
        pump({&host, &client}, [&] { return client_ear.messages.size() == 3 && host_ear.messages.size() == 2; }));
    for (const Json& m : client_ear.messages) EXPECT_EQ(m, act);
    EXPECT_EQ(host_ear.messages[1]["t"], "pause");
    EXPECT_TRUE(host_ear.left.empty());
    EXPECT_TRUE(client_ear.left.empty());
}

TEST_F(Pair, TheClientGreetsBeforeItHearsThatItJoined) {
    // Whatever the client says on hearing that it joined follows its hello.
    bool connected_when_told = false;
    client.joined = [&] {
        ++client_ear.joined;
        connected_when_told = client.connected;
        client.send(Json{{"t", "after joined"}});
    };
    link();
    ASSERT_TRUE(pump({&host, &client}, [&] { return host_ear.messages.size() == 2; }));
    EXPECT_EQ(host_ear.messages[0], (Json{{"t", "hello"}, {"v", 16}}));
    EXPECT_EQ(host_ear.messages[1], (Json{{"t", "after joined"}}));
    EXPECT_TRUE(connected_when_told);
    EXPECT_EQ(client_ear.joined, 1);
}

TEST_F(Pair, ClosingInsideANoticeStopsTheNoticesAtOnce) {
    link();
    // An unreadable message closes the link from inside its notice: what came
    // with it in the same read is never handed over, and no loss is reported.
    host.message = [&](const Json& m) {
        host_ear.messages.push_back(m);
        if (m["t"] == "broken") host.close();
    };
    host_ear.messages.clear();
    for (const char* t : {"act", "broken", "act", "act"}) client.send(Json{{"t", t}});
    ASSERT_TRUE(pump({&host}, [&] { return !host.peer(); }));
    ASSERT_TRUE(pump(
        {&host, &client}, [&] { return client_ear.left.size() == 2; }, 1000ms))
        << "the client hears that the host has gone";
    ASSERT_EQ(host_ear.messages.size(), 2u);
    EXPECT_EQ(host_ear.messages[1]["t"], "broken");
    EXPECT_TRUE(host_ear.left.empty());
    EXPECT_FALSE(host.connected);
}

TEST_F(Pair, ClientLeavingTellsTheHostAtOnce) {
    link();
    auto first = host.link_id();
    client.send(Json{{"t", "last words"}});
    client.close();  // what was sent still goes out before the end of stream
    EXPECT_FALSE(client.peer());
    EXPECT_FALSE(client.connected);
    EXPECT_FALSE(client.is_host) << "closing keeps the role";
    // Writing to the departed peer before hearing of it must neither crash nor raise a signal.
    for (int k = 0; k < 3; ++k) {
        host.send(Json{{"t", "into the void"}});
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(pump(
        {&host}, [&] { return !host_ear.left.empty(); }, 1000ms));
    EXPECT_EQ(host_ear.messages.back()["t"], "last words");
    EXPECT_EQ(host_ear.left, std::vector<std::string>{"L'adversaire a quitté la partie."});
    EXPECT_FALSE(host.connected);
    EXPECT_TRUE(host.peer()) << "closed only once the frame is over";
    EXPECT_EQ(host.link_id(), first);
    host.poll();
    EXPECT_FALSE(host.peer());
    EXPECT_TRUE(host.is_host);
    EXPECT_TRUE(client_ear.left.empty()) << "closing reports nothing to oneself";
}

TEST_F(Pair, HostLeavingGivesTheClientBothNotices) {
    link();
    host.close();
    ASSERT_TRUE(pump(
        {&client}, [&] { return client_ear.left.size() == 2; }, 1000ms));
    EXPECT_EQ(client_ear.left[0], "L'adversaire a quitté la partie.");
    EXPECT_EQ(client_ear.left[1], "L'hôte a fermé la partie.");
    EXPECT_FALSE(client.connected);
    client.poll();
    EXPECT_FALSE(client.peer());
}

TEST_F(Pair, DestroyingTheLinkSaysGoodbye) {
    Net::Timing slow = FAST;
    slow.peer_timeout = 3600s;  // far past the wait below: only the goodbye can tell it
    Net patient(slow);
    Ear ear(patient);
    ASSERT_TRUE(patient.host(0));
    {
        Net leaving(FAST);
        ASSERT_TRUE(leaving.join("127.0.0.1", patient.local_port()));
        ASSERT_TRUE(pump({&patient, &leaving}, [&] { return patient.connected && leaving.connected; }));
    }
    ASSERT_TRUE(pump(
        {&patient}, [&] { return !ear.left.empty(); }, 2000ms));
    EXPECT_EQ(ear.left, std::vector<std::string>{"L'adversaire a quitté la partie."});
}

TEST_F(Pair, LocalhostWithBlanksJoinsTheLoopback) {
    ASSERT_TRUE(host.host(0));
    ASSERT_TRUE(client.join(" localhost \t", host.local_port()));
    EXPECT_EQ(client.status, "Connexion à  localhost \t…");
    EXPECT_TRUE(pump({&host, &client}, [&] { return host.connected && client.connected; }));
}

TEST_F(Pair, IPv6LoopbackJoinsTheDualStackHost) {
    if (!ipv6_loopback()) GTEST_SKIP() << "::1 is not available on this machine";
    link("::1");
    host.send(Json{{"t", "v6"}});
    EXPECT_TRUE(pump({&host, &client}, [&] { return !client_ear.messages.empty(); }));
}

TEST(Net, AddressesThatAreNotLiteralsAreRefused) {
    using namespace std::string_literals;
    const std::string cases[] = {"pirate.local",
                                 "",
                                 "   ",
                                 "192.168.1",
                                 "192.168.1.300",
                                 "[::1]",
                                 "127.0.0.1:24680",
                                 "::1::",
                                 "localhost.localdomain",
                                 "LOCALHOST",
                                 "1.2.3.4 5",
                                 "127.0.0.1\0.example"s};
    Net net(FAST);
    for (const std::string& a : cases) {
        EXPECT_FALSE(net.join(a)) << "no lookup for " << a;
        EXPECT_EQ(net.status, "Adresse invalide : " + a + ". Tape une adresse comme 192.168.1.12.");
        EXPECT_FALSE(net.peer());
    }
    EXPECT_FALSE(net.join("127.0.0.1", 0));
    EXPECT_EQ(net.status, "Adresse invalide : 127.0.0.1");
    EXPECT_FALSE(net.join(" ::1", 70000));
    EXPECT_EQ(net.status, "Adresse invalide :  ::1");
    EXPECT_FALSE(net.peer());
}

TEST(Net, APortAlreadyTakenIsReported) {
    asio::io_context io;
    tcp::acceptor holder(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    int port = holder.local_endpoint().port();
    Net net(FAST);
    EXPECT_FALSE(net.host(port));
    EXPECT_EQ(net.status, "Impossible d'ouvrir le port " + std::to_string(port) + " (déjà pris ?).");
    EXPECT_FALSE(net.peer());
    EXPECT_FALSE(net.host(70000));
    EXPECT_EQ(net.status, "Impossible d'ouvrir le port 70000 (déjà pris ?).");
    // The game's own port, held here, or by some other program already.
    {
        tcp::acceptor game_port(io);
        asio::error_code ec;
        game_port.open(tcp::v4(), ec);
        if (!ec) game_port.bind(tcp::endpoint(asio::ip::make_address("127.0.0.1"), Net::PORT), ec);
        if (!ec) game_port.listen(1, ec);
        // Only while this test holds it is the port known to stay taken:
        // another test's host may let it go at any moment.
        if (!ec) {
            EXPECT_FALSE(net.host());
            EXPECT_EQ(net.status, "Impossible d'ouvrir le port 24680 (déjà pris ?).");
            EXPECT_FALSE(net.peer());
        }
    }
    // A second host on the port of a first one.
    Net first(FAST);
    ASSERT_TRUE(first.host(0));
    EXPECT_FALSE(net.host(first.local_port()));
    // Hosting again right after closing works: the port is not held back.
    int again = first.local_port();
    first.close();
    EXPECT_TRUE(net.host(again));
}

TEST(Net, ARefusedConnectionFailsAtOnce) {
    Net net(Net::Timing{});  // the game's time-outs: a refusal must not wait for them
    Ear ear(net);
    ASSERT_TRUE(net.join("127.0.0.1", free_port()));
    ASSERT_TRUE(pump(
        {&net}, [&] { return !ear.left.empty(); }, 1000ms));
    EXPECT_EQ(ear.left, std::vector<std::string>{"Connexion impossible."});
    EXPECT_EQ(net.status, "Connexion impossible.");
    EXPECT_FALSE(net.connected);
    net.poll();
    EXPECT_FALSE(net.peer());
    EXPECT_EQ(ear.joined, 0);
}

TEST(Net, NobodyAnsweringGivesUpAfterTheConnectTimeOut) {
    // Listening but never answering: the kernel takes the connection, nobody greets.
    asio::io_context io;
    tcp::acceptor mute(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    Net net(FAST);
    Ear ear(net);
    auto t0 = Clock::now();
    ASSERT_TRUE(net.join("127.0.0.1", mute.local_endpoint().port()));
    ASSERT_TRUE(pump(
        {&net}, [&] { return !ear.left.empty(); }, 2000ms));
    EXPECT_GE(Clock::now() - t0, FAST.connect_timeout);
    EXPECT_EQ(ear.left, std::vector<std::string>{"Connexion impossible."});
    EXPECT_EQ(ear.joined, 0);
}

TEST_F(Pair, ASecondClientIsTurnedAway) {
    link();
    Net second(FAST);
    Ear ear(second);
    ASSERT_TRUE(second.join("127.0.0.1", host.local_port()));
    ASSERT_TRUE(pump(
        {&host, &client, &second}, [&] { return !ear.left.empty(); }, 1000ms));
    EXPECT_EQ(ear.left, std::vector<std::string>{"Connexion impossible."});
    EXPECT_EQ(ear.joined, 0);
    EXPECT_EQ(host_ear.joined, 1);
    EXPECT_TRUE(host.connected && client.connected);
    host.send(Json{{"t", "still here"}});
    EXPECT_TRUE(pump({&host, &client}, [&] { return client_ear.messages.size() == 1; }));
}

TEST_F(Pair, AStrangerOnThePortDoesNotHoldTheSeat) {
    ASSERT_TRUE(host.host(0));
    Raw stranger;
    stranger.connect(host.local_port());
    stranger.write(Bytes{'G', 'E', 'T', ' ', '/', '\r', '\n', '\r', '\n'});
    ASSERT_TRUE(pump({&host}, [&] { return stranger.read_until([&] { return stranger.ended; }, 0ms); }))
        << "turned away at its first wrong byte";
    EXPECT_TRUE(stranger.got.empty());
    EXPECT_FALSE(host.connected);
    EXPECT_EQ(host_ear.joined, 0);
    ASSERT_TRUE(client.join("127.0.0.1", host.local_port()));
    EXPECT_TRUE(pump({&host, &client}, [&] { return host.connected && client.connected; }));
    EXPECT_TRUE(host_ear.left.empty());
}

// Connections that never greet (or stop half-way) never hold the seat: the
// host would wait an hour for them here, and the player still joins at once.
TEST(Net, SilentConnectionsNeverKeepAPlayerOut) {
    Net::Timing patient = FAST;
    patient.connect_timeout = 3600s;
    Net host(patient);
    Ear host_ear(host);
    ASSERT_TRUE(host.host(0));
    std::vector<std::unique_ptr<Raw>> strangers;
    auto add_stranger = [&](const Bytes& says) {
        strangers.push_back(std::make_unique<Raw>());
        strangers.back()->connect(host.local_port());
        if (!says.empty()) strangers.back()->write(says);
        host.poll();
    };
    const Bytes whole_greeting = greeting();
    const Bytes half_greeting(whole_greeting.begin(), whole_greeting.begin() + 5);
    add_stranger(half_greeting);                   // begins greeting, then stalls
    for (int k = 0; k < 6; ++k) add_stranger({});  // more silent ones than the host holds
    for (int round = 0; round < 2; ++round) {
        Net client(FAST);
        Ear client_ear(client);
        ASSERT_TRUE(client.join("127.0.0.1", host.local_port()));
        ASSERT_TRUE(pump({&host, &client}, [&] { return client.connected || !client_ear.left.empty(); }));
        EXPECT_TRUE(client.connected) << "round " << round;
        EXPECT_TRUE(client_ear.left.empty());
        EXPECT_EQ(host_ear.joined, round + 1);
        // Seated: every stranger still waiting is turned away.
        for (auto& s : strangers) {
            EXPECT_TRUE(s->read_until([&] { return s->ended; })) << "round " << round;
            EXPECT_TRUE(s->got.empty()) << "a stranger is never greeted";
        }
        // The player leaves; a new silent crowd gathers for the next one.
        client.close();
        ASSERT_TRUE(pump({&host}, [&] { return host_ear.left.size() == std::size_t(round + 1); }));
        host.poll();
        ASSERT_TRUE(host.host(0));
        strangers.clear();
        for (int k = 0; k < 5; ++k) add_stranger({});
        add_stranger(half_greeting);
    }
}

// A flood of tiny valid messages is handled a bounded number per frame, the
// rest in the frames after, all in order, before the peer's leaving is heard.
TEST_F(RawGuest, AFloodOfMessagesIsSpreadOverFrames) {
    constexpr int COUNT = 300;
    Bytes stream;
    for (int k = 0; k < COUNT; ++k) {
        Bytes m = message(Json{{"n", k}});
        stream.insert(stream.end(), m.begin(), m.end());
    }
    guest.write(stream);
    guest.s.shutdown(tcp::socket::shutdown_send);
    std::size_t most = 0;
    int polls = 0;
    ASSERT_TRUE(pump({}, [&] {
        const std::size_t before = ear.messages.size();
        host.poll();
        ++polls;
        most = std::max(most, ear.messages.size() - before);
        return !ear.left.empty();
    }));
    EXPECT_EQ(most, 64u);
    EXPECT_GE(polls, COUNT / 64);
    ASSERT_EQ(ear.messages.size(), std::size_t(COUNT));
    for (int k = 0; k < COUNT; ++k) EXPECT_EQ(ear.messages[k]["n"], k);
    EXPECT_EQ(ear.left, std::vector<std::string>{"L'adversaire a quitté la partie."});
}

TEST_F(RawGuest, ASilentClientTimesOut) {
    auto t0 = Clock::now();
    ASSERT_TRUE(pump(
        {&host}, [&] { return !ear.left.empty(); }, 2000ms));
    EXPECT_GE(Clock::now() - t0, FAST.peer_timeout - 50ms);
    EXPECT_EQ(ear.left, std::vector<std::string>{"L'adversaire a quitté la partie."});
    // The host kept its side of the bargain: keep-alives while waiting.
    const std::size_t greeting_size = greeting().size();
    ASSERT_TRUE(guest.read_until([&] { return guest.got.size() >= greeting_size + NetWire::HEADER; }));
    EXPECT_EQ(Bytes(guest.got.begin(), guest.got.begin() + greeting_size), greeting());
    EXPECT_EQ(guest.got[greeting_size], NetWire::KEEPALIVE);
}

TEST(Net, ASilentHostTimesOut) {
    asio::io_context io;
    tcp::acceptor a(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    Net client(FAST);
    Ear ear(client);
    ASSERT_TRUE(client.join("127.0.0.1", a.local_endpoint().port()));
    a.non_blocking(true);
    Raw quiet;
    ASSERT_TRUE(pump({&client}, [&] {
        asio::error_code ec;
        a.accept(quiet.s, ec);
        return !ec;
    }));
    quiet.s.non_blocking(false);
    quiet.write(greeting());
    ASSERT_TRUE(pump({&client}, [&] { return client.connected; }));
    ASSERT_TRUE(pump(
        {&client}, [&] { return ear.left.size() == 2; }, 2000ms));
    EXPECT_EQ(ear.left.back(), "L'hôte a fermé la partie.");
}

TEST_F(Pair, KeepAlivesHoldAQuietLinkOpen) {
    link();
    pump_for({&host, &client}, 2 * FAST.peer_timeout);
    EXPECT_TRUE(host.connected);
    EXPECT_TRUE(client.connected);
    EXPECT_TRUE(host_ear.left.empty());
    EXPECT_TRUE(client_ear.left.empty());
}

TEST_F(RawGuest, HostileFramesAreDroppedAndTheLinkStays) {
    Bytes deep(9, 0x81);
    deep.insert(deep.begin(), {0xA1, 0x61, 'd'});
    deep.back() = 0x80;
    Bytes act = message(Json{{"t", "act"}, {"n", 1}});
    Bytes truncated(act.begin() + NetWire::HEADER, act.end() - 1);
    Bytes trailing(act.begin() + NetWire::HEADER, act.end());
    trailing.push_back(0xF6);
    Bytes stream;
    auto add = [&](const Bytes& b) { stream.insert(stream.end(), b.begin(), b.end()); };
    add(frame(NetWire::MESSAGE, Bytes(NetWire::MAX_FRAME + 5000, 0xA1)));  // oversized
    add(frame(NetWire::MESSAGE, deep));
    add(frame(NetWire::MESSAGE, truncated));
    add(frame(NetWire::MESSAGE, trailing));
    add(frame(NetWire::MESSAGE, {0x83, 0x01, 0x02, 0x03}));             // an array
    add(frame(NetWire::MESSAGE, {0x18, 0x2A}));                         // a number
    add(frame(NetWire::MESSAGE, {0xA1, 0x61, 't', 0x62, 0xC3, 0x28}));  // bad UTF-8
    add(frame(NetWire::MESSAGE, {}));
    add(frame(NetWire::Kind(77), {1, 2, 3}));
    add(greeting());  // a second greeting means nothing
    add(message(Json{{"t", "pause"}, {"on", false}, {"gid", 3}}));
    guest.write(stream);
    ASSERT_TRUE(pump({&host}, [&] { return !ear.messages.empty(); }));
    ASSERT_EQ(ear.messages.size(), 1u) << "messages come in order: all before it were dropped";
    EXPECT_EQ(ear.messages[0], (Json{{"t", "pause"}, {"on", false}, {"gid", 3}}));
    EXPECT_TRUE(host.connected);
    EXPECT_TRUE(ear.left.empty());

    // A frame cut short on the wire just waits; the peer then leaving is heard.
    Bytes half = message(Json{{"t", "pending"}});
    half.resize(half.size() / 2);
    guest.write(half);
    guest.s.close();
    ASSERT_TRUE(pump(
        {&host}, [&] { return !ear.left.empty(); }, 1000ms));
    EXPECT_EQ(ear.messages.size(), 1u);
}

TEST_F(Pair, TheCloseAfterALossSparesTheNextLink) {
    link();
    // On the loss, the lobby opens a new host link at once, inside the notice.
    host_ear.on_left = [&](const std::string&) { ASSERT_TRUE(host.host(0)); };
    auto old = host.link_id();
    client.close();
    ASSERT_TRUE(pump(
        {&host}, [&] { return !host_ear.left.empty(); }, 1000ms));
    EXPECT_NE(host.link_id(), old);
    host.poll();  // the one that carries out a deferred close
    EXPECT_TRUE(host.peer()) << "the deferred close was meant for the old link";
    EXPECT_EQ(host.status, "En attente d'un adversaire…");
    ASSERT_TRUE(client.join("127.0.0.1", host.local_port()));
    EXPECT_TRUE(pump({&host, &client}, [&] { return host.connected && client.connected; }));
}

TEST_F(Pair, ClearingConnectedDropsThePeerWithoutANotice) {
    link();
    host.send(Json{{"t", "bye"}, {"why", "version"}});
    host.connected = false;  // as when a client's version is refused
    host.send(Json{{"t", "nothing more"}});
    ASSERT_TRUE(pump({&client}, [&] { return !client_ear.messages.empty(); }));
    EXPECT_EQ(client_ear.messages[0]["t"], "bye");
    client.close();
    // Once the host has seen it go, its seat is free: the next player is seated
    // (turned away while the host has not seen it yet, they try again).
    Net next(FAST);
    ASSERT_TRUE(pump({&host, &next}, [&] {
        if (!next.peer()) next.join("127.0.0.1", host.local_port());
        return host_ear.joined == 2 && next.connected;
    }));
    EXPECT_TRUE(host_ear.left.empty()) << "the dropped peer went without a notice";
    EXPECT_EQ(client_ear.messages.size(), 1u);
    EXPECT_TRUE(host.peer()) << "the host closes it itself, later";
    host.close();
    EXPECT_FALSE(host.peer());
}

TEST(Net, LocalAddressesKeepOnlyUsefulIPv4) {
    EXPECT_EQ(Net::_pick_addresses({"127.0.0.1", "169.254.3.4", "192.168.1.12", "10.0.0.5"}),
              (std::vector<std::string>{"10.0.0.5", "192.168.1.12"}));
    EXPECT_TRUE(Net::_pick_addresses({"127.0.0.1", "169.254.3.4", "::1", "fe80::1"}).empty());
    EXPECT_EQ(Net::_pick_addresses({"10.0.0.5", "10.0.0.5", "172.16.0.1"}),
              (std::vector<std::string>{"10.0.0.5", "172.16.0.1"}));
    for (const std::string& a : Net::local_addresses()) {
        EXPECT_FALSE(a.starts_with("127.")) << a;
        EXPECT_EQ(std::count(a.begin(), a.end(), '.'), 3) << a;
    }
}
