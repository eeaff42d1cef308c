#include "art/canvas.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <unordered_map>

#include "art/pixel_font.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define FULGADES_AVX2 1
#endif

namespace {

// Reals to whole pixels without undefined behaviour: huge values clamp far
// outside any image and NaN lands on the low side, so the shape is empty.
constexpr double PX_LIMIT = 1 << 29;
int to_int(double v) {
    if (v >= PX_LIMIT) return static_cast<int>(PX_LIMIT);
    if (v > -PX_LIMIT) return static_cast<int>(v);
    return -static_cast<int>(PX_LIMIT);
}
// to_int(std::ceil(v)), without the rounding-mode dance of a library ceil
// on the path every rectangle takes.
int ceil_px(double v) {
    if (v > -PX_LIMIT && v < PX_LIMIT) {
        const int i = static_cast<int>(v);  // toward zero: the ceiling of a negative v
        return i + (static_cast<double>(i) < v);
    }
    return to_int(std::ceil(v));
}
int floor_px(double v) { return to_int(std::floor(v)); }

PixRect clip(PixRect p, int w, int h) {
    const int x0 = std::max(p.x, 0), y0 = std::max(p.y, 0);
    const int x1 = std::min(p.x + std::max(p.w, 0), w), y1 = std::min(p.y + std::max(p.h, 0), h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// A source rectangle in whole pixels (components truncated) clamped to the
// image; no source, or one less than a pixel wide, means the whole image.
PixRect source_rect(const Image& im, const Rect* src) {
    const int w = src ? to_int(src->w) : 0;
    if (w <= 0) return {0, 0, im.width(), im.height()};
    const int x = to_int(src->x), y = to_int(src->y), h = to_int(src->h);
    const int x0 = std::clamp(x, 0, im.width()), y0 = std::clamp(y, 0, im.height());
    const int x1 = std::clamp(x + std::max(w, 0), x0, im.width());
    const int y1 = std::clamp(y + std::max(h, 0), y0, im.height());
    return {x0, y0, x1 - x0, y1 - y0};
}

struct TexKey {
    uint64_t id;
    int w, h;
    bool fx, fy;
    Color m;
    PixRect src;
    bool operator==(const TexKey&) const = default;
};
struct TexKeyHash {
    // -0.0 and 0.0 compare equal, so they must hash alike: adding 0.0 folds
    // the one into the other.
    static uint64_t bits(double v) { return std::bit_cast<uint64_t>(v + 0.0); }
    size_t operator()(const TexKey& k) const {
        uint64_t h = k.id * 0x9E3779B97F4A7C15ull;
        const auto mix = [&h](uint64_t v) { h = (h ^ v) * 0x100000001B3ull + (h >> 29); };
        mix(static_cast<uint32_t>(k.w) | static_cast<uint64_t>(static_cast<uint32_t>(k.h)) << 32);
        mix(static_cast<uint64_t>(k.fx) | static_cast<uint64_t>(k.fy) << 1);
        mix(bits(k.m.r)), mix(bits(k.m.g)), mix(bits(k.m.b)), mix(bits(k.m.a));
        mix(static_cast<uint32_t>(k.src.x) | static_cast<uint64_t>(static_cast<uint32_t>(k.src.y)) << 32);
        mix(static_cast<uint32_t>(k.src.w) | static_cast<uint64_t>(static_cast<uint32_t>(k.src.h)) << 32);
        return static_cast<size_t>(h);
    }
};

// Only the main thread draws, so the cache is not guarded. Entries are
// shared immutable images: emptying the cache never pulls one from under
// a caller that still holds it.
struct TexCache {
    std::unordered_map<TexKey, std::shared_ptr<const Image>, TexKeyHash> map;
    size_t bytes = 0;  // pixel bytes of the images held
    void clear() {
        map.clear();
        bytes = 0;
    }
};
TexCache& tex_cache() {
    static TexCache c;
    return c;
}

std::shared_ptr<const Image> tex_image(const Texture& tex, int w, int h, bool fx, bool fy,
                                       const Color& m, PixRect src) {
    TexCache& cache = tex_cache();
    const TexKey key{tex.id(), w, h, fx, fy, m, src};
    if (auto it = cache.map.find(key); it != cache.map.end()) return it->second;
    Image im = tex.image()->cut(src);
    if ((im.width() != w || im.height() != h) && w > 0 && h > 0) im = im.resized(w, h);
    if (fx || fy) im = im.mirrored(fx, fy);
    if (!(m == WHITE)) {
        const double mr = std::max(m.r, 0.0), mg = std::max(m.g, 0.0), mb = std::max(m.b, 0.0),
                     ma = std::max(m.a, 0.0);
        for (int y = 0; y < im.height(); ++y) {
            Rgba8* p = im.row(y);
            for (int x = 0; x < im.width(); ++x)
                p[x] = {to8(p[x].r / 255.0 * mr), to8(p[x].g / 255.0 * mg), to8(p[x].b / 255.0 * mb),
                        to8(p[x].a / 255.0 * ma)};
        }
    }
    // A picture faded or squashed anew every frame stores an entry per
    // frame; counted alone, 4001 of those could hold gigabytes, so the
    // pixel bytes held empty the cache too.
    const size_t bytes = static_cast<size_t>(im.width()) * static_cast<size_t>(im.height()) * sizeof(Rgba8);
    if (cache.map.size() > Canvas::TEX_CACHE_LIMIT || cache.bytes + bytes > Canvas::TEX_CACHE_BYTES) cache.clear();
    auto shared = std::make_shared<const Image>(std::move(im));
    cache.map.emplace(key, shared);
    cache.bytes += bytes;
    return shared;
}

// a / 255 as SourceOver computes it, for every 8-bit alpha.
const std::array<float, 256> UNIT = [] {
    std::array<float, 256> u{};
    for (int a = 0; a < 256; ++a) u[a] = static_cast<float>(a) / 255.0f;
    return u;
}();

// One texel (its alpha already scaled) composited over one pixel. Over an
// opaque pixel this is SourceOver's own arithmetic with the alpha looked
// up, not divided.
inline void composite_px(Rgba8& o, Rgba8 t) {
    if (t.a == 255) {
        o = t;
    } else if (t.a != 0) {
        if (o.a == 255) {
            const float sa = UNIT[t.a], inv = 1.0f - sa;
            o = {SourceOver::q(o.r * inv + t.r * sa), SourceOver::q(o.g * inv + t.g * sa),
                 SourceOver::q(o.b * inv + t.b * sa), 255};
        } else {
            SourceOver(t).over(o);
        }
    }
}

#if defined(__SSE2__)
// Four pixels at a time, with the very float operations of the one-pixel
// code (products and sums of single floats, rounded the same way), so both
// give the same bytes; the spans of the screen are mostly over opaque
// pixels, which is the only case taken four at a time.
__m128i load4(const Rgba8* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
void store4(Rgba8* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
// Whether the four alphas are all `a` (0 or 255).
bool alphas_all(__m128i v, __m128i a) { return (_mm_movemask_epi8(_mm_cmpeq_epi8(v, a)) & 0x8888) == 0x8888; }

// The channels of each pixel as floats, one pixel per vector.
void widen(__m128i v, __m128 (&out)[4]) {
    const __m128i z = _mm_setzero_si128();
    const __m128i lo = _mm_unpacklo_epi8(v, z), hi = _mm_unpackhi_epi8(v, z);
    out[0] = _mm_cvtepi32_ps(_mm_unpacklo_epi16(lo, z));
    out[1] = _mm_cvtepi32_ps(_mm_unpackhi_epi16(lo, z));
    out[2] = _mm_cvtepi32_ps(_mm_unpacklo_epi16(hi, z));
    out[3] = _mm_cvtepi32_ps(_mm_unpackhi_epi16(hi, z));
}

// SourceOver::q on every lane (+0.5, truncated, clamped to 0..255 by the
// saturating packs), alpha set opaque.
__m128i narrow_opaque(const __m128 (&v)[4]) {
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128i a = _mm_packs_epi32(_mm_cvttps_epi32(_mm_add_ps(v[0], half)), _mm_cvttps_epi32(_mm_add_ps(v[1], half)));
    const __m128i b = _mm_packs_epi32(_mm_cvttps_epi32(_mm_add_ps(v[2], half)), _mm_cvttps_epi32(_mm_add_ps(v[3], half)));
    return _mm_or_si128(_mm_packus_epi16(a, b), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
}
#endif

#if defined(FULGADES_AVX2)
// The same, eight pixels at a time where the processor allows: the 256-bit
// unpacks and packs work within each half, so pixels come back in order.
const bool HAS_AVX2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();

#define AVX2_FN __attribute__((target("avx2")))
AVX2_FN inline __m256i load8(const Rgba8* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
AVX2_FN inline void store8(Rgba8* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
AVX2_FN inline bool alphas_all8(__m256i v, __m256i a) {
    return (static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, a))) & 0x88888888u) == 0x88888888u;
}
// Vector k holds pixels k and k + 4.
AVX2_FN inline void widen8(__m256i v, __m256 (&out)[4]) {
    const __m256i z = _mm256_setzero_si256();
    const __m256i lo = _mm256_unpacklo_epi8(v, z), hi = _mm256_unpackhi_epi8(v, z);
    out[0] = _mm256_cvtepi32_ps(_mm256_unpacklo_epi16(lo, z));
    out[1] = _mm256_cvtepi32_ps(_mm256_unpackhi_epi16(lo, z));
    out[2] = _mm256_cvtepi32_ps(_mm256_unpacklo_epi16(hi, z));
    out[3] = _mm256_cvtepi32_ps(_mm256_unpackhi_epi16(hi, z));
}
AVX2_FN inline __m256i narrow8_opaque(const __m256 (&v)[4]) {
    const __m256 half = _mm256_set1_ps(0.5f);
    const __m256i a = _mm256_packs_epi32(_mm256_cvttps_epi32(_mm256_add_ps(v[0], half)),
                                         _mm256_cvttps_epi32(_mm256_add_ps(v[1], half)));
    const __m256i b = _mm256_packs_epi32(_mm256_cvttps_epi32(_mm256_add_ps(v[2], half)),
                                         _mm256_cvttps_epi32(_mm256_add_ps(v[3], half)));
    return _mm256_or_si256(_mm256_packus_epi16(a, b), _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
}

// Composites the leading groups of eight; returns how many pixels it did.
AVX2_FN int composite_row8(Rgba8* out, const Rgba8* in, int n, const uint8_t* lut) {
    const __m256i ones = _mm256_set1_epi8(-1), zero = _mm256_setzero_si256();
    const float fade = lut ? UNIT[lut[255]] : 1.0f;
    const __m256 fade_sa = _mm256_set1_ps(fade), fade_inv = _mm256_set1_ps(1.0f - fade);
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        const __m256i t = load8(in + x);
        __m256i ta;
        if (!lut) {
            if (alphas_all8(t, ones)) {
                store8(out + x, t);
                continue;
            }
            if (alphas_all8(t, zero)) continue;
            ta = _mm256_srli_epi32(t, 24);
        } else if (alphas_all8(t, ones)) {
            // An opaque picture fading: one alpha for all eight.
            const __m256i o = load8(out + x);
            if (alphas_all8(o, ones)) {
                __m256 fo[4], ft[4];
                widen8(o, fo), widen8(t, ft);
                for (int k = 0; k < 4; ++k) fo[k] = _mm256_add_ps(_mm256_mul_ps(fo[k], fade_inv), _mm256_mul_ps(ft[k], fade_sa));
                store8(out + x, narrow8_opaque(fo));
                continue;
            }
            ta = _mm256_set1_epi32(lut[255]);
        } else {
            ta = _mm256_setr_epi32(lut[in[x].a], lut[in[x + 1].a], lut[in[x + 2].a], lut[in[x + 3].a],
                                   lut[in[x + 4].a], lut[in[x + 5].a], lut[in[x + 6].a], lut[in[x + 7].a]);
        }
        const __m256i o = load8(out + x);
        if (!alphas_all8(o, ones)) {
            for (int k = 0; k < 8; ++k) {
                Rgba8 tk = in[x + k];
                if (lut) tk.a = lut[tk.a];
                composite_px(out[x + k], tk);
            }
            continue;
        }
        const __m256 sa = _mm256_div_ps(_mm256_cvtepi32_ps(ta), _mm256_set1_ps(255.0f));
        const __m256 inv = _mm256_sub_ps(_mm256_set1_ps(1.0f), sa);
        __m256 fo[4], ft[4];
        widen8(o, fo), widen8(t, ft);
        fo[0] = _mm256_add_ps(_mm256_mul_ps(fo[0], _mm256_shuffle_ps(inv, inv, 0x00)),
                              _mm256_mul_ps(ft[0], _mm256_shuffle_ps(sa, sa, 0x00)));
        fo[1] = _mm256_add_ps(_mm256_mul_ps(fo[1], _mm256_shuffle_ps(inv, inv, 0x55)),
                              _mm256_mul_ps(ft[1], _mm256_shuffle_ps(sa, sa, 0x55)));
        fo[2] = _mm256_add_ps(_mm256_mul_ps(fo[2], _mm256_shuffle_ps(inv, inv, 0xAA)),
                              _mm256_mul_ps(ft[2], _mm256_shuffle_ps(sa, sa, 0xAA)));
        fo[3] = _mm256_add_ps(_mm256_mul_ps(fo[3], _mm256_shuffle_ps(inv, inv, 0xFF)),
                              _mm256_mul_ps(ft[3], _mm256_shuffle_ps(sa, sa, 0xFF)));
        store8(out + x, narrow8_opaque(fo));
    }
    return x;
}

// A translucent colour over the leading groups of eight; returns how many
// pixels it did.
AVX2_FN int over_row8(Rgba8* row, int n, const SourceOver& s) {
    const __m256i ones = _mm256_set1_epi8(-1);
    const __m256 inv = _mm256_set1_ps(s.inv);
    const __m256 pre = _mm256_setr_ps(s.pr, s.pg, s.pb, 0.0f, s.pr, s.pg, s.pb, 0.0f);
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        const __m256i d = load8(row + x);
        if (!alphas_all8(d, ones)) {
            for (int k = 0; k < 8; ++k) s.over(row[x + k]);
            continue;
        }
        __m256 f[4];
        widen8(d, f);
        for (__m256& c : f) c = _mm256_add_ps(_mm256_mul_ps(c, inv), pre);
        store8(row + x, narrow8_opaque(f));
    }
    return x;
}
#undef AVX2_FN
#endif

// A row of texels composited over a row of pixels, each texel's alpha
// looked up in `lut` first when there is one.
void composite_row(Rgba8* out, const Rgba8* in, int n, const uint8_t* lut) {
    int x = 0;
#if defined(FULGADES_AVX2)
    if (HAS_AVX2 && n >= 8) x = composite_row8(out, in, n, lut);
#endif
#if defined(__SSE2__)
    const __m128i ones = _mm_set1_epi8(-1), zero = _mm_setzero_si128();
    for (; x + 4 <= n; x += 4) {
        const __m128i t = load4(in + x);
        __m128i ta;
        if (!lut) {
            if (alphas_all(t, ones)) {
                store4(out + x, t);
                continue;
            }
            if (alphas_all(t, zero)) continue;
            ta = _mm_srli_epi32(t, 24);
        } else {
            ta = _mm_setr_epi32(lut[in[x].a], lut[in[x + 1].a], lut[in[x + 2].a], lut[in[x + 3].a]);
        }
        const __m128i o = load4(out + x);
        if (!alphas_all(o, ones)) {
            for (int k = 0; k < 4; ++k) {
                Rgba8 tk = in[x + k];
                if (lut) tk.a = lut[tk.a];
                composite_px(out[x + k], tk);
            }
            continue;
        }
        // Over opaque pixels alpha 255 gives the texel and 0 the pixel, so
        // one formula serves every texel.
        const __m128 sa = _mm_div_ps(_mm_cvtepi32_ps(ta), _mm_set1_ps(255.0f));
        const __m128 inv = _mm_sub_ps(_mm_set1_ps(1.0f), sa);
        __m128 fo[4], ft[4];
        widen(o, fo), widen(t, ft);
        fo[0] = _mm_add_ps(_mm_mul_ps(fo[0], _mm_shuffle_ps(inv, inv, 0x00)), _mm_mul_ps(ft[0], _mm_shuffle_ps(sa, sa, 0x00)));
        fo[1] = _mm_add_ps(_mm_mul_ps(fo[1], _mm_shuffle_ps(inv, inv, 0x55)), _mm_mul_ps(ft[1], _mm_shuffle_ps(sa, sa, 0x55)));
        fo[2] = _mm_add_ps(_mm_mul_ps(fo[2], _mm_shuffle_ps(inv, inv, 0xAA)), _mm_mul_ps(ft[2], _mm_shuffle_ps(sa, sa, 0xAA)));
        fo[3] = _mm_add_ps(_mm_mul_ps(fo[3], _mm_shuffle_ps(inv, inv, 0xFF)), _mm_mul_ps(ft[3], _mm_shuffle_ps(sa, sa, 0xFF)));
        store4(out + x, narrow_opaque(fo));
    }
#endif
    for (; x < n; ++x) {
        Rgba8 t = in[x];
        if (lut) t.a = lut[t.a];
        composite_px(out[x], t);
    }
}

// Composites the part `s` of `src` with its top-left corner at (dx, dy),
// each texel's alpha scaled by `alpha` on the way: a picture fading
// in or out is read in place, never prepared anew for every step of its
// fade. The scaled alpha is quantised exactly as a prepared image would
// hold it, so both roads give the same pixels.
// An opaque source unfaded is copied row by row.
void composite_region(Image& dst, const Image& src, PixRect s, int dx, int dy, double alpha = 1, bool opaque = false) {
    const PixRect d = clip({dx, dy, s.w, s.h}, dst.width(), dst.height());
    if (d.empty()) return;
    const bool scaled = alpha != 1;
    if (opaque && !scaled) {
        for (int y = 0; y < d.h; ++y)
            std::copy_n(src.row(s.y + d.y - dy + y) + s.x + (d.x - dx), d.w, dst.row(d.y + y) + d.x);
        return;
    }
    std::array<uint8_t, 256> lut{};
    if (scaled)
        for (int a = 0; a < 256; ++a) lut[a] = to8(a / 255.0 * alpha);
    for (int y = 0; y < d.h; ++y)
        composite_row(dst.row(d.y + y) + d.x, src.row(s.y + d.y - dy + y) + s.x + (d.x - dx), d.w,
                      scaled ? lut.data() : nullptr);
}

// Prepared images beyond this many pixels are not made.
constexpr int64_t PREPARED_MAX_AREA = int64_t{1} << 22;
static_assert(PREPARED_MAX_AREA * sizeof(Rgba8) <= Canvas::TEX_CACHE_BYTES);

// The texel a prepared image would hold at (i, j) of a p-sized target,
// multiplied as the prepared image multiplies it.
Rgba8 prepared_texel(const Image& im, PixRect sr, PixRect p, bool fx, bool fy, const Color& m, int i, int j) {
    if (fx) i = p.w - 1 - i;
    if (fy) j = p.h - 1 - j;
    const int tx = sr.w == p.w ? i : std::min(sr.w - 1, static_cast<int>((i + 0.5) * sr.w / p.w));
    const int ty = sr.h == p.h ? j : std::min(sr.h - 1, static_cast<int>((j + 0.5) * sr.h / p.h));
    const Rgba8 t = im.get(sr.x + tx, sr.y + ty);
    if (m == WHITE) return t;
    return {to8(t.r / 255.0 * std::max(m.r, 0.0)), to8(t.g / 255.0 * std::max(m.g, 0.0)),
            to8(t.b / 255.0 * std::max(m.b, 0.0)), to8(t.a / 255.0 * std::max(m.a, 0.0))};
}

void sample_blit(Image& dst, const Image& im, PixRect sr, PixRect p, bool fx, bool fy, const Color& m) {
    const PixRect d = clip(p, dst.width(), dst.height());
    for (int y = d.y; y < d.y + d.h; ++y) {
        Rgba8* out = dst.row(y);
        for (int x = d.x; x < d.x + d.w; ++x) {
            const Rgba8 t = prepared_texel(im, sr, p, fx, fy, m, x - p.x, y - p.y);
            if (t.a == 255)
                out[x] = t;
            else if (t.a != 0)
                SourceOver(t).over(out[x]);
        }
    }
}

// A colour prepared once per shape: opaque colours are written as they are,
// translucent ones composited.
// to8, with the floor of a positive value taken by truncation.
inline uint8_t to8_px(double x) {
    if (!(x > 0)) return 0;
    if (x >= 1) return 255;
    return static_cast<uint8_t>(static_cast<int>(x * 255.0 + 0.5));
}

// Only the half a colour needs is worked out.
struct Paint {
    bool opaque;
    Rgba8 value;
    SourceOver over;
    explicit Paint(const Color& c)
        : opaque(c.a >= 0.999),
          value(opaque ? Rgba8{to8_px(c.r), to8_px(c.g), to8_px(c.b), to8_px(c.a)} : Rgba8{}),
          over(opaque ? SourceOver(CLEAR) : SourceOver(c)) {}
};

// A translucent colour over a row of pixels.
void over_row(Rgba8* row, int n, const SourceOver& s) {
    int x = 0;
#if defined(FULGADES_AVX2)
    if (HAS_AVX2 && n >= 8) x = over_row8(row, n, s);
#endif
#if defined(__SSE2__)
    const __m128i ones = _mm_set1_epi8(-1);
    const __m128 inv = _mm_set1_ps(s.inv), pre = _mm_setr_ps(s.pr, s.pg, s.pb, 0.0f);
    for (; x + 4 <= n; x += 4) {
        const __m128i d = load4(row + x);
        if (!alphas_all(d, ones)) {
            for (int k = 0; k < 4; ++k) s.over(row[x + k]);
            continue;
        }
        __m128 f[4];
        widen(d, f);
        for (__m128& c : f) c = _mm_add_ps(_mm_mul_ps(c, inv), pre);
        store4(row + x, narrow_opaque(f));
    }
    // The last few one at a time, an opaque one as one vector of its four
    // channels.
    for (; x < n; ++x) {
        Rgba8& d = row[x];
        if (d.a != 255) {
            s.over(d);
            continue;
        }
        auto v = std::bit_cast<int32_t>(d);
        const __m128i z = _mm_setzero_si128();
        const __m128 f = _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(v), z), z));
        const __m128i q = _mm_cvttps_epi32(_mm_add_ps(_mm_add_ps(_mm_mul_ps(f, inv), pre), _mm_set1_ps(0.5f)));
        const __m128i b = _mm_packus_epi16(_mm_packs_epi32(q, q), z);
        v = _mm_cvtsi128_si32(b) | static_cast<int>(0xFF000000u);
        d = std::bit_cast<Rgba8>(v);
    }
#else
    for (; x < n; ++x) s.over(row[x]);
#endif
}

void fill_paint(Image& im, PixRect p, const Paint& paint) {
    p = clip(p, im.width(), im.height());
    if (p.empty()) return;
    if (paint.opaque) {
        if (p.w < 16) {  // narrow: plain stores beat a call per row
            // A local copy: stores through row could otherwise alias the
            // paint, which would be read again for every pixel.
            const Rgba8 v = paint.value;
            const int w = im.width();
            Rgba8* row = im.row(p.y) + p.x;
#if defined(__SSE2__)
            // Four or more pixels: groups of four from each end, overlapping
            // in the middle (the same colour written twice is the same).
            const __m128i vv = _mm_set1_epi32(std::bit_cast<int32_t>(v));
            const int n = p.w;
            if (n >= 8) {
                for (int y = 0; y < p.h; ++y, row += w)
                    store4(row, vv), store4(row + 4, vv), store4(row + n - 8, vv), store4(row + n - 4, vv);
                return;
            }
            if (n >= 4) {
                for (int y = 0; y < p.h; ++y, row += w) store4(row, vv), store4(row + n - 4, vv);
                return;
            }
#endif
            for (int y = 0; y < p.h; ++y, row += w)
                for (int x = 0; x < p.w; ++x) row[x] = v;
            return;
        }
        Rgba8* first = im.row(p.y) + p.x;
        const Rgba8 v = paint.value;  // by value, as above
        std::fill_n(first, p.w, v);
        for (int y = p.y + 1; y < p.y + p.h; ++y)
            std::copy_n(first, p.w, im.row(y) + p.x);  // a memmove: Rgba8 is trivially copyable
        return;
    }
    for (int y = p.y; y < p.y + p.h; ++y) over_row(im.row(y) + p.x, p.w, paint.over);
}

}  // namespace

