/*
 * Plays music through two alternating players, so that one track fades out while the next fades
 * in. `do_switch` compares the wanted track with the current one and starts a streamed file or a
 * rendered loop; `update` then moves the fades, file changes and drum levels along. Commands for
 * the mixer gather in `pending_` and leave through `flush`, so a path that queues some has to
 * reach it.
 */
#include "audio/music_service.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace audio {

std::function<RenderResult(const std::atomic<bool>&)> MusicSetup::default_render() {
    return [](const std::atomic<bool>& cancel) {
        MusicRenderer r(&cancel, [](const std::string& s) { std::fprintf(stderr, "%s\n", s.c_str()); });
        return r.render_all();
    };
}

// `pools_` and `rng_` are built from `setup_`, not from the moved-from parameter, which relies on
// `setup_` being declared before them.
MusicService::MusicService(MusicSetup setup) : setup_(std::move(setup)), pools_(setup_.pools), rng_(setup_.seed) {
    players_[0].slot = setup_.first_slot;
    players_[1].slot = setup_.first_slot + 1;
    pending_.reserve(16);
    fading_.reserve(DRUM_VOICES);
    if (!setup_.render) return;
    Defer defer = setup_.defer;
    if (!defer) {
        defer = [this](std::function<void()> fn) {
            std::lock_guard lock(inbox_mu_);
            inbox_.push_back(std::move(fn));
        };
    }
    // The worker reads `cancel_` through `this`, so it must be joined before the members go. The
    // weak token is tested only when the deferred call runs, which may be after the service is
    // destroyed.
    worker_ = std::thread([this, job = setup_.render, defer = std::move(defer), weak = std::weak_ptr<int>(token_)] {
        RenderResult r;
        try {
            r = job(cancel_);
        } catch (...) {
            return;  // out of memory or the like: the rendered mode stays silent
        }
        if (cancel_.load(std::memory_order_relaxed)) return;
        auto shared = std::make_shared<RenderResult>(std::move(r));
        defer([this, weak, shared] {
            if (weak.lock()) on_rendered(std::move(*shared));
        });
    });
}

MusicService::~MusicService() { shutdown(); }

void MusicService::warn(const std::string& s) const {
    if (setup_.warn)
        setup_.warn(s);
    else
        std::fprintf(stderr, "%s\n", s.c_str());
}

// The flag is set before the join so that a job that polls it can end early, and the stops go out
// first so that they do not wait for it. The inbox is cleared last, since the worker may still
// queue its result until it is joined.
void MusicService::shutdown() {
    if (shut_) return;
    shut_ = true;
    cancel_.store(true, std::memory_order_relaxed);
    for (Player& p : players_) stop(p);
    if (drum_) pending_.push_back(Mixer::stop_cmd(drum_->slot));
    for (const DrumVoice& v : fading_) pending_.push_back(Mixer::stop_cmd(v.slot));
    drum_.reset();
    fading_.clear();
    layer_playing_ = false;
    flush();
    if (worker_.joinable()) worker_.join();
    std::lock_guard lock(inbox_mu_);
    inbox_.clear();
}

void MusicService::play(const std::string& track) {
    if (shut_ || track == wanted_) return;
    wanted_ = track;
    do_switch();
    flush();
}

void MusicService::set_enabled(bool on) {
    if (shut_) return;
    enabled_ = on;
    do_switch();
    flush();
}

// A NaN would pass through the clamp and spoil the drum level computed from it, so it becomes 0.
void MusicService::set_intensity(double x) { intensity_ = std::isfinite(x) ? std::clamp(x, 0.0, 1.0) : 0.0; }

void MusicService::accept_render(RenderResult r) { on_rendered(std::move(r)); }

