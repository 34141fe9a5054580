// UIMainController: the main screen "UIMain". Opening it starts the background music; "BtnStart"
// begins the activity rotation and removes the screen, "BtnSet" opens the settings screen.
//
//   UIMainController::Open();   // the consent flow does this once the terms are accepted
#pragma once

#include "ui/UIWindow.h"

class UIMainController : public UIWindow {
public:
    static void Open();

    void PrivateAwake() override;
    // "Start", then the first activity, then the main screen goes (so the activity is already open).
    void BtnStart_Click();
    // "Bubble", then the settings screen over this one.
    void BtnSet_Click();

protected:
    void OnOpenWindow(const UIWindowArgs& objs) override;
};
