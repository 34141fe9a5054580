#include "engine/ui/SceneWalk.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"

namespace engine {

std::vector<GameObject*> SceneRoots() {
    std::vector<GameObject*> out;
    if (Runtime* rt = Runtime::Current())
        for (const auto& root : rt->scene().roots()) out.push_back(root.get());
    return out;
}

namespace {
void Walk(GameObject& obj, const std::function<bool(GameObject&)>& visit) {
    if (!obj.activeSelf() || obj.IsDestroying()) return;
    if (!visit(obj)) return;
    // Visitors may add children (a layout pass never does, a handler might): index, not iterators.
    for (int i = 0; i < obj.childCount(); ++i) Walk(*obj.GetChild(i), visit);
}
}  // namespace

void WalkActive(const std::function<bool(GameObject&)>& visit) {
    for (GameObject* root : SceneRoots()) Walk(*root, visit);
}

glm::vec2 ScreenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

}  // namespace engine
