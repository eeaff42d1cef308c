// The music: which track plays, the cross-fade between two players, the file
// pools and their bags, the battle's change of mood with the tension, and the
// rendered tracks with their drum layer. All of it runs on the main thread,
// on the game's frame time; only the rendering runs on a worker.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "audio/mixer.h"
#include "audio/music_list.h"
#include "audio/music_render.h"
#include "audio/ogg_stream.h"
#include "audio/rng.h"

namespace audio {

// Runs a call on the main thread later; may be called from any thread.
using Defer = std::function<void(std::function<void()>)>;

struct MusicSetup {
    Mixer* mixer = nullptr;  // null: no sound, the rules still run
    int first_slot = 0;      // two players, then the drum voices
    MusicPools pools;        // file mode when not empty
    std::filesystem::path dir = "music";
    uint64_t seed = 0;       // the file draws
    // The host's deferred call. Without one the result waits for `update`.
    Defer defer;
    Warn warn;  // diagnostics; stderr when empty
    // The rendering job (the whole score unless a test gives another); null
    // starts no worker.
    std::function<RenderResult(const std::atomic<bool>& cancel)> render = default_render();

    static std::function<RenderResult(const std::atomic<bool>&)> default_render();
};

class MusicService {
public:
    static constexpr double VOLUME_DB = -10.0;
    static constexpr double FILE_DB = VOLUME_DB + 1;
    static constexpr double SILENT_DB = -60.0;
    static constexpr double FADE_OUT = 0.9;
    static constexpr double FADE_IN = 1.2;
    static constexpr double MIN_PLAY = 80.0;
    static constexpr double TENSE_UP = 0.65;
    static constexpr double TENSE_DOWN = 0.45;
    static constexpr double MOOD_MIN = 20.0;
    static constexpr double DRUM_RISE = 0.4;
    static constexpr int DRUM_VOICES = 4;
    static constexpr int SLOTS_USED = 2 + DRUM_VOICES;

    explicit MusicService(MusicSetup setup);
    ~MusicService();
    MusicService(const MusicService&) = delete;
    MusicService& operator=(const MusicService&) = delete;

    void play(const std::string& track);
    void set_enabled(bool on);
    bool enabled() const { return enabled_; }
    void set_intensity(double x);
    double intensity() const { return intensity_; }
    // Once per frame with the frame's game time.
    void update(double dt);
    // Cancels the rendering, silences the players and waits for the worker.
    // Safe to call twice.
    void shutdown();

    bool file_mode() const { return !pools_.empty(); }
    const std::string& wanted() const { return wanted_; }
    const std::string& current() const { return current_; }
    const std::string& file_pool() const { return file_pool_; }
    const std::string& file_name() const { return file_name_; }
    double file_t() const { return file_t_; }
    double file_len() const { return file_len_; }
    bool rendered() const { return !tracks_.empty(); }
    bool rendering() const { return worker_.joinable(); }

    // For tests and tools: the two players and the drum layer as they stand.
    struct PlayerView {
        bool playing;
        double db;
        std::string what;  // track or file name
    };
    PlayerView player(int i) const;
    int active() const { return active_; }
    double drum_level() const { return drum_level_; }
    bool drums_playing() const { return layer_playing_; }
    int drum_fading() const { return static_cast<int>(fading_.size()); }
    std::optional<double> drum_voice_db() const;
    // Hands a rendering result over as if the worker had (tests).
    void accept_render(RenderResult r);

private:
    struct Fade {
        bool on = false;
        double from = 0, to = 0, dur = 0, t = 0;
    };
    struct Player {
        int slot = 0;
        bool playing = false;
        double db = -60;
        Fade fade;
        std::shared_ptr<OggStream> stream;
        std::string what;
    };
    struct DrumVoice {
        int slot = 0;
        double level = 0;
    };

    std::string pool_for(const std::string& track) const;
    std::string draw(const std::string& pool);
    void next_file();
    void do_switch();
    void fade(Player& p, double to, double dur);
    void start(Player& p, Pcm pcm, std::shared_ptr<OggStream> stream, double db, const std::string& what);
    void stop(Player& p);
    void set_gain(int slot, double gain);
    void start_drums(const std::string& track);
    void update_drums(double dt);
    bool drums_on() const;
    static double fall(double level, double dt);
    void flush();
    void on_rendered(RenderResult r);
    void warn(const std::string& s) const;

    MusicSetup setup_;
    MusicPools pools_;
    Rng rng_;
    bool enabled_ = true;
    double intensity_ = 0;
    std::string wanted_, current_;
    std::array<Player, 2> players_;
    int active_ = 0;

    std::string file_pool_, file_name_, last_file_;
    double file_t_ = 0, file_len_ = 0;
    std::map<std::string, std::deque<std::string>, std::less<>> bags_;

    RenderResult tracks_;
    bool layer_playing_ = false;
    std::optional<DrumVoice> drum_;
    std::vector<DrumVoice> fading_;
    double drum_level_ = 0;

    std::vector<Mixer::Cmd> pending_;

    // Rendering. The token dies with the service, so a result arriving
    // after it is gone is dropped.
    std::atomic<bool> cancel_{false};
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
    std::mutex inbox_mu_;
    std::vector<std::function<void()>> inbox_;
    std::thread worker_;
    bool shut_ = false;
};

}  // namespace audio
