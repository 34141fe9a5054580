// UISettingController: the settings screen "UISetting", opened over the main screen. It leads
// to the user agreement ("BtnUA") and the privacy policy ("BtnPP"); "BtnExit" removes it.
// Behind a parental gate ("ParentGate", held for two seconds) the panel "ParentPanel" has the
// switches for music, sounds and voices (for this run) and the music and sound volumes (kept).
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
