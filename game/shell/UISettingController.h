// UISettingController: the settings screen "UISetting", opened over the main screen. It leads
// to the user agreement ("BtnUA") and the privacy policy ("BtnPP"); "BtnExit" removes it.
// Behind the adult gate ("ParentGate", ParentalGate.h) the panel "ParentPanel" has the parents'
// switches for music, sounds and voices and their three volumes, the daily time limit, what the
// child played (ParentPage.h), and the language of texts and voices, "中文" or "English" (every
// window changes at once), all kept on the device.
//
//   UISettingController::Open();
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "ui/UIWindow.h"

class UISettingController : public UIWindow {
public:
    static void Open();
    // Texts and voices in `language` ("zh", "en") from now on, stored for the next start; the open
    // windows change at once. A language the game does not offer changes nothing.
    static void ChooseLanguage(const std::string& language);

    void PrivateAwake() override;

private:
    // Shows the parents' panel with the audio settings as they are now, or hides it.
    void ShowParentPanel(bool show);
    // The chosen language's button bright, the other dimmed.
    void ShowLanguage();

    engine::Ref<engine::GameObject> _parentPanel;
};
