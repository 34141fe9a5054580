#include "shell/UIMainController.h"

#include "audio/AudioManager.h"
#include "core/GameDriver.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "shell/UISettingController.h"
#include "ui/UIManager.h"

// The activity rotation is a driver module of its own; until it is part of the build, start has
// no activity to open and says so.
#if __has_include("core/GameManager.h")
#include "core/GameManager.h"
#define KIDS_HAS_GAME_MANAGER 1
#endif

KIDS_REGISTER_COMPONENT(UIMainController);

namespace {

// The one call into the activity rotation: its first activity.
void OpenFirstActivity() {
#ifdef KIDS_HAS_GAME_MANAGER
    GameManager* rotation = GameDriver::Instance ? GameDriver::Instance->GetGameInterface<GameManager>() : nullptr;
    if (rotation)
        rotation->OpenNextStudyModel();
    else
        engine::Log::Error("UIMain: no GameManager module to open the first activity");
#else
    engine::Log::Error("UIMain: the activity rotation is not built in");
#endif
}

}  // namespace

void UIMainController::Open() { UIManager::Instance().OpenWindow("UIMain", UIWindowType::Normal, UIWindowLayer::None); }

void UIMainController::PrivateAwake() {
    BindEvent("BtnStart", nullptr, [this](engine::Ref<engine::GameObject>) { BtnStart_Click(); });
    BindEvent("BtnSet", nullptr, [this](engine::Ref<engine::GameObject>) { BtnSet_Click(); });
}

void UIMainController::OnOpenWindow(const UIWindowArgs&) { AudioManager::Instance().PlayMusic("MainBgm"); }

void UIMainController::BtnStart_Click() {
    AudioManager::Instance().PlaySound("Start");
    OpenFirstActivity();
    CloseWindowWithinUIMgr(true);
}

void UIMainController::BtnSet_Click() {
    AudioManager::Instance().PlaySound("Bubble");
    UISettingController::Open();
}
