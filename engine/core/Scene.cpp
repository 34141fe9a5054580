/*
 * Owns the root objects and edits their order; a root enters through Add, leaves through Take, and
 * is found by address in IndexOf and Move.
 */
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

Scene::~Scene() {
    Clear();
}

GameObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->name() != first) continue;
        if (slash == std::string_view::npos) return root.get();
        // Roots may share a name: when the rest of the path is missing under this one, the search
        // goes on to the next.
        if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Scene::Clear() {
    while (!roots_.empty()) {
        GameObject* last = roots_.back().get();
        size_t before = roots_.size();
        GameObject::DestroyImmediate(last);
        // A root that would not go (it was already being torn down) is dropped without callbacks.
        if (roots_.size() == before && roots_.back().get() == last) roots_.pop_back();
    }
}

GameObject* Scene::Add(std::unique_ptr<GameObject> root) {
    root->parent_ = nullptr;
    roots_.push_back(std::move(root));
    return roots_.back().get();
}

std::unique_ptr<GameObject> Scene::Take(const GameObject& root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &root; });
    if (it == roots_.end()) return nullptr;
    // Ownership moves out first, so the erase removes an empty slot and not the object.
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

int Scene::IndexOf(const GameObject& root) const {
    for (size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i].get() == &root) return static_cast<int>(i);
    return -1;
}

void Scene::Move(const GameObject& root, int index) {
    int from = IndexOf(root);
    if (from < 0) return;
    int to = std::clamp(index, 0, static_cast<int>(roots_.size()) - 1);
    if (from == to) return;
    std::unique_ptr<GameObject> owned = std::move(roots_[static_cast<size_t>(from)]);
    // Erasing first makes the index the final position: in A, B, C, moving A to 2 gives B, C, A.
    // An index out of range is clamped to the nearest end.
    roots_.erase(roots_.begin() + from);
    roots_.insert(roots_.begin() + to, std::move(owned));
}

}  // namespace engine
