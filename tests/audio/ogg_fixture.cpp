/*
 * Encodes sine tones as mono Ogg Vorbis files and provides a temporary directory to keep them in.
 * Samples pass from the encoder's buffer through blocks and packets to Ogg pages, which are
 * written to the file as they fill. Built without the Vorbis encoder, write_ogg returns false and
 * writes nothing, so callers have to check its result.
 */
#include "ogg_fixture.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <string>

#ifdef FULGADES_HAVE_VORBISENC
#include <vorbis/vorbisenc.h>
#endif

namespace fixture {

namespace {
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::random_device rd;
        // The random suffix keeps test programs that run at the same time out of each other's
        // directory.
        path = std::filesystem::temp_directory_path() / ("fulgades_audio_" + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code form reports failure without throwing, which matters in a destructor,
        // where an exception would end the program.
        std::filesystem::remove_all(path, ec);
    }
};
}  // namespace

const std::filesystem::path& temp_dir() {
    // Created on the first call and removed with its contents when the program exits.
    static TempDir dir;
    return dir.path;
}

bool write_ogg(const std::filesystem::path& path, double seconds, int rate, double hz) {
#ifdef FULGADES_HAVE_VORBISENC
    FILE* f = std::fopen(path.string().c_str(), "wb");
    if (!f) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, rate, 0.0f) != 0) {
        vorbis_info_clear(&vi);
        std::fclose(f);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // The serial number only has to differ between streams within one file, and each file holds
    // one.
    ogg_stream_init(&os, 7);
    ogg_packet h0, h1, h2;
    vorbis_analysis_headerout(&vd, &vc, &h0, &h1, &h2);
    ogg_stream_packetin(&os, &h0);
    ogg_stream_packetin(&os, &h1);
    ogg_stream_packetin(&os, &h2);
    ogg_page og;
    // A page points into the stream's own memory, so it must be written before the next call on
    // that stream. The flush below forces the headers out so that the audio starts on a fresh
    // page, as Vorbis in Ogg requires.
    auto put = [&](const ogg_page& p) {
        std::fwrite(p.header, 1, static_cast<size_t>(p.header_len), f);
        std::fwrite(p.body, 1, static_cast<size_t>(p.body_len), f);
    };
    while (ogg_stream_flush(&os, &og)) put(og);
    // Empties the encoder of what is ready. It has to run after every vorbis_analysis_wrote,
    // including the last.
    auto drain = [&] {
        ogg_packet op;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) put(og);
            }
        }
    };
    // Rounded to whole samples; 0.005 s at 8000 Hz is 40.
    const long total = std::lround(seconds * rate);
    long done = 0;
    while (done < total) {
        // The last chunk is shorter when the total is not a multiple of 1024. The phase uses done
        // + i, so the tone runs on smoothly from chunk to chunk.
        const int n = static_cast<int>(std::min<long>(1024, total - done));
        float** buf = vorbis_analysis_buffer(&vd, n);
        for (int i = 0; i < n; ++i)
            buf[0][i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * hz * (done + i) / rate));
        vorbis_analysis_wrote(&vd, n);
        drain();
        done += n;
    }
    // Zero samples tell the encoder that the stream ends. The drain and flush after it write the
    // remaining audio and the last, partly filled page.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &og)) put(og);
    // The block goes before the dsp state it belongs to, and the info goes last because the dsp
    // state refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    std::fclose(f);
    return true;
#else
    (void)path, (void)seconds, (void)rate, (void)hz;
    return false;
#endif
}

}  // namespace fixture
