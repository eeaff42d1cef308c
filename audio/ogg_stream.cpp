/*
 * Turns an Ogg Vorbis file into mono samples and pushes them into the ring that the playing side
 * reads. `open` checks the file and decodes a first slice before anyone shares the stream; after
 * that, repeated calls to `pump` have to keep the ring ahead of play. Both go through
 * `decode_some`, which handles looping, and a failure there is final.
 */
#include "audio/ogg_stream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>

namespace audio {

namespace {
constexpr size_t SLICE = 1024;  // frames per decode call
}

struct OggStream::File {
    OggVorbis_File vf{};
    bool open = false;
    // Runs `ov_clear` only after a successful open, so a later failure in `OggStream::open` closes
    // the file just by dropping the object.
    ~File() {
        if (open) ov_clear(&vf);
    }
};

// The ring gets its real size in `open`, once the rate is known.
OggStream::OggStream() : f_(std::make_unique<File>()), ring_(1) {}

OggStream::~OggStream() = default;

std::shared_ptr<OggStream> OggStream::open(const std::filesystem::path& path, std::string* why) {
    auto fail = [&](const char* what) -> std::shared_ptr<OggStream> {
        if (why) *why = what;
        return nullptr;
    };
    std::shared_ptr<OggStream> s(new OggStream());
    if (ov_fopen(path.string().c_str(), &s->f_->vf) != 0) return fail("not an Ogg Vorbis file");
    s->f_->open = true;
    OggVorbis_File& vf = s->f_->vf;
    const vorbis_info* vi = ov_info(&vf, -1);
    if (!vi || vi->channels < 1 || vi->rate < 1000 || vi->rate > 384000) return fail("bad stream header");
    if (!ov_seekable(&vf)) return fail("not seekable");
    const double len = ov_time_total(&vf, -1);
    // The negated test refuses vorbisfile's negative error codes and a NaN alike.
    if (!(len > 0) || !std::isfinite(len)) return fail("zero length");
    s->rate_ = static_cast<int>(vi->rate);
    s->length_ = len;
    s->ring_.reset(static_cast<size_t>(s->rate_) * 2);  // two seconds ahead
    s->mono_.resize(SLICE);
    // Prove the file decodes before anyone plays it.
    if (!s->decode_some(std::min<size_t>(4096, s->ring_.capacity())) || s->ring_.size() == 0)
        return fail("does not decode");
    return s;
}

bool OggStream::pump() {
    if (failed_) return false;
    // A quarter second per frame keeps far ahead of play, and a new file
    // costs its first frame that much decoding, not the whole two seconds.
    decode_some(std::min(ring_.space(), static_cast<size_t>(rate_) / 4));
    return !failed_;
}

bool OggStream::decode_some(size_t frames) {
    OggVorbis_File& vf = f_->vf;
    bool empty_pass = false;  // an end reached twice with nothing between: give up
    while (frames > 0 && !failed_) {
        if (at_end_) {
            // `at_end_` stays set, so a stream switched to looping later, even after `open` has
            // read a short file to its end, goes on from the start.
            if (!loop_) return true;
            if (ov_pcm_seek(&vf, 0) != 0) {
                failed_ = true;
                break;
            }
            at_end_ = false;
        }
        float** pcm = nullptr;
        int link = 0;
        const int want = static_cast<int>(std::min(frames, SLICE));
        const long n = ov_read_float(&vf, &pcm, want, &link);
        if (n == OV_HOLE) continue;  // a gap in the data: skip it
        if (n < 0) {
            failed_ = true;
            break;
        }
        if (n == 0) {
            if (empty_pass) {
                failed_ = true;
                break;
            }
            empty_pass = true;
            at_end_ = true;
            continue;
        }
        empty_pass = false;
        // Asked again for each block, because the parts of a chained file may differ in their
        // channel count.
        const vorbis_info* vi = ov_info(&vf, -1);
        const int ch = vi ? std::max(vi->channels, 1) : 1;
        const float scale = 1.0f / static_cast<float>(ch);
        for (long i = 0; i < n; ++i) {
            float sum = 0;
            for (int c = 0; c < ch; ++c) sum += pcm[c][i];
            mono_[static_cast<size_t>(i)] = sum * scale;
        }
        ring_.push(mono_.data(), static_cast<size_t>(n));
        frames -= std::min(frames, static_cast<size_t>(n));
    }
    return !failed_;
}

}  // namespace audio
