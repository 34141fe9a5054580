// Button: a click (a release over the button that took the press) runs its listeners.
//
//   auto* btn = window->Find("BtnStart")->GetComponent<engine::Button>();
//   btn->onClick.AddListener(engine::WeakCall(this, &MyWindow::Begin));
//
// A button that is not interactable takes presses (nothing under it is clicked) but runs nothing.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public ClonableComponent<Button, Selectable>, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
