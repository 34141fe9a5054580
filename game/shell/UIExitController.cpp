/*
 * Shows the exit prompt through the window manager, wires its two buttons once and speaks the
 * question at each opening. The spoken text is read from the label on screen, so voice and words
 * cannot differ.
 */
#include "shell/UIExitController.h"

#include "audio/AudioManager.h"
#include "engine/core/Application.h"
#include "engine/core/WeakCall.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/UIManager.h"

void UIExitController::Open() {
    UIManager::Instance().OpenWindow("UIExit", UIWindowType::PopupTip, UIWindowLayer::Notice);
}

// The buttons must be found before SetPrivacyPolicy runs, since it skips a null one and that
// button would stay without its action.
void UIExitController::PrivateAwake() {
    engine::GameObject* cancel = BindEvent("BtnCancel");
    engine::GameObject* sure = BindEvent("BtnSure");
    BtnCancel = cancel ? cancel->GetComponent<engine::Button>() : nullptr;
    BtnSure = sure ? sure->GetComponent<engine::Button>() : nullptr;
    SetPrivacyPolicy();
}

void UIExitController::SetPrivacyPolicy() {
    // Closing goes through WeakCall because it needs this window; quitting needs no object, so a
    // plain lambda does.
    if (BtnCancel)
        BtnCancel->onClick.AddListener(
            engine::WeakCall(this, &UIExitController::CloseWindowWithinUIMgr, true));
    if (BtnSure) BtnSure->onClick.AddListener([] { engine::Application::Quit(); });
}

void UIExitController::OnOpenWindow(const UIWindowArgs& objs) {
    UIWindow::OnOpenWindow(objs);
    // The question is said at once; the game's own voices wait until the prompt is gone.
    if (auto* question = FindObj<engine::Text>(kQuestion); question && !question->text.empty())
        AudioManager::Instance().PlayVoiceHolding(question->text, gameObject());
}
