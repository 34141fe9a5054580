// Physics2D and Physics: picking against the 2D colliders of the scene.
//
//   if (auto hit = engine::Physics2D::Raycast(worldPoint, {0, 0})) hit.collider->gameObject();
//   engine::RaycastHit hit;
//   if (engine::Physics::Raycast(engine::Camera::main()->ScreenPointToRay(mouse), hit)) ...
//
// Among overlapping colliders the top-most wins: the one nearest the camera (smallest world z),
// then the one drawn last (later in hierarchy order). Only enabled colliders on active objects
// count; a layer mask keeps colliders whose bit `layer` is set.
#pragma once

#include <limits>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/ui/Camera.h"
#include "engine/ui/Collider2D.h"

namespace engine {

constexpr int kAllLayers = -1;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    glm::vec2 point{0.0f};
    float distance = 0.0f;
    explicit operator bool() const { return collider != nullptr; }
    GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
};

struct RaycastHit {
    Collider2D* collider = nullptr;
    glm::vec3 point{0.0f};
    float distance = 0.0f;
    GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
};

class Physics2D {
public:
    // The top-most collider containing the point, or null.
    static Collider2D* OverlapPoint(glm::vec2 point, int layerMask = kAllLayers);
    static std::vector<Collider2D*> OverlapPointAll(glm::vec2 point, int layerMask = kAllLayers);
    // A zero direction tests the origin point; else the first collider along the 2D ray.
    static RaycastHit2D Raycast(glm::vec2 origin, glm::vec2 direction,
                                float distance = std::numeric_limits<float>::infinity(),
                                int layerMask = kAllLayers);
};

class Physics {
public:
    // The first collider the ray meets (nearest along the ray, then top-most).
    static bool Raycast(const Ray& ray, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = kAllLayers);
};

// Enabled colliders on active objects, in hierarchy order.
std::vector<Collider2D*> ActiveColliders(int layerMask);

}  // namespace engine
