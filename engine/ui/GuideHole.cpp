/*
 * Computes the hole in a dimming rectangle and lets presses through it. The target is kept as a
 * link while properties are read and becomes a reference in ResolveLinks. HoleRect derives the
 * hole from the target's corners on each call, so it follows a moving target, and both hit tests
 * build on it.
 */
#include "engine/ui/GuideHole.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/template/JsonRead.h"

namespace engine {

namespace {
const char* const kShapeNames[] = {"Rect", "Circle"};
}

bool GuideHole::ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) {
    if (key == "shape") return json::ReadEnum(value, kShapeNames, shape);
    if (key == "sizeChange") return json::Read(value, sizeChange);
    if (key == "target") return KeepLink(key, value);
    if (key == "holeRect") {
        glm::vec4 r{0.0f};
        if (!value.is_array() || value.size() != 4 || !json::Read(value, r)) return false;
        holeRect = {r.x, r.y, r.z, r.w};
        return true;
    }
    return Graphic::ReadProperty(key, value, assets);
}

void GuideHole::ResolveLinks(const GameObject& root) {
    // A link that finds no object leaves the present target as it is.
    if (GameObject* t = LinkTarget("target", *gameObject(), root)) target = t;
    ClearLinks();
}

void GuideHole::RemapRefs(const CloneMap& map) {
    target.Remap(map);
}

// The target's corners are brought into this object's space and boxed, so a rotated target gets
// its upright bounds. sizeChange is the total taken off around a fixed centre: width 100 less 20
// leaves 80, 10 from each side. The size stops at zero.
Rect GuideHole::HoleRect() const {
    RectTransform* own = rectTransform();
    if (!target || !own) return holeRect;
    glm::vec3 corners[4];
    target->GetWorldCorners(corners);
    glm::vec2 lo{1e30f}, hi{-1e30f};
    for (const auto& c : corners) {
        glm::vec3 local = own->InverseTransformPoint(c);
        lo = glm::min(lo, glm::vec2(local));
        hi = glm::max(hi, glm::vec2(local));
    }
    glm::vec2 size = glm::max(hi - lo - sizeChange, glm::vec2(0.0f));
    glm::vec2 centre = (lo + hi) * 0.5f;
    return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

bool GuideHole::InsideHole(glm::vec2 local) const {
    Rect hole = HoleRect();
    if (shape == Shape::Rect) return hole.Contains(local);
    glm::vec2 d = local - hole.center();
    // Half the longer side: a 100x60 hole gets radius 50 and reaches beyond the rectangle's short
    // sides.
    float radius = std::max(hole.width, hole.height) * 0.5f;
    return d.x * d.x + d.y * d.y <= radius * radius;
}

bool GuideHole::HitsLocalPoint(glm::vec2 local) const {
    return Graphic::HitsLocalPoint(local) && !InsideHole(local);
}

}  // namespace engine
