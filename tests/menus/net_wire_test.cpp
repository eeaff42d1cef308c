/*
 * Checks the wire format from both ends: JSON messages must survive encoding and decoding, and
 * malformed or oversized CBOR must be refused. Helpers build payloads either through the JSON
 * library's own encoder or byte by byte, so inputs that NetWire would not write itself can still
 * reach decode. The later tests pack frames into one stream and feed it to a FrameReader in
 * pieces, the reader keeping a partial frame between calls. The corpus test runs both paths on
 * stored files.
 */
#include "menus/net_wire.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <span>
#include <string>
#include <vector>

using Json = nlohmann::ordered_json;
using Bytes = std::vector<std::uint8_t>;

namespace {

Json act_message() {
    return Json{{"t", "act"},
                {"n", 7},
                {"a", {{"kind", "play"}, {"hi", 3}, {"keep", {0, 2, 5}}}},
                {"sig", "0123456789abcdef0123456789abcdef"},
                {"gid", 2}};
}

// Uses the JSON library's encoder rather than append_message, so payloads beyond NetWire's limits
// can be built and carry no frame header.
Bytes cbor(const Json& j) {
    Bytes b;
    Json::to_cbor(j, b);
    return b;
}

bool decodes(const Bytes& b) {
    Json out;
    return NetWire::decode(b, out);
}

// `depth` arrays inside one another, the innermost empty.
Bytes nested_arrays(int depth) {
    // 0x81 opens an array of one item and 0x80 is an empty array, so depth 3 gives 81 81 80. Depth
    // must be at least 1, since back() needs an element.
    Bytes b(std::size_t(depth), 0x81);
    b.back() = 0x80;
    return b;
}

// A map {"s": <text of n bytes>} whose text is the given bytes.
Bytes map_with_text(const Bytes& text) {
    // 0xA1 is a map of one pair, 0x61 a one-byte text key and 0x79 a text with a two-byte
    // big-endian length, so text may hold at most 65535 bytes. C0 AF becomes A1 61 73 79 00 02 C0
    // AF.
    Bytes b = {0xA1, 0x61, 's', 0x79, std::uint8_t(text.size() >> 8), std::uint8_t(text.size())};
    b.insert(b.end(), text.begin(), text.end());
    return b;
}

}  // namespace

TEST(NetWire, MessagesComeBackUnchanged) {
    const Json cases[] = {
        act_message(),
        Json{{"t", "hello"}, {"v", 16}},
        Json{{"t", "start"},
             {"seed", 999999},
             {"first", 1},
             {"setup", {{"houle", 2}, {"sides", {{{"type", 0}}, {{"type", 3}}}}}},
             {"gid", 12}},
        Json{{"t", "pause"}, {"on", true}, {"gid", 0}},
        Json{{"t", "bye"}, {"why", "version"}},
        Json{{"t", "Équipage à l'abordage…"}, {"x", nullptr}, {"f", 2.5}, {"no", false}},
        Json{{"min", std::numeric_limits<std::int64_t>::min()},
             {"max", std::numeric_limits<std::int64_t>::max()},
             {"neg", -1},
             {"empty", Json::object()},
             {"list", Json::array()}},
    };
    for (const Json& msg : cases) {
        Bytes frame;
        ASSERT_TRUE(NetWire::append_message(frame, msg));
        ASSERT_GE(frame.size(), NetWire::HEADER);
        EXPECT_EQ(frame[0], NetWire::MESSAGE);
        // The length is three bytes, highest first, and leaves out the header: 00 01 2C means 300
        // payload bytes.
        std::size_t len = (std::size_t(frame[1]) << 16) | (std::size_t(frame[2]) << 8) | frame[3];
        ASSERT_EQ(len, frame.size() - NetWire::HEADER);
        Json back;
        ASSERT_TRUE(NetWire::decode(std::span(frame).subspan(NetWire::HEADER), back)) << msg.dump();
        EXPECT_EQ(back, msg);
        // JSON equality treats 2 and 2.0 as the same number, while their text differs, so this
        // also catches a number that changed type on the way.
        EXPECT_EQ(back.dump(), msg.dump()) << "key order is kept";
    }
}

