#include "game/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "art/card_art.h"
#include "modes/feats.h"
#include "rules/cards.h"
#include "rules/json_read.h"
#include "rules/ship_look.h"

using nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace settings_read {
namespace {

std::string_view trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

bool is_name(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// The shape of a JSON text, counted outside strings: its nesting, and the
// keys of each object. Both are refused beyond their limits, so that a hostile
// file can neither build a deep tree nor stall the start: an insertion-ordered
// object looks each new key up linearly, so its parse is quadratic in its keys.
// `many_keys` lifts the key limit for a value read into a sorted tree.
bool shape_ok(std::string_view v, bool many_keys) {
    std::array<size_t, MAX_DEPTH + 1> keys{};  // keys of each open level
    int depth = 0;
    bool in_str = false, esc = false;
    for (char c : v) {
        if (in_str) {
            if (esc) esc = false;
            else if (c == '\\') esc = true;
            else if (c == '"') in_str = false;
            continue;
        }
        if (c == '"') in_str = true;
        else if (c == '[' || c == '{') {
            if (++depth > MAX_DEPTH) return false;
            keys[static_cast<size_t>(depth)] = 0;
        } else if (c == ']' || c == '}') {
            if (depth > 0) --depth;
        } else if (c == ':' && depth > 0 && !many_keys) {
            if (++keys[static_cast<size_t>(depth)] > MAX_KEYS) return false;
        }
    }
    return true;
}

// A whole number written as text ("-12", "20261225"), nothing else.
std::optional<int64_t> whole_text(std::string_view t) {
    if (t.empty()) return std::nullopt;
    int64_t x = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), x);
    if (ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
    return x;
}

const CfgValue* raw(const CfgSections& cfg, const char* section, const char* key) {
    const auto s = cfg.find(section);
    if (s == cfg.end()) return nullptr;
    const auto k = s->second.find(key);
    return k == s->second.end() ? nullptr : &k->second;
}

const ordered_json* find(const CfgSections& cfg, const char* section, const char* key) {
    const CfgValue* r = raw(cfg, section, key);
    return r && !r->tree.is_discarded() ? &r->tree : nullptr;
}

// Values kept as text only (see CfgValue).
bool text_only(std::string_view section, std::string_view key) { return section == "defi" && key == "records"; }

int64_t cfg_int(const CfgSections& cfg, const char* section, const char* key, int64_t def, int64_t lo, int64_t hi) {
    const ordered_json* v = find(cfg, section, key);
    return v ? safe_int(*v, def, lo, hi) : std::clamp(def, lo, hi);
}

bool cfg_bool_key(const CfgSections& cfg, const char* section, const char* key, bool def) {
    return cfg_bool(find(cfg, section, key), def);
}

bool card_id(std::string_view id) { return Cards::id_of(id) != NO_CARD; }

// The address may only hold what the lobby lets a player type.
bool address_chars(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
               c == '-' || c == ':';
    });
}

}  // namespace

namespace {

enum class ValueRead { ok, out_of_range, bad };

// One JSON value: a syntax error is the file's, a number past what a real can
// hold (1e400) is this value's only.
template <class Json>
ValueRead read_value(std::string_view value, Json& out) {
    try {
        out = Json::parse(value.begin(), value.end());
        return ValueRead::ok;
    } catch (const typename Json::out_of_range&) {
        return ValueRead::out_of_range;
    } catch (const typename Json::exception&) {
        return ValueRead::bad;
    }
}

// The same verdict for a value past the nesting or key limits, without
// building it: the SAX reader keeps no tree and walks the text once.
struct SyntaxOnly final : nlohmann::json_sax<nlohmann::json> {
    ValueRead verdict = ValueRead::ok;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        verdict = dynamic_cast<const nlohmann::json::out_of_range*>(&e) ? ValueRead::out_of_range : ValueRead::bad;
        return false;
    }
};

ValueRead syntax_of(std::string_view value) {
    SyntaxOnly sax;
    nlohmann::json::sax_parse(value.begin(), value.end(), &sax);
    return sax.verdict;
}

}  // namespace

