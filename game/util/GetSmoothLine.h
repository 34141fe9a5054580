// GetSmoothLine: a smooth curve through the points of a polyline (a uniform Catmull-Rom spline
// sampled 10 times per input point), as the path finder and line drawing use it.
//
//   auto curve = GetSmoothLine::Instance().GetPointPos(points);   // 10 * n + 1 points, or none
//
// The curve starts at the first point and ends at the last; the ends are extended by reflecting
// each through its neighbour, or, for a closed loop (first point == last), by wrapping round.
#pragma once

#include <optional>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class Services;
}

class GetSmoothLine {
    friend class engine::Services;  // made once per runtime

public:
    static constexpr int kSamplesPerPoint = 10;

    static GetSmoothLine& Instance();

    // None for no points; the point itself for one.
    std::optional<std::vector<glm::vec3>> GetPointPos(const std::vector<glm::vec3>& points);

    // The n + 2 control points the spline runs over.
    static std::vector<glm::vec3> PathControlPointGenerator(const std::vector<glm::vec3>& points);
    // The spline at t in 0..1; t = k / (n - 1) is input point k.
    static glm::vec3 Interp(const std::vector<glm::vec3>& controls, float t);

    const std::vector<glm::vec3>& LastResult() const { return _listResultPos; }

private:
    GetSmoothLine() = default;
    std::vector<glm::vec3> _listResultPos;
};
