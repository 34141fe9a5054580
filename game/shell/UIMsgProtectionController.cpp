/*
 * Decides at the start between the consent popup and the main screen, and carries out the parent's
 * answer. Open checks the stored flag; Accept stores it, swaps the popup for the main screen and
 * then runs whatever was waiting in OnAccepted.
 */
#include "shell/UIMsgProtectionController.h"

#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Prefs.h"
#include "engine/core/WeakCall.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/UIMainController.h"
#include "shell/UIPrivacyPolicyController.h"
#include "shell/UIUserAgreementController.h"
#include "ui/UIManager.h"
#include "ui/UIMsgBoxController.h"

namespace {

// Passes null on, so a button missing from the template is simply not wired.
engine::Button* ButtonOf(engine::GameObject* obj) {
    return obj ? obj->GetComponent<engine::Button>() : nullptr;
}

}  // namespace

// Only a stored 1 counts as accepted; an absent key reads as 0 and asks.
bool UIMsgProtectionController::WillAsk() {
    return engine::Prefs::GetInt(kPrivacyKey, 0) != 1;
}

// On the path straight to the main screen OnAccepted is not run, so a caller that waits for it
// should ask WillAsk first.
void UIMsgProtectionController::Open() {
    if (!WillAsk()) {
        UIMainController::Open();
        return;
    }
    UIManager::Instance().OpenWindow("UIMsgProtection", UIWindowType::PopupTip, UIWindowLayer::Notice);
}

void UIMsgProtectionController::PrivateAwake() {
    Title = FindObj<engine::Text>("Title");
    Content = FindObj<engine::Text>("Content");
    BtnUA = ButtonOf(BindEvent("Content/BtnUA"));
    BtnPP = ButtonOf(BindEvent("Content/BtnPP"));
    BtnUnAccept = ButtonOf(BindEvent("BtnUnAccept"));
    BtnAccept = ButtonOf(BindEvent("BtnAccept"));

    if (BtnUA) BtnUA->onClick.AddListener([] { UIUserAgreementController::Open(); });
    if (BtnPP) BtnPP->onClick.AddListener([] { UIPrivacyPolicyController::Open(); });
    if (BtnUnAccept) BtnUnAccept->onClick.AddListener([] { engine::Application::Quit(); });
    if (BtnAccept) BtnAccept->onClick.AddListener(engine::WeakCall(this, &UIMsgProtectionController::Accept));
}

void UIMsgProtectionController::Accept() {
    // The result is kept until the main screen is open, so that the message box comes after it.
    const bool saved = engine::Prefs::SetInt(kPrivacyKey, 1);
    CloseWindowWithinUIMgr(true);
    UIMainController::Open();
    // The game goes on, but the parent must know the popup will come back at the next start.
    if (!saved) UIMsgBoxController::Open(kNotSavedText, "确定");
    // Emptied before the call, so it runs once, and a callback that sets OnAccepted anew does not
    // have it wiped afterwards.
    if (auto then = std::exchange(OnAccepted, nullptr)) then();
}
