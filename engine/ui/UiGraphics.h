// UiGraphics: the UI's draw order and its ray cast, shared by the EventSystem and the draw list.
//
//   for (engine::Graphic* g : engine::GraphicsInDrawOrder()) ...   // bottom first
//   auto hits = engine::RaycastGraphics(screenPoint);              // top-most first
//
// Draw order: every enabled graphic on an active object under an enabled Canvas, sorted by its
// canvas's effective sorting order, then hierarchy order (later siblings over earlier ones).
// A ray cast hits graphics with raycastTarget whose shape contains the point and that no
// RectMask2D above them clips away.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class Graphic;
class GameObject;

struct RaycastResult {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
    int sortingOrder = 0;
    int depth = 0;  // position in draw order
};

std::vector<Graphic*> GraphicsInDrawOrder();
std::vector<RaycastResult> RaycastGraphics(glm::vec2 screenPoint);
// The screen point on the plane of `obj` (its world z), in its local space.
glm::vec2 ScreenToLocalPoint(const GameObject& obj, glm::vec2 screenPoint);

}  // namespace engine