Canvas::Canvas(Image& img, const Affine& base, const Color& tint)
    : img_(&img), base_(base), local_(), xf_(base), tint_(tint) {}

void Canvas::set_transform(Vec2 pos, double rotation, Vec2 scale) {
    local_ = Affine::make(pos, rotation, scale);
    xf_ = base_ * local_;
}

PixRect Canvas::_pixels(const Rect& r) const {
#if defined(__SSE2__)
    // Both axes at once: the products and sums of Affine::apply, the
    // choices of std::min and std::max (NaN included), and ceil_px, lane by
    // lane; values out of its fast range take the one-at-a-time road.
    const __m128d ex = _mm_setr_pd(xf_.xx, xf_.xy), ey = _mm_setr_pd(xf_.yx, xf_.yy), o = _mm_setr_pd(xf_.ox, xf_.oy);
    const __m128d va = _mm_add_pd(_mm_add_pd(_mm_mul_pd(ex, _mm_set1_pd(r.x)), _mm_mul_pd(ey, _mm_set1_pd(r.y))), o);
    const __m128d vb = _mm_add_pd(
        _mm_add_pd(_mm_mul_pd(ex, _mm_set1_pd(r.x + r.w)), _mm_mul_pd(ey, _mm_set1_pd(r.y + r.h))), o);
    const __m128d half = _mm_set1_pd(0.5);
    const __m128d lo = _mm_sub_pd(_mm_min_pd(vb, va), half);  // (b < a) ? b : a, as std::min(a, b)
    const __m128d hi = _mm_sub_pd(_mm_max_pd(vb, va), half);  // (b > a) ? b : a, as std::max(a, b)
    const __m128d lim = _mm_set1_pd(PX_LIMIT), nlim = _mm_set1_pd(-PX_LIMIT);
    const __m128d ok = _mm_and_pd(_mm_and_pd(_mm_cmpgt_pd(lo, nlim), _mm_cmplt_pd(lo, lim)),
                                  _mm_and_pd(_mm_cmpgt_pd(hi, nlim), _mm_cmplt_pd(hi, lim)));
    if (_mm_movemask_pd(ok) == 3) {
        const auto ceil2 = [](__m128d v) {
            const __m128i t = _mm_cvttpd_epi32(v);  // two ints, toward zero
            const __m128i up = _mm_shuffle_epi32(_mm_castpd_si128(_mm_cmplt_pd(_mm_cvtepi32_pd(t), v)), 0x08);
            return _mm_sub_epi32(t, up);  // + 1 where the truncation fell short
        };
        const __m128i l = ceil2(lo), h = _mm_sub_epi32(ceil2(hi), l);
        return {_mm_cvtsi128_si32(l), _mm_cvtsi128_si32(_mm_srli_si128(l, 4)), _mm_cvtsi128_si32(h),
                _mm_cvtsi128_si32(_mm_srli_si128(h, 4))};
    }
#endif
    const Vec2 a = xf_.apply({r.x, r.y}), b = xf_.apply({r.x + r.w, r.y + r.h});
    const int x0 = ceil_px(std::min(a.x, b.x) - 0.5), y0 = ceil_px(std::min(a.y, b.y) - 0.5);
    const int x1 = ceil_px(std::max(a.x, b.x) - 0.5), y1 = ceil_px(std::max(a.y, b.y) - 0.5);
    return {x0, y0, x1 - x0, y1 - y0};
}

