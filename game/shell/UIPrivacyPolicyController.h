// UIPrivacyPolicyController: the popup "UIPrivacyPolicy" that shows the privacy policy (its text is part of
// the template). The arrow "Title/BtnArrow" removes it and uncovers whatever was behind it.
//
//   UIPrivacyPolicyController::Open();   // a second open while it is shown reuses it
#pragma once

#include "ui/UIWindow.h"

class UIPrivacyPolicyController : public UIWindow {
public:
    static void Open();

    void PrivateAwake() override;
};