TEST(NetWire, EveryCutOfAMessageFails) {
    Bytes whole = cbor(act_message());
    for (std::size_t n = 0; n < whole.size(); ++n)
        EXPECT_FALSE(decodes(Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(n)))) << n;
    // A lone 0x00 is a valid CBOR integer, so the refusal shows that one item must use up the
    // whole payload.
    Bytes longer = whole;
    longer.push_back(0x00);
    EXPECT_FALSE(decodes(longer)) << "trailing bytes";
    EXPECT_TRUE(decodes(whole));
}

TEST(NetWire, LimitsHoldAtTheirEdges) {
    EXPECT_TRUE(decodes(nested_arrays(NetWire::MAX_DEPTH)));
    EXPECT_FALSE(decodes(nested_arrays(NetWire::MAX_DEPTH + 1)));

    Json wide = Json::array();
    for (std::size_t k = 0; k < NetWire::MAX_ENTRIES; ++k) wide.push_back(int(k));
    EXPECT_TRUE(decodes(cbor(wide)));
    wide.push_back(0);
    EXPECT_FALSE(decodes(cbor(wide)));

    // A map's limit counts pairs, not keys and values separately: MAX_ENTRIES pairs still pass.
    Json map = Json::object();
    for (std::size_t k = 0; k < NetWire::MAX_ENTRIES; ++k) {
        std::string key = "k";  // appended: "k" + to_string trips a false GCC 12 warning at -O3
        key += std::to_string(k);
        map[key] = 1;
    }
    EXPECT_TRUE(decodes(cbor(map)));
    map["one too many"] = 1;
    EXPECT_FALSE(decodes(cbor(map)));

    EXPECT_TRUE(decodes(cbor(Json{{"s", std::string(NetWire::MAX_STRING, 'a')}})));
    EXPECT_FALSE(decodes(cbor(Json{{"s", std::string(NetWire::MAX_STRING + 1, 'a')}})));
    EXPECT_FALSE(decodes(cbor(Json{{std::string(NetWire::MAX_STRING + 1, 'k'), 1}}))) << "long key";

    Bytes big(NetWire::MAX_FRAME + 1, 0);
    EXPECT_FALSE(decodes(big));

    Bytes frame;
    // The text alone fills MAX_FRAME, so the map, key and length bytes around it push the payload
    // over.
    EXPECT_FALSE(NetWire::append_message(frame, Json{{"a", std::string(NetWire::MAX_FRAME, 'x')}}));
    EXPECT_TRUE(frame.empty()) << "a refused message leaves nothing behind";
}