std::optional<CfgSections> parse_cfg(std::string_view text) {
    if (text.size() > MAX_FILE_BYTES) return std::nullopt;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    CfgSections out;
    std::map<std::string, CfgValue>* section = nullptr;
    std::string_view section_name;
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        std::string_view line = trim(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            if (line.back() != ']') return std::nullopt;
            const std::string_view name = line.substr(1, line.size() - 2);
            if (!is_name(name)) return std::nullopt;
            section = &out[std::string(name)];
            section_name = name;
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos || section == nullptr) return std::nullopt;
        const std::string_view key = trim(line.substr(0, eq));
        const std::string_view value = trim(line.substr(eq + 1));
        if (!is_name(key) || value.empty()) return std::nullopt;
        const bool sorted_tree = text_only(section_name, key);
        // A value past the limits (too deep, too many keys, a number out of
        // range) falls back to its default; the rest of the file still reads.
        CfgValue v{nlohmann::json(nlohmann::json::value_t::discarded), ordered_json(ordered_json::value_t::discarded)};
        if (shape_ok(value, sorted_tree)) {
            const ValueRead r = sorted_tree ? read_value(value, v.sorted) : read_value(value, v.tree);
            if (r == ValueRead::bad) return std::nullopt;
            if (r == ValueRead::out_of_range) {
                v.sorted = nlohmann::json(nlohmann::json::value_t::discarded);
                v.tree = ordered_json(ordered_json::value_t::discarded);
            }
        } else if (syntax_of(value) == ValueRead::bad) {
            return std::nullopt;  // a syntax error stays the file's, however deep
        }
        (*section)[std::string(key)] = std::move(v);
    }
    return out;
}

int64_t safe_int(const ordered_json& v, int64_t def, int64_t lo, int64_t hi) { return json_read::safe_int(v, def, lo, hi); }

bool cfg_bool(const ordered_json* v, bool def) { return v && v->is_boolean() ? v->get<bool>() : def; }

std::optional<StoredLook> safe_look(const ordered_json& v) {
    if (!v.is_object()) return std::nullopt;
    const auto name = v.find("name");
    if (name == v.end() || !name->is_string()) return std::nullopt;
    const std::string& n = name->get_ref<const std::string&>();
    if (trim(n).empty() || std::all_of(n.begin(), n.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }) ||
        json_read::code_points(n) > 40)
        return std::nullopt;
    StoredLook l;
    l.name = n;
    ShipLook::each(
        [&](const LookKey& k, int& field) {
            const auto it = v.find(k.key);
            field = static_cast<int>(it == v.end() ? k.lo : safe_int(*it, k.lo, k.lo, k.hi));
        },
        l);
    return l;
}

std::optional<StoryState> safe_story(const ordered_json& v) { return StoryState::from_json(v); }

}  // namespace settings_read

ordered_json StoredLook::to_json() const {
    return ordered_json{{"name", name},         {"hull", hull},   {"stripe", stripe},     {"sail_tint", sail_tint},
                        {"figure", figure},     {"flag", flag},   {"windows", windows},   {"lanterns", lanterns},
                        {"trim", trim},         {"type", type}};
}

