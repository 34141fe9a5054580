// UIExitController: the exit prompt "UIExit" that the back key opens above anything. "BtnSure"
// quits at once; "BtnCancel" removes the prompt and leaves everything behind it as it was. It says
// its question when it opens; the window behind goes on, only its voices wait for the prompt.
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
    static constexpr const char* kQuestion = "TxtTips";

    static void Open();

    void PrivateAwake() override;
    // Wires the two buttons; neither plays a click sound.
    void SetPrivacyPolicy();

    engine::Ref<engine::Button> BtnCancel;
    engine::Ref<engine::Button> BtnSure;

protected:
    void OnOpenWindow(const UIWindowArgs& objs) override;
};
