// ParentalGate: a button for grown-ups that opens only after it has been held down for
// `holdSeconds` without letting go; a tap or a short press does nothing. While held, the `fill`
// image (Filled) shows how far the hold has come.
//
//   auto* gate = obj->AddComponent<ParentalGate>();   // or "ParentalGate" in a template
//   gate->fill = obj->Find("Fill")->GetComponent<engine::Image>();
//   gate->onOpened.AddListener([this] { ShowParentPanel(); });
//
// Counts unscaled time, so a paused game still lets a parent in. The object needs a graphic that
// takes rays (an Image) to receive the press.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Image;
}

class ParentalGate : public engine::ClonableComponent<ParentalGate, engine::Behaviour>,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler {
public:
    static constexpr float kHoldSeconds = 2.0f;

    float holdSeconds = kHoldSeconds;
    engine::Ref<engine::Image> fill;
    engine::UiEvent<> onOpened;

    bool isHeld() const { return held_; }
    // 0 when not held, 1 when the hold is complete.
    float progress() const;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void Update() override;
    void OnDisable() override;

private:
    void Reset();
    void ShowProgress();

    bool held_ = false;
    bool opened_ = false;  // this hold has opened the gate; it opens again only after a release
    float heldFor_ = 0.0f;
};
