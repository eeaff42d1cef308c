#include "menus/net.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <thread>
#include <utility>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <asio/buffer.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/address.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ip/v6_only.hpp>

#include "menus/net_wire.h"

namespace {

using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using Json = nlohmann::ordered_json;

const char* const TXT_WAITING = "En attente d'un adversaire…";
const char* const TXT_FOUND = "Adversaire trouvé !";
const char* const TXT_NO_CONNECTION = "Connexion impossible.";
const char* const TXT_PEER_LEFT = "L'adversaire a quitté la partie.";
const char* const TXT_HOST_LEFT = "L'hôte a fermé la partie.";

// A peer that stops reading must not make us hoard its unsent bytes forever.
constexpr std::size_t MAX_UNSENT = 256 * 1024;
// Bounds the bytes taken in one frame, so a flood cannot stall the frame loop.
constexpr int READS_PER_POLL = 16;
// Bounds the frames handled in one frame of the game: a flood of tiny valid
// messages waits for the next frames instead of stretching this one.
constexpr int FRAMES_PER_POLL = 64;
// Connections a host holds while they have not greeted it yet: enough that a
// stray connection never keeps a real player out, few enough to cost nothing.
constexpr std::size_t MAX_CANDIDATES = 4;

std::string trim_blanks(const std::string& s) {
    const char* blanks = " \t\n\r\f\v";
    std::size_t a = s.find_first_not_of(blanks);
    if (a == std::string::npos) return {};
    std::size_t b = s.find_last_not_of(blanks);
    return s.substr(a, b - a + 1);
}

bool would_block(const asio::error_code& ec) { return ec == asio::error::would_block || ec == asio::error::try_again; }

}  // namespace

struct Net::Impl {
    // First member: destroyed last, after the sockets, dropping their pending handlers.
    asio::io_context io;
    Net& net;
    Timing timing;

    // The life of the one socket to the other player.
    enum class Phase { idle, connecting, greeting, live };
    enum class Ev { connected, message, peer_lost, connect_failed, host_lost };
    struct Event {
        Ev kind;
        std::uint64_t gen;
        Json msg;
    };

    std::optional<tcp::acceptor> acceptor;  // only on a host link
    std::optional<tcp::socket> sock;        // the other player (on a host, only once greeted)
    Phase phase = Phase::idle;
    bool open = false;
    bool hosting = false;
    int port = 0;
    std::uint64_t gen = 0;        // one number per link opened
    std::uint64_t close_gen = 0;  // the link that a loss asked to close, 0 for none
    Clock::time_point deadline{}, last_rx{}, last_tx{};
    NetWire::FrameReader reader;
    std::vector<std::uint8_t> out;
    std::size_t out_off = 0;
    std::array<std::uint8_t, 4096> rx{};
    std::size_t rx_at = 0, rx_len = 0;  // rx[rx_at, rx_len): read but not handled yet
    static constexpr std::size_t GREETING_FRAME_SIZE = NetWire::HEADER + sizeof NetWire::GREETING;
    std::size_t greeted = 0;  // bytes of the peer's greeting seen so far
    std::vector<Event> events, delivering;
    bool polling = false;

    // On a host: connections that have not sent the whole greeting yet. The
    // first to finish it takes the seat; the others are then turned away.
    struct Candidate {
        tcp::socket s;
        std::size_t greeted = 0;
        Clock::time_point deadline;
    };
    std::vector<Candidate> candidates;

    struct Lingering {
        tcp::socket s;
        Clock::time_point until;
    };
    static constexpr std::chrono::milliseconds LINGER{2000};
    std::vector<Lingering> lingering;

    Impl(Net& n, Timing t) : net(n), timing(t) {
        out.reserve(4096);
        events.reserve(FRAMES_PER_POLL + 16);
        delivering.reserve(FRAMES_PER_POLL + 16);
        candidates.reserve(MAX_CANDIDATES);
    }

    void push(Ev kind, Json msg = nullptr) { events.push_back(Event{kind, gen, std::move(msg)}); }

