/*
 * Evaluates the curve and inverts its length table. The constructor fills cumulative_ with
 * segmentCount() * resolution_ + 1 entries, so control point i sits at entry i * resolution_;
 * PointAtDistance and DistanceOfPoint both rely on that layout. Each point on the curve comes from
 * SegmentPoint, which supplies the neighbours for CatmullRomPoint.
 */
#include "engine/tween/CatmullRomPath.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace engine {

glm::vec3 CatmullRomPoint(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                          float u) {
    const float u2 = u * u, u3 = u2 * u;
    // At u = 0 the terms reduce to p1 and at u = 1 to p2, so adjoining segments meet at the
    // control points.
    return 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

CatmullRomPath::CatmullRomPath(std::vector<glm::vec3> points, int resolution)
    : points_(std::move(points)), resolution_(std::max(1, resolution)) {
    // An empty list becomes a single point at the origin, so front() is valid everywhere. With one
    // point the loop below does not run and the length is 0.
    if (points_.empty()) points_.push_back(glm::vec3(0.0f));
    cumulative_.push_back(0.0f);
    glm::vec3 previous = points_.front();
    for (int s = 0; s < segmentCount(); ++s) {
        for (int k = 1; k <= resolution_; ++k) {
            glm::vec3 p = SegmentPoint(s, static_cast<float>(k) / static_cast<float>(resolution_));
            cumulative_.push_back(cumulative_.back() + glm::length(p - previous));
            previous = p;
        }
    }
}

// Needs at least two points, since the reflection reads a second one; callers rule out
// segmentCount() of 0 first.
glm::vec3 CatmullRomPath::SegmentPoint(int segment, float u) const {
    const int last = static_cast<int>(points_.size()) - 1;
    auto at = [&](int i) -> glm::vec3 {
        if (i < 0) return points_[0] * 2.0f - points_[1];
        if (i > last) return points_[last] * 2.0f - points_[last - 1];
        return points_[static_cast<size_t>(i)];
    };
    return CatmullRomPoint(at(segment - 1), at(segment), at(segment + 1), at(segment + 2), u);
}

glm::vec3 CatmullRomPath::PointAtParameter(float t) const {
    if (segmentCount() <= 0) return points_.front();
    float scaled = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(segmentCount());
    // The cap keeps t = 1 in the last segment: with 2 segments, t = 0.75 gives segment 1 at u =
    // 0.5, and t = 1 gives segment 1 at u = 1.
    int segment = std::min(static_cast<int>(scaled), segmentCount() - 1);
    return SegmentPoint(segment, scaled - static_cast<float>(segment));
}

glm::vec3 CatmullRomPath::PointAtDistance(float distance) const {
    if (segmentCount() <= 0 || length() <= 0.0f) return points_.front();
    distance = std::clamp(distance, 0.0f, length());
    auto it = std::lower_bound(cumulative_.begin(), cumulative_.end(), distance);
    // Distance 0 finds entry 0, which has no predecessor, so the upper index is at least 1.
    size_t hi = static_cast<size_t>(std::max<std::ptrdiff_t>(1, it - cumulative_.begin()));
    size_t lo = hi - 1;
    float span = cumulative_[hi] - cumulative_[lo];
    // The span is zero at distance 0 when the first two samples coincide.
    float f = span > 0.0f ? (distance - cumulative_[lo]) / span : 0.0f;
    // Sample index -> segment and parameter; within a sample the parameter is taken as linear.
    float sample = static_cast<float>(lo) + f;
    // With resolution 10, sample 12.5 is segment 1 at u = 0.25. The final sample of 2 segments,
    // 20, would give segment 2 and is held to segment 1 at u = 1.
    int segment = std::min(static_cast<int>(sample) / resolution_, segmentCount() - 1);
    float u = (sample - static_cast<float>(segment * resolution_)) / static_cast<float>(resolution_);
    return SegmentPoint(segment, std::clamp(u, 0.0f, 1.0f));
}

float CatmullRomPath::DistanceOfPoint(int index) const {
    // An index past either end gives 0 or the full length.
    index = std::clamp(index, 0, segmentCount());
    return cumulative_[static_cast<size_t>(index * resolution_)];
}

}  // namespace engine
