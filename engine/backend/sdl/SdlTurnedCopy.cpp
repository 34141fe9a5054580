#include "engine/backend/sdl/SdlTurnedCopy.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#define KIDS_TURN_SSE2 1
#endif

namespace engine {

namespace {
constexpr double kPi = 3.14159265358979323846;
// Output tiles this many pixels square read a source patch that fits in the first-level cache.
constexpr int kTile = 32;
constexpr double kOne = 65536.0;  // 16.16 fixed point
}  // namespace

TurnedBox TurnedBoxOf(glm::vec2 centre, glm::vec2 size, double degrees, glm::ivec2 screen) {
    const double a = degrees * kPi / 180.0;
    const double c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
    const double halfW = 0.5 * (size.x * c + size.y * s), halfH = 0.5 * (size.x * s + size.y * c);
    // Edges a rounding error away from a pixel border stay on it.
    constexpr double kSlack = 1e-6;
    const int x0 = std::max(0, static_cast<int>(std::floor(centre.x - halfW + kSlack)));
    const int y0 = std::max(0, static_cast<int>(std::floor(centre.y - halfH + kSlack)));
    const int x1 = std::min(screen.x, static_cast<int>(std::ceil(centre.x + halfW - kSlack)));
    const int y1 = std::min(screen.y, static_cast<int>(std::ceil(centre.y + halfH - kSlack)));
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace {

// SDL's blend of a pixel with its own alpha onto another, two colours at a time.
inline std::uint32_t Blend(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t alpha = s >> 24;
    if (alpha == 0) return d;
    if (alpha == 255) return (s & 0x00ffffffu) | (d & 0xff000000u);
    const std::uint32_t s1 = s & 0x00ff00ffu, d1 = d & 0x00ff00ffu;
    const std::uint32_t rb = (d1 + ((s1 - d1) * alpha >> 8)) & 0x00ff00ffu;
    const std::uint32_t s2 = s & 0x0000ff00u, d2 = d & 0x0000ff00u;
    const std::uint32_t g = (d2 + ((s2 - d2) * alpha >> 8)) & 0x0000ff00u;
    const std::uint32_t a = alpha + ((d >> 24) * (alpha ^ 0xffu) >> 8);
    return rb | g | (a << 24);
}

// Where each row of the box reads the source: 16.16 fixed point, stepped along the row.
struct Turn {
    struct Row {
        std::int32_t sx, sy;  // at the box's left edge
        int from, to;         // the pixels whose source is inside the picture
    };
    std::int32_t stepX = 0, stepY = 0;
    std::int32_t flipBase = 0, flipSign = 1;
    std::vector<Row> rows;
};

Turn TurnOf(int width, int height, double degrees, bool mirrored, glm::vec2 centre, const TurnedBox& box) {
    Turn t;
    const double a = degrees * kPi / 180.0;
    const double cs = std::cos(a), sn = std::sin(a);
    // The source point under an output pixel centre d (relative to `centre`) is the inverse turn
    // of d: (dx cos + dy sin, -dx sin + dy cos) from the picture's own centre. Along a row it moves
    // by (cos, -sin) a pixel, in 16.16 fixed point.
    const std::int32_t stepX = t.stepX = static_cast<std::int32_t>(std::lround(cs * kOne));
    const std::int32_t stepY = t.stepY = static_cast<std::int32_t>(std::lround(-sn * kOne));
    const auto w = static_cast<unsigned>(width), h = static_cast<unsigned>(height);
    t.flipBase = mirrored ? static_cast<std::int32_t>(w - 1) : 0;
    t.flipSign = mirrored ? -1 : 1;
    t.rows.resize(static_cast<std::size_t>(box.height));
    auto inside = [&](const Turn::Row& r, int x) {
        return static_cast<unsigned>((r.sx + x * stepX) >> 16) < w &&
               static_cast<unsigned>((r.sy + x * stepY) >> 16) < h;
    };
    for (int y = 0; y < box.height; ++y) {
        // Rounded at the screen's left edge and stepped from there, so that a pixel takes the same
        // source pixel in any box that holds it.
        const double dx = 0.5 - centre.x, dy = box.y + y + 0.5 - centre.y;
        Turn::Row& r = t.rows[static_cast<std::size_t>(y)];
        r.sx =
            static_cast<std::int32_t>(std::floor((dx * cs + dy * sn + 0.5 * width) * kOne)) + box.x * stepX;
        r.sy =
            static_cast<std::int32_t>(std::floor((-dx * sn + dy * cs + 0.5 * height) * kOne)) + box.x * stepY;
        // The span from the two strips 0 <= s < size, a pixel wider for rounding, then trimmed
        // exactly (the picture is convex, so what is inside is one run).
        double lo = 0.0, hi = box.width;
        auto strip = [&](double start, double step, double size) {
            if (std::abs(step) < 1e-9) {
                if (start < 0.0 || start >= size) hi = lo;
                return;
            }
            double t0 = (0.0 - start) / step, t1 = (size - start) / step;
            if (t0 > t1) std::swap(t0, t1);
            lo = std::max(lo, t0 - 1.0);
            hi = std::min(hi, t1 + 1.0);
        };
        strip(r.sx / kOne, stepX / kOne, width);
        strip(r.sy / kOne, stepY / kOne, height);
        r.from = std::clamp(static_cast<int>(std::floor(lo)), 0, box.width);
        r.to = std::clamp(static_cast<int>(std::ceil(hi)), r.from, box.width);
        while (r.from < r.to && !inside(r, r.from)) ++r.from;
        while (r.to > r.from && !inside(r, r.to - 1)) --r.to;
    }
    return t;
}

// Calls run(at, count, sx, sy, kind) for every row piece of covered pixels of the box, in output
// tiles so that the source a tile reads stays in the cache, where (sx, sy) is the fixed-point
// source point of the piece's first pixel and kind = classify(column0, row0, column1, row1) of the
// source rectangle the tile reads from; a kind of 0 skips the tile. With `source`, the source of
// the tile below is asked for while a tile is drawn: a turn's walk jumps between the source's rows,
// which the processor does not foresee, and a picture turned every frame is rarely still cached.
template <typename Classify, typename Run>
void EachRun(const Turn& t, const TurnedBox& box, std::uint32_t* out, int outPitch, Classify classify,
             Run run, const std::uint32_t* source = nullptr, int sourceW = 0, int sourceH = 0) {
    // The source rectangle output rows [y0, y1) of a tile read: the turned square through its four
    // corners, a source pixel more around them for rounding.
    auto patch = [&t](int tx, int ex, int y0, int y1) {
        std::int32_t u0 = INT32_MAX, v0 = INT32_MAX, u1 = INT32_MIN, v1 = INT32_MIN;
        for (int y : {y0, y1 - 1})
            for (int x : {tx, ex}) {
                const Turn::Row& r = t.rows[static_cast<std::size_t>(y)];
                const std::int32_t u = (r.sx + x * t.stepX) >> 16, v = (r.sy + x * t.stepY) >> 16;
                u0 = std::min(u0, u), u1 = std::max(u1, u), v0 = std::min(v0, v), v1 = std::max(v1, v);
            }
        if (t.flipSign < 0) std::tie(u0, u1) = std::pair(t.flipBase - u1, t.flipBase - u0);
        return std::array<std::int32_t, 4>{u0 - 1, v0 - 1, u1 + 1, v1 + 1};
    };
    for (int ty = 0; ty < box.height; ty += kTile) {
        const int last = std::min(box.height, ty + kTile);
        for (int tx = 0; tx < box.width; tx += kTile) {
            const int ex = std::min(box.width, tx + kTile);
            const auto [u0, v0, u1, v1] = patch(tx, ex, ty, last);
            const int kind = classify(u0, v0, u1, v1);
            if (kind == 0) continue;
            const int below = std::min(box.height, last + kTile);
            if (last < below && source) {
                const auto [nu0, nv0, nu1, nv1] = patch(tx, ex, last, below);
                if (classify(nu0, nv0, nu1, nv1) != 0) {
                    const int c0 = std::max(0, nu0), c1 = std::min(sourceW - 1, nu1);
                    for (int v = std::max(0, nv0); v <= std::min(sourceH - 1, nv1); ++v) {
                        const std::uint32_t* row =
                            source + static_cast<std::size_t>(v) * static_cast<std::size_t>(sourceW);
                        for (int u = c0; u < c1 + 16; u += 16) __builtin_prefetch(row + std::min(u, c1));
                    }
                }
            }
            for (int y = ty; y < last; ++y) {
                const Turn::Row& r = t.rows[static_cast<std::size_t>(y)];
                const int from = std::max(r.from, tx), to = std::min(r.to, tx + kTile);
                if (from >= to) continue;
                run(out + static_cast<std::ptrdiff_t>(y) * outPitch + from, to - from, r.sx + from * t.stepX,
                    r.sy + from * t.stepY, kind);
            }
        }
    }
}

// Where a row piece reads the source, pixel by pixel: calls pixel(at, column, row) with the source
// pixel under each of the `count` pixels from `at`.
template <typename Pixel>
inline void EachSource(const Turn& t, std::uint32_t* at, int count, std::int32_t sx, std::int32_t sy,
                       Pixel pixel) {
    for (int i = 0; i < count; ++i, sx += t.stepX, sy += t.stepY)
        pixel(at + i, static_cast<std::uint32_t>(t.flipBase + t.flipSign * (sx >> 16)),
              static_cast<std::uint32_t>(sy >> 16));
}

// The vector loops index the source with 16-bit halves.
inline bool Fits4(int width, int height) {
    return width < 32768 && height < 32768;
}

#if KIDS_TURN_SSE2
// Opaque colours over the screen's alpha, four pixels at once.
inline __m128i Over4(__m128i s, __m128i d) {
    const __m128i topMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
    return _mm_or_si128(_mm_andnot_si128(topMask, s), _mm_and_si128(d, topMask));
}

// Blend of four pixels at once, each the same as Blend gives.
inline __m128i Blend4(__m128i s, __m128i d) {
    const __m128i alpha = _mm_srli_epi32(s, 24);
    const __m128i alpha2 = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
    // The 32-bit product x * alpha (mod 2^32) from 16-bit multiplies, as the scalar blend wraps.
    auto times = [&](__m128i x) {
        return _mm_add_epi32(_mm_mullo_epi16(x, alpha2), _mm_slli_epi32(_mm_mulhi_epu16(x, alpha2), 16));
    };
    const __m128i rbMask = _mm_set1_epi32(0x00ff00ff), gMask = _mm_set1_epi32(0x0000ff00);
    const __m128i s1 = _mm_and_si128(s, rbMask), d1 = _mm_and_si128(d, rbMask);
    const __m128i rb =
        _mm_and_si128(_mm_add_epi32(d1, _mm_srli_epi32(times(_mm_sub_epi32(s1, d1)), 8)), rbMask);
    const __m128i s2 = _mm_and_si128(s, gMask), d2 = _mm_and_si128(d, gMask);
    const __m128i g =
        _mm_and_si128(_mm_add_epi32(d2, _mm_srli_epi32(times(_mm_sub_epi32(s2, d2)), 8)), gMask);
    const __m128i keep = _mm_xor_si128(alpha, _mm_set1_epi32(0xff));
    const __m128i a = _mm_add_epi32(alpha, _mm_srli_epi32(_mm_mullo_epi16(_mm_srli_epi32(d, 24), keep), 8));
    const __m128i mixed = _mm_or_si128(_mm_or_si128(rb, g), _mm_slli_epi32(a, 24));
    const __m128i opaque = Over4(s, d);
    const __m128i isOpaque = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(0xff));
    const __m128i isClear = _mm_cmpeq_epi32(alpha, _mm_setzero_si128());
    const __m128i r = _mm_or_si128(_mm_and_si128(isOpaque, opaque), _mm_andnot_si128(isOpaque, mixed));
    return _mm_or_si128(_mm_and_si128(isClear, d), _mm_andnot_si128(isClear, r));
}

inline __m128i Load4(const std::uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store4(std::uint32_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Four source pixels blended onto the screen at `to`; four clear ones leave it as it is and four
// opaque ones skip the blend's arithmetic (most pixels of a picture are one or the other).
inline void BlendInto4(std::uint32_t* to, __m128i s) {
    const __m128i topMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i top = _mm_and_si128(s, topMask);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(top, _mm_setzero_si128())) == 0xffff) return;
    const __m128i d = Load4(to);
    Store4(to, _mm_movemask_epi8(_mm_cmpeq_epi32(top, topMask)) == 0xffff ? Over4(s, d) : Blend4(s, d));
}

// The source pixels under a row piece, four at a time: the fixed-point points step in vectors and
// the index u + v * width comes from one multiply-add of 16-bit halves (see Fits4). Calls
// quad(at, four source pixels) and leaves the rest of the piece (fewer than four) to the caller.
template <typename Quad>
inline int EachSource4(const Turn& t, const std::uint32_t* source, int width, std::uint32_t* at, int count,
                       std::int32_t sx, std::int32_t sy, Quad quad, const CoverMap* cover = nullptr) {
    auto start = [](std::int32_t from, std::int32_t step) {
        const auto f = static_cast<std::uint32_t>(from), d = static_cast<std::uint32_t>(step);
        return _mm_set_epi32(static_cast<int>(f + 3 * d), static_cast<int>(f + 2 * d),
                             static_cast<int>(f + d), static_cast<int>(f));
    };
    __m128i vx = start(sx, t.stepX), vy = start(sy, t.stepY);
    const __m128i stepX4 =
        _mm_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint32_t>(t.stepX) * 4u));
    const __m128i stepY4 =
        _mm_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint32_t>(t.stepY) * 4u));
    const __m128i flip = _mm_set1_epi32(t.flipSign < 0 ? -1 : 0), base = _mm_set1_epi32(t.flipBase);
    const __m128i lowHalf = _mm_set1_epi32(0xffff), highHalf = _mm_set1_epi32(static_cast<int>(0xffff0000u));
    const __m128i rowStep = _mm_set1_epi32(1 | width << 16);
    const __m128i cellStep = _mm_set1_epi32(1 | (cover ? cover->width : 0) << 16);
    int i = 0;
    for (; i + 4 <= count; i += 4, vx = _mm_add_epi32(vx, stepX4), vy = _mm_add_epi32(vy, stepY4)) {
        __m128i u = _mm_srai_epi32(vx, 16);
        u = _mm_add_epi32(_mm_sub_epi32(_mm_xor_si128(u, flip), flip), base);
        const __m128i uv = _mm_or_si128(_mm_and_si128(u, lowHalf), _mm_and_si128(vy, highHalf));
        alignas(16) std::int32_t k[4];
        if (cover) {
            // Four pixels in clear cells are not read: the source there need not come from memory.
            _mm_store_si128(reinterpret_cast<__m128i*>(k),
                            _mm_madd_epi16(_mm_srli_epi16(uv, CoverMap::kShift), cellStep));
            const std::uint8_t* cells = cover->cells.data();
            if (!((cells[k[0]] | cells[k[1]] | cells[k[2]] | cells[k[3]]) & CoverMap::kSome)) continue;
        }
        const __m128i index = _mm_madd_epi16(uv, rowStep);
        _mm_store_si128(reinterpret_cast<__m128i*>(k), index);
        quad(at + i, _mm_set_epi32(static_cast<int>(source[k[3]]), static_cast<int>(source[k[2]]),
                                   static_cast<int>(source[k[1]]), static_cast<int>(source[k[0]])));
    }
    return i;
}
#endif

}  // namespace

