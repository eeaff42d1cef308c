/*
 * Mixes a fixed set of mono slots into an output block, either from SDL's callback or on request
 * through render. Slots are changed through submit and read by mix under the same mutex, so a
 * change falls between two blocks. Streamed sound arrives through a SampleRing, where writer and
 * reader meet only at two counters. Sounds are summed on the first channel, clamped, then copied
 * to the others.
 */
#include "audio/mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace audio {

double db_to_gain(double db) { return std::pow(10.0, db / 20.0); }

// At least one cell, so that the index modulo the size never divides by zero.
SampleRing::SampleRing(size_t capacity) : buf_(std::max<size_t>(capacity, 1)) {}

void SampleRing::reset(size_t capacity) {
    buf_.assign(std::max<size_t>(capacity, 1), 0.0f);
    head_.store(0);
    tail_.store(0);
}

size_t SampleRing::size() const {
    return head_.load(std::memory_order_acquire) - tail_.load(std::memory_order_acquire);
}

size_t SampleRing::space() const { return buf_.size() - size(); }

// The counters are not wrapped, only the index is, so head minus tail is the number waiting. With
// 4 cells, head 6 and tail 3, one cell is free: a push of 5 writes cell 2 and returns 1.
size_t SampleRing::push(const float* in, size_t n) {
    const size_t head = head_.load(std::memory_order_relaxed);
    const size_t tail = tail_.load(std::memory_order_acquire);
    n = std::min(n, buf_.size() - (head - tail));
    for (size_t i = 0; i < n; ++i) buf_[(head + i) % buf_.size()] = in[i];
    // Published after the samples are written: a consumer that sees the new head also sees the
    // data behind it.
    head_.store(head + n, std::memory_order_release);
    return n;
}

size_t SampleRing::pop(float* out, size_t n) {
    const size_t tail = tail_.load(std::memory_order_relaxed);
    const size_t head = head_.load(std::memory_order_acquire);
    n = std::min(n, head - tail);
    for (size_t i = 0; i < n; ++i) out[i] = buf_[(tail + i) % buf_.size()];
    tail_.store(tail + n, std::memory_order_release);
    return n;
}

bool SampleRing::pop_one(float& out) { return pop(&out, 1) == 1; }

Mixer::Mixer(int device_rate) : rate_(std::max(device_rate, 1000)) {}

Mixer::~Mixer() { close_device(); }