TEST(NetWire, HostileBytesAreRefused) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Several rows sit just past a boundary. 1B 80 00... is 2^63, one above the signed maximum,
    // and 3B with the same digits is -1 - 2^63, one below the minimum. 99 00 FF announces 255
    // items and brings one. Among the texts, C0 AF spells a slash in two bytes, ED A0 80 is U+D800
    // and F4 90 80 80 is U+110000.
    const Case cases[] = {
        {"nothing", {}},
        {"byte string", {0xA1, 0x61, 'b', 0x42, 1, 2}},
        {"tag", {0xC1, 0x00}},
        {"indefinite array", {0x9F, 0x01, 0xFF}},
        {"indefinite map", {0xBF, 0x61, 'a', 0x01, 0xFF}},
        {"indefinite text", {0x7F, 0x61, 'a', 0xFF}},
        {"undefined", {0xA1, 0x61, 'u', 0xF7}},
        {"simple value", {0xA1, 0x61, 'u', 0xF8, 0x20}},
        {"stray break", {0xFF}},
        {"reserved length code", {0x1C}},
        {"integer beyond 64-bit signed", {0x1B, 0x80, 0, 0, 0, 0, 0, 0, 0}},
        {"negative beyond 64-bit signed", {0x3B, 0x80, 0, 0, 0, 0, 0, 0, 0}},
        {"array claiming more than it holds", {0x99, 0x00, 0xFF, 0x01}},
        {"map claiming more than it holds", {0xB8, 0xFF, 0x61, 'a', 0x01}},
        {"text claiming more than it holds", {0x79, 0x03, 0xFF, 'a'}},
        {"integer key", {0xA1, 0x01, 0x02}},
        {"array key", {0xA1, 0x80, 0x02}},
        {"duplicate key", {0xA2, 0x61, 'a', 0x01, 0x61, 'a', 0x02}},
        {"overlong slash", map_with_text({0xC0, 0xAF})},
        {"overlong three bytes", map_with_text({0xE0, 0x80, 0xAF})},
        {"surrogate", map_with_text({0xED, 0xA0, 0x80})},
        {"beyond U+10FFFF", map_with_text({0xF4, 0x90, 0x80, 0x80})},
        {"F5 lead byte", map_with_text({0xF5, 0x80, 0x80, 0x80})},
        {"lone continuation", map_with_text({'a', 0x80})},
        {"cut sequence", map_with_text({'a', 0xC3})},
        {"bad key", {0xA1, 0x62, 0xC3, 0x28, 0x01}},
    };
    for (const Case& c : cases) {
        // Starts as a string so that a null afterwards can only come from decode clearing it.
        Json out = "untouched";
        EXPECT_FALSE(NetWire::decode(c.bytes, out)) << c.what;
        EXPECT_TRUE(out.is_null()) << c.what;
    }
    // Valid sequences of two, three and four bytes pass through the same wrapper, so the refusals
    // above come from the text and not from the map around it.
    EXPECT_TRUE(decodes(map_with_text({0xC3, 0x89, 0xE2, 0x80, 0xA6, 0xF0, 0x9F, 0x8C, 0x8A}))) << "É … and a wave";
}

TEST(NetWire, FloatsOfEveryWidthDecode) {
    Json out;
    // 3E00 has exponent 15, which means 2^0, and half of the fraction range set: 1.5. All three
    // values are exact in binary, so plain equality holds.
    ASSERT_TRUE(NetWire::decode(Bytes{0xF9, 0x3E, 0x00}, out));
    EXPECT_EQ(out.get<double>(), 1.5);
    ASSERT_TRUE(NetWire::decode(Bytes{0xFA, 0x40, 0x20, 0x00, 0x00}, out));
    EXPECT_EQ(out.get<double>(), 2.5);
    ASSERT_TRUE(NetWire::decode(Bytes{0xFB, 0xC0, 0x08, 0, 0, 0, 0, 0, 0}, out));
    EXPECT_EQ(out.get<double>(), -3.0);
}

TEST(NetWire, FrameReaderCutsAnyChunkingAlike) {
    Bytes stream;
    NetWire::append_frame(stream, NetWire::GREET, NetWire::GREETING);
    NetWire::append_frame(stream, NetWire::KEEPALIVE, {});
    ASSERT_TRUE(NetWire::append_message(stream, act_message()));
    // A frame too long to keep: skipped as it streams by.
    Bytes huge(NetWire::MAX_FRAME + 1, 0xAB);
    NetWire::append_frame(stream, NetWire::MESSAGE, huge);
    Bytes full(NetWire::MAX_FRAME, 0xCD);
    NetWire::append_frame(stream, NetWire::MESSAGE, full);
    NetWire::append_frame(stream, NetWire::Kind(9), Bytes{1, 2, 3});

    struct Got {
        std::uint8_t kind;
        std::size_t size;
        bool operator==(const Got&) const = default;
    };
    const std::vector<Got> want = {{NetWire::GREET, 8},
                                   {NetWire::KEEPALIVE, 0},
                                   {NetWire::MESSAGE, cbor(act_message()).size()},
                                   {NetWire::MESSAGE, NetWire::MAX_FRAME},
                                   {9, 3}};
    // One byte at a time splits every header, 3 moves the cuts around, and the last size hands
    // over the whole stream at once. The skipped frame lies between kept ones, so the reader must
    // find the next header exactly.
    for (std::size_t chunk : {std::size_t(1), std::size_t(3), std::size_t(1000), stream.size()}) {
        NetWire::FrameReader reader;
        std::vector<Got> got;
        for (std::size_t at = 0; at < stream.size(); at += chunk) {
            std::size_t n = std::min(chunk, stream.size() - at);
            reader.feed(stream.data() + at, n, [&](std::uint8_t kind, std::span<const std::uint8_t> p) {
                got.push_back({kind, p.size()});
                return true;
            });
        }
        EXPECT_EQ(got, want) << "chunk " << chunk;
    }
}