std::vector<std::pair<int, int>> TurnNearest(const std::uint32_t* source, int width, int height,
                                             double degrees, bool mirrored, glm::vec2 centre,
                                             const TurnedBox& box, std::uint32_t* out, int outPitch,
                                             PixelLoops loops) {
    if (box.empty() || width <= 0 || height <= 0) return {};
    const Turn t = TurnOf(width, height, degrees, mirrored, centre, box);
    for (int y = 0; y < box.height; ++y) {
        const Turn::Row& r = t.rows[static_cast<std::size_t>(y)];
        std::uint32_t* line = out + static_cast<std::ptrdiff_t>(y) * outPitch;
        std::fill(line, line + r.from, 0u);
        std::fill(line + r.to, line + box.width, 0u);
    }
    const auto w = static_cast<std::size_t>(width);
    [[maybe_unused]] const bool vectors = loops == PixelLoops::kFastest && Fits4(width, height);
    EachRun(
        t, box, out, outPitch, [](int, int, int, int) { return 1; },
        [&](std::uint32_t* at, int count, std::int32_t sx, std::int32_t sy, int) {
            int done = 0;
#if KIDS_TURN_SSE2
            if (vectors)
                done = EachSource4(t, source, width, at, count, sx, sy,
                                   [](std::uint32_t* to, __m128i s) { Store4(to, s); });
#endif
            EachSource(t, at + done, count - done, sx + done * t.stepX, sy + done * t.stepY,
                       [&](std::uint32_t* to, std::uint32_t u, std::uint32_t v) { *to = source[v * w + u]; });
        });
    std::vector<std::pair<int, int>> runs;
    runs.reserve(t.rows.size());
    for (const Turn::Row& r : t.rows) runs.emplace_back(r.from, r.to);
    return runs;
}

