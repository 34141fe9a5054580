/*
 * Converts between world positions, screen pixels and reference pixels through the main camera and
 * the canvas scale. Distances are measured in screen pixels and scaled before they meet a radius.
 */
#include "activities/ActivityDrag.h"

#include <glm/geometric.hpp>

#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"

glm::vec2 ActivityDrag::ScreenPos(const engine::GameObject& obj) {
    const glm::vec3 s = engine::Camera::main()->WorldToScreenPoint(obj.transform().position());
    return {s.x, s.y};
}

bool ActivityDrag::IsWithin(const engine::GameObject& obj, glm::vec2 point, float radius) {
    return glm::distance(ScreenPos(obj), point) * engine::Canvas::CanvasUnitsPerPixel() <= radius;
}

float ActivityDrag::ScreenPixels(float referencePixels) {
    // Undoes the scaling of IsWithin: at 0.5 canvas units per pixel, 40 reference pixels become 80
    // screen pixels.
    return referencePixels / engine::Canvas::CanvasUnitsPerPixel();
}

glm::vec3 ActivityDrag::WorldPos(glm::vec2 p) {
    const glm::vec3 w = engine::Camera::main()->ScreenToWorldPoint({p.x, p.y, 0.0f});
    // z is forced to 0, whatever depth the camera's conversion gives.
    return {w.x, w.y, 0.0f};
}

void ActivityDrag::FollowPointer(engine::GameObject& obj, glm::vec2 point) {
    obj.transform().SetPosition(WorldPos(point));
}

bool ActivityDrag::MovedAway(const glm::vec3& startPos, glm::vec2 point) {
    const glm::vec3 s = engine::Camera::main()->WorldToScreenPoint(startPos);
    // Strictly greater, so a release at exactly 40 reference pixels still counts as a touch.
    return glm::distance(glm::vec2(s.x, s.y), point) * engine::Canvas::CanvasUnitsPerPixel() > kSlipRadius;
}

void ActivityDrag::ReturnTo(engine::GameObject* obj, const glm::vec3& startPos) {
    if (obj) obj->transform().SetPosition(startPos);
}
