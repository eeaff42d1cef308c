// The seeded generator behind every random number of the sound code, so that
// the same seed gives the same sounds on every machine.
#pragma once

#include <cstdint>
#include <random>

namespace audio {

class Rng {
public:
    explicit Rng(uint64_t seed = 0) : g_(seed) {}
    void seed(uint64_t s) { g_.seed(s); }
    // Uniform in [0, 1).
    double unit() { return static_cast<double>(g_() >> 11) * 0x1.0p-53; }
    double uniform(double lo, double hi) { return lo + (hi - lo) * unit(); }
    // Uniform in 0..n-1, without the bias of a plain remainder.
    uint64_t below(uint64_t n) {
        if (n <= 1) return 0;
        const uint64_t limit = UINT64_MAX - UINT64_MAX % n;
        uint64_t x;
        do x = g_(); while (x >= limit);
        return x % n;
    }

private:
    std::mt19937_64 g_;
};

}  // namespace audio
