// Load and save of a full settings file whose story log is long.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "game/settings_file.h"

namespace fs = std::filesystem;

namespace {

// The d-th day from 1 January 2025 as YYYYMMDD (months of 28 days are enough
// for distinct, plausible keys).
int64_t day_key(int d) { return (2025 + d / 336) * 10000 + (1 + d / 28 % 12) * 100 + 1 + d % 28; }

// Width measure handed to Settings::load: a flat six per byte, so no font is needed. It counts
// bytes and not letters: a two-byte É in UTF-8 measures 12.
int64_t six_px(std::string_view s) { return static_cast<int64_t>(s.size()) * 6; }

// The same arguments give equal contents, so runs can be compared. log_entries sets the length of
// the story log, days the number of entries in defi_best.
Settings full(int log_entries, int days = 365) {
    Settings s;
    s.played = 4200;
    s.won = 2100;
    s.duel_rec = {DuelRecord{900, 800}, DuelRecord{900, 500}, DuelRecord{900, 100}};
    s.camp_round = 2;
    s.camp_done = 6;
    s.camp_ship = StoredLook{"Le Hardi des Brumes", 4, 5, 3, 5, 5, 5, 3, 2, 3};
    s.camp_deck = {{"rhum", 2}, {"abordage", 1}, {"chasse", 9}, {"fulgade", 3}, {"cale", 1}};
    s.camp_offer = {"cale", "abordage", "contrebande"};
    StoryState st;
    st.chapter = 19;
    st.allies = {"melie", "louis", "anis", "bastien", "tonnerre", "clou", "rosalba"};
    st.ship.name = "La Seconde Chance";
    st.ship.type = 3;
    st.moral = 14;
    // One byte per letter: 200 log entries carry 76,000 bytes of this text alone.
    const std::string text(380, 'e');
    for (int i = 0; i < log_entries; ++i)
        st.log.push_back({i % 20, i % 3, StoryOutcome::butin, text, "La passe Écarlate", "camp:6"});
    st.last_text = text;
    st.said = {"melie:pirate", "louis:aiguille", "anis:compagnie", "clou:final"};
    s.story_st = st;
    // The keys never collide, so the map ends with exactly days entries: d = 335 gives 20251228
    // and d = 336 gives 20260101. The values cycle from 5 to 44.
    for (int d = 0; d < days; ++d) s.defi_best[day_key(d)] = 5 + d % 40;
    s.feats = {"victoire", "butin", "coule", "intact", "eclair", "triangle", "ecumeur", "pavois"};
    return s;
}

// The process id keeps two runs started at once out of each other's folder. Within one run the
// path is the same each time, so each benchmark removes it when done.
fs::path folder() {
    fs::path p = fs::temp_directory_path() / ("fulgades-bench-" + std::to_string(::getpid()));
    fs::create_directories(p);
    return p;
}

void BM_SettingsSave(benchmark::State& state) {
    const Settings s = full(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const fs::path dir = folder();
    for (auto _ : state) benchmark::DoNotOptimize(s.save(dir));
    // Taken after the loop, so this extra to_text call is not timed.
    state.counters["bytes"] = static_cast<double>(s.to_text().size());
    fs::remove_all(dir);
}
// Against the first pair, the second has ten times the log and the third ten times the days, which
// shows what each one costs.
BENCHMARK(BM_SettingsSave)->Args({20, 365})->Args({200, 365})->Args({20, 3650})->Unit(benchmark::kMicrosecond);

void BM_SettingsLoad(benchmark::State& state) {
    const Settings s = full(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const fs::path dir = folder();
    // Written once before the timed loop, so that every iteration has a file to read.
    s.save(dir);
    for (auto _ : state) benchmark::DoNotOptimize(Settings::load(dir, six_px));
    fs::remove_all(dir);
}
BENCHMARK(BM_SettingsLoad)->Args({20, 365})->Args({200, 365})->Args({20, 3650})->Unit(benchmark::kMicrosecond);

void BM_SettingsToText(benchmark::State& state) {
    // The default 365 days make this the same contents as the {200, 365} runs.
    const Settings s = full(200);
    for (auto _ : state) benchmark::DoNotOptimize(s.to_text());
}
BENCHMARK(BM_SettingsToText)->Unit(benchmark::kMicrosecond);

}  // namespace
