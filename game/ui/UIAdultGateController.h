// UIAdultGateController: the adult gate "UIAdultGate", a task a pre-reader cannot do. It writes
// three different digits as number words ("请依次点击：三 七 一") and lays the keys 0-9 out in a
// new random order (engine::Random, so a seeded run repeats); the three keys tapped in that order
// pass it, any other tap (or "BtnClose", or the back key) closes it unpassed. Nothing reads it
// aloud.
//
//   UIAdultGateController::Open([] { ShowParentPanel(); });   // runs only when passed
#pragma once

#include <array>
#include <functional>

#include "ui/UIWindow.h"

class UIAdultGateController : public UIWindow {
public:
    static constexpr int kDigits = 3;

    // A new task each time; `onPassed` runs after the gate has closed, passed.
    static void Open(std::function<void()> onPassed);

    void PrivateAwake() override;

    // The digits to tap, in order, and the digit shown on each key slot ("Keys/Key<slot>").
    const std::array<int, kDigits>& Task() const { return _task; }
    const std::array<int, 10>& KeyDigits() const { return _keyDigits; }

protected:
    void OnOpenWindow(const UIWindowArgs& objs) override;

private:
    void NewTask();
    void KeyTapped(int slot);

    std::array<int, kDigits> _task{};
    std::array<int, 10> _keyDigits{};
    int _tapped = 0;
    std::function<void()> _onPassed;
};