    void start_link() {
        ++gen;
        open = true;
        phase = Phase::idle;
        close_gen = 0;
        reader.reset();
        rx_at = rx_len = 0;
        out.clear();
        out_off = 0;
    }

    void take_socket(tcp::socket&& s, Phase p, Clock::time_point now) {
        asio::error_code ec;
        s.non_blocking(true, ec);
        s.set_option(tcp::no_delay(true), ec);
        sock.emplace(std::move(s));
        phase = p;
        deadline = now + timing.connect_timeout;
        last_rx = last_tx = now;
        greeted = 0;
        reader.reset();
        rx_at = rx_len = 0;
        out.clear();
        out_off = 0;
    }

    void drop_socket() {
        if (sock) {
            asio::error_code ec;
            sock->close(ec);
            sock.reset();
        }
        phase = Phase::idle;
        greeted = 0;
        reader.reset();
        rx_at = rx_len = 0;
        out.clear();
        out_off = 0;
    }

    // Leaving on purpose: what is still unsent goes out, then an orderly end of
    // stream, so the peer hears of it at once instead of waiting for its time-out.
    // The socket then lingers, half closed, until the peer closes its end: closing
    // it outright would answer the peer's next bytes with a reset, and a reset
    // makes the peer's system throw away what it had received but not yet read.
    void say_goodbye() {
        if (!sock) return;
        if (phase == Phase::greeting || phase == Phase::live) {
            asio::error_code ec;
            while (out_off < out.size()) {
                std::size_t n = sock->write_some(asio::buffer(out.data() + out_off, out.size() - out_off), ec);
                if (ec) break;
                out_off += n;
            }
            sock->shutdown(tcp::socket::shutdown_send, ec);
            if (!ec) {
                lingering.push_back(Lingering{std::move(*sock), Clock::now() + LINGER});
                sock.reset();
            }
        }
        drop_socket();
    }

    // Reads and discards on the lingering sockets; closes those the peer has closed.
    void linger() {
        auto now = Clock::now();
        std::erase_if(lingering, [&](Lingering& l) {
            for (int k = 0; k < READS_PER_POLL; ++k) {
                asio::error_code ec;
                l.s.read_some(asio::buffer(rx), ec);
                if (would_block(ec)) return now >= l.until;
                if (ec) return true;
            }
            return now >= l.until;
        });
    }

    // The socket died or timed out: the notice depends on what it was.
    void lose() {
        Phase was = phase;
        drop_socket();
        if (hosting) {
            if (was == Phase::live) push(Ev::peer_lost);  // a stranger that never greeted goes quietly
        } else {
            push(was == Phase::live ? Ev::host_lost : Ev::connect_failed);
        }
    }

    void queue_frame(NetWire::Kind kind, std::span<const std::uint8_t> payload, Clock::time_point now) {
        NetWire::append_frame(out, kind, payload);
        last_tx = now;
    }

    void flush() {
        if (!sock || phase == Phase::connecting) return;
        while (out_off < out.size()) {
            asio::error_code ec;
            std::size_t n = sock->write_some(asio::buffer(out.data() + out_off, out.size() - out_off), ec);
            if (would_block(ec)) break;
            if (ec) {
                lose();
                return;
            }
            out_off += n;
        }
        if (out_off == out.size()) {
            out.clear();
            out_off = 0;
        } else if (out.size() - out_off > MAX_UNSENT) {
            lose();
        }
    }

    void on_connect(std::uint64_t g, const asio::error_code& ec) {
        if (g != gen || !open || phase != Phase::connecting || !sock) return;
        if (ec) {
            lose();
            return;
        }
        auto now = Clock::now();
        asio::error_code ignored;
        sock->non_blocking(true, ignored);
        sock->set_option(tcp::no_delay(true), ignored);
        phase = Phase::greeting;
        greeted = 0;
        last_rx = now;
        queue_frame(NetWire::GREET, NetWire::GREETING, now);
        flush();
    }