void MusicService::on_rendered(RenderResult r) {
    if (shut_) return;
    // Skipped on the worker itself, where a `defer` that runs its call at once would land: a
    // thread cannot join itself. Once joined, `rendering` turns false.
    if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
    for (auto& [name, pcm] : r)
        if (pcm && !pcm->empty()) tracks_[name] = std::move(pcm);
    do_switch();
    flush();
}

// Between the two thresholds the pool that is playing stays, so a tension hovering around one
// value does not flip the music. At 0.5, "assaut" goes on if it is playing and "battle" is chosen
// otherwise.
std::string MusicService::pool_for(const std::string& track) const {
    if (track != "battle") return track;
    auto has = [&](const char* pool) {
        auto it = pools_.find(pool);
        return it != pools_.end() && !it->second.empty();
    };
    if (!has("assaut")) return "battle";
    if (intensity_ >= TENSE_UP) return "assaut";
    if (intensity_ <= TENSE_DOWN) return "battle";
    return file_pool_ == "assaut" ? "assaut" : "battle";
}

// Deals a pool like a shuffled bag: its entries all come out once before the bag is refilled. An
// unknown or empty pool gives an empty name.
std::string MusicService::draw(const std::string& pool) {
    auto src = pools_.find(pool);
    if (src == pools_.end() || src->second.empty()) return {};
    std::deque<std::string>& bag = bags_[pool];
    if (bag.empty()) {
        bag.assign(src->second.begin(), src->second.end());
        for (size_t i = bag.size() - 1; i >= 1; --i) std::swap(bag[i], bag[rng_.below(i + 1)]);
        // A fresh shuffle may begin with the file drawn last; sending it to the back avoids
        // hearing it twice running. A pool of one file can only repeat.
        if (bag.size() > 1 && bag.front() == last_file_) {
            std::string first = std::move(bag.front());
            bag.pop_front();
            bag.push_back(std::move(first));
        }
    }
    std::string name = std::move(bag.front());
    bag.pop_front();
    last_file_ = name;
    return name;
}

void MusicService::next_file() {
    const std::string pool = pool_for(current_);
    const std::string name = draw(pool);
    std::shared_ptr<OggStream> s;
    // A bare name from the table, never a path: nothing outside the folder.
    const bool plain = !name.empty() && name.find('/') == std::string::npos &&
                       name.find('\\') == std::string::npos && name != "." && name != "..";
    if (plain) s = OggStream::open(setup_.dir / name);
    if (s) {
        // A file so short that it would be due again at once would be
        // reloaded every frame: count it as not loadable.
        const double loops = std::max(1.0, std::ceil(MIN_PLAY / std::max(s->length(), 1.0)));
        // A file of 0.01 seconds counts 80 loops, 0.8 seconds in all and less than the 0.9 of the
        // fade, so it is refused. One of 30 seconds counts 3 loops and is due after 89.1.
        if (s->length() * loops - FADE_OUT <= 0) s.reset();
    }
    fade(players_[static_cast<size_t>(active_)], SILENT_DB, FADE_OUT);
    if (!s) {
        warn("musique introuvable : " + name);
        // The empty pool name keeps `update` from trying again each frame; the music stays silent
        // until the target changes.
        file_pool_.clear();
        return;
    }
    s->set_loop(true);
    file_pool_ = pool;
    file_name_ = name;
    file_t_ = 0;
    file_len_ = s->length();
    // If the other player is still fading out from an earlier change, `start` drops that fade and
    // reuses its slot.
    active_ = 1 - active_;
    Player& p = players_[static_cast<size_t>(active_)];
    start(p, nullptr, std::move(s), SILENT_DB, name);
    fade(p, FILE_DB, FADE_IN);
}

