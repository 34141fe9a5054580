#include "shell/UIMainController.h"

#include "audio/AudioManager.h"
#include "host/GameHost.h"
#include "activities/ActivityRotation.h"
#include "engine/core/Log.h"
#include "shell/UISettingController.h"
#include "ui/UIManager.h"

void UIMainController::Open() {
    UIManager::Instance().OpenWindow("UIMain", UIWindowType::Normal, UIWindowLayer::None);
}

void UIMainController::PrivateAwake() {
    BindEvent("BtnStart", nullptr, [this](engine::Ref<engine::GameObject>) { BtnStart_Click(); });
    BindEvent("BtnSet", nullptr, [this](engine::Ref<engine::GameObject>) { BtnSet_Click(); });
}

void UIMainController::OnOpenWindow(const UIWindowArgs&) {
    AudioManager::Instance().PlayMusic("MainBgm");
}

void UIMainController::BtnStart_Click() {
    AudioManager::Instance().PlaySound("Start");
    if (ActivityRotation* rotation = ActivityRotation::Running())
        rotation->OpenNextStudyModel();
    else
        engine::Log::Error("UIMain: no activity rotation to open the first activity");
    CloseWindowWithinUIMgr(true);
}

void UIMainController::BtnSet_Click() {
    AudioManager::Instance().PlaySound("Bubble");
    UISettingController::Open();
}
