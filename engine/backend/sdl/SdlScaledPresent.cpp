/*
 * Enlarges a smaller drawn image to the window's size on the CPU, blending the nearest two drawn
 * pixels along each axis. SetSizes works out a tap for each window column and row: the two drawn
 * positions it reads and the weight of the second. AreaOf uses the taps to turn a changed drawn
 * area into the window area that depends on it, and Scale fills such an area. SetSizes has to come
 * before both. Scale keeps its scaled rows in member buffers, so one object cannot serve two
 * threads at once.
 */
#include "engine/backend/sdl/SdlScaledPresent.h"

#include <algorithm>
#include <cmath>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
// Where this is not defined, #if reads it as 0 and the scalar loops handle every pixel.
#define KIDS_SCALE_SSE2 1
#endif

namespace engine {

namespace {

// a + (b - a) * w / 256 for the two bytes of each pair (0x00ff00ff): each 16-bit lane holds at
// most 255 * 256, so no lane spills into the next.
inline std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    // `w` runs from 0 (all a) to 256 (all b). With bytes 100 and 200 and w = 64 the result is (100
    // * 192 + 200 * 64) / 256 = 125.
    const std::uint32_t v = 256 - w;
    const std::uint32_t rb = ((a & 0x00ff00ffu) * v + (b & 0x00ff00ffu) * w) >> 8;
    // Alpha and green are shifted down to be multiplied; dividing by 256 and shifting back up
    // would cancel out, so the sum is only masked.
    const std::uint32_t ag = ((a >> 8) & 0x00ff00ffu) * v + ((b >> 8) & 0x00ff00ffu) * w;
    return (rb & 0x00ff00ffu) | (ag & 0xff00ff00u);
}

#if KIDS_SCALE_SSE2
// Mix for four pixels at once, each byte widened to 16 bits; `wLow` and `wHigh` hold the weights of
// the first two and the last two pixels, one per byte (the same sums, so the same pixels).
inline __m128i Mix4(__m128i a, __m128i b, __m128i wLow, __m128i wHigh) {
    // The largest sum, 255 * 256 = 65280, still fits an unsigned 16-bit lane, which is why the
    // shift down must be the logical one. The results are at most 255, so the final pack never
    // saturates.
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(256);
    auto half = [&](__m128i x, __m128i y, __m128i w) {
        return _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(x, _mm_sub_epi16(full, w)), _mm_mullo_epi16(y, w)), 8);
    };
    const __m128i low = half(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), wLow);
    const __m128i high = half(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), wHigh);
    return _mm_packus_epi16(low, high);
}
#endif

}  // namespace

// The smaller of the two ratios keeps the shape: 3440x1440 under 1920x1080 scales by 1920 / 3440
// to 1920x804. The lower clamp keeps a very thin window from rounding to zero pixels.
glm::ivec2 CappedDrawingSize(glm::ivec2 screen, glm::ivec2 cap) {
    if (cap.x <= 0 || cap.y <= 0 || (screen.x <= cap.x && screen.y <= cap.y)) return screen;
    const double scale = std::min(static_cast<double>(cap.x) / screen.x, static_cast<double>(cap.y) / screen.y);
    return {std::clamp(static_cast<int>(std::lround(screen.x * scale)), 1, cap.x),
            std::clamp(static_cast<int>(std::lround(screen.y * scale)), 1, cap.y)};
}

// Going from 1920 to 3840 the step is 0.5: window pixel 0 lands at -0.25 and is clamped to drawn
// pixel 0, pixel 1 lands at 0.25 (pixels 0 and 1, weight 64), pixel 2 at 0.75 (weight 192).
std::vector<SdlScaledPresent::Tap> SdlScaledPresent::TapsOf(int drawn, int window) {
    std::vector<Tap> taps(static_cast<std::size_t>(std::max(window, 0)));
    const double step = static_cast<double>(drawn) / std::max(window, 1);
    for (int i = 0; i < window; ++i) {
        // The window pixel's centre, in drawn pixels whose centres sit at .5.
        const double at = std::clamp((i + 0.5) * step - 0.5, 0.0, static_cast<double>(drawn - 1));
        const int first = static_cast<int>(std::floor(at));
        const auto weight = static_cast<std::uint32_t>(std::lround((at - first) * 256.0));
        // At the far edge the second position repeats the first, so nothing is read past the last
        // drawn pixel.
        taps[static_cast<std::size_t>(i)] = {first, std::min(first + 1, drawn - 1), std::min(weight, 256u)};
    }
    return taps;
}

void SdlScaledPresent::SetSizes(glm::ivec2 drawn, glm::ivec2 window) {
    if (drawn == drawn_ && window == window_) return;
    drawn_ = drawn;
    window_ = window;
    columns_ = TapsOf(drawn.x, window.x);
    columnWeights_.clear();
    // Each weight is stored four times, once per byte of a pixel, so one 128-bit load covers two
    // pixels.
    for (const Tap& t : columns_) columnWeights_.insert(columnWeights_.end(), 4, static_cast<std::uint16_t>(t.weight));
    rows_ = TapsOf(drawn.y, window.y);
    upper_.assign(static_cast<std::size_t>(std::max(window.x, 0)), 0);
    lower_.assign(upper_.size(), 0);
}

