#include "shell/UISettingController.h"

#include "engine/core/ComponentRegistry.h"
#include "shell/UIPrivacyPolicyController.h"
#include "shell/UIUserAgreementController.h"
#include "ui/UIManager.h"

KIDS_REGISTER_COMPONENT(UISettingController);

void UISettingController::Open() {
    UIManager::Instance().OpenWindow("UISetting", UIWindowType::Normal, UIWindowLayer::None);
}

void UISettingController::PrivateAwake() {
    BindEvent("BtnPP", nullptr, [](engine::Ref<engine::GameObject>) { UIPrivacyPolicyController::Open(); });
    BindEvent("BtnUA", nullptr, [](engine::Ref<engine::GameObject>) { UIUserAgreementController::Open(); });
    BindEvent("BtnExit", nullptr, [this](engine::Ref<engine::GameObject>) { CloseWindowWithinUIMgr(true); });
}
