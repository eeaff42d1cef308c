// One Ogg Vorbis file played as a stream: opening reads the headers (and the
// length from the last page) and decodes only a first slice; the rest is
// decoded a little at a time by `pump` on the main thread, ahead of the
// callback that plays it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/mixer.h"

namespace audio {

class OggStream final : public StreamSource {
public:
    // Null when the file cannot be opened, holds no audio, has no length or
    // fails to decode its first samples; `why` then says what went wrong.
    static std::shared_ptr<OggStream> open(const std::filesystem::path& path,
                                           std::string* why = nullptr);
    ~OggStream() override;
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    int rate() const override { return rate_; }
    SampleRing& ring() override { return ring_; }

    double length() const { return length_; }  // seconds
    void set_loop(bool on) { loop_ = on; }
    // Decodes up to a quarter second more, short of a full ring; false once
    // the stream has failed (a damaged page later in the file): it then
    // simply runs dry.
    bool pump();

private:
    OggStream();
    bool decode_some(size_t frames);

    struct File;
    std::unique_ptr<File> f_;
    SampleRing ring_;
    std::vector<float> mono_;
    double length_ = 0;
    int rate_ = 0;
    bool loop_ = false;
    bool failed_ = false;
    bool at_end_ = false;
};

}  // namespace audio
