// UIMainController: the main screen "UIMain". Opening it starts the background music and has the
// rotation make the start button's activity ready (ActivityRotation::PrepareNext); "BtnStart"
// begins the activity rotation and removes the screen, "BtnSet" opens the settings screen. The
// seven pictures under "Picker" (each named after its activity's window) open that activity: the
// child's own choice, after whose reward the rotation goes on.
//
//   UIMainController::Open();   // the consent flow does this once the terms are accepted
#pragma once

#include <string>

#include "ui/UIWindow.h"

class UIMainController : public UIWindow {
public:
    static constexpr const char* kPicker = "Picker";

    static void Open();

    void PrivateAwake() override;
    // "Start", then the first activity, then the main screen goes (so the activity is already open).
    void BtnStart_Click();
    // "Bubble", then the settings screen over this one.
    void BtnSet_Click();
    // "Start", then the chosen activity, then the main screen goes.
    void Pick(const std::string& activity);

protected:
    void OnOpenWindow(const UIWindowArgs& objs) override;
};
