// ActivityDrag: the pointer geometry of the drag-and-drop activities (SeatActivity and the
// farm-or-wild sorting): where the pointer and a piece are, the radius test, following the pointer.
//
//   if (ActivityDrag::IsWithin(*seat, ActivityDrag::PointerPos(), 150.0f)) ...
//   ActivityDrag::FollowPointer(*piece);
//
// Positions are screen pixels (origin bottom left); a radius is in pixels of the 1080-high
// reference screen, so it covers the same part of the canvas on every screen. Every radius test
// is "at most". An object's screen position is the main camera's view of its world position.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"

class ActivityDrag {
public:
    ActivityDrag() = delete;

    static glm::vec2 PointerPos();
    static glm::vec2 ScreenPos(const engine::GameObject& obj);
    // Whether `point` lies within `radius` reference pixels of the object.
    static bool IsWithin(const engine::GameObject& obj, glm::vec2 point, float radius);
    // A length in reference pixels as screen pixels on the current screen.
    static float ScreenPixels(float referencePixels);
    // The world point under the pointer on the UI plane (z = 0).
    static glm::vec3 PointerWorldPos();
    // Puts the object's origin under the pointer; it keeps its parent and sibling place.
    static void FollowPointer(engine::GameObject& obj);

    // Whether the pointer is farther than a touch's slip (in reference pixels) from where the
    // piece was picked: a piece let go there was put down, not merely touched.
    static bool MovedAway(const glm::vec3& startPos);
    static constexpr float kSlipRadius = 40.0f;

    // A drop that placed nothing: straight back, no animation.
    static void ReturnTo(engine::GameObject* obj, const glm::vec3& startPos);
};