void MusicService::do_switch() {
    const std::string target = enabled_ ? wanted_ : std::string();
    if (file_mode()) {
        if (target == current_) return;
        current_ = target;
        file_pool_.clear();
        if (target.empty())
            fade(players_[static_cast<size_t>(active_)], SILENT_DB, FADE_OUT);
        else
            next_file();
        return;
    }
    // While nothing is rendered `current_` is left alone, so that `on_rendered` still sees a
    // difference and starts the wanted track.
    if (tracks_.empty() || target == current_) return;
    current_ = target;
    fade(players_[static_cast<size_t>(active_)], SILENT_DB, FADE_OUT);
    if (target.empty()) return;
    auto it = tracks_.find(target);
    if (it == tracks_.end()) return;  // no such track: silence
    active_ = 1 - active_;
    Player& p = players_[static_cast<size_t>(active_)];
    start(p, it->second, nullptr, SILENT_DB, target);
    fade(p, VOLUME_DB, FADE_IN);
    if (tracks_.count(target + "_drums")) start_drums(target);
}

// Starts from the present level, so a fade that cuts another short makes no jump. The negated test
// also sends a NaN duration down the immediate path, so `update` divides only by a positive one.
void MusicService::fade(Player& p, double to, double dur) {
    p.fade.on = false;
    if (!p.playing) return;
    if (!(dur > 0)) {
        p.db = to;
        if (to <= SILENT_DB)
            stop(p);
        else
            set_gain(p.slot, db_to_gain(to));
        return;
    }
    p.fade = {true, p.db, to, dur, 0};
}

void MusicService::start(Player& p, Pcm pcm, std::shared_ptr<OggStream> stream, double db,
                         const std::string& what) {
    p.playing = true;
    p.db = db;
    p.fade.on = false;
    p.what = what;
    // The player keeps its own share of the stream, because `update` must go on pumping it after
    // the command has left.
    p.stream = stream;
    Mixer::Cmd c = Mixer::play_cmd(p.slot, std::move(pcm), db_to_gain(db), true);
    c.stream = std::move(stream);
    pending_.push_back(std::move(c));
}

void MusicService::stop(Player& p) {
    if (p.playing) pending_.push_back(Mixer::stop_cmd(p.slot));
    p.playing = false;
    p.fade.on = false;
    p.stream.reset();
    p.what.clear();
}

void MusicService::set_gain(int slot, double gain) {
    Mixer::Cmd c;
    c.op = Mixer::Op::gain;
    c.slot = slot;
    c.gain = gain;
    pending_.push_back(std::move(c));
}

void MusicService::flush() {
    if (pending_.empty()) return;
    if (setup_.mixer) setup_.mixer->submit(pending_);
    pending_.clear();
}

bool MusicService::drums_on() const {
    return enabled_ && !file_mode() && !current_.empty() && tracks_.count(current_ + "_drums") > 0;
}

// Falls evenly in decibels, 50 of them over `FADE_OUT`, and snaps to exactly 0 at -50 dB, which
// lets callers test for the end with `== 0`. From 1.0 that takes 0.9 seconds, from 0.25 (about -12
// dB) about 0.68.
double MusicService::fall(double level, double dt) {
    level *= std::pow(10.0, -(50.0 / FADE_OUT) * dt / 20.0);
    return level <= std::pow(10.0, -50.0 / 20.0) ? 0.0 : level;
}

void MusicService::start_drums(const std::string& track) {
    if (drum_) {
        fading_.push_back({drum_->slot, drum_level_});
        drum_.reset();
    }
    if (!layer_playing_) {
        for (const DrumVoice& v : fading_) pending_.push_back(Mixer::stop_cmd(v.slot));
        fading_.clear();
        layer_playing_ = true;
    }
    // At most three fading voices may remain, so that one of the four slots is free for the new
    // one; the oldest is cut off.
    while (fading_.size() > 3) {
        pending_.push_back(Mixer::stop_cmd(fading_.front().slot));
        fading_.erase(fading_.begin());
    }
    drum_level_ = 0;
    int slot = setup_.first_slot + 2;
    for (int i = 0; i < DRUM_VOICES; ++i) {
        const int s = setup_.first_slot + 2 + i;
        if (std::none_of(fading_.begin(), fading_.end(), [&](const DrumVoice& v) { return v.slot == s; })) {
            slot = s;
            break;
        }
    }
    drum_ = DrumVoice{slot, 0};
    pending_.push_back(Mixer::play_cmd(slot, tracks_[track + "_drums"], db_to_gain(VOLUME_DB) * 0.001, true));
}

