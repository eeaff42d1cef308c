// A scripted other player on loopback: it speaks the link's wire format by
// hand (greeting, frames, CBOR dictionaries), so a test can send a Main
// exactly what a hostile or broken program would, and read what Main says.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <asio/buffer.hpp>
#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/write.hpp>

#include "menus/net_wire.h"

class NetPeer {
public:
    using Json = nlohmann::ordered_json;
    using tcp = asio::ip::tcp;

    // As the host: listens on a free loopback port and returns it.
    int listen() {
        acceptor_.emplace(io_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
        acceptor_->non_blocking(true);
        return acceptor_->local_endpoint().port();
    }
    // Takes the joining Main's connection if it has come, and greets it.
    bool accept() {
        if (open_) return true;
        asio::error_code ec;
        acceptor_->accept(sock_, ec);
        if (ec) return false;
        start();
        greet();
        return true;
    }
    // As a client: connects to a Main hosting on `port`; `greet` false leaves
    // the greeting unsaid, as a stray program would.
    void connect(int port, bool greet_it = true) {
        sock_.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
        start();
        if (greet_it) greet();
    }

    void greet() {
        std::vector<std::uint8_t> out;
        NetWire::append_frame(out, NetWire::GREET, NetWire::GREETING);
        write(out);
    }
    void send(const Json& msg) {
        std::vector<std::uint8_t> out;
        if (NetWire::append_message(out, msg)) write(out);
    }
    void close() {
        asio::error_code ec;
        sock_.shutdown(tcp::socket::shutdown_both, ec);
        sock_.close(ec);
        open_ = false;
    }

    // Reads what has arrived; false once the other end has closed.
    bool poll() {
        if (!open_) return false;
        std::uint8_t buf[4096];
        for (;;) {
            asio::error_code ec;
            const std::size_t n = sock_.read_some(asio::buffer(buf), ec);
            if (ec == asio::error::would_block || ec == asio::error::try_again) return true;
            if (ec) {
                closed_ = true;
                return false;
            }
            reader_.feed(buf, n, [this](std::uint8_t kind, std::span<const std::uint8_t> payload) {
                Json m;
                if (kind == NetWire::MESSAGE && NetWire::decode(payload, m)) got.push_back(std::move(m));
                return true;
            });
        }
    }
    bool closed() {
        poll();
        return closed_;
    }
    // The first message received of kind `t` not taken yet, taken.
    std::optional<Json> take(const std::string& t) {
        poll();
        for (auto it = got.begin(); it != got.end(); ++it) {
            if (it->contains("t") && (*it)["t"] == t) {
                Json m = *it;
                got.erase(it);
                return m;
            }
        }
        return std::nullopt;
    }

    std::vector<Json> got;

private:
    void start() {
        sock_.non_blocking(true);
        sock_.set_option(tcp::no_delay(true));
        open_ = true;
        closed_ = false;
        reader_.reset();
    }
    void write(const std::vector<std::uint8_t>& bytes) {
        // Blocking writes on a non-blocking socket: small frames, a loopback peer.
        std::size_t off = 0;
        while (off < bytes.size()) {
            asio::error_code ec;
            off += sock_.write_some(asio::buffer(bytes.data() + off, bytes.size() - off), ec);
            if (ec == asio::error::would_block || ec == asio::error::try_again) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            } else if (ec) {
                return;
            }
        }
    }

    asio::io_context io_;
    std::optional<tcp::acceptor> acceptor_;
    tcp::socket sock_{io_};
    NetWire::FrameReader reader_;
    bool open_ = false, closed_ = false;
};
