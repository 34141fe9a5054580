// UISettingController: the settings screen "UISetting", opened over the main screen. It leads
// to the user agreement ("BtnUA") and the privacy policy ("BtnPP"); "BtnExit" removes it.
// Behind the adult gate ("ParentGate", ParentalGate.h) the panel "ParentPanel" has the parents'
// switches for music, sounds and voices and their three volumes, the daily time limit, and what the
// child played (ParentPage.h), all kept on the device.
//
//   UISettingController::Open();
#pragma once

#include "engine/core/Object.h"
#include "ui/UIWindow.h"

class UISettingController : public UIWindow {
public:
    static void Open();

    void PrivateAwake() override;

private:
    // Shows the parents' panel with the audio settings as they are now, or hides it.
    void ShowParentPanel(bool show);

    engine::Ref<engine::GameObject> _parentPanel;
};
