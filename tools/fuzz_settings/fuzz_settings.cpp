// Feeds arbitrary bytes to the settings reader: it must never crash, and
// whatever it accepts must write back to a text that reads the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/settings_file.h"

namespace {
int64_t six_px(std::string_view s) {
    int64_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 6 : 0;
    return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto s = Settings::from_text(text, six_px);
    if (!s) return 0;
    const auto again = Settings::from_text(s->to_text(), six_px);
    if (!again || !(*again == *s)) std::abort();
    return 0;
}
