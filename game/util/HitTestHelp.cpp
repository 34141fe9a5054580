/*
 * Answers pointer and screen-centre queries in two ways. Collider queries go through RayFrom,
 * which needs a main camera, while UI queries ask the current event system and work without one.
 * GetUIPosition runs the other way, from world to screen to canvas units. Nothing is kept between
 * calls.
 */
#include "util/HitTestHelp.h"

#include <limits>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/ui/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Physics.h"

namespace {

// Returns false without touching hit when there is no main camera, so callers may read hit only
// after a true result.
bool RayFrom(const glm::vec3& screenPoint, engine::RaycastHit& hit, float maxDistance, int layerMask) {
    engine::Camera* camera = engine::Camera::main();
    return camera &&
           engine::Physics::Raycast(camera->ScreenPointToRay(screenPoint), hit, maxDistance, layerMask);
}

}  // namespace

engine::GameObject* HitTestHelp::GetClickObj() {
    engine::RaycastHit hit;
    return RayFrom(engine::Input::mousePosition(), hit, std::numeric_limits<float>::infinity(),
                   engine::kAllLayers)
               ? hit.gameObject()
               : nullptr;
}

glm::vec3 HitTestHelp::GetPosOfScreenCenterRayPointTo() {
    const glm::vec3 centre(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f, 0.0f);
    engine::RaycastHit hit;
    return RayFrom(centre, hit, std::numeric_limits<float>::infinity(), engine::kAllLayers) ? hit.point
                                                                                            : glm::vec3(0.0f);
}

glm::vec3 HitTestHelp::PointOfIntersection(float maxDistance, int layerMask) {
    engine::RaycastHit hit;
    return RayFrom(engine::Input::mousePosition(), hit, maxDistance, layerMask) ? hit.point : glm::vec3(0.0f);
}

bool HitTestHelp::IsClickScene() {
    // Tested first so that nothing is logged on frames without a new press of button 0.
    if (!engine::Input::GetMouseButtonDown(0)) return false;
    const engine::EventSystem* events = engine::EventSystem::current();
    // With no event system there is no UI to block the press, so it counts as a scene click.
    if (events && events->IsPointerOverGameObject()) {
        engine::Log::Error("Touched the UI");
        return false;
    }
    engine::Log::Error("Not Touched the UI");
    return true;
}

engine::GameObject* HitTestHelp::GetClickedUIObj() {
    const engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return nullptr;
    const glm::vec3 pointer = engine::Input::mousePosition();
    const auto hits = events->RaycastAll({pointer.x, pointer.y});
    return hits.empty() ? nullptr : hits.back().gameObject;
}

glm::vec2 HitTestHelp::GetUIPosition(const glm::vec3& worldPosition) {
    engine::Camera* camera = engine::Camera::main();
    const glm::vec3 screen = camera ? camera->WorldToScreenPoint(worldPosition) : glm::vec3(0.0f);
    const int width = engine::Screen::width(), height = engine::Screen::height();
    const int halfW = width / 2, halfH = height / 2;
    // Each axis is scaled on its own, so a screen of another shape is stretched to the reference.
    // On a 1000 pixel wide screen, x = 750 gives (750 - 500) * 750 / 1000 = 187.5. Without a
    // camera the projection is taken as pixel (0, 0), which lands at about (-375, -667), not at
    // the centre.
    return {(screen.x - static_cast<float>(halfW)) * 750.0f / static_cast<float>(width),
            (screen.y - static_cast<float>(halfH)) * 1334.0f / static_cast<float>(height)};
}
