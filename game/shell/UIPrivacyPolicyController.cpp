#include "shell/UIPrivacyPolicyController.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/UIManager.h"

KIDS_REGISTER_COMPONENT(UIPrivacyPolicyController);

void UIPrivacyPolicyController::Open() {
    UIManager::Instance().OpenWindow("UIPrivacyPolicy", UIWindowType::PopupTip, UIWindowLayer::Notice);
}

void UIPrivacyPolicyController::PrivateAwake() {
    BindEvent("Title/BtnArrow", nullptr,
              [this](engine::Ref<engine::GameObject>) { CloseWindowWithinUIMgr(true); });
}
