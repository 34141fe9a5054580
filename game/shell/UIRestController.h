// UIRestController: the calm rest screen "UIRest" the rotation shows instead of the next activity
// once the parents' daily time limit is used up. It says "休息一下吧" and shows a sleeping animal.
// Only the grown-ups' door ("ParentGate", the adult gate) closes it, allowing more play today and
// showing the main screen; so does the next day on the device's clock. The back key does nothing
// here but the exit prompt.
//
//   UIRestController::Open();   // GameManager, at a hand-over after the limit
#pragma once

#include <string>

#include "ui/UIWindow.h"

class UIRestController : public UIWindow {
public:
    static constexpr const char* kTitle = "Title";

    static void Open();

    void PrivateAwake() override;
    bool OnBack() override { return true; }
    void Update() override;

protected:
    void OnOpenWindow(const UIWindowArgs& objs) override;

private:
    // Back to the main screen: the gate was passed, or a new day began.
    void Leave();

    std::string _day;
};
