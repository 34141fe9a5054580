// UIAdPlaceholderController: the full-screen stand-in that the simulated ad SDK shows for an ad,
// the built-in window "UIAdPlaceholder": a title, a note and a close button.
//
//   UIAdPlaceholderController::Open("插屏广告（模拟）", [] { /* the ad was closed */ });
#pragma once

#include <functional>
#include <string>

#include "ui/UIWindow.h"

class UIAdPlaceholderController : public UIWindow {
public:
    static void Open(const std::string& title, std::function<void()> onClose);

    void PrivateAwake() override;

private:
    void BtnClose_Click();

    std::function<void()> _onClose;
};