    // A host seats only a connection that has greeted it: until then it is a
    // candidate, and a stray one (a scanner, a browser, a silent program) never
    // keeps the seat from a real player.
    void accept_all(Clock::time_point now) {
        for (int k = 0; k < 8; ++k) {
            tcp::socket s(io);
            asio::error_code ec;
            acceptor->accept(s, ec);
            if (ec) return;
            if (sock) {
                s.close(ec);  // one player at a time: anyone else is turned away
                continue;
            }
            if (candidates.size() == MAX_CANDIDATES) {
                // A new connection replaces the oldest one still silent; when all
                // have begun greeting, the newcomer is the one turned away.
                auto silent = std::find_if(candidates.begin(), candidates.end(),
                                           [](const Candidate& c) { return c.greeted == 0; });
                if (silent == candidates.end()) {
                    s.close(ec);
                    continue;
                }
                silent->s.close(ec);
                candidates.erase(silent);
            }
            s.non_blocking(true, ec);
            candidates.push_back(Candidate{std::move(s), 0, now + timing.connect_timeout});
        }
    }

    static constexpr std::array<std::uint8_t, GREETING_FRAME_SIZE> EXPECTED_GREETING = [] {
        std::array<std::uint8_t, GREETING_FRAME_SIZE> e{NetWire::GREET, 0, 0, sizeof NetWire::GREETING};
        std::copy(std::begin(NetWire::GREETING), std::end(NetWire::GREETING), e.begin() + NetWire::HEADER);
        return e;
    }();

    // Reads each candidate's greeting, never past it (what follows is the
    // player's, read once seated). The first to finish takes the seat.
    void greet_candidates(Clock::time_point now) {
        std::erase_if(candidates, [&](Candidate& c) {
            if (sock) return true;  // the seat was just taken: turned away
            asio::error_code ec;
            std::array<std::uint8_t, GREETING_FRAME_SIZE> got{};
            std::size_t n = c.s.read_some(asio::buffer(got.data(), GREETING_FRAME_SIZE - c.greeted), ec);
            if (would_block(ec)) return now >= c.deadline;
            if (ec) return true;
            for (std::size_t k = 0; k < n; ++k, ++c.greeted) {
                if (got[k] != EXPECTED_GREETING[c.greeted]) return true;  // not one of ours
            }
            if (c.greeted < GREETING_FRAME_SIZE) return now >= c.deadline;
            take_socket(std::move(c.s), Phase::live, now);
            queue_frame(NetWire::GREET, NetWire::GREETING, now);
            push(Ev::connected);
            return true;
        });
        // Those turned away before the seat was taken in this same pass.
        if (sock) drop_candidates();
    }

    void drop_candidates() {
        for (Candidate& c : candidates) {
            asio::error_code ec;
            c.s.close(ec);
        }
        candidates.clear();
    }

    // The first bytes from the host must be exactly a greeting frame; the
    // first one that differs shows it is not one of ours.
    bool take_greeting() {
        while (rx_at < rx_len && greeted < GREETING_FRAME_SIZE) {
            if (rx[rx_at] != EXPECTED_GREETING[greeted]) return false;
            ++greeted;
            ++rx_at;
        }
        if (greeted == GREETING_FRAME_SIZE) {
            phase = Phase::live;
            push(Ev::connected);
        }
        return true;
    }

    void on_frame(std::uint8_t kind, std::span<const std::uint8_t> payload) {
        if (kind != NetWire::MESSAGE) return;  // keep-alives, and kinds this build does not know
        // Anything that fails the bounded decoding is dropped like a non-dictionary.
        Json msg;
        if (NetWire::decode(payload, msg) && msg.is_object()) push(Ev::message, std::move(msg));
    }

