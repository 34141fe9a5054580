// UIExitController: the exit prompt "UIExit" that the back key opens above anything. "BtnSure"
// quits at once; "BtnCancel" removes the prompt and leaves everything behind it as it was.
//
//   UIExitController::Open();   // a second open reuses the prompt that is shown
#pragma once

#include "engine/core/Object.h"
#include "ui/UIWindow.h"

namespace engine {
class Button;
}

class UIExitController : public UIWindow {
public:
    static void Open();

    void PrivateAwake() override;
    // Wires the two buttons; neither plays a click sound.
    void SetPrivacyPolicy();

    engine::Ref<engine::Button> BtnCancel;
    engine::Ref<engine::Button> BtnSure;
};
