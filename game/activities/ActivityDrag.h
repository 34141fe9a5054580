// ActivityDrag: the drag-and-drop step the activities share. A controller keeps its own
// `_dragItem` (a shared_ptr to an ItemData with an `ItemObj` Ref) and `_startPosOnDrag`, and
// calls Step from its Update with its pick and drop tests:
//
//   void UIDuckController::Update() {
//       ActivityDrag::Step(_dragItem, [&] { return GetElementItemDataOnDrag(); }, [&] { SetElementSite(); });
//   }
//   std::shared_ptr<UIDuckData::ItemData> UIDuckController::GetElementItemDataOnDrag() {
//       return ActivityDrag::Pick(_uiDuckData->ListElement, 95.0f, _startPosOnDrag,
//                                 [&](const auto& item) { return _uiDuckData->IsFinished(*item); });
//   }
//   // in the drop test: if (ActivityDrag::IsWithin(*seat->ItemObj, ActivityDrag::PointerPos(), 150)) ...
//
// Distances are 2D screen pixels (origin bottom left) and every radius test is "at most". An
// object's screen position is the main camera's view of its world position.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"

class ActivityDrag {
public:
    ActivityDrag() = delete;

    static glm::vec2 PointerPos();
    static glm::vec2 ScreenPos(const engine::GameObject& obj);
    static bool IsWithin(const engine::GameObject& obj, glm::vec2 point, float radius);
    // The world point under the pointer on the UI plane (z = 0).
    static glm::vec3 PointerWorldPos();
    // Puts the object's origin under the pointer; it keeps its parent and sibling place.
    static void FollowPointer(engine::GameObject& obj);

    // The first entry in list order whose object lies within `radius` of the pointer and is not
    // finished; its world position goes to `startPos`. Null when none qualifies.
    template <typename ItemPtr, typename IsFinished>
    static ItemPtr Pick(const std::vector<ItemPtr>& list, float radius, glm::vec3& startPos,
                        IsFinished isFinished) {
        const glm::vec2 pointer = PointerPos();
        for (const ItemPtr& item : list) {
            if (!item || !item->ItemObj) continue;
            if (!IsWithin(*item->ItemObj, pointer, radius) || isFinished(item)) continue;
            startPos = item->ItemObj->transform().position();
            return item;
        }
        return nullptr;
    }

    // One frame of the step: pick on press, follow while held, drop on release. An element whose
    // object died meanwhile (a new stage replaced it) is let go without a drop test, so it can
    // never fill a seat of the new stage.
    template <typename ItemPtr, typename PickFn, typename DropFn>
    static void Step(ItemPtr& dragItem, PickFn&& pick, DropFn&& drop) {
        if (engine::Input::GetMouseButtonDown(0)) dragItem = pick();
        if (engine::Input::GetMouseButton(0) && dragItem && dragItem->ItemObj)
            FollowPointer(*dragItem->ItemObj);
        if (engine::Input::GetMouseButtonUp(0)) {
            if (dragItem && dragItem->ItemObj) drop();
            dragItem = nullptr;
        }
    }

    // The drop test against seats: `land(seat)` runs for every seat whose object lies within
    // `radius` of the pointer and says whether the piece went there. It walks a copy of `seats`,
    // so a landing may replace the stage. A piece that landed nowhere goes back to `startPos`.
    template <typename Item, typename Land>
    static void DropOnSeats(engine::GameObject* dragged, std::vector<Item> seats, float radius,
                            const glm::vec3& startPos, Land land) {
        const glm::vec2 pointer = PointerPos();
        bool placed = false;
        for (const Item& seat : seats) {
            if (!seat->ItemObj || !IsWithin(*seat->ItemObj, pointer, radius)) continue;
            if (land(seat)) placed = true;
        }
        if (!placed) ReturnTo(dragged, startPos);
    }

    // A drop that placed nothing: straight back, no animation.
    static void ReturnTo(engine::GameObject* obj, const glm::vec3& startPos);
};