CoverMap CoverOf(const std::uint32_t* pixels, int width, int height) {
    CoverMap map;
    constexpr int kCell = 1 << CoverMap::kShift;
    map.width = (width + kCell - 1) / kCell;
    map.height = (height + kCell - 1) / kCell;
    map.cells.assign(static_cast<std::size_t>(map.width) * static_cast<std::size_t>(map.height), 0);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        std::uint8_t* cells = map.cells.data() + static_cast<std::size_t>(y >> CoverMap::kShift) * map.width;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t alpha = row[x] >> 24;
            std::uint8_t& cell = cells[x >> CoverMap::kShift];
            cell |= alpha != 0 ? CoverMap::kSome : 0;
            cell |= alpha != 255 ? CoverMap::kNotAll : 0;
        }
    }
    return map;
}

void TurnOnto(const std::uint32_t* source, const CoverMap& cover, int width, int height, double degrees,
              bool mirrored, glm::vec2 centre, const TurnedBox& box, std::uint32_t* out, int outPitch,
              PixelLoops loops) {
    if (box.empty() || width <= 0 || height <= 0) return;
    const Turn t = TurnOf(width, height, degrees, mirrored, centre, box);
    const auto w = static_cast<std::size_t>(width);
    const auto cw = static_cast<std::size_t>(cover.width);
    const std::uint8_t* cells = cover.cells.data();
    // A tile whose source is all clear is skipped, one whose source is all opaque is copied.
    enum { kSkip = 0, kMixed = 1, kOpaque = 2 };
    auto classify = [&](int u0, int v0, int u1, int v1) {
        const int c0 = std::max(0, u0) >> CoverMap::kShift, c1 = std::min(width - 1, u1) >> CoverMap::kShift;
        const int r0 = std::max(0, v0) >> CoverMap::kShift, r1 = std::min(height - 1, v1) >> CoverMap::kShift;
        // A tile that reaches past the picture's edge also has pixels the picture does not cover.
        const bool inside = u0 >= 0 && v0 >= 0 && u1 < width && v1 < height;
        std::uint8_t any = 0, all = inside ? 0 : CoverMap::kNotAll;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                const std::uint8_t cell =
                    cells[static_cast<std::size_t>(r) * cw + static_cast<std::size_t>(c)];
                any |= cell & CoverMap::kSome;
                all |= cell & CoverMap::kNotAll;
            }
        return !any ? kSkip : all ? kMixed : kOpaque;
    };
    [[maybe_unused]] const bool vectors = loops == PixelLoops::kFastest && Fits4(width, height);
    EachRun(
        t, box, out, outPitch, classify,
        [&](std::uint32_t* at, int count, std::int32_t sx, std::int32_t sy, int kind) {
            int done = 0;
#if KIDS_TURN_SSE2
            if (vectors) {
                // Clear source pixels blend to the screen's own, so the vectors need no cover.
                done = kind == kOpaque
                           ? EachSource4(t, source, width, at, count, sx, sy,
                                         [](std::uint32_t* p, __m128i s) { Store4(p, Over4(s, Load4(p))); })
                           : EachSource4(
                                 t, source, width, at, count, sx, sy,
                                 [](std::uint32_t* p, __m128i s) { BlendInto4(p, s); }, &cover);
            }
#endif
            EachSource(
                t, at + done, count - done, sx + done * t.stepX, sy + done * t.stepY,
                [&](std::uint32_t* to, std::uint32_t u, std::uint32_t v) {
                    if (kind == kOpaque) {
                        *to = (source[v * w + u] & 0x00ffffffu) | (*to & 0xff000000u);
                        return;
                    }
                    if (cells[(v >> CoverMap::kShift) * cw + (u >> CoverMap::kShift)] & CoverMap::kSome)
                        *to = Blend(source[v * w + u], *to);
                });
        },
        source, width, height);
}

