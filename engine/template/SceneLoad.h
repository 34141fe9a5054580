// SceneLoad: a scene asset is a template whose root stands for the scene: its children become
// the scene's root objects. Loading is asynchronous: one root object is made per frame, with
// progress, so a large scene never stalls a frame.
//
//   auto request = engine::SceneLoad::LoadAsync(sceneTemplate, engine::LoadSceneMode::Additive);
//   while (!request->IsDone()) { ShowBar(request->progress()); co_await engine::NextFrame{}; }
//   for (engine::GameObject* root : request->roots()) ...
//
// Single mode first destroys the current scene's roots except those marked to survive
// (KeepOnLoad: the driver and the UI canvas of a game). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/template/Template.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

class SceneLoadRequest {
public:
    // Advances the load by at most one root object per frame; true once every root exists.
    bool IsDone() const;
    bool isDone() const { return IsDone(); }
    // 0..1: the share of the scene's roots made so far (1 once done).
    float progress() const;
    // The roots made so far (null for any destroyed meanwhile).
    const std::vector<Ref<GameObject>>& roots() const { return roots_; }

private:
    friend class SceneLoad;
    std::shared_ptr<const Template> scene_;
    mutable std::vector<Ref<GameObject>> roots_;
    mutable std::int64_t lastFrame_ = -1;
};

class SceneLoad {
public:
    static std::shared_ptr<SceneLoadRequest> LoadAsync(std::shared_ptr<const Template> scene,
                                                       LoadSceneMode mode);
    // Scene roots that a Single load leaves in place.
    static void KeepOnLoad(GameObject* root);
};

}  // namespace engine
