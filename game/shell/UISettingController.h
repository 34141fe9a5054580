// UISettingController: the settings screen "UISetting", opened over the main screen. It leads
// to the user agreement ("BtnUA") and the privacy policy ("BtnPP"); "BtnExit" removes it.
//
//   UISettingController::Open();
#pragma once

#include "ui/UIWindow.h"

class UISettingController : public UIWindow {
public:
    static void Open();

    void PrivateAwake() override;
};
