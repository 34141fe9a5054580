/*
 * Opens the policy popup in the notice layer and, on awake, ties its arrow button to closing it.
 */
#include "shell/UIPrivacyPolicyController.h"

#include "ui/UIManager.h"

void UIPrivacyPolicyController::Open() {
    UIManager::Instance().OpenWindow("UIPrivacyPolicy", UIWindowType::PopupTip, UIWindowLayer::Notice);
}

void UIPrivacyPolicyController::PrivateAwake() {
    BindEvent("Title/BtnArrow", nullptr,
              [this](engine::Ref<engine::GameObject>) { CloseWindowWithinUIMgr(true); });
}
