// Feeds arbitrary bytes to the network decoder, whole and as a byte stream cut
// into frames: it must never crash, and whatever it accepts must encode again
// to a message that decodes to the same value.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "menus/net_wire.h"

namespace {

using Json = nlohmann::ordered_json;

void check_one(std::span<const std::uint8_t> bytes) {
    Json msg;
    if (!NetWire::decode(bytes, msg)) {
        if (!msg.is_null()) std::abort();  // a refusal leaves nothing behind
        return;
    }
    std::vector<std::uint8_t> frame;
    if (!NetWire::append_message(frame, msg)) return;  // floats may widen past the frame size
    Json back;
    if (!NetWire::decode(std::span(frame).subspan(NetWire::HEADER), back)) std::abort();
    if (back.dump() != msg.dump()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    check_one(bytes);
    // The same bytes as the link reads them: a stream of frames, in uneven
    // chunks, stopping now and then and taking up where it stopped.
    NetWire::FrameReader reader;
    std::size_t at = 0, chunk = 1 + (size ? data[0] % 61 : 0);
    int frames = 0;
    while (at < size) {
        const std::size_t n = std::min(chunk, size - at);
        const std::size_t took = reader.feed(data + at, n, [&](std::uint8_t kind, std::span<const std::uint8_t> p) {
            if (p.size() > NetWire::MAX_FRAME) std::abort();
            if (kind == NetWire::MESSAGE) check_one(p);
            return ++frames % 3 != 0;
        });
        if (took > n || (took < n && frames % 3 != 0)) std::abort();  // only a stop leaves bytes over
        at += took;
        chunk = chunk * 7 % 61 + 1;
    }
    return 0;
}
