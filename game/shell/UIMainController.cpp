/*
 * Connects the main screen's buttons and activity pictures to the activity rotation and the
 * settings. The rotation is looked up afresh at each use and may be absent, so no pointer to it is
 * kept. Opening prepares the next activity, which the start button then opens, while a picture
 * asks the rotation for one activity by name.
 */
#include "shell/UIMainController.h"

#include <string>

#include "activities/ActivityRotation.h"
#include "audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "shell/UISettingController.h"
#include "ui/UIManager.h"

void UIMainController::Open() {
    UIManager::Instance().OpenWindow("UIMain", UIWindowType::Normal, UIWindowLayer::None);
}

void UIMainController::PrivateAwake() {
    BindEvent("BtnStart", nullptr, [this](engine::Ref<engine::GameObject>) { BtnStart_Click(); });
    BindEvent("BtnSet", nullptr, [this](engine::Ref<engine::GameObject>) { BtnSet_Click(); });
    // The child's own choice: each picture of "Picker" is named after its activity's window.
    if (engine::GameObject* picker = FindObj(kPicker))
        for (const auto& child : picker->children()) {
            // Copied into the callback, which runs long after this loop has ended.
            const std::string activity = child->name();
            BindEvent(activity, picker, [this, activity](engine::Ref<engine::GameObject>) { Pick(activity); });
        }
}

// The screen closes only when the rotation reports that the activity opened; with no rotation or a
// refusal it stays, so the child can pick again.
void UIMainController::Pick(const std::string& activity) {
    AudioManager::Instance().PlaySound("Start");
    ActivityRotation* rotation = ActivityRotation::Running();
    if (!rotation) {
        engine::Log::Error("UIMain: no activity rotation to open ", activity);
        return;
    }
    if (rotation->OpenStudyModel(activity)) CloseWindowWithinUIMgr(true);
}

void UIMainController::OnOpenWindow(const UIWindowArgs&) {
    AudioManager::Instance().PlayMusic("MainBgm");
    // The start button's activity is made ready while the child looks at the screen.
    if (ActivityRotation* rotation = ActivityRotation::Running()) rotation->PrepareNext();
}

void UIMainController::BtnStart_Click() {
    AudioManager::Instance().PlaySound("Start");
    if (ActivityRotation* rotation = ActivityRotation::Running())
        rotation->OpenNextStudyModel();
    else
        engine::Log::Error("UIMain: no activity rotation to open the first activity");
    CloseWindowWithinUIMgr(true);
}

// The main screen is not closed here, so it is still there when the settings go.
void UIMainController::BtnSet_Click() {
    AudioManager::Instance().PlaySound("Bubble");
    UISettingController::Open();
}