namespace {

Settings from_cfg(const settings_read::CfgSections& c, const TextMeasure& measure) {
    using namespace settings_read;
    Settings s;

    s.played = cfg_int(c, "bilan", "parties", 0, 0, 1000000);
    s.won = cfg_int(c, "bilan", "victoires", 0, 0, s.played);
    if (const ordered_json* d = find(c, "bilan", "duels"); d && d->is_array() && d->size() == 3) {
        for (size_t i = 0; i < 3; ++i) {
            const ordered_json& e = (*d)[i];
            if (!e.is_array() || e.size() != 2) continue;
            s.duel_rec[i].played = safe_int(e[0], 0, 0, 1000000);
            s.duel_rec[i].won = safe_int(e[1], 0, 0, s.duel_rec[i].played);
        }
    }
    s.camp_round = static_cast<int>(cfg_int(c, "campagne", "manche", 1, 1, 2));

    s.level = static_cast<int>(cfg_int(c, "reglages", "niveau", 1, 0, 2));
    s.sound_on = cfg_bool_key(c, "reglages", "son", true);
    s.music_on = cfg_bool_key(c, "reglages", "musique", s.sound_on);
    s.hints_on = cfg_bool_key(c, "reglages", "conseils", true);
    s.hints_since = cfg_int(c, "reglages", "conseils_depuis", 0, 0, s.played);
    s.speed = static_cast<int>(cfg_int(c, "reglages", "vitesse", 1, 1, 3));
    s.fullscreen = cfg_bool_key(c, "reglages", "plein_ecran", false);
    s.duel_first = static_cast<int>(cfg_int(c, "reglages", "premier", 0, 0, 2));
    s.duel_sea = static_cast<int>(cfg_int(c, "reglages", "mer", 3, 0, 3));
    if (const ordered_json* n = find(c, "reglages", "navires"); n && n->is_array() && n->size() == 2) {
        for (size_t i = 0; i < 2; ++i) s.duel_ships[i] = static_cast<int>(safe_int((*n)[i], 4, 0, 4));
    }

    s.camp_done = static_cast<int>(cfg_int(c, "campagne", "escales", 0, 0, 8));
    if (const ordered_json* l = find(c, "campagne", "navire")) s.camp_ship = safe_look(*l);
    s.camp_type = static_cast<int>(cfg_int(c, "campagne", "type", s.camp_ship ? s.camp_ship->type : 0, 0, 3));
    s.camp_coque = static_cast<int>(cfg_int(c, "campagne", "coque", 30, 1, 30));
    s.camp_moral = static_cast<int>(cfg_int(c, "campagne", "moral", 6, 1, 20));
    if (const ordered_json* p = find(c, "campagne", "paquet"); p && p->is_object()) {
        for (auto it = p->begin(); it != p->end(); ++it) {
            if (!card_id(it.key())) continue;
            const int n = static_cast<int>(safe_int(it.value(), 0, 0, 9));
            if (n <= 0) continue;
            auto same = std::find_if(s.camp_deck.begin(), s.camp_deck.end(), [&](const auto& e) { return e.first == it.key(); });
            if (same == s.camp_deck.end()) s.camp_deck.emplace_back(it.key(), n);
            else same->second = n;
        }
    }
    if (const ordered_json* o = find(c, "campagne", "offre"); o && o->is_array() && o->size() == 3 &&
                                                             std::all_of(o->begin(), o->end(), [](const ordered_json& e) {
                                                                 return e.is_string() && card_id(e.get_ref<const std::string&>());
                                                             })) {
        for (const ordered_json& e : *o) s.camp_offer.push_back(e.get<std::string>());
    }
    if (const ordered_json* p = find(c, "campagne", "choix"); p && p->is_string()) {
        const std::string& pick = p->get_ref<const std::string&>();
        if (pick == "reparer" || std::find(s.camp_offer.begin(), s.camp_offer.end(), pick) != s.camp_offer.end())
            s.camp_picked = pick;
    }

    if (const ordered_json* e = find(c, "histoire", "etat")) s.story_st = safe_story(*e);
    s.story_type = static_cast<int>(cfg_int(c, "histoire", "type", 0, 0, 3));

    // One entry per day won: a plain (sorted) tree keeps a long list fast to parse.
    if (const CfgValue* rec = raw(c, "defi", "records")) {
        const nlohmann::json& r = rec->sorted;
        if (r.is_object()) {
            for (auto it = r.begin(); it != r.end(); ++it) {
                const auto date = whole_text(it.key());
                if (!date) continue;
                const int turns = static_cast<int>(safe_int(ordered_json(it.value()), 0, 0, 999));
                if (turns > 0) s.defi_best[*date] = turns;
            }
        }
    }

    if (const ordered_json* f = find(c, "hauts_faits", "obtenus"); f && f->is_array()) {
        for (const ordered_json& e : *f) {
            if (!e.is_string()) continue;
            const std::string& id = e.get_ref<const std::string&>();
            if (Feats::known(id) && std::find(s.feats.begin(), s.feats.end(), id) == s.feats.end()) s.feats.push_back(id);
        }
    }

    if (const ordered_json* a = find(c, "reseau", "adresse"); a && a->is_string()) {
        // The lobby's own typing rules, so that whatever it stored loads back;
        // the font only measures a short, typeable text.
        const std::string& ip = a->get_ref<const std::string&>();
        if (ip.size() <= 40 && address_chars(ip)) {
            const std::string with_cursor = ip + "_";
            const double w = measure ? static_cast<double>(measure(with_cursor)) : CardArt::text_w(with_cursor);
            if (w <= static_cast<double>(Settings::ADDRESS_MAX_W)) s.net_ip = ip;
        }
    }
    return s;
}

}  // namespace

