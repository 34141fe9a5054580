// UIMsgProtectionController: the consent popup "UIMsgProtection" that a parent answers before the
// main screen is first shown. Accepting stores 1 under the stored integer "IsShowPrivacy", so
// later starts go straight to the main screen; declining quits and stores nothing. When the
// answer cannot be stored (full disk, a folder that cannot be written) the main screen still
// opens, with a message box telling the parent the popup will come back.
//
//   UIMsgProtectionController::Open();   // the entry of the flow, once loading is done
#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "ui/UIWindow.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class UIMsgProtectionController : public UIWindow {
public:
    static constexpr const char* kPrivacyKey = "IsShowPrivacy";
    static constexpr const char* kNotSavedText =
        "您的同意未能保存\n请检查手机存储空间，下次打开游戏时会再次询问";

    static constexpr const char* kTemplatePath = "UI/Remote/Prefabs/UIMsgProtection/UIMsgProtection";

    // The main screen at once when the terms were accepted, else this popup.
    static void Open();
    // Whether Open will show this popup (the terms are not yet accepted).
    static bool WillAsk();
    // Runs once, after the next acceptance has opened the main screen (what waits for it: the update).
    static inline std::function<void()> OnAccepted;

    void PrivateAwake() override;

    engine::Ref<engine::Text> Title;
    engine::Ref<engine::Text> Content;
    engine::Ref<engine::Button> BtnUA;
    engine::Ref<engine::Button> BtnPP;
    engine::Ref<engine::Button> BtnUnAccept;
    engine::Ref<engine::Button> BtnAccept;

private:
    // The flag is stored before the popup goes and before the main screen opens.
    void Accept();
};
