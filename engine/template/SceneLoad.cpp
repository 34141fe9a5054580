/*
 * Turns a scene template into live root objects bit by bit. LoadAsync makes no objects: it clears
 * the old roots in Single mode and hands the template to the request. The cloning happens inside
 * IsDone, so a request that is not polled stays where it is.
 */
#include "engine/template/SceneLoad.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

std::vector<Ref<GameObject>>& Kept() {
    static std::vector<Ref<GameObject>> kept;
    return kept;
}

}  // namespace

bool SceneLoadRequest::IsDone() const {
    if (!scene_) return true;
    const GameObject& container = scene_->Root();
    const std::size_t total = static_cast<std::size_t>(container.childCount());
    // roots_.size() is also the index of the next child to clone, so entries must stay even when
    // their object dies. The frame check makes repeated polls harmless: with 3 children, polls in
    // frames 5, 5, 6 and 7 finish in frame 7.
    if (roots_.size() < total && Time::frameCount() != lastFrame_) {
        lastFrame_ = Time::frameCount();
        roots_.emplace_back(GameObject::Instantiate(*container.GetChild(static_cast<int>(roots_.size()))));
    }
    return roots_.size() >= total;
}

float SceneLoadRequest::progress() const {
    if (!scene_) return 1.0f;
    const int total = scene_->Root().childCount();
    return total == 0 ? 1.0f : static_cast<float>(roots_.size()) / static_cast<float>(total);
}

std::shared_ptr<SceneLoadRequest> SceneLoad::LoadAsync(std::shared_ptr<const Template> scene,
                                                       LoadSceneMode mode) {
    auto request = std::shared_ptr<SceneLoadRequest>(new SceneLoadRequest());
    if (!scene) {
        Log::Error("SceneLoad: no scene to load");
        return request;
    }
    if (mode == LoadSceneMode::Single) {
        // Forgets kept roots that have since been destroyed, so the list does not grow from load
        // to load.
        std::erase_if(Kept(), [](const Ref<GameObject>& root) { return !root; });
        Runtime* runtime = Runtime::Current();
        // The pointers are copied out first so that the loop below does not walk the scene's own
        // list while destroying its members.
        std::vector<GameObject*> current;
        if (runtime)
            for (const auto& root : runtime->scene().roots()) current.push_back(root.get());
        for (GameObject* root : current) {
            const bool kept = std::any_of(Kept().begin(), Kept().end(),
                                          [root](const Ref<GameObject>& k) { return k.Get() == root; });
            if (!kept) GameObject::Destroy(root);
        }
    }
    request->scene_ = std::move(scene);
    return request;
}

void SceneLoad::KeepOnLoad(GameObject* root) {
    if (root) Kept().emplace_back(root);
}

}  // namespace engine
