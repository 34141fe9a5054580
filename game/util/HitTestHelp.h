// HitTestHelp: what the pointer or the screen centre points at, through the main camera, the 2D
// colliders and the UI ray casts (reached as myHelp::GetClickObj and so on).
//
//   if (auto* hit = myHelp::GetClickObj()) ...              // the collider's object under the pointer
//   glm::vec2 ui = myHelp::GetUIPosition(world);             // on a 750 x 1334 reference canvas
//
// A miss gives null or the zero vector (not told apart from a real hit at the origin).
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class GameObject;
}

class HitTestHelp {
public:
    static engine::GameObject* GetClickObj();
    static glm::vec3 GetPosOfScreenCenterRayPointTo();
    static glm::vec3 PointOfIntersection(float maxDistance, int layerMask);
    // A press began this frame away from the UI (each answer is logged).
    static bool IsClickScene();
    // The object of the last UI ray-cast hit under the pointer, or null.
    static engine::GameObject* GetClickedUIObj();
    // The screen projection relative to the screen centre, on a 750 x 1334 reference.
    static glm::vec2 GetUIPosition(const glm::vec3& worldPosition);
};
