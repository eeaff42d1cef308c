/*
 * Builds outgoing frames and reads CBOR payloads back into JSON values. Both append functions add
 * to the end of the caller's buffer and share put_header() for the four leading bytes. decode()
 * runs a Reader over one payload: it descends recursively through arrays and maps while a single
 * pointer moves forward. A failure at some depth returns false through the levels above, and
 * decode() then discards what was half built. Lengths and counts are compared with the bytes left
 * before memory is read or reserved for them.
 */
#include "menus/net_wire.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace NetWire {

namespace {

void put_header(std::uint8_t* h, Kind kind, std::size_t len) {
    h[0] = kind;
    h[1] = std::uint8_t(len >> 16);
    h[2] = std::uint8_t(len >> 8);
    h[3] = std::uint8_t(len);
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool valid_utf8(const std::uint8_t* s, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        std::uint8_t c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        std::uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        // C0 and C1 could only begin overlong two-byte forms, so the range starts at C2. The
        // narrowed second byte does the same work for longer forms: E0 A0 is U+0800, ED 9F stops
        // just below the surrogates at U+D800, F0 90 is U+10000 and F4 8F ends at U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        // Must come before the next bytes are looked at, as a sequence may be cut off by the end
        // of the text.
        if (n - i < len) return false;
        if (s[i + 1] < lo || s[i + 1] > hi) return false;
        for (std::size_t k = 2; k < len; ++k)
            if ((s[i + k] & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}

// Widens a 16-bit float. Exponent 0 holds the subnormals, without the implied 1024; exponent 31
// holds infinity and NaN. 0x3C00 has exponent 15 and mantissa 0, so 1024 * 2^-10 = 1.0.
double half_to_double(std::uint16_t h) {
    int exp = (h >> 10) & 0x1F;
    int mant = h & 0x3FF;
    double v;
    if (exp == 0)
        v = std::ldexp(mant, -24);
    else if (exp != 31)
        v = std::ldexp(mant + 1024, exp - 25);
    else
        v = mant == 0 ? std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
    return (h & 0x8000) ? -v : v;
}

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> b) : p_(b.data()), end_(b.data() + b.size()) {}

    // Reads one value, nested ones included. The top three bits of the first byte give the type,
    // the low five its argument: 0x83 is type 4 with argument 3, an array of three. Type 7
    // branches off first because its low bits select a constant or a float width.
    bool value(nlohmann::ordered_json& out, int depth) {
        std::uint8_t ib;
        if (!byte(ib)) return false;
        int major = ib >> 5;
        std::uint64_t arg;
        if (major == 7) return simple(ib & 0x1F, out);
        if (!argument(ib & 0x1F, arg)) return false;
        switch (major) {
        case 0:
            if (arg > std::uint64_t(std::numeric_limits<std::int64_t>::max())) return false;
            out = std::int64_t(arg);
            return true;
        case 1:
            if (arg > std::uint64_t(std::numeric_limits<std::int64_t>::max())) return false;
            // CBOR stores a negative n as -1 - n: argument 0 is -1, and the largest one allowed
            // gives the smallest int64 without overflow.
            out = -1 - std::int64_t(arg);
            return true;
        case 3: {
            std::string s;
            if (!text(arg, s)) return false;
            out = std::move(s);
            return true;
        }
        case 4: {
            // An item takes at least one byte, so a count above the bytes left is false and is
            // refused before the reserve. The outermost container has depth 0, which allows eight
            // levels.
            if (depth >= MAX_DEPTH || arg > MAX_ENTRIES || arg > left()) return false;
            out = nlohmann::ordered_json::array();
            auto& arr = out.get_ref<nlohmann::ordered_json::array_t&>();
            arr.reserve(arg);
            for (std::uint64_t k = 0; k < arg; ++k) {
                arr.emplace_back();
                if (!value(arr.back(), depth + 1)) return false;
            }
            return true;
        }
        case 5: {
            // A pair needs at least two bytes, one for the key and one for the value.
            if (depth >= MAX_DEPTH || arg > MAX_ENTRIES || arg > left() / 2) return false;
            out = nlohmann::ordered_json::object();
            auto& obj = out.get_ref<nlohmann::ordered_json::object_t&>();
            for (std::uint64_t k = 0; k < arg; ++k) {
                std::uint8_t kb;
                if (!byte(kb) || (kb >> 5) != 3) return false;
                std::uint64_t klen;
                std::string key;
                if (!argument(kb & 0x1F, klen) || !text(klen, key)) return false;
                // The value is read straight into its slot; a key already present gives no fresh
                // slot and fails the whole message.
                auto [slot, fresh] = obj.emplace(std::move(key), nullptr);
                if (!fresh || !value(slot->second, depth + 1)) return false;
            }
            return true;
        }
        default:  // byte strings and tags carry nothing the game sends
            return false;
        }
    }

    bool at_end() const { return p_ == end_; }

private:
    std::size_t left() const { return std::size_t(end_ - p_); }

    bool byte(std::uint8_t& b) {
        if (p_ == end_) return false;
        b = *p_++;
        return true;
    }

    bool be(std::size_t n, std::uint64_t& v) {
        if (left() < n) return false;
        v = 0;
        for (std::size_t k = 0; k < n; ++k) v = (v << 8) | *p_++;
        return true;
    }

    // Indefinite lengths (31) and the reserved codes are refused.
    bool argument(int info, std::uint64_t& arg) {
        if (info < 24) {
            arg = std::uint64_t(info);
            return true;
        }
        switch (info) {
        case 24: return be(1, arg);
        case 25: return be(2, arg);
        case 26: return be(4, arg);
        case 27: return be(8, arg);
        default: return false;
        }
    }

    bool text(std::uint64_t len, std::string& s) {
        if (len > MAX_STRING || len > left()) return false;
        if (!valid_utf8(p_, std::size_t(len))) return false;
        s.assign(reinterpret_cast<const char*>(p_), std::size_t(len));
        p_ += len;
        return true;
    }

    bool simple(int info, nlohmann::ordered_json& out) {
        std::uint64_t bits;
        switch (info) {
        case 20: out = false; return true;
        case 21: out = true; return true;
        case 22: out = nullptr; return true;
        case 25:
            if (!be(2, bits)) return false;
            out = half_to_double(std::uint16_t(bits));
            return true;
        case 26:
            if (!be(4, bits)) return false;
            out = double(std::bit_cast<float>(std::uint32_t(bits)));
            return true;
        case 27:
            if (!be(8, bits)) return false;
            out = std::bit_cast<double>(bits);
            return true;
        default:  // undefined, other simple values, a stray break
            return false;
        }
    }

    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

}  // namespace

// The payload must not point into out, because the resize may move that buffer.
void append_frame(std::vector<std::uint8_t>& out, Kind kind, std::span<const std::uint8_t> payload) {
    std::size_t at = out.size();
    out.resize(at + HEADER);
    put_header(out.data() + at, kind, payload.size());
    out.insert(out.end(), payload.begin(), payload.end());
}

// Room for the header is left first, the CBOR is written right behind it, and the header is filled
// in once the length is known. A message that is too long is cut off again, which leaves earlier
// frames in place.
bool append_message(std::vector<std::uint8_t>& out, const nlohmann::ordered_json& msg) {
    std::size_t at = out.size();
    out.resize(at + HEADER);
    nlohmann::ordered_json::to_cbor(msg, out);
    std::size_t len = out.size() - at - HEADER;
    if (len > MAX_FRAME) {
        out.resize(at);
        return false;
    }
    put_header(out.data() + at, MESSAGE, len);
    return true;
}

bool decode(std::span<const std::uint8_t> bytes, nlohmann::ordered_json& out) {
    out = nullptr;
    if (bytes.size() > MAX_FRAME) return false;
    Reader r(bytes);
    if (r.value(out, 0) && r.at_end()) return true;
    out = nullptr;
    return false;
}

}  // namespace NetWire