TEST(NetWire, FrameReaderStopsWhenAskedAndTakesUpWhereItStopped) {
    Bytes stream;
    // The kind tells the payload size: kind 12 carries two bytes, and kind 10 is an empty frame.
    for (std::uint8_t k = 0; k < 5; ++k) NetWire::append_frame(stream, NetWire::Kind(10 + k), Bytes(k, k));
    NetWire::FrameReader reader;
    std::vector<std::uint8_t> kinds;
    std::size_t at = 0;
    int feeds = 0;
    // The cap on feeds turns a reader that makes no progress into a failed test instead of an
    // endless loop.
    while (at < stream.size() && feeds < 10) {
        ++feeds;
        // feed returns the bytes it consumed, up to the end of the frame whose callback returned
        // false. The calls deliver 10 and 11, then 12 and 13, then 14: three feeds.
        at += reader.feed(stream.data() + at, stream.size() - at,
                          [&](std::uint8_t kind, std::span<const std::uint8_t> p) {
                              EXPECT_EQ(p.size(), std::size_t(kind - 10));
                              kinds.push_back(kind);
                              return kinds.size() % 2 != 0;  // stop after every second frame
                          });
    }
    EXPECT_EQ(kinds, (std::vector<std::uint8_t>{10, 11, 12, 13, 14}));
    EXPECT_EQ(feeds, 3);
    EXPECT_EQ(at, stream.size());
}

// Every input the fuzzer kept, as one payload and as a stream of frames: a
// refusal leaves nothing behind, and whatever is accepted encodes again to a
// message that decodes to the same value.
TEST(NetWireCorpus, EveryFileDecodesSafely) {
    namespace fs = std::filesystem;
    const fs::path corpus = fs::path(FULGADES_TEST_DATA) / "net_corpus";
    ASSERT_TRUE(fs::is_directory(corpus));
    auto check = [](std::span<const std::uint8_t> bytes) {
        Json msg;
        if (!NetWire::decode(bytes, msg)) {
            EXPECT_TRUE(msg.is_null());
            return;
        }
        Bytes frame;
        if (!NetWire::append_message(frame, msg)) return;  // floats may widen past the frame size
        Json back;
        ASSERT_TRUE(NetWire::decode(std::span(frame).subspan(NetWire::HEADER), back));
        // Comparing text also holds for a NaN, which prints as null but is unequal to itself.
        EXPECT_EQ(back.dump(), msg.dump());
    };
    int files = 0;
    for (const auto& e : fs::directory_iterator(corpus)) {
        if (!e.is_regular_file()) continue;
        ++files;
        SCOPED_TRACE(e.path().filename().string());
        std::ifstream in(e.path(), std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration. Stream
        // buffer iterators keep whitespace bytes.
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        check(bytes);
        NetWire::FrameReader reader;
        std::size_t at = 0;
        while (at < bytes.size()) {
            at += reader.feed(bytes.data() + at, bytes.size() - at,
                              [&](std::uint8_t kind, std::span<const std::uint8_t> p) {
                                  EXPECT_LE(p.size(), NetWire::MAX_FRAME);
                                  if (kind == NetWire::MESSAGE) check(p);
                                  return true;
                              });
        }
    }
    // Without this, an almost empty corpus directory would pass unnoticed.
    EXPECT_GT(files, 10);
}
