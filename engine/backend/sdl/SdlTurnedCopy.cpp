#include "engine/backend/sdl/SdlTurnedCopy.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

std::vector<std::pair<int, int>> TurnNearest(const std::uint32_t* source, int width, int height, double degrees,
                                             bool mirrored, glm::vec2 centre, const TurnedBox& box,
                                             std::uint32_t* out, int outPitch) {
    if (box.empty() || width <= 0 || height <= 0) return {};
    const double a = degrees * kPi / 180.0;
    const double cs = std::cos(a), sn = std::sin(a);
    // The source point under an output pixel centre d (relative to `centre`) is the inverse turn
    // of d: (dx cos + dy sin, -dx sin + dy cos) from the picture's own centre. Along a row it moves
    // by (cos, -sin) a pixel, in 16.16 fixed point.
    const auto stepX = static_cast<std::int32_t>(std::lround(cs * kOne));
    const auto stepY = static_cast<std::int32_t>(std::lround(-sn * kOne));
    const auto w = static_cast<unsigned>(width), h = static_cast<unsigned>(height);
    struct Row {
        std::int32_t sx, sy;  // at the box's left edge
        int from, to;         // the pixels whose source is inside the picture
    };
    std::vector<Row> rows(static_cast<std::size_t>(box.height));
    auto inside = [&](const Row& r, int x) {
        return static_cast<unsigned>((r.sx + x * stepX) >> 16) < w && static_cast<unsigned>((r.sy + x * stepY) >> 16) < h;
    };
    for (int y = 0; y < box.height; ++y) {
        // Rounded at the screen's left edge and stepped from there, so that a pixel takes the same
        // source pixel in any box that holds it.
        const double dx = 0.5 - centre.x, dy = box.y + y + 0.5 - centre.y;
        Row& r = rows[static_cast<std::size_t>(y)];
        r.sx = static_cast<std::int32_t>(std::floor((dx * cs + dy * sn + 0.5 * width) * kOne)) + box.x * stepX;
        r.sy = static_cast<std::int32_t>(std::floor((-dx * sn + dy * cs + 0.5 * height) * kOne)) + box.x * stepY;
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
        std::uint32_t* line = out + static_cast<std::ptrdiff_t>(y) * outPitch;
        std::fill(line, line + r.from, 0u);
        std::fill(line + r.to, line + box.width, 0u);
    }
    const std::int32_t flipBase = mirrored ? static_cast<std::int32_t>(w - 1) : 0;
    const std::int32_t flipSign = mirrored ? -1 : 1;
    for (int ty = 0; ty < box.height; ty += kTile) {
        const int last = std::min(box.height, ty + kTile);
        for (int tx = 0; tx < box.width; tx += kTile) {
            for (int y = ty; y < last; ++y) {
                const Row& r = rows[static_cast<std::size_t>(y)];
                const int from = std::max(r.from, tx), to = std::min(r.to, tx + kTile);
                std::int32_t sx = r.sx + from * stepX, sy = r.sy + from * stepY;
                std::uint32_t* line = out + static_cast<std::ptrdiff_t>(y) * outPitch;
                for (int x = from; x < to; ++x, sx += stepX, sy += stepY)
                    line[x] = source[static_cast<std::size_t>(sy >> 16) * w +
                                     static_cast<std::size_t>(flipBase + flipSign * (sx >> 16))];
            }
        }
    }
    std::vector<std::pair<int, int>> runs;
    runs.reserve(rows.size());
    for (const Row& r : rows) runs.emplace_back(r.from, r.to);
    return runs;
}

}  // namespace engine