void MusicService::update_drums(double dt) {
    const bool on = drums_on();
    if (on) {
        const double target = 0.25 + 0.75 * intensity_;
        // At intensity 0.5 the target is 0.625, reached from 0 in about 1.6 seconds.
        const double max_step = DRUM_RISE * dt;
        drum_level_ += std::clamp(target - drum_level_, -max_step, max_step);
    } else {
        drum_level_ = fall(drum_level_, dt);
    }
    if (!layer_playing_) return;
    const double layer = db_to_gain(VOLUME_DB);
    if (drum_) {
        // Level 0 alone does not mean the end, since a voice that has just started is there too;
        // `on` tells them apart.
        if (drum_level_ == 0 && !on) {
            pending_.push_back(Mixer::stop_cmd(drum_->slot));
            drum_.reset();
        } else {
            set_gain(drum_->slot, layer * std::max(drum_level_, 0.001));
        }
    }
    for (size_t i = 0; i < fading_.size();) {
        DrumVoice& v = fading_[i];
        v.level = fall(v.level, dt);
        if (v.level == 0) {
            pending_.push_back(Mixer::stop_cmd(v.slot));
            fading_.erase(fading_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            set_gain(v.slot, layer * std::max(v.level, 0.001));
            ++i;
        }
    }
    if (!drum_ && fading_.empty()) layer_playing_ = false;
}

void MusicService::update(double dt) {
    if (shut_) return;
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    {
        std::vector<std::function<void()>> calls;
        {
            // Swapped out under the lock and run outside it, so the worker is not held up while
            // `on_rendered` does its work.
            std::lock_guard lock(inbox_mu_);
            calls.swap(inbox_);
        }
        for (auto& fn : calls) fn();
    }
    // Both players are fed, since the one fading out still needs samples.
    for (Player& p : players_)
        if (p.playing && p.stream) p.stream->pump();
    for (Player& p : players_) {
        if (!p.fade.on) continue;
        p.fade.t += dt;
        const double u = std::min(1.0, p.fade.t / p.fade.dur);
        // Linear in decibels: from -60 to -9 over 1.2 seconds, the half-way point is -34.5 dB.
        p.db = p.fade.from + (p.fade.to - p.fade.from) * u;
        if (u >= 1.0) {
            p.fade.on = false;
            if (p.fade.to <= SILENT_DB) {
                stop(p);
                continue;
            }
        }
        set_gain(p.slot, db_to_gain(p.db));
    }
    if (file_mode() && !current_.empty() && !file_pool_.empty()) {
        file_t_ += dt;
        const double loops = std::max(1.0, std::ceil(MIN_PLAY / std::max(file_len_, 1.0)));
        // Due a fade's length before the last loop ends, so the old file still has sound to fade.
        bool due = file_t_ >= file_len_ * loops - FADE_OUT;
        if (current_ == "battle" && file_t_ >= MOOD_MIN && pool_for("battle") != file_pool_) due = true;
        if (due) next_file();
    }
    update_drums(dt);
    flush();
}

MusicService::PlayerView MusicService::player(int i) const {
    const Player& p = players_[static_cast<size_t>(std::clamp(i, 0, 1))];
    return {p.playing, p.db, p.what};
}

// Relative to the layer's volume and floored at -60 dB, as the logarithm of 0 is not finite.
std::optional<double> MusicService::drum_voice_db() const {
    if (!drum_) return std::nullopt;
    return 20.0 * std::log10(std::max(drum_level_, 0.001));
}

}  // namespace audio
