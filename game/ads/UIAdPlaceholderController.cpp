#include "ads/UIAdPlaceholderController.h"

#include "engine/core/WeakCall.h"
#include "engine/ui/Text.h"
#include "ui/UIManager.h"

void UIAdPlaceholderController::Open(const std::string& title, std::function<void()> onClose) {
    auto* window = dynamic_cast<UIAdPlaceholderController*>(
        UIManager::Instance().OpenWindowSDK("UIAdPlaceholder", UIWindowType::PopupTip, UIWindowLayer::Max));
    if (!window) {
        // Without its window the ad closes at once, so the caller's sequence still ends.
        if (onClose) onClose();
        return;
    }
    if (auto* text = window->FindObj<engine::Text>("Title")) text->text = title;
    // An ad already on screen is closed by its own callback first: one close per shown ad.
    std::function<void()> previous = std::move(window->_onClose);
    window->_onClose = std::move(onClose);
    if (previous) previous();
}

void UIAdPlaceholderController::PrivateAwake() {
    BindEvent("BtnClose", nullptr, engine::WeakCall(this, &UIAdPlaceholderController::BtnClose_Click),
              "Button");
}

void UIAdPlaceholderController::BtnClose_Click() {
    std::function<void()> onClose = std::move(_onClose);
    _onClose = nullptr;
    CloseWindowWithinUIMgr(true);
    if (onClose) onClose();
}
