/*
 * Holds the game on a quiet screen until the adult gate opens or the date changes. Both ways end
 * in Leave, and _day is the only state: the date at opening, or empty when there is nothing to
 * wait for.
 */
#include "shell/UIRestController.h"

#include "activities/ActivityRotation.h"
#include "audio/AudioManager.h"
#include "data/Strings.h"
#include "engine/ui/Text.h"
#include "shell/UIMainController.h"
#include "ui/ParentTexts.h"
#include "ui/ParentalGate.h"
#include "ui/UIManager.h"
#include "util/LocalDate.h"

void UIRestController::Open() {
    UIManager::Instance().OpenWindow("UIRest", UIWindowType::Normal, UIWindowLayer::Notice);
}

void UIRestController::PrivateAwake() {
    if (auto* title = FindObj<engine::Text>(kTitle)) title->text = Strings::Instance().Text(ParentTexts::kRest);
    if (auto* gate = FindObj<ParentalGate>("ParentGate"))
        gate->onOpened.AddListener([this] {
            // Allowed before Leave, because opening the main screen already makes the rotation
            // prepare its next activity.
            if (ActivityRotation* rotation = ActivityRotation::Running()) rotation->AllowMoreToday();
            Leave();
        });
}

void UIRestController::OnOpenWindow(const UIWindowArgs& objs) {
    UIWindow::OnOpenWindow(objs);
    _day = LocalDate::Today();
    AudioManager::Instance().StopMusic();
    AudioManager::Instance().PlayVoice(ParentTexts::kRest, this);
}

void UIRestController::Update() {
    // Any change of date counts, also a clock set back.
    if (!_day.empty() && LocalDate::Today() != _day) Leave();
}

void UIRestController::Leave() {
    // Cleared first, so a further Update cannot leave a second time.
    _day.clear();
    CloseWindowWithinUIMgr(true);
    UIMainController::Open();
}
