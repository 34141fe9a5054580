// UIMsgBoxController: the message box "UIMsgBox", a text with one or two buttons that reports
// the choice through callbacks.
//
//   UIMsgBoxController::Open("学习资源准备失败\n请检查手机存储空间后点击确定重试", "重试", false,
//                            engine::WeakCall(this, &UILoadingController::RetryCopy));
//
// Every button closes (and destroys) the box first, then runs its callback, so a callback may
// open a new box. Opening while a box is shown reuses it with the new texts and callbacks.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "ui/UIWindow.h"

namespace engine {
class Text;
}

class UIMsgBoxController : public UIWindow {
public:
    static void Open(std::string content, std::string sureBtnTxt, bool showBtnClose = false,
                     std::function<void()> clickSure = {}, std::function<void()> clickClose = {});

    void PrivateAwake() override;
    // Keeps the box open unless it was opened with back-closing allowed.
    bool OnBack() override;

    void BtnClose_Click();
    void BtnSure_Click();
    void BtnOKSingle_Click();

    std::function<void()> SureCall;
    std::function<void()> CloseCall;

    engine::Ref<engine::GameObject> BtnClose;
    engine::Ref<engine::GameObject> BtnSure;
    engine::Ref<engine::GameObject> BtnOKSingle;
    engine::Ref<engine::Text> TxtContent;

protected:
    // [content text, OK label, show Cancel (bool), back may close (bool)], each optional from the end.
    void OnOpenWindow(const UIWindowArgs& objs) override;

private:
    void CloseThenCall(const std::function<void()>& call);

    bool _canBackClose = true;
};
