/*
 * Opens the exit prompt on the notice layer and, when the window awakes, looks up its two buttons
 * and attaches their click actions.
 */
#include "shell/UIExitController.h"

#include "engine/core/Application.h"
#include "engine/core/WeakCall.h"
#include "engine/ui/Button.h"
#include "ui/UIManager.h"

void UIExitController::Open() {
    UIManager::Instance().OpenWindow("UIExit", UIWindowType::PopupTip, UIWindowLayer::Notice);
}

void UIExitController::PrivateAwake() {
    engine::GameObject* cancel = BindEvent("BtnCancel");
    engine::GameObject* sure = BindEvent("BtnSure");
    BtnCancel = cancel ? cancel->GetComponent<engine::Button>() : nullptr;
    BtnSure = sure ? sure->GetComponent<engine::Button>() : nullptr;
    // This comes last because it reads both button fields; a button that was not found stays null
    // and is left unwired.
    SetPrivacyPolicy();
}

void UIExitController::SetPrivacyPolicy() {
    if (BtnCancel)
        BtnCancel->onClick.AddListener(
            engine::WeakCall(this, &UIExitController::CloseWindowWithinUIMgr, true));
    if (BtnSure) BtnSure->onClick.AddListener([] { engine::Application::Quit(); });
}
