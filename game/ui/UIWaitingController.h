// UIWaitingController: the built-in waiting overlay "UIWaiting", a full-screen touch blocker
// with a spinning image that closes itself when its time runs out.
//
//   UIWaitingController::Popup(10);                         // spinner, gone after 10 s
//   UIWaitingController::Popup(5, true, [] { ... });        // invisible blocker, then the callback
//
// A Popup while the overlay is shown reuses it and restarts the time with the new value.
#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "ui/UIWindow.h"

class UIWaitingController : public UIWindow {
public:
    static void Popup(float timeout, bool isHide = false, std::function<void()> onTimeout = {});

    void PrivateAwake() override;
    void Start() override;
    void Update() override;

    float TimeLeft() const { return _timeout; }

private:
    static constexpr float kSpinDegreesPerSecond = -200.0f;

    float _timeout = 10.0f;
    bool _isHide = false;
    std::function<void()> _onTimeout;
    engine::Ref<engine::GameObject> _loadImage;
};
