/*
 * Picks the camera in use and converts points between world, viewport and screen for an unrotated
 * orthographic view. Screen conversions are built on the viewport ones, with z carried through as
 * depth from the camera.
 */
#include "engine/ui/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/template/JsonRead.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SceneWalk.h"

namespace engine {

Camera* Camera::main() {
    Camera* found = nullptr;
    WalkActive([&found](GameObject& obj) {
        // Keeps a later visit from replacing the first match.
        if (found) return false;
        if (auto* c = obj.GetComponent<Camera>(); c && c->enabled()) found = c;
        return !found;
    });
    if (found) return found;
    // Without a runtime no camera is created, so callers must expect null.
    if (!Runtime::Current()) return nullptr;
    GameObject* obj = GameObject::Create("Main Camera");
    obj->transform().SetPosition({0.0f, 0.0f, kDefaultZ});
    return obj->AddComponent<Camera>();
}

bool Camera::ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) {
    if (key == "orthographic") return json::Read(value, orthographic);
    if (key == "orthographicSize") return json::Read(value, orthographicSize);
    if (key == "nearClipPlane") return json::Read(value, nearClipPlane);
    if (key == "farClipPlane") return json::Read(value, farClipPlane);
    if (key == "backgroundColor") return json::Read(value, backgroundColor);
    if (key == "enabled") return ReadEnabledProperty(*this, key, value);
    // Keys not handled above fall through to the base class.
    return Behaviour::ReadProperty(key, value, assets);
}

int Camera::pixelWidth() const {
    return static_cast<int>(ScreenSize().x);
}
int Camera::pixelHeight() const {
    return static_cast<int>(ScreenSize().y);
}

float Camera::aspect() const {
    glm::vec2 s = ScreenSize();
    // A zero screen height falls back to 16:9 instead of dividing by zero.
    return s.y > 0 ? s.x / s.y : 16.0f / 9.0f;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec3 cam = gameObject()->transform().position();
    float halfH = orthographicSize;
    float halfW = orthographicSize * aspect();
    // With size 5 and aspect 2, halfW is 10, so a point 5 units right of the camera lands at 0.75.
    return {(world.x - cam.x) / (2.0f * halfW) + 0.5f, (world.y - cam.y) / (2.0f * halfH) + 0.5f,
            world.z - cam.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    glm::vec3 cam = gameObject()->transform().position();
    float halfH = orthographicSize;
    float halfW = orthographicSize * aspect();
    // Exact inverse of WorldToViewportPoint: 0.75 gives 0.25 * 20 = 5 units right.
    return {cam.x + (viewport.x - 0.5f) * 2.0f * halfW, cam.y + (viewport.y - 0.5f) * 2.0f * halfH,
            cam.z + viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 v = WorldToViewportPoint(world);
    glm::vec2 s = ScreenSize();
    return {v.x * s.x, v.y * s.y, v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    glm::vec2 s = ScreenSize();
    // An axis without pixels maps to the middle of the view.
    glm::vec3 v{s.x > 0 ? screen.x / s.x : 0.5f, s.y > 0 ? screen.y / s.y : 0.5f, screen.z};
    return ViewportToWorldPoint(v);
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
    // All rays are parallel, so only the origin varies. A camera at z = -10 with a near plane of
    // 0.3 starts them at z = -9.7.
    return {ScreenToWorldPoint({screen.x, screen.y, nearClipPlane}), {0.0f, 0.0f, 1.0f}};
}

}  // namespace engine
