/*
 * Finds a press point by playing the pick test through: For proposes points and Resolve tells
 * which candidate each would pick, until the answer is the wanted one. The list must keep the
 * activity's own order, since the first candidate in reach wins, not the nearest.
 */
#include "autoplay/PressPoint.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/ScreenPosition.h"

std::optional<std::size_t> PressPoint::Resolve(const std::vector<Candidate>& list, glm::vec2 point,
                                               float radius) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].obj || list[i].finished) continue;
        if (glm::distance(engine::ScreenPosition(*list[i].obj), point) <= radius) return i;
    }
    return std::nullopt;
}

std::optional<glm::vec2> PressPoint::For(const std::vector<Candidate>& list, std::size_t want, float radius) {
    if (want >= list.size() || !list[want].obj || list[want].finished) return std::nullopt;
    const glm::vec2 centre = engine::ScreenPosition(*list[want].obj);
    if (Resolve(list, centre, radius) == want) return centre;
    // Rings inside the radius, so the piece itself stays in reach.
    constexpr int kDirections = 16;
    // With a radius of 95 the rings lie 47.5 and 85.5 pixels out, tried at steps of 22.5 degrees,
    // the inner one first.
    for (float reach : {0.5f, 0.9f}) {
        for (int k = 0; k < kDirections; ++k) {
            const float angle = 6.2831853f * static_cast<float>(k) / kDirections;
            const glm::vec2 point = centre + reach * radius * glm::vec2(std::cos(angle), std::sin(angle));
            if (Resolve(list, point, radius) == want) return point;
        }
    }
    return std::nullopt;
}
