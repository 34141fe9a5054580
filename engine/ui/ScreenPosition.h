// ScreenPosition: where the main camera shows an object's pivot, in screen pixels (origin
// bottom left). Works for UI objects and world objects alike.
//
//   glm::vec2 p = engine::ScreenPosition(*btn);   // tap there to press the button
#pragma once

#include <glm/vec2.hpp>

namespace engine {

class GameObject;

glm::vec2 ScreenPosition(const GameObject& obj);

}  // namespace engine
