/*
 * Turns the state of mouse button 0 into pointer events for UI objects. OnEnable puts the system
 * at the end of a shared list and registers Process for the UiEvents phase; OnDisable takes both
 * back. Process ray-casts at the pointer and runs three steps in order, press, move and release,
 * with pointer_ and pressed_ carrying a press from frame to frame. Handlers may destroy the
 * system, so Process tests a Ref to itself before it touches members again.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/Services.h"
#include "engine/core/WeakCall.h"
#include "engine/template/JsonRead.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"

namespace engine {

namespace {
// Enabled event systems, most recent last.
struct EnabledEventSystems {
    std::vector<Ref<EventSystem>> list;
};
std::vector<Ref<EventSystem>>& Enabled() {
    return RuntimeState<EnabledEventSystems>().list;
}
}  // namespace

// Prunes as it looks: destroyed or inactive systems leave the list here, and an erased one gets
// back in through OnEnable. Null when none is left.
EventSystem* EventSystem::current() {
    auto& list = Enabled();
    std::erase_if(list, [](const Ref<EventSystem>& r) { return !r || !r->isActiveAndEnabled(); });
    return list.empty() ? nullptr : list.back().Get();
}

bool EventSystem::ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) {
    if (key == "pixelDragThreshold") return json::Read(value, pixelDragThreshold);
    if (key == "enabled") return ReadEnabledProperty(*this, key, value);
    return Behaviour::ReadProperty(key, value, assets);
}

// Its old entry goes first, so enabling again moves the system to the end, where current() looks,
// without a duplicate.
void EventSystem::OnEnable() {
    auto& list = Enabled();
    std::erase_if(list, [this](const Ref<EventSystem>& r) { return r.Get() == this; });
    list.emplace_back(this);
    runtime_ = Runtime::Current();
    if (runtime_)
        phaseCallback_ =
            runtime_->AddPhaseCallback(FramePhase::UiEvents, WeakCall(this, &EventSystem::Process));
}

void EventSystem::OnDisable() {
    std::erase_if(Enabled(), [this](const Ref<EventSystem>& r) { return !r || r.Get() == this; });
    if (runtime_) runtime_->RemovePhaseCallback(phaseCallback_);
    runtime_ = nullptr;
    // A press in flight is dropped without events: a disabled system sends nothing.
    Reset();
}

// Ends the press but leaves selected_ alone, so the selection outlives the release.
void EventSystem::Reset() {
    pointer_ = PointerEventData{};
    pressed_ = false;
}

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 screenPoint) const {
    return RaycastGraphics(screenPoint);
}

bool EventSystem::IsPointerOverGameObject() const {
    return !RaycastAll(glm::vec2(Input::mousePosition())).empty();
}

// The new selection is stored before the old field is deactivated, so code run by that call
// already sees the new one. Null clears the selection.
void EventSystem::SetSelectedGameObject(GameObject* obj) {
    GameObject* old = selected_.Get();
    selected_ = obj;
    // Pressing anything else ends the edit of a focused field.
    if (old && old != obj)
        if (auto* field = old->GetComponent<InputField>()) field->DeactivateInputField();
}

// A button that goes down and up within one frame passes through all three steps in a single call.
void EventSystem::Process() {
    if (!isActiveAndEnabled() || current() != this) return;
    bool down = Input::GetMouseButtonDown(0);
    bool held = Input::GetMouseButton(0);
    bool up = Input::GetMouseButtonUp(0);
    glm::vec2 pos = glm::vec2(Input::mousePosition());
    // With no press starting or in flight there is nothing to send, which saves the ray cast.
    if (!down && !pressed_) return;

    auto hits = RaycastAll(pos);
    GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject;
    Ref<EventSystem> self(this);

    if (down) {
        Reset();
        pointer_.position = pointer_.pressPosition = pos;
        pointer_.pointerCurrentRaycast = hit;
        pointer_.rawPointerPress = hit;
        pointer_.eligibleForClick = true;
        pressed_ = true;
        GameObject* pressTarget = FindEventHandler<IPointerDownHandler>(hit);
        if (!pressTarget) pressTarget = FindEventHandler<IPointerClickHandler>(hit);
        pointer_.pointerPress = pressTarget;
        pointer_.pointerDrag = FindEventHandler<IDragHandler>(hit);
        // Done before the down event, so a focused field ends its edit before the new handler
        // runs. A press that finds no handler clears the selection.
        if (pressTarget != selected_.Get()) SetSelectedGameObject(pressTarget);
        if (!self) return;
        PointerEventData& e = pointer_;
        ExecuteEvent<IPointerDownHandler>(pressTarget, [&e](IPointerDownHandler& h) { h.OnPointerDown(e); });
        if (!self) return;
    }

    if (pressed_ && (held || up)) {
        // In the frame of the press this is zero, since the press step has just stored the same
        // position.
        pointer_.delta = pos - pointer_.position;
        pointer_.position = pos;
        pointer_.pointerCurrentRaycast = hit;
        PointerEventData& e = pointer_;
        GameObject* drag = pointer_.pointerDrag.Get();
        // Measured from the press, not from the last frame: at a threshold of 10, steps of 4
        // pixels start the drag on the third, at 12. OnBeginDrag still sees `dragging` as false.
        if (drag && !pointer_.dragging && glm::distance(pos, pointer_.pressPosition) >= pixelDragThreshold) {
            ExecuteEvent<IBeginDragHandler>(drag, [&e](IBeginDragHandler& h) { h.OnBeginDrag(e); });
            if (!self) return;
            pointer_.dragging = true;
            // Another object takes the drag, so the pressed one gets its pointer up now. Clearing
            // pointerPress keeps the release from sending it a second one.
            if (pointer_.pointerPress.Get() != drag) {
                GameObject* press = pointer_.pointerPress.Get();
                ExecuteEvent<IPointerUpHandler>(press, [&e](IPointerUpHandler& h) { h.OnPointerUp(e); });
                if (!self) return;
                pointer_.eligibleForClick = false;
                pointer_.pointerPress = nullptr;
            }
        }
        if (pointer_.dragging && pointer_.delta != glm::vec2(0.0f)) {
            ExecuteEvent<IDragHandler>(pointer_.pointerDrag.Get(), [&e](IDragHandler& h) { h.OnDrag(e); });
            if (!self) return;
        }
    }

    if (pressed_ && up) {
        // The release works on a copy with the state already reset, so a handler that disables
        // this system does not wipe the data the remaining events need.
        PointerEventData e = pointer_;
        Reset();
        GameObject* press = e.pointerPress.Get();
        ExecuteEvent<IPointerUpHandler>(press, [&e](IPointerUpHandler& h) { h.OnPointerUp(e); });
        if (!self) return;
        // Read again because the up handler may have destroyed the object.
        press = e.pointerPress.Get();
        // The search climbs from what is under the pointer now, so a release over a button's child
        // still clicks the button.
        if (press && e.eligibleForClick &&
            FindEventHandler<IPointerClickHandler>(e.pointerCurrentRaycast.Get()) == press)
            ExecuteEvent<IPointerClickHandler>(press, [&e](IPointerClickHandler& h) { h.OnPointerClick(e); });
        if (!self) return;
        if (e.dragging)
            ExecuteEvent<IEndDragHandler>(e.pointerDrag.Get(), [&e](IEndDragHandler& h) { h.OnEndDrag(e); });
    }
}

}  // namespace engine