    // Handles at most FRAMES_PER_POLL frames; bytes read past them wait in rx
    // for the next poll, and nothing more is read from the socket meanwhile.
    void read_all(Clock::time_point now) {
        int frames = 0;
        bool drained = false;  // the last read took all the socket had
        for (int k = 0; k < READS_PER_POLL && sock && phase != Phase::connecting; ++k) {
            if (rx_at == rx_len) {
                if (drained) return;
                asio::error_code ec;
                std::size_t n = sock->read_some(asio::buffer(rx), ec);
                if (would_block(ec)) return;
                if (ec) {
                    lose();
                    return;
                }
                last_rx = now;
                rx_at = 0;
                rx_len = n;
                drained = n < rx.size();
            }
            if (phase == Phase::greeting && !take_greeting()) {
                lose();
                return;
            }
            if (phase == Phase::live && rx_at < rx_len) {
                rx_at += reader.feed(rx.data() + rx_at, rx_len - rx_at,
                                     [&](std::uint8_t kind, std::span<const std::uint8_t> payload) {
                                         on_frame(kind, payload);
                                         return ++frames < FRAMES_PER_POLL;
                                     });
                if (frames >= FRAMES_PER_POLL) return;
            }
        }
    }

    void check_times(Clock::time_point now) {
        if (!sock) return;
        if (phase == Phase::connecting || phase == Phase::greeting) {
            if (now >= deadline) lose();
        } else if (phase == Phase::live) {
            if (now - last_rx > timing.peer_timeout) {
                lose();
            } else if (now - last_tx >= timing.heartbeat) {
                queue_frame(NetWire::KEEPALIVE, {}, now);
            }
        }
    }

    // The peer is gone or out of reach: this link closes after the frame.
    void tell_left(const char* reason) {
        net.connected = false;
        close_gen = gen;
        if (net.left) net.left(reason);
    }

    void deliver() {
        delivering.swap(events);
        for (Event& e : delivering) {
            if (e.gen != gen || !open) continue;  // a notice before closed or replaced this link
            switch (e.kind) {
            case Ev::connected:
                net.connected = true;
                net.status = TXT_FOUND;
                if (!hosting) net.send(Json{{"t", "hello"}, {"v", VERSION}});
                if (net.joined) net.joined();
                break;
            case Ev::message:
                if (net.message) net.message(e.msg);
                break;
            case Ev::peer_lost:
                // Main may have cleared `connected` to drop this peer without a word.
                if (net.connected) tell_left(TXT_PEER_LEFT);
                break;
            case Ev::connect_failed:
                net.status = TXT_NO_CONNECTION;
                tell_left(TXT_NO_CONNECTION);
                break;
            case Ev::host_lost:
                // The client hears both that its peer left and that the host is gone;
                // the host's text is the one left showing.
                if (net.connected) {
                    tell_left(TXT_PEER_LEFT);
                    if (e.gen != gen || !open) break;
                }
                tell_left(TXT_HOST_LEFT);
                break;
            }
        }
        delivering.clear();
    }
};

Net::Net() : Net(Timing{}) {}

Net::Net(Timing timing) : impl_(std::make_unique<Impl>(*this, timing)) {}

