// shot ship RECORD.json OUT.png [SCALE]: one ship drawn from a ship record
// (one entry of the "ships" list of a match), facing right, its origin at
// (160, 200) of a transparent 320 × 240 picture, at time 0, in daylight.
// Missing keys keep the values of a new match; a key of the wrong type is
// refused, a number out of its range is brought back into it.
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "art/canvas.h"
#include "commands.h"
#include "ship_scene.h"

namespace {
using json = nlohmann::ordered_json;

// Copies typed values out of one JSON object into variables that already hold their defaults. An
// absent key leaves its variable alone. A key of the wrong type is noted in `bad` and reading
// carries on with the next key, so the caller tests `bad` once, at the end. `j` is a reference:
// the parsed document must outlive the reader.
struct Reader {
    const json& j;
    std::string bad;  // the first key refused

    // Null only when the key is absent. A key present with a JSON null still gives a pointer, so
    // the type checks of the callers refuse it.
    const json* at(const char* key) const {
        const auto it = j.find(key);
        return it == j.end() ? nullptr : &*it;
    }
    // Later refusals do not replace the first key, which is the one the error message names.
    bool fail(const char* key) {
        if (bad.empty()) bad = key;
        return false;
    }
    // Goes by the JSON type, not the value: 3 is accepted, while 3.0 is a floating-point number
    // and is refused.
    static std::optional<int64_t> whole(const json& v) {
        if (v.is_number_integer()) return v.get<int64_t>();
        return std::nullopt;
    }
    static int64_t clamp(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }

