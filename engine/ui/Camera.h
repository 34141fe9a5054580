// Camera: the orthographic view that maps the world onto the screen.
//
//   engine::Camera* cam = engine::Camera::main();
//   glm::vec3 s = cam->WorldToScreenPoint(obj->transform().position());  // pixels, z = depth
//   glm::vec3 w = cam->ScreenToWorldPoint({mouse.x, mouse.y, 0});         // depth 0: w.z = camera z
//
// Screen points are pixels with the origin at the bottom left; z is the depth in front of the
// camera. The camera looks along +z (it stands at z = -10 by default, in front of the canvas
// plane z = 0); its rotation is ignored. It sees 2 * orthographicSize world units of height and
// aspect times that of width, centred on its position.
// main() is the first active, enabled camera in hierarchy order; when the scene has none it
// creates a root object "Main Camera" at (0, 0, -10) with a default camera.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public ClonableComponent<Camera, Behaviour> {
public:
    static constexpr float kDefaultZ = -10.0f;

    bool orthographic = true;
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

    static Camera* main();

    bool ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) override;

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // Viewport points: (0,0) bottom left to (1,1) top right.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    // A ray from the near plane into the scene (+z) through the screen point.
    Ray ScreenPointToRay(const glm::vec3& screen) const;
};

}  // namespace engine