Net::~Net() {
    close();
    // Leaving the game: a short wait for the peer to close its end, then go anyway.
    auto until = Clock::now() + std::chrono::milliseconds(200);
    while (!impl_->lingering.empty() && Clock::now() < until) {
        impl_->linger();
        if (!impl_->lingering.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool Net::host(int port) {
    close();
    Impl& m = *impl_;
    tcp::acceptor a(m.io);
    // Dual-stack first, so a client may come by IPv4 or IPv6; plain IPv4 where
    // the machine has no IPv6 at all.
    auto listen_on = [&](const tcp& proto) -> asio::error_code {
        asio::error_code ec;
        if (a.is_open()) a.close(ec);
        a.open(proto, ec);
        if (!ec && proto == tcp::v6()) a.set_option(asio::ip::v6_only(false), ec);
        if (!ec) a.set_option(tcp::acceptor::reuse_address(true), ec);
        if (!ec) a.bind(tcp::endpoint(proto, static_cast<unsigned short>(port)), ec);
        if (!ec) a.listen(4, ec);
        if (!ec) a.non_blocking(true, ec);
        return ec;
    };
    asio::error_code ec = asio::error::invalid_argument;
    if (port >= 0 && port <= 65535) {
        ec = listen_on(tcp::v6());
        if (ec && ec != asio::error::address_in_use && ec != asio::error::access_denied) ec = listen_on(tcp::v4());
    }
    if (ec) {
        asio::error_code ignored;
        a.close(ignored);
        status = "Impossible d'ouvrir le port " + std::to_string(port) + " (déjà pris ?).";
        return false;
    }
    m.start_link();
    m.hosting = true;
    m.acceptor.emplace(std::move(a));
    m.port = m.acceptor->local_endpoint(ec).port();
    is_host = true;
    status = TXT_WAITING;
    return true;
}

bool Net::join(const std::string& address, int port) {
    close();
    Impl& m = *impl_;
    std::string literal = trim_blanks(address);
    if (literal == "localhost") literal = "127.0.0.1";
    // Only literals: parsing them never asks a name server anything. The
    // parser stops at a NUL, so a text with one is not the address it shows.
    asio::error_code ec;
    asio::ip::address ip = asio::ip::make_address(literal, ec);
    if (ec || literal.empty() || literal.find('\0') != std::string::npos) {
        status = "Adresse invalide : " + address + ". Tape une adresse comme 192.168.1.12.";
        return false;
    }
    tcp::socket s(m.io);
    if (port >= 1 && port <= 65535)
        s.open(ip.is_v6() ? tcp::v6() : tcp::v4(), ec);
    else
        ec = asio::error::invalid_argument;
    if (ec) {
        status = "Adresse invalide : " + address;
        return false;
    }
    m.start_link();
    m.hosting = false;
    m.sock.emplace(std::move(s));
    m.phase = Impl::Phase::connecting;
    m.deadline = Clock::now() + m.timing.connect_timeout;
    m.sock->async_connect(tcp::endpoint(ip, static_cast<unsigned short>(port)),
                          [&m, g = m.gen](const asio::error_code& e) { m.on_connect(g, e); });
    is_host = false;
    status = "Connexion à " + address + "…";
    return true;
}

void Net::close() {
    Impl& m = *impl_;
    if (m.open) {
        m.say_goodbye();
        m.drop_candidates();
        if (m.acceptor) {
            asio::error_code ec;
            m.acceptor->close(ec);
            m.acceptor.reset();
        }
    }
    m.open = false;
    m.hosting = false;
    m.port = 0;
    m.phase = Impl::Phase::idle;
    m.close_gen = 0;
    m.events.clear();
    connected = false;
}

void Net::send(const nlohmann::ordered_json& msg) {
    Impl& m = *impl_;
    if (!m.open || !m.sock || m.phase != Impl::Phase::live || !connected) return;
    if (!NetWire::append_message(m.out, msg)) {
        std::fprintf(stderr, "réseau : message trop long, non envoyé\n");
        return;
    }
    m.last_tx = Clock::now();
    m.flush();
}

void Net::poll() {
    Impl& m = *impl_;
    if (m.polling) return;  // a notice handler polling again would reorder notices
    m.polling = true;
    if (m.close_gen != 0) {
        if (m.close_gen == m.gen && m.open) close();
        m.close_gen = 0;
    }
    m.io.restart();
    m.io.poll();
    if (!m.lingering.empty()) m.linger();
    if (m.open) {
        auto now = Clock::now();
        if (m.acceptor) {
            m.accept_all(now);
            m.greet_candidates(now);
        }
        m.read_all(now);
        m.check_times(now);
        m.flush();
    }
    m.deliver();
    m.polling = false;
}

bool Net::peer() const { return impl_->open; }

std::uint64_t Net::link_id() const { return impl_->open ? impl_->gen : 0; }

int Net::local_port() const { return impl_->open && impl_->hosting ? impl_->port : 0; }

std::vector<std::string> Net::local_addresses() {
    std::vector<std::string> all;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return all;
    for (ifaddrs* p = list; p; p = p->ifa_next) {
        if (!p->ifa_addr || p->ifa_addr->sa_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(p->ifa_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) all.emplace_back(text);
    }
    freeifaddrs(list);
    return _pick_addresses(std::move(all));
}

std::vector<std::string> Net::_pick_addresses(std::vector<std::string> all) {
    std::erase_if(all, [](const std::string& a) {
        return std::count(a.begin(), a.end(), '.') != 3 || a.starts_with("127.") || a.starts_with("169.254.");
    });
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}
