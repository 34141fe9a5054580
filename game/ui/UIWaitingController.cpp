/*
 * Runs a timed overlay on the manager's window life cycle. Popup writes the settings into the
 * controller after the window exists, Start applies the hidden look, and Update turns the image,
 * counts down and ends with the caller's action and the close.
 */
#include "ui/UIWaitingController.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/core/WeakCall.h"
#include "engine/ui/Image.h"
#include "ui/UIManager.h"

void UIWaitingController::Popup(float timeout, bool isHide, std::function<void()> onTimeout) {
    UIWindow* window =
        UIManager::Instance().OpenWindowSDK("UIWaiting", UIWindowType::PopupTip, UIWindowLayer::Waiting);
    if (auto* waiting = dynamic_cast<UIWaitingController*>(window)) {
        waiting->_isHide = isHide;
        waiting->_timeout = timeout;
        waiting->_onTimeout = std::move(onTimeout);
    }
}

void UIWaitingController::PrivateAwake() {
    gameObject()->SetActive(false);
    gameObject()->SetActive(true);
    _loadImage = FindObj("image");
}

void UIWaitingController::Start() {
    // Read here and not in PrivateAwake, which runs during creation, before Popup has set _isHide.
    if (!_isHide) return;
    if (auto* image = gameObject()->GetComponent<engine::Image>()) image->color.a = 1.0f / 255.0f;
    if (_loadImage) _loadImage->SetActive(false);
}

void UIWaitingController::Update() {
    const float dt = engine::Time::deltaTime();
    if (_loadImage) {
        engine::Transform& spinner = _loadImage->transform();
        // At -200 degrees per second, a frame of 0.02 s turns the image by -4 degrees about z.
        const glm::quat step = glm::angleAxis(glm::radians(kSpinDegreesPerSecond * dt), glm::vec3(0, 0, 1));
        spinner.SetLocalRotation(spinner.localRotation() * step);
    }
    _timeout -= dt;
    if (_timeout > 0.0f) return;
    // Taken out and cleared before the call, so a later Update cannot run the action twice.
    std::function<void()> onTimeout = std::move(_onTimeout);
    _onTimeout = nullptr;
    // The caller's action may close this window itself.
    auto close = engine::WeakCall(this, &UIWaitingController::CloseWindowWithinUIMgr, true);
    if (onTimeout) onTimeout();
    close();
}
