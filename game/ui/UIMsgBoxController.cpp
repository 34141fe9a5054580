/*
 * Shows a message box whose text and buttons are set by a positional argument list. Open sends
 * content, sure label, close-button flag and back flag through UIManager, and OnOpenWindow applies
 * them in that order. The callbacks travel separately: Open stores them in the box once the window
 * is open. All three buttons end in CloseThenCall, which closes the box before it runs the
 * callback.
 */
#include "ui/UIMsgBoxController.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "ui/UIManager.h"
#include "data/Strings.h"

namespace {

// std::any_cast matches the exact stored type, so a string literal, held as const char*, needs its
// own test. A null pointer gives empty text; nullopt means the argument is no text at all.
std::optional<std::string> ArgText(const std::any& arg) {
    if (const auto* s = std::any_cast<std::string>(&arg)) return *s;
    if (const auto* c = std::any_cast<const char*>(&arg)) return *c ? std::string(*c) : std::string();
    if (const auto* v = std::any_cast<std::string_view>(&arg)) return std::string(*v);
    return std::nullopt;
}

void SetActive(const engine::Ref<engine::GameObject>& obj, bool active) {
    if (obj) obj->SetActive(active);
}

}  // namespace

void UIMsgBoxController::Open(std::string content, std::string sureBtnTxt, bool showBtnClose,
                              std::function<void()> clickSure, std::function<void()> clickClose) {
    UIWindow* window =
        UIManager::Instance().OpenWindow("UIMsgBox", UIWindowType::PopupTip, UIWindowLayer::Notice, false,
                                         {std::move(content), std::move(sureBtnTxt), showBtnClose, false});
    // A failed open gives null here, and both callbacks are dropped. On a reused box they replace
    // the earlier pair.
    if (auto* box = dynamic_cast<UIMsgBoxController*>(window)) {
        box->SureCall = std::move(clickSure);
        box->CloseCall = std::move(clickClose);
    }
}

void UIMsgBoxController::PrivateAwake() {
    engine::GameObject* self = gameObject();
    BtnClose = BindEvent(
        "Bg/BtnCancel", self, [this](engine::Ref<engine::GameObject>) { BtnClose_Click(); }, "Button");
    BtnSure = BindEvent(
        "Bg/BtnOK", self, [this](engine::Ref<engine::GameObject>) { BtnSure_Click(); }, "Button");
    BtnOKSingle = BindEvent(
        "Bg/BtnOKSingle", self, [this](engine::Ref<engine::GameObject>) { BtnOKSingle_Click(); }, "Button");
    TxtContent = FindObj<engine::Text>("Bg/TxtContent");
}

// Stops at the first argument that is missing or of the wrong type; what was applied before it
// stays, and the rest keeps its earlier state. With three arguments, for example, _canBackClose is
// left unchanged.
void UIMsgBoxController::OnOpenWindow(const UIWindowArgs& objs) {
    const auto wrongArgument = [] { engine::Log::Error("通过对话框传入参数错误！"); };
    if (objs.empty()) return;

    const auto content = ArgText(objs[0]);
    if (!content) return wrongArgument();
    if (TxtContent) TxtContent->text = Strings::Instance().Text(*content);
    if (objs.size() < 2) return;

    const auto sureLabel = ArgText(objs[1]);
    if (!sureLabel) return wrongArgument();
    if (auto* label = BtnSure ? FindObj<engine::Text>("Text", BtnSure.Get()) : nullptr)
        label->text = Strings::Instance().Text(*sureLabel);
    if (objs.size() < 3) return;

    const auto* showClose = std::any_cast<bool>(&objs[2]);
    if (!showClose) return wrongArgument();
    // True shows the sure and cancel pair, false shows the single OK button instead.
    SetActive(BtnSure, *showClose);
    SetActive(BtnClose, *showClose);
    SetActive(BtnOKSingle, !*showClose);
    if (objs.size() < 4) return;

    const auto* canBackClose = std::any_cast<bool>(&objs[3]);
    if (!canBackClose) return wrongArgument();
    _canBackClose = *canBackClose;
}

bool UIMsgBoxController::OnBack() {
    // True without closing reports the back request as handled, so the box stays until a button is
    // pressed. Boxes opened through Open pass false and behave this way.
    return _canBackClose ? UIWindow::OnBack() : true;
}

void UIMsgBoxController::BtnClose_Click() {
    CloseThenCall(CloseCall);
}
void UIMsgBoxController::BtnSure_Click() {
    CloseThenCall(SureCall);
}
void UIMsgBoxController::BtnOKSingle_Click() {
    CloseThenCall(SureCall);
}

void UIMsgBoxController::CloseThenCall(const std::function<void()>& call) {
    // A copy: the callback may open a new box or reach this one again while it runs.
    std::function<void()> callback = call;
    CloseWindowWithinUIMgr(true);
    if (callback) callback();
}