bool Mixer::open_device() {
    if (dev_ != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 11 ms: well inside the 40 ms repeat rule
    want.callback = &Mixer::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(
        nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (dev == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    {
        // The device opens paused, so the callback first runs after the unpause below, with the
        // real rate and channel count in place. Only those two may differ from the request; the
        // format stays float.
        std::lock_guard lock(mu_);
        rate_ = std::max(have.freq, 1000);
        channels_ = std::max<int>(have.channels, 1);
    }
    dev_ = dev;
    SDL_PauseAudioDevice(dev_, 0);
    return true;
}

void Mixer::close_device() {
    if (dev_ == 0) return;
    // Closing waits for a callback in progress, so nothing reads a slot after.
    SDL_CloseAudioDevice(dev_);
    dev_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Mixer::submit(std::span<const Cmd> cmds) {
    // Released after unlocking: freeing a buffer or closing a decoder under
    // the lock would hold up the callback.
    std::array<Pcm, SLOTS> old_pcm;
    std::array<std::shared_ptr<StreamSource>, SLOTS> old_stream;
    size_t n_pcm = 0, n_stream = 0;
    auto keep = [&](Slot& s) {
        if (s.pcm) {
            if (n_pcm < old_pcm.size()) old_pcm[n_pcm++] = std::move(s.pcm);
        }
        if (s.stream) {
            if (n_stream < old_stream.size()) old_stream[n_stream++] = std::move(s.stream);
        }
        s.pcm.reset();
        s.stream.reset();
    };
    std::unique_lock lock(mu_);
    for (const Cmd& c : cmds) {
        if (c.slot < 0 || c.slot >= SLOTS) continue;
        // Each command displaces at most one buffer and one stream. When either list is full the
        // lock is dropped to free them, and a callback may run in that gap, so only a batch that
        // displaces fewer than 16 of each is sure to land whole.
        if (n_pcm == old_pcm.size() || n_stream == old_stream.size()) {
            lock.unlock();
            for (size_t i = 0; i < n_pcm; ++i) old_pcm[i].reset();
            for (size_t i = 0; i < n_stream; ++i) old_stream[i].reset();
            n_pcm = n_stream = 0;
            lock.lock();
        }
        Slot& s = slots_[static_cast<size_t>(c.slot)];
        switch (c.op) {
            case Op::play: {
                // Must come before the slot is overwritten, or the assignment would release the
                // old buffer under the lock.
                keep(s);
                s = Slot{};
                const float g = static_cast<float>(c.gain);
                // Both equal, so a new sound starts at its full gain with no ramp.
                s.gain = s.target = g;
                s.loop = c.loop;
                // The floor keeps the step positive, so the position moves forward even for a rate
                // of zero or less.
                const double rate = std::max(c.rate, 1e-3);
                if (c.stream) {
                    s.stream = c.stream;
                    s.step = rate * s.stream->rate();
                    SampleRing& ring = s.stream->ring();
                    // Interpolation needs two samples at once. If the ring is still empty they
                    // stay at zero.
                    ring.pop_one(s.s0);
                    ring.pop_one(s.s1);
                    s.active = true;
                } else if (c.pcm && !c.pcm->empty()) {
                    s.pcm = c.pcm;
                    s.data = s.pcm->data();
                    s.len = s.pcm->size();
                    s.step = rate * PCM_RATE;
                    s.active = true;
                }
                break;
            }
            case Op::stop:
                keep(s);
                s.active = false;
                s.data = nullptr;
                s.len = 0;
                break;
            case Op::gain:
                // Only the target moves; mix carries the gain there over the next block.
                s.target = static_cast<float>(c.gain);
                break;
        }
    }
    lock.unlock();
}

bool Mixer::slot_active(int slot) const {
    if (slot < 0 || slot >= SLOTS) return false;
    std::lock_guard lock(mu_);
    return slots_[static_cast<size_t>(slot)].active;
}

void Mixer::render(float* out, int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mu_);
    mix(out, frames, 1);
}

void Mixer::callback(void* self, uint8_t* stream, int len) {
    auto* m = static_cast<Mixer*>(self);
    float* out = reinterpret_cast<float*>(stream);
    const int channels = m->channels_;
    // The length is in bytes: 4096 bytes on two channels make 512 frames.
    const int frames = len / static_cast<int>(sizeof(float)) / channels;
    std::lock_guard lock(m->mu_);
    m->mix(out, frames, channels);
}

void Mixer::mix(float* out, int frames, int channels) {
    const size_t ch = static_cast<size_t>(channels);
    const size_t total = static_cast<size_t>(frames) * ch;
    std::fill(out, out + total, 0.0f);
    const double inv_rate = 1.0 / rate_;
    const float inv_frames = 1.0f / static_cast<float>(frames);
    constexpr float SCALE = 1.0f / 32768.0f;
    for (Slot& s : slots_) {
        if (!s.active) continue;
        // Steps are stored per second and divided by the device rate here: 22050 Hz on a 48000 Hz
        // device advances about 0.46 source samples per frame.
        const double step = s.step * inv_rate;
        // A straight ramp across the block avoids clicks: from 0 to 1 over 512 frames, each frame
        // adds 1/512.
        const float dg = (s.target - s.gain) * inv_frames;
        float g = s.gain;
        if (s.stream) {
            SampleRing& ring = s.stream->ring();
            bool dry = false;
            double pos = s.pos;
            for (int f = 0; f < frames; ++f) {
                g += dg;
                out[static_cast<size_t>(f) * ch] += (s.s0 + (s.s1 - s.s0) * static_cast<float>(pos)) * g;
                pos += step;
                // A loop, since a source faster than the device can pass several samples in one
                // frame. A dry ring gives zeros and the slot stays active, so the sound resumes
                // once samples arrive.
                while (pos >= 1.0) {
                    pos -= 1.0;
                    s.s0 = s.s1;
                    if (!ring.pop_one(s.s1)) {
                        s.s1 = 0.0f;
                        dry = true;
                    }
                }
            }
            s.pos = pos;
            // Counts once per slot and block, however many samples were missing.
            if (dry) underruns_.fetch_add(1, std::memory_order_relaxed);
        } else {
            const int16_t* data = s.data;
            const size_t len = s.len;
            const double end = static_cast<double>(len);
            double pos = s.pos;
            for (int f = 0; f < frames; ++f) {
                g += dg;
                const size_t i = static_cast<size_t>(pos);
                const float frac = static_cast<float>(pos - static_cast<double>(i));
                const float a = data[i];
                // Past the last sample, a loop blends into its first one so the seam is smooth; a
                // one-shot blends into silence.
                const float b = i + 1 < len ? data[i + 1] : (s.loop ? data[0] : 0.0f);
                out[static_cast<size_t>(f) * ch] += (a + (b - a) * frac) * (g * SCALE);
                pos += step;
                if (pos >= end) {
                    if (!s.loop) {
                        // The slot keeps its buffer until the next play or stop, so nothing is
                        // freed inside the callback.
                        s.active = false;
                        break;
                    }
                    // The fraction is kept so the loop does not drift: at length 100, position
                    // 100.26 becomes 0.26. It also holds when one step is longer than the buffer.
                    pos = std::fmod(pos, end);
                }
            }
            s.pos = pos;
        }
        // Drops the rounding error the ramp has gathered.
        s.gain = s.target;
    }
    for (size_t f = 0; f < total; f += ch) {
        const float v = std::clamp(out[f], -1.0f, 1.0f);
        for (size_t c = 0; c < ch; ++c) out[f + c] = v;
    }
}

}  // namespace audio