// The result reaches beyond the plain scaled area because neighbouring window pixels blend the
// changed ones in. At double width, drawn column 1 alone gives window columns 0 to 4; column 4
// mixes it with drawn column 2.
glm::ivec4 SdlScaledPresent::AreaOf(const glm::ivec4& area) const {
    // The taps only grow along a row or a column: the window pixels that read [from, to) are one run.
    auto run = [](const std::vector<Tap>& taps, int from, int to) {
        const auto begin = std::partition_point(taps.begin(), taps.end(), [&](const Tap& t) { return t.second < from; });
        const auto end = std::partition_point(begin, taps.end(), [&](const Tap& t) { return t.first < to; });
        return std::pair<int, int>(static_cast<int>(begin - taps.begin()), static_cast<int>(end - taps.begin()));
    };
    const auto [x0, x1] = run(columns_, area.x, area.x + area.z);
    const auto [y0, y1] = run(rows_, area.y, area.y + area.w);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// `out` is indexed by window column, like columns_, so x0 is an offset into it and not its start.
void SdlScaledPresent::ScaleRow(const std::uint32_t* row, int x0, int x1, std::uint32_t* out) const {
#if KIDS_SCALE_SSE2
    for (; x0 + 4 <= x1; x0 += 4) {
        const Tap* t = &columns_[static_cast<std::size_t>(x0)];
        // _mm_set_epi32 takes the highest lane first, hence the order from t[3] down to t[0].
        const __m128i a = _mm_set_epi32(static_cast<int>(row[t[3].first]), static_cast<int>(row[t[2].first]),
                                        static_cast<int>(row[t[1].first]), static_cast<int>(row[t[0].first]));
        const __m128i b = _mm_set_epi32(static_cast<int>(row[t[3].second]), static_cast<int>(row[t[2].second]),
                                        static_cast<int>(row[t[1].second]), static_cast<int>(row[t[0].second]));
        const std::uint16_t* w = &columnWeights_[static_cast<std::size_t>(x0) * 4];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x0),
                         Mix4(a, b, _mm_loadu_si128(reinterpret_cast<const __m128i*>(w)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 8))));
    }
#endif
    for (int x = x0; x < x1; ++x) {
        const Tap& t = columns_[static_cast<std::size_t>(x)];
        out[x] = Mix(row[t.first], row[t.second], t.weight);
    }
}

// Both pitches count pixels, not bytes, since they are added to 32-bit pointers. `area` is in
// window pixels and is cut to the window.
void SdlScaledPresent::Scale(const std::uint32_t* drawn, int drawnPitch, std::uint32_t* window, int windowPitch,
                             const glm::ivec4& area) {
    const int x0 = std::max(area.x, 0), x1 = std::min(area.x + area.z, window_.x);
    const int y0 = std::max(area.y, 0), y1 = std::min(area.y + area.w, window_.y);
    if (x0 >= x1 || y0 >= y1 || drawn_.x <= 0 || drawn_.y <= 0) return;
    // Each drawn row is scaled across once, however many window rows read it.
    int upperRow = -1, lowerRow = -1;
    // The held rows are valid within one call only: the next may bring new drawn pixels or another
    // column range.
    for (int y = y0; y < y1; ++y) {
        const Tap& t = rows_[static_cast<std::size_t>(y)];
        if (t.first != upperRow) {
            // Moving down a drawn row, the old lower row becomes the upper one. At double height,
            // window row 2 reads drawn rows 0 and 1, and row 3 reads 1 and 2, so only row 2 is
            // scaled anew.
            if (t.first == lowerRow) {
                std::swap(upper_, lower_);
                std::swap(upperRow, lowerRow);
            } else {
                ScaleRow(drawn + static_cast<std::ptrdiff_t>(t.first) * drawnPitch, x0, x1, upper_.data());
                upperRow = t.first;
            }
        }
        std::uint32_t* out = window + static_cast<std::ptrdiff_t>(y) * windowPitch;
        // Taken after the swap, which exchanges the buffers' storage.
        const std::uint32_t* a = upper_.data();
        // With no share from the second row a copy is enough, and that row need not be scaled.
        if (t.weight == 0 || t.second == t.first) {
            std::copy(a + x0, a + x1, out + x0);
            continue;
        }
        if (t.second != lowerRow) {
            ScaleRow(drawn + static_cast<std::ptrdiff_t>(t.second) * drawnPitch, x0, x1, lower_.data());
            lowerRow = t.second;
        }
        const std::uint32_t* b = lower_.data();
        const std::uint32_t w = t.weight;
        int x = x0;
#if KIDS_SCALE_SSE2
        const __m128i weight = _mm_set1_epi16(static_cast<short>(w));
        for (; x + 4 <= x1; x += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                             Mix4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x)),
                                  _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x)), weight, weight));
#endif
        // Finishes the up to three pixels left after the groups of four, or the whole run without
        // SSE2.
        for (; x < x1; ++x) out[x] = Mix(a[x], b[x], w);
    }
}

}  // namespace engine
