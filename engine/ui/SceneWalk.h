// SceneWalk: visits the scene in hierarchy order (roots in order, each subtree depth first),
// which is also draw order. UI ray casts, layout, cameras and colliders find what they need
// this way instead of keeping lists that could go stale.
#pragma once

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class GameObject;

// The scene roots of the current runtime, in order (empty without a runtime).
std::vector<GameObject*> SceneRoots();
// Visits every object active in the hierarchy, parents before children. Returning false from
// `visit` skips that object's children.
void WalkActive(const std::function<bool(GameObject&)>& visit);
// The screen size in pixels as the current frame sees it.
glm::vec2 ScreenSize();

}  // namespace engine
