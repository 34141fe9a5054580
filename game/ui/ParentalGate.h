// ParentalGate: the grown-ups' door. A tap opens the adult gate (UIAdultGateController: three
// digits written as number words, tapped on a shuffled keypad); only a passed gate raises
// `onOpened`. Holding it, however long, does nothing more than a tap.
//
//   auto* gate = obj->AddComponent<ParentalGate>();   // or "ParentalGate" in a template
//   gate->onOpened.AddListener([this] { ShowParentPanel(); });
//
// The object needs a graphic that takes rays (an Image) to receive the tap.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"

class ParentalGate : public engine::ClonableComponent<ParentalGate, engine::Behaviour>,
                     public engine::IPointerClickHandler {
public:
    engine::UiEvent<> onOpened;

    void OnPointerClick(engine::PointerEventData& e) override;

private:
    void Passed() { onOpened.Invoke(); }
};
