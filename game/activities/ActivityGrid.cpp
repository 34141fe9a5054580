/*
 * Sets pictures, layouts and idle animations on the objects of a grid, and provides two routines
 * that spread such steps over time. The object helpers return quietly on a null object, so the
 * routines and callers can pass on references whose object is gone.
 */
#include "activities/ActivityGrid.h"

#include "engine/anim/Animator.h"
#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "resources/ResourcesManager.h"

void ActivityGrid::SetChildSprite(engine::GameObject* obj, std::string_view childPath,
                                  const std::string& resPath) {
    if (!obj) return;
    engine::GameObject* child = obj->Find(childPath);
    engine::Image* image = child ? child->GetComponent<engine::Image>() : nullptr;
    if (!image) {
        engine::Log::Error(obj->name(), ": no image at ", childPath);
        return;
    }
    image->sprite = ResourcesManager::Instance().LoadResource<engine::Sprite>(resPath);
}

void ActivityGrid::SetOwnSprite(engine::GameObject* obj, const std::string& resPath) {
    if (!obj) return;
    if (auto* image = obj->GetComponent<engine::Image>())
        image->sprite = ResourcesManager::Instance().LoadResource<engine::Sprite>(resPath);
    else
        engine::Log::Error(obj->name(), ": no image for ", resPath);
}

void ActivityGrid::SetLayoutEnabled(engine::GameObject* grid, bool enabled) {
    if (!grid) return;
    auto* layout = grid->GetComponent<engine::LayoutGroup>();
    if (!layout) return;
    // Order matters when switching on: the layout is enabled first, then made to place its
    // children at once.
    layout->SetEnabled(enabled);
    // Placed at once too, so the clones stand in their cells even if the freeze comes first.
    if (enabled) layout->SetLayout();
}

void ActivityGrid::StopIdle(engine::GameObject* obj, std::string_view restChild) {
    if (!obj) return;
    // The animator goes off before the child is moved, so it can't carry the child away from its
    // origin again.
    if (auto* animator = obj->GetComponentInChildren<engine::Animator>(true)) animator->SetEnabled(false);
    if (restChild.empty()) return;
    if (engine::GameObject* child = obj->Find(restChild)) child->transform().SetLocalPosition({});
}

// The list is taken by value because the routine outlives the call that starts it; it is read only
// after the wait.
engine::Routine ActivityGrid::FreezeNextFrame(std::vector<engine::Ref<engine::GameObject>> grids) {
    co_await engine::NextFrame{};
    for (const auto& grid : grids) SetLayoutEnabled(grid.Get(), false);
}

engine::Routine ActivityGrid::ShowOneByOne(std::vector<engine::Ref<engine::GameObject>> objs, float interval,
                                           std::function<void()> then) {
    for (std::size_t i = 0;; ++i) {
        // The end test sits inside the loop so that the wait after the last object still runs
        // before `then`. Three objects at 0.2 s appear at about 0, 0.2 and 0.4 s, and `then` runs
        // at 0.6 s. An empty list runs `then` without waiting.
        if (i >= objs.size()) {
            if (then) then();
            co_return;
        }
        // An object that is gone is skipped but still takes up its interval.
        if (objs[i]) objs[i]->SetActive(true);
        co_await engine::WaitForSeconds{interval};
    }
}
