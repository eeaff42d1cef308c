// The mixer under every sound of the game. Sources are mono: 16-bit buffers
// at 22050 Hz that nobody changes once made, or streams decoded ahead of time
// into a ring. The audio callback sums them in float, resampled to the device
// rate by linear interpolation, and clamps the sum. The callback never
// allocates, frees or touches a file: the main thread swaps slot contents
// under a lock held only for a few assignments, and old buffers are released
// after the lock is let go.
//
// Without a device (no sound card, the dummy driver, or a test) the mixer
// keeps its slots all the same; `render` then mixes on demand.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

namespace audio {

using Pcm = std::shared_ptr<const std::vector<int16_t>>;

inline constexpr int PCM_RATE = 22050;

// Decibels to a linear gain and back.
double db_to_gain(double db);

// A single-producer, single-consumer ring of float samples: the main thread
// writes decoded audio, the callback reads it. Fixed capacity, no locks.
class SampleRing {
public:
    explicit SampleRing(size_t capacity);
    // Empties the ring at a new size; only before a consumer sees it.
    void reset(size_t capacity);
    size_t capacity() const { return buf_.size(); }
    size_t size() const;        // samples waiting
    size_t space() const;       // samples that fit
    size_t push(const float* in, size_t n);  // producer; returns how many fit
    size_t pop(float* out, size_t n);        // consumer; returns how many were there
    bool pop_one(float& out);

private:
    std::vector<float> buf_;
    std::atomic<size_t> head_{0};  // next write, counts forever
    std::atomic<size_t> tail_{0};  // next read
};

// What a streamed source offers the callback: its rate and its ring.
class StreamSource {
public:
    virtual ~StreamSource() = default;
    virtual int rate() const = 0;
    virtual SampleRing& ring() = 0;
};

class Mixer {
public:
    static constexpr int SLOTS = 16;

    enum class Op : uint8_t { play, stop, gain };

    // One change of one slot. `play` starts a buffer (or a stream) from its
    // first sample; `gain` ramps to the new gain over the next block.
    struct Cmd {
        Op op = Op::stop;
        int slot = 0;
        Pcm pcm;
        std::shared_ptr<StreamSource> stream;
        double rate = 1.0;  // playback rate factor
        double gain = 1.0;  // linear
        bool loop = false;
    };
    static Cmd stop_cmd(int slot) {
        Cmd c;
        c.slot = slot;
        return c;
    }
    static Cmd play_cmd(int slot, Pcm pcm, double gain, bool loop, double rate = 1.0) {
        Cmd c;
        c.op = Op::play;
        c.slot = slot;
        c.pcm = std::move(pcm);
        c.rate = rate;
        c.gain = gain;
        c.loop = loop;
        return c;
    }

    // An offline mixer at `device_rate`: nothing plays until `open_device`.
    explicit Mixer(int device_rate = 48000);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Opens SDL's default output. False, and the mixer stays offline, when
    // there is none; the caller goes on without sound.
    bool open_device();
    // Stops the callback (waits for a running one) and closes the device.
    void close_device();
    bool has_device() const { return dev_ != 0; }

    // Applies the commands together, so that sources started in one batch
    // start on the same output sample.
    void submit(std::span<const Cmd> cmds);
    void submit(const Cmd& cmd) { submit(std::span<const Cmd>(&cmd, 1)); }

    // Mixes `frames` mono samples into `out` (offline use, tests, tools).
    void render(float* out, int frames);

    // Whether a slot still sounds (a one-shot that ran out does not).
    bool slot_active(int slot) const;
    // Times a stream ran dry since start (decoding fell behind).
    uint64_t underruns() const { return underruns_.load(std::memory_order_relaxed); }

private:
    struct Slot {
        Pcm pcm;
        std::shared_ptr<StreamSource> stream;
        const int16_t* data = nullptr;
        size_t len = 0;
        double pos = 0;   // in source samples
        double step = 0;  // source samples per output sample
        float gain = 0, target = 0;
        bool loop = false;
        bool active = false;
        float s0 = 0, s1 = 0;  // streams: the two samples around pos
    };

    static void callback(void* self, uint8_t* stream, int len);
    void mix(float* out, int frames, int channels);

    mutable std::mutex mu_;
    std::array<Slot, SLOTS> slots_{};
    int rate_;
    int channels_ = 1;
    uint32_t dev_ = 0;
    std::atomic<uint64_t> underruns_{0};
};

}  // namespace audio