    template <class T>
    void num(const char* key, T& out, int64_t lo, int64_t hi) {
        const json* v = at(key);
        if (!v) return;
        // The clamp works on 64 bits before the cast to T, so a large number ends at the limit
        // instead of wrapping in a narrow field: 300 for "hull" gives 4.
        if (const auto w = whole(*v)) out = static_cast<T>(clamp(*w, lo, hi));
        else fail(key);
    }
    void flag(const char* key, bool& out) {
        const json* v = at(key);
        if (!v) return;
        if (v->is_boolean()) out = v->get<bool>();
        else fail(key);
    }
    // A list of whole numbers of a fixed length.
    template <size_t N, class T>
    void nums(const char* key, std::array<T, N>& out, int64_t lo, int64_t hi) {
        const json* v = at(key);
        if (!v) return;
        // The length must match exactly, as a shorter list would leave it unclear which defaults
        // remain.
        if (!v->is_array() || v->size() != N) return void(fail(key));
        for (size_t i = 0; i < N; ++i) {
            const auto w = whole((*v)[i]);
            if (!w) return void(fail(key));
            // Entries are stored as they are read, so a bad third entry leaves the first two
            // already changed. The output counts only if `bad` stays empty.
            out[i] = static_cast<T>(clamp(*w, lo, hi));
        }
    }
    // A list of rows of whole numbers, `width` each, as many as fit.
    template <class F>
    void rows(const char* key, size_t width, size_t cap, F&& take) {
        const json* v = at(key);
        if (!v) return;
        if (!v->is_array()) return void(fail(key));
        // Entries past `cap` are dropped without being looked at, so a wrong type among them is
        // not refused.
        for (size_t i = 0; i < v->size() && i < cap; ++i) {
            const json& row = (*v)[i];
            // Width 0 stands for a list of bare numbers instead of rows. `take` then gets a
            // pointer to a single value, good only during the call.
            if (width == 0) {
                const auto w = whole(row);
                if (!w) return void(fail(key));
                take(&*w);
                continue;
            }
            // A longer row is accepted and its extra values ignored; a shorter one refuses the
            // key.
            if (!row.is_array() || row.size() < width) return void(fail(key));
            // Room for four values, so `width` must not exceed 4. The values reach `take`
            // unclamped, and each callback applies its own ranges.
            std::array<int64_t, 4> vals{};
            for (size_t k = 0; k < width; ++k) {
                const auto w = whole(row[k]);
                if (!w) return void(fail(key));
                vals[k] = *w;
            }
            take(vals.data());
        }
    }
};

// Overwrites `sh` key by key and returns whether every key present was accepted. On false, `bad`
// names the first one refused and `sh` may be partly changed, so it should not be drawn.
bool read_ship(const json& j, ShipRecord& sh, std::string& bad) {
    Reader r{j, {}};
    r.num("hull", sh.hull, 0, 4);
    r.num("stripe", sh.stripe, 0, 5);
    r.num("sail_tint", sh.sail_tint, 0, 3);
    r.num("figure", sh.figure, 0, 5);
    r.num("flag", sh.flag, 0, 5);
    r.num("windows", sh.windows, 3, 5);
    r.num("lanterns", sh.lanterns, 1, 3);
    r.num("trim", sh.trim, 0, 2);
    r.num("type", sh.type, -1000, 1000);  // the art names any number as a type
    r.num("coque", sh.coque, 0, 30);
    r.num("moral", sh.moral, 0, GameState::MORAL_MAX);
    r.num("sb", sh.sb, 2, 5);
    r.num("chests", sh.chests, 0, 5);
    r.num("rum", sh.rum, 0, 99);
    r.num("coins", sh.coins, 0, 99);
    r.num("water", sh.water, 0, 12);
    r.flag("nets", sh.nets);
    r.flag("fuse", sh.fuse);
    r.flag("black", sh.black);
    r.nums("masts", sh.masts, 0, 2);
    if (const json* v = r.at("jury")) {
        // All three entries are checked before one is stored, so a refused "jury" leaves the
        // defaults whole.
        if (v->is_array() && v->size() == 3 && (*v)[0].is_boolean() && (*v)[1].is_boolean() && (*v)[2].is_boolean())
            for (size_t i = 0; i < 3; ++i) sh.jury[i] = (*v)[i].get<bool>();
        else r.fail("jury");
    }
    r.nums("sails", sh.sails, S_FURLED, S_GONE);
    r.nums("fires", sh.fires, 0, 2);
    r.nums("scorch", sh.scorch, 0, 3);
    // A list in the record replaces the default one, so it is emptied first; without this the rows
    // would be added after the default entries. `rows` also counts from zero up to the full
    // capacity, which fits only an empty list. An empty JSON list thus gives a ship with no ports.
    // The same holds for guns, holes and crew.
    if (r.at("ports")) sh.ports.clear();
    r.rows("ports", 2, sh.ports.capacity(), [&](const int64_t* v) {
        sh.ports.push_back({static_cast<int>(Reader::clamp(v[0], 0, 1)), static_cast<int>(Reader::clamp(v[1], 1, 6))});
    });
    if (r.at("guns")) sh.guns.clear();
    r.rows("guns", 0, sh.guns.capacity(),
           [&](const int64_t* v) { sh.guns.push_back(static_cast<int>(Reader::clamp(*v, C_NONE, C_DOUBLE))); });
    if (r.at("holes")) sh.holes.clear();
    r.rows("holes", 4, sh.holes.capacity(), [&](const int64_t* v) {
        // Each column has its own range: the row [9, 0, 1, -8] is stored as {6, 0, 1, -5}.
        sh.holes.push_back({static_cast<int>(Reader::clamp(v[0], 1, 6)), static_cast<int>(Reader::clamp(v[1], 0, 1)),
                            static_cast<int>(Reader::clamp(v[2], 0, 1)), static_cast<int>(Reader::clamp(v[3], -5, 7))});
    });
    if (r.at("crew")) sh.crew.clear();
    r.rows("crew", 4, sh.crew.capacity(), [&](const int64_t* v) {
        // The first value stays 64 bits wide, with a limit of 2 to the power 40; the other three
        // are clamped before they are narrowed to int.
        sh.crew.push_back({Reader::clamp(v[0], 0, int64_t{1} << 40),
                           static_cast<int>(Reader::clamp(v[1], 0, 2 * GameState::KID)),
                           static_cast<int>(Reader::clamp(v[2], DECK, BOAT)), static_cast<int>(Reader::clamp(v[3], 0, 11))});
    });
    if (const json* v = r.at("boat")) {
        // Only the first entry is used, and later ones are ignored. The test for an empty list
        // must come before the access to entry 0.
        if (v->is_array() && !v->empty() && (*v)[0].is_number_integer())
            sh.boat.state = static_cast<int>(Reader::clamp((*v)[0].get<int64_t>(), B_ABOARD, B_LOST));
        else r.fail("boat");
    }
    if (const json* v = r.at("pavillon")) {
        // Only the JSON type is checked here; the meaning of the string is left to flag_of.
        if (v->is_string()) sh.pavillon = GameState::flag_of(v->get<std::string>());
        else r.fail("pavillon");
    }
    bad = r.bad;
    return bad.empty();
}

int run(std::span<char* const> args) {
    if (args.size() != 2 && args.size() != 3) return shot_fail("usage: shot ship RECORD.json OUT.png [SCALE]");
    long scale = 1;
    if (args.size() == 3 && !shot_number(args[2], 1, 16, scale)) return shot_fail("bad scale: %s", args[2]);
    std::ifstream in(args[0], std::ios::binary);
    if (!in) return shot_fail("cannot read %s", args[0]);
    std::ostringstream text;
    text << in.rdbuf();
    // The last argument turns parse exceptions off: malformed text gives a discarded value, which
    // the next line tests.
    const json j = json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return shot_fail("%s: not a ship record (a JSON object)", args[0]);
    // The new match supplies the defaults for missing keys, from a fixed seed, so a short record
    // does not depend on a random start.
    GameState g = GameState::new_game(1);
    std::string bad;
    if (!read_ship(j, g.ship(0), bad)) return shot_fail("%s: bad value for \"%s\"", args[0], bad.c_str());
    Image img(320, 240);
    Canvas c(img);
    c.set_transform({160, 200});
    CrewFigures figures;
    ShipDrawOptions opt;
    // Called once read_ship has filled the ship in `g`, so the figures are worked out from the
    // record's crew and not from the new match's.
    opt.sailors = crew_figures(g, 0, figures);
    ShipArt::draw_ship(c, g, 0, opt);
    return shot_write(img, args[1], static_cast<int>(scale));
}
}  // namespace

int shot_cmd_ship(std::span<char* const> args) { return run(args); }
