// UIUserAgreementController: the popup "UIUserAgreement" that shows the user agreement (its text is part of
// the template). The arrow "Title/BtnArrow" removes it and uncovers whatever was behind it.
//
//   UIUserAgreementController::Open();   // a second open while it is shown reuses it
#pragma once

#include "ui/UIWindow.h"

class UIUserAgreementController : public UIWindow {
public:
    static void Open();

    void PrivateAwake() override;
};