void Canvas::_fill(PixRect p, const Color& c) {
    if (!(c.a > 0)) return;
    // Most rectangles off the image are known before the colour is prepared.
    if (clip(p, img_->width(), img_->height()).empty()) return;
    fill_paint(*img_, p, Paint(c));
}

void Canvas::fill_rect(const Rect& r, const Color& colour) {
    const Color c = colour * tint_;
    if (xf_.rotated())
        _fill_rotated(r, c);
    else
        _fill(_pixels(r), c);
}

namespace {
// The pixels of the bounding box of the four transformed corners of r.
PixRect rotated_box(const Affine& xf, const Rect& r, int w, int h) {
    const Vec2 p[4] = {xf.apply({r.x, r.y}), xf.apply({r.x + r.w, r.y}), xf.apply({r.x, r.y + r.h}),
                       xf.apply({r.x + r.w, r.y + r.h})};
    double lx = p[0].x, hx = p[0].x, ly = p[0].y, hy = p[0].y;
    for (const Vec2& q : p) lx = std::min(lx, q.x), hx = std::max(hx, q.x), ly = std::min(ly, q.y), hy = std::max(hy, q.y);
    const int x0 = std::max(0, floor_px(lx)), y0 = std::max(0, floor_px(ly));
    const int x1 = std::min(w, ceil_px(hx)), y1 = std::min(h, ceil_px(hy));
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

void Canvas::_fill_rotated(const Rect& r, const Color& c) {
    // A flattened transform covers no area (and has no inverse).
    if (!(c.a > 0) || !(std::fabs(xf_.det()) > 1e-12)) return;
    const Affine inv = xf_.inverse();
    const PixRect box = rotated_box(xf_, r, img_->width(), img_->height());
    const SourceOver s(c);
    const double rx0 = std::min(r.x, r.x + r.w), rx1 = std::max(r.x, r.x + r.w);
    const double ry0 = std::min(r.y, r.y + r.h), ry1 = std::max(r.y, r.y + r.h);
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x) {
            const Vec2 l = inv.apply({x + 0.5, y + 0.5});
            if (l.x >= rx0 && l.x < rx1 && l.y >= ry0 && l.y < ry1) s.over(img_->row(y)[x]);
        }
}

void Canvas::blit(const Texture& tex, Vec2 pos, const Color& mult) {
    _blit(tex, {pos.x, pos.y, static_cast<double>(tex.width()), static_cast<double>(tex.height())},
          mult, nullptr);
}

void Canvas::blit_region(const Texture& tex, const Rect& r, const Rect& src, const Color& mult) {
    _blit(tex, r, mult, &src);
}

void Canvas::_blit(const Texture& tex, const Rect& r, const Color& mult, const Rect* src) {
    const Image* im = tex.image();
    if (!im || im->empty()) return;
    const Color m = mult * tint_;
    if (!(m.a > 0)) return;  // every texel would come out fully transparent
    const PixRect sr = source_rect(*im, src);
    if (sr.empty()) return;
    if (xf_.rotated()) {
        _blit_rotated(*im, sr, r, m);
        return;
    }
    const PixRect p = _pixels(r);
    if (p.empty()) return;
    const bool fx = xf_.xx < 0, fy = xf_.yy < 0;
    // The alpha is applied while compositing; only the colour multiplier,
    // the cut, the size and the mirroring make a prepared image.
    const double alpha = m.a;
    const Color rgb = m.at_alpha(1);
    if (!fx && !fy && rgb == WHITE && p.w == sr.w && p.h == sr.h) {
        // Nothing to prepare: read the texels in place.
        composite_region(*img_, *im, sr, p.x, p.y, alpha, tex.opaque());
        return;
    }
    if (static_cast<int64_t>(p.w) * p.h > PREPARED_MAX_AREA) {
        // Far larger than any screen: sample only what is visible rather
        // than prepare (and cache) an image of that size.
        sample_blit(*img_, *im, sr, p, fx, fy, m);
        return;
    }
    const auto prepared = tex_image(tex, p.w, p.h, fx, fy, rgb, sr);
    // Cut, resized and mirrored, an opaque texture stays opaque; the colour
    // multiplier leaves alpha alone (it is 1 here).
    composite_region(*img_, *prepared, {0, 0, prepared->width(), prepared->height()}, p.x, p.y, alpha,
                     tex.opaque());
}

void Canvas::_blit_rotated(const Image& im, PixRect sr, const Rect& r, const Color& m) {
    if (!(r.w > 0) || !(r.h > 0) || !(std::fabs(xf_.det()) > 1e-12)) return;
    const Affine inv = xf_.inverse();
    const PixRect box = rotated_box(xf_, r, img_->width(), img_->height());
    const double sx = sr.w / r.w, sy = sr.h / r.h;
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x) {
            const Vec2 q = inv.apply({x + 0.5, y + 0.5});
            const double lx = q.x - r.x, ly = q.y - r.y;
            if (!(lx >= 0 && lx < r.w && ly >= 0 && ly < r.h)) continue;
            const int tx = std::min(sr.w - 1, static_cast<int>(lx * sx));
            const int ty = std::min(sr.h - 1, static_cast<int>(ly * sy));
            const Color t = im.get(sr.x + tx, sr.y + ty).color() * m;
            if (t.a > 0) SourceOver(t).over(img_->row(y)[x]);
        }
}

