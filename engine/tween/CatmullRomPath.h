// CatmullRomPath: a uniform Catmull-Rom spline through a list of points, sampled `resolution`
// times per segment into a length table so that it can be walked at constant speed. The ends are
// extended by reflection (a virtual point p0 - (p1 - p0) before the first, likewise after the last).
//
//   engine::CatmullRomPath path({{0, 0, 0}, {2, 4, 0}, {4, -2, 0}}, 10);
//   glm::vec3 p = path.PointAtDistance(0.5f * path.length());
#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace engine {

// The uniform Catmull-Rom point at `u` in [0, 1] of the segment from p1 to p2 (p0 and p3 its
// neighbours): the one formula the path and the game's smoothed lines share.
glm::vec3 CatmullRomPoint(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                          float u);

class CatmullRomPath {
public:
    CatmullRomPath(std::vector<glm::vec3> points, int resolution);

    // t in [0, 1] spread evenly over the segments (parametric: faster on long segments).
    glm::vec3 PointAtParameter(float t) const;
    // Along the sampled length, in [0, length()] (constant speed).
    glm::vec3 PointAtDistance(float distance) const;
    // The sampled length up to control point `index` (0 for the first).
    float DistanceOfPoint(int index) const;
    float length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }
    int segmentCount() const { return static_cast<int>(points_.size()) - 1; }

private:
    glm::vec3 SegmentPoint(int segment, float u) const;

    std::vector<glm::vec3> points_;
    int resolution_;
    std::vector<float> cumulative_;  // length at each sample, resolution per segment, plus the end
};

}  // namespace engine
