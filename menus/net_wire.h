#pragma once
// The bytes of the network link: length-prefixed frames, and the bounded CBOR
// reader that turns a frame back into a dictionary. The peer may be hostile, so
// everything here is bounded: frame size, nesting, container size, string size.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

namespace NetWire {

// A frame is a 4-byte header, kind then a 24-bit big-endian length, then the payload.
constexpr std::size_t HEADER = 4;
constexpr std::size_t MAX_FRAME = 16 * 1024;  // payload bytes
constexpr int MAX_DEPTH = 8;                  // nested arrays and maps, the outer one counts
constexpr std::size_t MAX_ENTRIES = 256;      // items of an array, pairs of a map
constexpr std::size_t MAX_STRING = 1024;      // bytes of one text (keys included)

enum Kind : std::uint8_t {
    KEEPALIVE = 0,  // empty; keeps a quiet link from timing out
    GREET = 1,      // payload GREETING; both ends send it once before anything else
    MESSAGE = 2,    // payload: one CBOR dictionary
};

// Both ends say this first, so a stray program on the port is never taken for a player.
inline constexpr std::uint8_t GREETING[8] = {'F', 'U', 'L', 'G', 'A', 'D', 'E', 'S'};

// Appends one frame of `kind` carrying `payload`. The payload must fit MAX_FRAME.
void append_frame(std::vector<std::uint8_t>& out, Kind kind, std::span<const std::uint8_t> payload);

// Appends `msg` as one MESSAGE frame; false (and `out` unchanged) when it would not fit.
bool append_message(std::vector<std::uint8_t>& out, const nlohmann::ordered_json& msg);

// Decodes exactly one CBOR value filling all of `bytes`: integers (64-bit signed
// range), floats, booleans, null, texts, arrays and maps with text keys.
// Byte strings, tags, indefinite lengths, duplicate keys, invalid UTF-8, trailing
// bytes and anything past the limits above make it fail. On failure `out` is null.
bool decode(std::span<const std::uint8_t> bytes, nlohmann::ordered_json& out);

// Cuts a byte stream into frames. Frames longer than MAX_FRAME are skipped as
// they stream by, never buffered, so the stream stays in step after them.
class FrameReader {
public:
    FrameReader() { payload_.reserve(MAX_FRAME); }

    // Calls on_frame(kind, payload) for each whole frame in order; it returns false
    // to stop reading right after that frame. Returns the bytes taken: all `n`
    // unless stopped, and then the caller feeds the rest later, from where it stopped.
    template <class OnFrame>
    std::size_t feed(const std::uint8_t* p, std::size_t n, OnFrame&& on_frame) {
        const std::size_t given = n;
        while (n > 0) {
            if (head_len_ < HEADER) {
                head_[head_len_++] = *p++;
                --n;
                if (head_len_ < HEADER) continue;
                need_ = (std::size_t(head_[1]) << 16) | (std::size_t(head_[2]) << 8) | head_[3];
                skipping_ = need_ > MAX_FRAME;
                payload_.clear();
            } else {
                std::size_t take = n < need_ ? n : need_;
                if (!skipping_) payload_.insert(payload_.end(), p, p + take);
                p += take;
                n -= take;
                need_ -= take;
            }
            if (head_len_ == HEADER && need_ == 0) {
                head_len_ = 0;
                if (!skipping_ && !on_frame(head_[0], std::span<const std::uint8_t>(payload_))) return given - n;
            }
        }
        return given;
    }

    void reset() {
        head_len_ = 0;
        need_ = 0;
        skipping_ = false;
        payload_.clear();
    }

private:
    std::uint8_t head_[HEADER] = {};
    std::size_t head_len_ = 0;
    std::size_t need_ = 0;
    bool skipping_ = false;
    std::vector<std::uint8_t> payload_;
};

}  // namespace NetWire