void Canvas::draw_text(const Font& font, Vec2 pos, std::string_view text, TextAlign, double,
                       double size, const Color& colour) {
    const Color c = colour * tint_;
    if (!(c.a > 0)) return;
    const int k = PixelFont::scale(size);
    const Vec2 o = xf_.apply(pos);
    const double sx = std::fabs(xf_.xx), sy = std::fabs(xf_.yy);
    const int pw = std::max(1, floor_px(k * sx)), ph = std::max(1, floor_px(k * sy));
    const Paint paint(c);
    if (sx == 1.0 && sy == 1.0) {
        // Unscaled (the usual case): every font pixel lands on whole-pixel
        // offsets from the floored origin, and the pixels of a run tile
        // exactly, so a run is one fill computed in whole numbers.
        const int ox = floor_px(o.x), oy = floor_px(o.y);
        int64_t pen = 0;
        for (size_t i = 0; i < text.size();) {
            const Glyph* g = font.glyph(utf8_next(text, i));
            if (!g) continue;
            const int64_t gl = ox + pen;
            if (gl >= 0 && gl + int64_t{g->w} * k <= img_->width() && oy - PixelFont::ASCENT * k >= 0 &&
                oy + PixelFont::DESCENT * k <= img_->height()) {
                // The whole cell is on the image: no run needs clipping
                // (each lies within the glyph's columns and rows).
                for (const InkRun& run : font.runs(*g)) {
                    Rgba8* row = img_->row(oy + (run.gy - PixelFont::ASCENT) * k) + gl + run.gx * k;
                    const int n = k * run.len;
                    for (int j = 0; j < k; ++j, row += img_->width()) {
                        if (paint.opaque)
                            std::fill_n(row, n, paint.value);
                        else
                            over_row(row, n, paint.over);
                    }
                }
                pen += static_cast<int64_t>(g->advance) * k;
                if (ox + pen > img_->width()) break;
                continue;
            }
            for (const InkRun& run : font.runs(*g)) {
                const int64_t left = ox + pen + static_cast<int64_t>(run.gx) * k;
                // fill_paint's own work, without a call per run.
                const PixRect p = clip({static_cast<int>(left), oy + (run.gy - PixelFont::ASCENT) * k, k * run.len, k},
                                       img_->width(), img_->height());
                if (p.empty()) continue;
                for (int y = p.y; y < p.y + p.h; ++y) {
                    Rgba8* row = img_->row(y) + p.x;
                    if (paint.opaque)
                        std::fill_n(row, p.w, paint.value);
                    else
                        over_row(row, p.w, paint.over);
                }
            }
            pen += static_cast<int64_t>(g->advance) * k;
            if (ox + pen > img_->width()) break;  // the rest falls right of the image
        }
        return;
    }
    int64_t pen = 0;
    for (size_t i = 0; i < text.size();) {
        const Glyph* g = font.glyph(utf8_next(text, i));
        if (!g) continue;
        for (const InkRun& run : font.runs(*g)) {
            const int top = floor_px(o.y + (run.gy - PixelFont::ASCENT) * k * sy);
            for (int gx = run.gx; gx < run.gx + run.len; ++gx)
                fill_paint(*img_, {floor_px(o.x + static_cast<double>(pen + gx * k) * sx), top, pw, ph}, paint);
        }
        pen += static_cast<int64_t>(g->advance) * k;
    }
}