std::optional<Settings> Settings::from_text(std::string_view text, const TextMeasure& measure) {
    const auto parsed = settings_read::parse_cfg(text);
    if (!parsed) return std::nullopt;
    return from_cfg(*parsed, measure);
}

std::string Settings::to_text() const {
    std::string out;
    out.reserve(4096);
    auto section = [&](const char* name) {
        if (!out.empty()) out += '\n';
        out += '[';
        out += name;
        out += "]\n";
    };
    auto put = [&](const char* key, const ordered_json& v) {
        out += key;
        out += '=';
        // Replace any invalid UTF-8 rather than throw: a save must not fail on a text.
        out += v.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
        out += '\n';
    };
    section("bilan");
    put("parties", played);
    put("victoires", won);
    ordered_json duels = ordered_json::array();
    for (const DuelRecord& d : duel_rec) duels.push_back(ordered_json::array({d.played, d.won}));
    put("duels", duels);

    section("campagne");
    put("manche", camp_round);
    put("escales", camp_done);
    put("navire", camp_ship ? camp_ship->to_json() : ordered_json::object());
    put("type", camp_type);
    put("coque", camp_coque);
    put("moral", camp_moral);
    ordered_json deck = ordered_json::object();
    for (const auto& [id, n] : camp_deck) deck[id] = n;
    put("paquet", deck);
    put("offre", camp_offer);
    put("choix", camp_picked);

    section("reglages");
    put("niveau", level);
    put("son", sound_on);
    put("musique", music_on);
    put("conseils", hints_on);
    put("conseils_depuis", hints_since);
    put("vitesse", static_cast<double>(speed));
    put("plein_ecran", fullscreen);
    put("premier", duel_first);
    put("mer", duel_sea);
    put("navires", duel_ships);

    section("histoire");
    put("etat", story_st ? story_st->to_json() : ordered_json::object());
    put("type", story_type);

    section("defi");
    // Written by hand: the keys are plain numbers, and a long list would cost
    // a linear search per entry in an insertion-ordered object.
    out += "records={";
    for (auto it = defi_best.begin(); it != defi_best.end(); ++it) {
        if (it != defi_best.begin()) out += ',';
        out += '"';
        out += std::to_string(it->first);
        out += "\":";
        out += std::to_string(it->second);
    }
    out += "}\n";

    section("hauts_faits");
    put("obtenus", feats);

    section("reseau");
    put("adresse", net_ip);
    out += '\n';
    out += END_LINE;
    out += '\n';
    return out;
}

namespace {

fs::path main_path(const fs::path& folder) { return folder / std::string(Settings::FILE_NAME); }
fs::path with_suffix(const fs::path& p, const char* suffix) {
    fs::path q = p;
    q += suffix;
    return q;
}

std::optional<std::string> read_file(const fs::path& p) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string text;
    char buf[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
        if (text.size() > settings_read::MAX_FILE_BYTES) {
            ok = false;
            break;
        }
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return text;
}

// Writes the whole text and flushes it to the disk. `cut` stops the write
// half-way and `no_flush` makes the flush fail, as a full or failing disk would.
bool write_durable(const fs::path& p, std::string_view text, bool cut, bool no_flush) {
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::string_view rest = cut ? text.substr(0, text.size() / 2) : text;
    bool ok = true;
    while (!rest.empty()) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        rest.remove_prefix(static_cast<size_t>(n));
    }
    if (cut) ok = false;
    if (ok && (no_flush || ::fsync(fd) != 0)) ok = false;
    if (::close(fd) != 0) ok = false;
    return ok;
}

