// EventSystem: sends the pointers to the UI, once a frame in the UiEvents phase. Each finger is a
// pointer of its own (PointerEventData::pointerId): a button pressed by a second finger while the
// first rests elsewhere clicks; an object that one finger drags takes no drag from another.
//
//   engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
//   eventSystemObj->GetComponent<engine::EventSystem>()->SetEnabled(false);  // UI ignores touches
//
// A press goes to the top-most ray-cast target's nearest handler up the parents (pointer down,
// else click); pointer up goes back to that object; a click is a release over the object that
// took the press. A drag begins once the pointer has moved pixelDragThreshold pixels from the
// press; a drag taken by another object (a scroll view under a button) cancels the click.
// Only EventSystem::current() (the last one enabled) sends anything, and only while it is
// enabled on an active object. It runs itself in the runtime's UiEvents phase while enabled.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiGraphics.h"

namespace engine {

class Runtime;

class EventSystem : public ClonableComponent<EventSystem, Behaviour> {
public:
    float pixelDragThreshold = 10.0f;

    static EventSystem* current();

    bool ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) override;

    // UI targets under a screen point, top-most first.
    std::vector<RaycastResult> RaycastAll(glm::vec2 screenPoint) const;
    // The pointer is over a UI ray-cast target now.
    bool IsPointerOverGameObject() const;
    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* obj);

    // One UiEvents phase: reads the pointers and sends the events.
    void Process();

    void OnEnable() override;
    void OnDisable() override;

private:
    // One finger's press, from its down to its release.
    struct Press {
        int finger = 0;
        PointerEventData data;
    };
    void Reset();
    // Sends one finger's events of this frame; false once this system is gone.
    bool ProcessTouch(const Touch& touch);
    bool DraggedByAnother(const GameObject* obj, int finger) const;

    Runtime* runtime_ = nullptr;  // where the UiEvents callback is registered
    int phaseCallback_ = 0;

    std::vector<Press> presses_;
    Ref<GameObject> selected_;
};

// Finds the nearest object from `start` up the parents with an enabled handler of type H.
template <typename H>
GameObject* FindEventHandler(GameObject* start);

// Calls `fn` on every enabled handler H of `obj`; false when there was none.
template <typename H, typename Fn>
bool ExecuteEvent(GameObject* obj, Fn&& fn);

}  // namespace engine

#include "engine/ui/EventSystem.inl"