void Canvas::fill_polygon(std::span<const Vec2> points, const Color& colour) {
    const Color c = colour * tint_;
    if (points.size() < 3 || !(c.a > 0)) return;
    pts_.clear();
    double lo = INFINITY, hi = -INFINITY;
    for (const Vec2& p : points) {
        const Vec2 q = xf_.apply(p);
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) return;
        pts_.push_back(q);
        lo = std::min(lo, q.y), hi = std::max(hi, q.y);
    }
    const int y0 = std::max(0, floor_px(lo)), y1 = std::min(img_->height(), ceil_px(hi));
    const size_t n = pts_.size();
    const Paint paint(c);
    for (int y = y0; y < y1; ++y) {
        const double cy = y + 0.5;
        xs_.clear();
        for (size_t i = 0; i < n; ++i) {
            Vec2 a = pts_[i], b = pts_[(i + 1) % n];
            if ((a.y <= cy) == (b.y <= cy)) continue;
            // The same edge gives the same crossing whichever way it runs,
            // so triangles sharing it leave no gap and no overlap.
            if (a.y > b.y) std::swap(a, b);
            xs_.push_back(a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(xs_.begin(), xs_.end());
        for (size_t j = 0; j + 1 < xs_.size(); j += 2) {
            const int xa = ceil_px(xs_[j] - 0.5), xb = ceil_px(xs_[j + 1] - 0.5);
            fill_paint(*img_, {xa, y, xb - xa, 1}, paint);
        }
    }
}

size_t Canvas::tex_cache_size() { return tex_cache().map.size(); }
size_t Canvas::tex_cache_bytes() { return tex_cache().bytes; }
void Canvas::clear_tex_cache() { tex_cache().clear(); }
