// Scene: the roots of the runtime's object tree, in draw order (later roots draw over earlier ones).
//
//   engine::GameObject* uiClone = runtime.scene().Find("Canvas/UIClone");   // inactive ones too
//   for (const auto& root : runtime.scene().roots()) Draw(*root);
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Scene {
public:
    Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    // "Root/child/grandchild": the first segment names a root. Null when missing.
    GameObject* Find(std::string_view path) const;
    // Every root destroyed at once (OnDisable/OnDestroy run), last root first.
    void Clear();

private:
    friend class GameObject;
    GameObject* Add(std::unique_ptr<GameObject> root);
    std::unique_ptr<GameObject> Take(const GameObject& root);
    int IndexOf(const GameObject& root) const;
    void Move(const GameObject& root, int index);

    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
