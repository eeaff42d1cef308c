#pragma once
// The link of the two-computer game: one machine hosts on a port and takes a
// single client, the other joins it by address; then both exchange dictionaries,
// reliably and in order, over TCP. Net knows nothing of the match: Main gives
// the messages their meaning.
//
// Everything happens on the main thread: poll() once per frame, before the frame
// step, delivers the notices; a close that follows a loss is carried out by the
// next poll(), so after the frame that saw the loss and never inside a notice.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class Net {
public:
    static constexpr int PORT = 24680;
    static constexpr int VERSION = 16;

    // How long the link waits. The game uses the defaults; tests shorten them.
    struct Timing {
        // Nobody answering a join (or a stray connection never greeting the host).
        std::chrono::milliseconds connect_timeout{5000};
        // Silence after which a connected peer counts as gone.
        std::chrono::milliseconds peer_timeout{20000};
        // A quiet link sends a keep-alive this often, so only a dead peer falls silent.
        std::chrono::milliseconds heartbeat{2000};
    };

    Net();
    explicit Net(Timing timing);
    ~Net();  // closes the link properly, so the peer learns of it at once
    Net(const Net&) = delete;
    Net& operator=(const Net&) = delete;

    bool is_host = false;    // the last link opened was a host; kept by close()
    bool connected = false;  // a peer is connected and messages may be sent
    std::string status;      // the lobby's status line

    // The three notices, connected by Main; called from poll() only.
    std::function<void(const nlohmann::ordered_json&)> message;
    std::function<void()> joined;
    std::function<void(const std::string&)> left;

    // Port 0 takes any free port (see local_port).
    bool host(int port = PORT);
    // An IPv4 or IPv6 literal, or "localhost"; never a name to look up.
    bool join(const std::string& address, int port = PORT);
    void close();
    void send(const nlohmann::ordered_json& msg);

    // Once per frame: never blocks, runs the link and delivers its notices.
    void poll();

    bool peer() const;              // a link endpoint is open (host waiting, joining or connected)
    std::uint64_t link_id() const;  // tells one link from the next; 0 when none is open
    int local_port() const;         // the port a host link listens on, 0 otherwise

    // The machine's addresses worth giving to the other player.
    static std::vector<std::string> local_addresses();
    // The filter of local_addresses, over any list of address texts.
    static std::vector<std::string> _pick_addresses(std::vector<std::string> all);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
