/*
 * Opens the agreement popup in the notice layer and, on awake, ties its arrow button to closing
 * it.
 */
#include "shell/UIUserAgreementController.h"

#include "ui/UIManager.h"

void UIUserAgreementController::Open() {
    UIManager::Instance().OpenWindow("UIUserAgreement", UIWindowType::PopupTip, UIWindowLayer::Notice);
}

void UIUserAgreementController::PrivateAwake() {
    BindEvent("Title/BtnArrow", nullptr,
              [this](engine::Ref<engine::GameObject>) { CloseWindowWithinUIMgr(true); });
}
