// UIWindow: the base behaviour of every window controller. UiRoot attaches the controller to a
// clone of the window's template; UIManager drives the rest of the life cycle (open, close,
// reload) and records the name, type and layer.
//
//   class UIExitController : public UIWindow {
//   public:
//       void PrivateAwake() override {     // once per scene object: look up children, bind buttons
//           BindEvent("BtnCancel", {}, [this](engine::Ref<engine::GameObject>) {
//           CloseWindowWithinUIMgr(true); });
//       }
//   protected:
//       void OnOpenWindow(const UIWindowArgs& objs) override;   // on every open
//   };
//
// Child paths are "/"-separated names of direct children, inactive ones included ("Bg/BtnOK").
// Returned objects are borrowed for the call; keep an engine::Ref across frames.
#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "ui/UIWindowLayer.h"
#include "ui/UIWindowType.h"

// The caller's arguments of an open, handed to OnOpenWindow as they were passed.
using UIWindowArgs = std::vector<std::any>;

class UIWindow : public engine::Behaviour {
public:
    using ClickAction = std::function<void(engine::Ref<engine::GameObject>)>;

    // Set by UIManager after creation: still empty (and Normal/None) inside PrivateAwake.
    UIWindowType m_WindowType = UIWindowType::Normal;
    UIWindowLayer uiWindowLayer = UIWindowLayer::None;

    const std::string& WindowName() const { return mWindowName; }
    void SetWindowName(std::string name) { mWindowName = std::move(name); }

    // Going back closes (and destroys) the window through the manager by default.
    virtual bool OnBack();
    // The controller's one-time set-up, run when it is attached to its scene object.
    virtual void PrivateAwake() = 0;

    void OpenWindow(bool needLocalize, const UIWindowArgs& objs);
    void CloseWindow(bool destroy = false);
    void ReloadWindow();
    // Closes through the manager so its list stays in step; controllers close themselves this way.
    bool CloseWindowWithinUIMgr(bool destroy = false);

    // Adds a click listener to the Button on the child `target` (under `par`, else this window):
    // it runs `action`, then plays `soundRes`. Null and an error log for a missing child.
    engine::GameObject* BindEvent(std::string_view target, engine::GameObject* par = nullptr,
                                  ClickAction action = {}, std::string soundRes = "");
    // The child at `path` under `par` (else this window); null and a warning when missing.
    engine::GameObject* FindObj(std::string_view path, engine::GameObject* par = nullptr) const;
    template <typename T>
    T* FindObj(std::string_view path, engine::GameObject* par = nullptr) const {
        engine::GameObject* obj = FindObj(path, par);
        return obj ? obj->GetComponent<T>() : nullptr;
    }

    void Awake() override;

protected:
    virtual void OnOpenWindow(const UIWindowArgs& objs);
    virtual void OnCloseWindow(bool destroy = false);
    virtual void OnReloadWindow();

private:
    void ShowUI(bool needLocalize = false);
    void HideUI();
    void DestroyUI();

    std::string mWindowName;
};
