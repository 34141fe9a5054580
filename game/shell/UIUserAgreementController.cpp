#include "shell/UIUserAgreementController.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/UIManager.h"

KIDS_REGISTER_COMPONENT(UIUserAgreementController);

void UIUserAgreementController::Open() {
    UIManager::Instance().OpenWindow("UIUserAgreement", UIWindowType::PopupTip, UIWindowLayer::Notice);
}

void UIUserAgreementController::PrivateAwake() {
    BindEvent("Title/BtnArrow", nullptr,
              [this](engine::Ref<engine::GameObject>) { CloseWindowWithinUIMgr(true); });
}
