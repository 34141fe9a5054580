/*
 * Projects an object's world position through the main camera, giving (0, 0) when there is no
 * camera.
 */
#include "engine/ui/ScreenPosition.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine {

glm::vec2 ScreenPosition(const GameObject& obj) {
    // Refreshed before the position is read, since objects under a canvas take their place from
    // its root rectangle.
    Canvas::UpdateAllRootRects();
    Camera* cam = Camera::main();
    if (!cam) return glm::vec2(0.0f);
    return glm::vec2(cam->WorldToScreenPoint(obj.transform().position()));
}

}  // namespace engine