void BlendOnto(const std::uint32_t* source, const CoverMap& cover, int width, glm::ivec2 from,
               glm::ivec2 size, std::uint32_t* out, int outPitch, PixelLoops loops) {
    [[maybe_unused]] const bool vectors = loops == PixelLoops::kFastest;
    const auto w = static_cast<std::size_t>(width);
    const auto cw = static_cast<std::size_t>(cover.width);
    for (int y = 0; y < size.y; ++y) {
        const int v = from.y + y;
        const std::uint32_t* row = source + static_cast<std::size_t>(v) * w + from.x;
        const std::uint8_t* cells = cover.cells.data() + static_cast<std::size_t>(v >> CoverMap::kShift) * cw;
        std::uint32_t* line = out + static_cast<std::ptrdiff_t>(y) * outPitch;
        // Cell by cell along the row: skipped where clear, copied where opaque.
        for (int x = 0; x < size.x;) {
            const int cell = (from.x + x) >> CoverMap::kShift;
            const int end = std::min(size.x, ((cell + 1) << CoverMap::kShift) - from.x);
            const std::uint8_t kind = cells[cell];
            if (!(kind & CoverMap::kSome)) {
                x = end;
            } else if (!(kind & CoverMap::kNotAll)) {
#if KIDS_TURN_SSE2
                if (vectors)
                    for (; x + 4 <= end; x += 4) Store4(line + x, Over4(Load4(row + x), Load4(line + x)));
#endif
                for (; x < end; ++x) line[x] = (row[x] & 0x00ffffffu) | (line[x] & 0xff000000u);
            } else {
#if KIDS_TURN_SSE2
                if (vectors)
                    for (; x + 4 <= end; x += 4) BlendInto4(line + x, Load4(row + x));
#endif
                for (; x < end; ++x) line[x] = Blend(row[x], line[x]);
            }
        }
    }
}

void CopyOnto(const std::uint32_t* source, int width, glm::ivec2 from, glm::ivec2 size, std::uint32_t* out,
              int outPitch) {
    if (size.x <= 0) return;
    const auto w = static_cast<std::size_t>(width);
    for (int y = 0; y < size.y; ++y)
        std::memcpy(out + static_cast<std::ptrdiff_t>(y) * outPitch,
                    source + static_cast<std::size_t>(from.y + y) * w + static_cast<std::size_t>(from.x),
                    static_cast<std::size_t>(size.x) * sizeof(std::uint32_t));
}

}  // namespace engine
