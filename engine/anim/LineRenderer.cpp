/*
 * Stores the points of a line and answers what width and colour it has at a fraction t of its
 * length. SetPositionCount fixes how many points there are, and the setters then write within that
 * count; loading "positions" replaces the whole list instead. WidthAt and ColorAt choose between
 * the detailed curve or gradient and the plain start and end values at each call.
 */
#include "engine/anim/LineRenderer.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/template/JsonRead.h"
#include "engine/ui/Graphic.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    // A negative count is treated as 0. Shrinking drops points from the end, and the remaining
    // ones keep their values.
    positions_.resize(static_cast<std::size_t>(std::max(0, count)));
}

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
    if (index >= 0 && index < positionCount()) positions_[index] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[index] : glm::vec3(0.0f);
}

void LineRenderer::SetPositions(const std::vector<glm::vec3>& points) {
    // Copies what fits: 5 points into a count of 3 store the first 3, while 2 points leave the
    // third as it was. Call SetPositionCount first to resize.
    std::size_t n = std::min(points.size(), positions_.size());
    std::copy_n(points.begin(), n, positions_.begin());
}

float LineRenderer::WidthAt(float t) const {
    if (widthCurve.length() > 0) return widthCurve.Evaluate(t) * widthMultiplier;
    // Start 0.2, end 0.1 and multiplier 2 give 0.15 * 2 = 0.3 at t = 0.5.
    return (startWidth + (endWidth - startWidth) * std::clamp(t, 0.0f, 1.0f)) * widthMultiplier;
}

glm::vec4 LineRenderer::ColorAt(float t) const {
    // Keys in either list are enough to switch to the gradient, so alpha keys alone turn the line
    // white and startColor and endColor are ignored.
    if (!colorGradient.colorKeys.empty() || !colorGradient.alphaKeys.empty())
        return colorGradient.Evaluate(t);
    return startColor + (endColor - startColor) * std::clamp(t, 0.0f, 1.0f);
}

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
    // Without an object there is no transform to apply, so the points are returned as stored.
    if (useWorldSpace || !gameObject()) return positions_;
    std::vector<glm::vec3> out;
    for (const auto& p : positions_) out.push_back(transform().TransformPoint(p));
    return out;
}

bool LineRenderer::ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) {
    if (key == "startWidth") return json::Read(value, startWidth);
    if (key == "endWidth") return json::Read(value, endWidth);
    if (key == "widthMultiplier") return json::Read(value, widthMultiplier);
    if (key == "widthCurve") return AnimationCurve::FromJson(value, widthCurve);
    if (key == "startColor") return json::Read(value, startColor);
    if (key == "endColor") return json::Read(value, endColor);
    if (key == "useWorldSpace") return json::Read(value, useWorldSpace);
    if (key == "loop") return json::Read(value, loop);
    if (key == "sortingOrder") return json::Read(value, sortingOrder);
    if (key == "positions") {
        if (!value.is_array()) return false;
        // Collected aside, so one bad point rejects the list and keeps the old positions.
        std::vector<glm::vec3> pts;
        for (const auto& p : value) {
            glm::vec3 v{0.0f};
            if (!json::Read(p, v)) return false;
            pts.push_back(v);
        }
        positions_ = std::move(pts);
        return true;
    }
    if (key == "enabled") return ReadEnabledProperty(*this, key, value);
    return Behaviour::ReadProperty(key, value, assets);
}

}  // namespace engine
