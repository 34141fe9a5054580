/*
 * Turns each frame's touches into press, drag, release and click calls on UI handlers. Process
 * hands the touches one by one to ProcessTouch, which ray-casts the position and keeps one entry
 * per finger in presses_ from press to release. Handlers can change that list, disable this system
 * or destroy it, so after a call the code checks that the system still exists and looks the entry
 * up again before using it. Enabled systems share one list, whose last live entry is the one that
 * sends.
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

// Prunes dead and inactive entries before taking the last, so when the newest system goes, the one
// enabled before it takes over.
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

void EventSystem::OnEnable() {
    auto& list = Enabled();
    // Removing an earlier entry first keeps the list free of duplicates and makes a re-enabled
    // system the most recent.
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

void EventSystem::Reset() {
    presses_.clear();
}

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 screenPoint) const {
    return RaycastGraphics(screenPoint);
}

bool EventSystem::IsPointerOverGameObject() const {
    return !RaycastAll(glm::vec2(Input::mousePosition())).empty();
}

// The new selection is stored before the old field is deactivated, so an end-edit listener that
// asks for the selection gets the new object. Null clears it.
void EventSystem::SetSelectedGameObject(GameObject* obj) {
    GameObject* old = selected_.Get();
    selected_ = obj;
    // Pressing anything else ends the edit of a focused field.
    if (old && old != obj)
        if (auto* field = old->GetComponent<InputField>()) field->DeactivateInputField();
}

void EventSystem::Process() {
    if (!isActiveAndEnabled() || current() != this) return;
    // A copy: a handler may open or close windows, and a new frame's touches are not ours.
    const std::vector<Touch> touches(Input::touches().begin(), Input::touches().end());
    // False means a handler destroyed this system, so no member may be touched after it.
    for (const Touch& touch : touches)
        if (!ProcessTouch(touch)) return;
}

bool EventSystem::DraggedByAnother(const GameObject* obj, int finger) const {
    return obj && std::any_of(presses_.begin(), presses_.end(), [&](const Press& p) {
               return p.finger != finger && p.data.pointerDrag.Get() == obj;
           });
}

bool EventSystem::ProcessTouch(const Touch& touch) {
    const bool down = touch.phase == TouchPhase::Began;
    const bool up = touch.phase == TouchPhase::Ended;
    const glm::vec2 pos = touch.position;
    auto find = [&] {
        return std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.finger == touch.fingerId; });
    };
    // Moves and releases of a finger with no stored press are skipped before the cost of a ray
    // cast.
    if (!down && find() == presses_.end()) return true;

    auto hits = RaycastAll(pos);
    GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject;
    Ref<EventSystem> self(this);

    if (down) {
        // A second Began for the same finger replaces its old press, and no release is sent for
        // that one.
        if (auto old = find(); old != presses_.end()) presses_.erase(old);
        PointerEventData e;
        e.pointerId = touch.fingerId;
        e.position = e.pressPosition = pos;
        e.pointerCurrentRaycast = hit;
        e.rawPointerPress = hit;
        e.eligibleForClick = true;
        GameObject* pressTarget = FindEventHandler<IPointerDownHandler>(hit);
        if (!pressTarget) pressTarget = FindEventHandler<IPointerClickHandler>(hit);
        e.pointerPress = pressTarget;
        GameObject* drag = FindEventHandler<IDragHandler>(hit);
        if (!DraggedByAnother(drag, touch.fingerId)) e.pointerDrag = drag;
        // Stored before any handler runs, so a handler that resets the presses also drops this
        // one. It is a copy: what OnPointerDown changes in e does not reach the stored press.
        presses_.push_back({touch.fingerId, e});
        if (pressTarget != selected_.Get()) SetSelectedGameObject(pressTarget);
        if (!self) return false;
        ExecuteEvent<IPointerDownHandler>(pressTarget, [&e](IPointerDownHandler& h) { h.OnPointerDown(e); });
        if (!self) return false;
    }

    // Handlers may have reset the presses (a disabled system) or added others: look it up again.
    auto press = find();
    if (press == presses_.end()) return true;
    {
        PointerEventData& p = press->data;
        // Zero in the frame of the press, since the stored position is already pos, so a fresh
        // press sends no OnDrag.
        p.delta = pos - p.position;
        p.position = pos;
        p.pointerCurrentRaycast = hit;
        GameObject* drag = p.pointerDrag.Get();
        // With the default threshold of 10, a press at (100, 100) moved to (106, 108) is exactly
        // 10 pixels away and begins the drag.
        if (drag && !p.dragging && glm::distance(pos, p.pressPosition) >= pixelDragThreshold) {
            PointerEventData e = p;
            ExecuteEvent<IBeginDragHandler>(drag, [&e](IBeginDragHandler& h) { h.OnBeginDrag(e); });
            if (!self) return false;
            press = find();
            if (press == presses_.end()) return true;
            press->data.dragging = true;
            // The drag belongs to another object, so the pressed one gets its release now and is
            // cleared, which stops a second release or a click later. When both are the same
            // object, a click stays possible after the drag.
            if (press->data.pointerPress.Get() != drag) {
                GameObject* pressed = press->data.pointerPress.Get();
                press->data.eligibleForClick = false;
                press->data.pointerPress = nullptr;
                ExecuteEvent<IPointerUpHandler>(pressed, [&e](IPointerUpHandler& h) { h.OnPointerUp(e); });
                if (!self) return false;
                press = find();
                if (press == presses_.end()) return true;
            }
        }
        // The frame that begins a drag also sends its first OnDrag, with that frame's movement.
        if (press->data.dragging && press->data.delta != glm::vec2(0.0f)) {
            PointerEventData e = press->data;
            ExecuteEvent<IDragHandler>(e.pointerDrag.Get(), [&e](IDragHandler& h) { h.OnDrag(e); });
            if (!self) return false;
        }
    }

    if (up) {
        press = find();
        if (press == presses_.end()) return true;
        PointerEventData e = press->data;
        // Erased before the handlers run; the remaining events use the local copy, so they still
        // go out if a handler clears the presses.
        presses_.erase(press);
        GameObject* pressed = e.pointerPress.Get();
        ExecuteEvent<IPointerUpHandler>(pressed, [&e](IPointerUpHandler& h) { h.OnPointerUp(e); });
        if (!self) return false;
        // Read again because OnPointerUp may have destroyed the object.
        pressed = e.pointerPress.Get();
        if (pressed && e.eligibleForClick &&
            FindEventHandler<IPointerClickHandler>(e.pointerCurrentRaycast.Get()) == pressed)
            ExecuteEvent<IPointerClickHandler>(pressed, [&e](IPointerClickHandler& h) { h.OnPointerClick(e); });
        if (!self) return false;
        if (e.dragging)
            ExecuteEvent<IEndDragHandler>(e.pointerDrag.Get(), [&e](IEndDragHandler& h) { h.OnEndDrag(e); });
        if (!self) return false;
    }
    return true;
}

}  // namespace engine
