/*
 * Pads the input with one extra control point at each end, then samples the spline evenly over the
 * whole line. The result is kept in a shared member that each non-empty request overwrites, and
 * callers receive a copy.
 */
#include "util/GetSmoothLine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Services.h"
#include "engine/tween/CatmullRomPath.h"

GetSmoothLine& GetSmoothLine::Instance() {
    return engine::RuntimeState<GetSmoothLine>();
}

// Needs at least two points, which GetPointPos ensures. Inputs at x = 2 and 5 give controls -1, 2,
// 5, 8.
std::vector<glm::vec3> GetSmoothLine::PathControlPointGenerator(const std::vector<glm::vec3>& points) {
    const std::size_t n = points.size();
    std::vector<glm::vec3> controls(n + 2);
    std::copy(points.begin(), points.end(), controls.begin() + 1);
    controls[0] = controls[1] + (controls[1] - controls[2]);
    controls[n + 1] = controls[n] + (controls[n] - controls[n - 1]);
    if (controls[1] == controls[n]) {
        controls[0] = controls[n - 1];
        controls[n + 1] = controls[2];
    }
    return controls;
}

glm::vec3 GetSmoothLine::Interp(const std::vector<glm::vec3>& controls, float t) {
    const int sections = static_cast<int>(controls.size()) - 3;
    // The clamp keeps t = 1 in the last section with u = 1. For three points, t = 0.75 gives
    // section 1 and u = 0.5.
    const int s = std::min(static_cast<int>(std::floor(t * static_cast<float>(sections))), sections - 1);
    const float u = t * static_cast<float>(sections) - static_cast<float>(s);
    return engine::CatmullRomPoint(controls[s], controls[s + 1], controls[s + 2], controls[s + 3], u);
}

std::optional<std::vector<glm::vec3>> GetSmoothLine::GetPointPos(const std::vector<glm::vec3>& points) {
    if (points.empty()) return std::nullopt;
    _listResultPos.clear();
    if (points.size() == 1) {
        _listResultPos.push_back(points.front());
        return _listResultPos;
    }
    const std::vector<glm::vec3> controls = PathControlPointGenerator(points);
    const int samples = kSamplesPerPoint * static_cast<int>(points.size());
    _listResultPos.reserve(static_cast<std::size_t>(samples) + 1);
    // Both ends are copied, not interpolated, so they match the input exactly; two points give 19
    // samples between them.
    _listResultPos.push_back(points.front());
    for (int i = 1; i < samples; ++i)
        _listResultPos.push_back(Interp(controls, static_cast<float>(i) / static_cast<float>(samples)));
    _listResultPos.push_back(points.back());
    return _listResultPos;
}