bool flush_folder(const fs::path& folder, bool fail) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = !fail && ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

// Whether a text ends with the line every save writes last.
static bool complete(std::string_view text) {
    const auto e = text.find_last_not_of(" \t\r\n");
    if (e == std::string_view::npos) return false;
    text = text.substr(0, e + 1);
    if (!text.ends_with(Settings::END_LINE)) return false;
    text.remove_suffix(Settings::END_LINE.size());
    return text.empty() || text.back() == '\n';
}

Settings Settings::load(const fs::path& folder, const TextMeasure& measure, LoadReport* report) {
    LoadReport r;
    const fs::path main = main_path(folder);
    const fs::path tmp = with_suffix(main, ".tmp");
    const std::optional<std::string> main_text = read_file(main);
    const std::optional<std::string> tmp_text = read_file(tmp);
    const auto main_cfg = main_text ? settings_read::parse_cfg(*main_text) : std::nullopt;
    const auto tmp_cfg = tmp_text ? settings_read::parse_cfg(*tmp_text) : std::nullopt;

    // A ".tmp" left by an interrupted save wins over a main file that reads
    // when it is complete: it ends as every save ends and holds at least every
    // section of the main file. Over a main file that does not read, any
    // ".tmp" that reads is better than the defaults.
    bool use_tmp = false;
    if (tmp_cfg) {
        use_tmp = !main_cfg || (complete(*tmp_text) && std::all_of(main_cfg->begin(), main_cfg->end(), [&](const auto& sec) {
                                    return tmp_cfg->count(sec.first) > 0;
                                }));
    }
    std::optional<Settings> s;
    if (use_tmp) {
        s = from_cfg(*tmp_cfg, measure);
        r.source = SettingsSource::tmp_file;
    } else if (main_cfg) {
        s = from_cfg(*main_cfg, measure);
        r.source = SettingsSource::main_file;
    }
    std::error_code ec;
    const auto set_aside = [&] {
        return fs::copy_file(main, with_suffix(main, ".illisible"), fs::copy_options::overwrite_existing, ec) && !ec;
    };
    if (!s) {
        r.source = SettingsSource::defaults;
        if (fs::exists(main, ec) && !ec) {
            r.main_unreadable = true;
            r.set_aside = set_aside();
        }
        s = Settings{};
    } else if (use_tmp) {
        // The ".tmp" becomes the main file now: left beside an older main
        // file, a later save that fails would remove it and bring the older
        // values back.
        const bool main_there = fs::exists(main, ec) && !ec;
        if (main_text && !main_cfg) {
            r.main_unreadable = true;
            r.set_aside = set_aside();
        }
        if (!main_there || !r.main_unreadable || r.set_aside) {
            fs::rename(tmp, main, ec);
            if (!ec) flush_folder(folder, false);
        }
    }
    if (report) *report = r;
    return *s;
}

bool Settings::save(const fs::path& folder, const SaveFaults& faults) const {
    const std::string text = to_text();
    const fs::path main = main_path(folder);
    const fs::path tmp = with_suffix(main, ".tmp");
    std::error_code ec;
    if (!write_durable(tmp, text, faults.write_tmp, faults.flush_tmp)) {
        fs::remove(tmp, ec);  // never leave a half-written ".tmp" behind
        return false;
    }
    if (!faults.rename) {
        fs::rename(tmp, main, ec);
        if (!ec) {
            // The rename is durable once the folder is flushed; a failure here
            // still leaves a whole file, old or new.
            flush_folder(folder, faults.flush_dir);
            return true;
        }
    }
    // The rename failed: write the main file itself. The ".tmp" stays until that
    // write is complete, so that an interrupted direct write loses nothing.
    if (!write_durable(main, text, faults.write_direct, faults.flush_direct)) return false;
    fs::remove(tmp, ec);
    flush_folder(folder, faults.flush_dir);
    return true;
}
