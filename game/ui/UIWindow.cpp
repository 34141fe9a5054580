/*
 * Carries out the open, close and reload steps that windows share and leaves the window-specific
 * part to virtual hooks. Awake runs PrivateAwake; later each OpenWindow localizes the texts,
 * activates the object and passes the arguments to OnOpenWindow. CloseWindow works on the object
 * directly, while OnBack and CloseWindowWithinUIMgr go through UIManager by window name. BindEvent
 * and FindObj resolve child paths for the controllers.
 */
#include "ui/UIWindow.h"

#include "audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "ui/UIManager.h"
#include "data/Strings.h"

void UIWindow::Awake() {
    PrivateAwake();
}

bool UIWindow::OnBack() {
    return UIManager::Instance().CloseWindow(WindowName(), true);
}

void UIWindow::OnOpenWindow(const UIWindowArgs&) {}
void UIWindow::OnCloseWindow(bool) {}
void UIWindow::OnReloadWindow() {}

void UIWindow::OpenWindow(bool needLocalize, const UIWindowArgs& objs) {
    // In the current language each time: the language may have changed while it was closed.
    if (gameObject()) Strings::Instance().Localize(*gameObject());
    ShowUI(needLocalize);
    OnOpenWindow(objs);
}

void UIWindow::CloseWindow(bool destroy) {
    // The hook runs before the object is hidden or destroyed, so an override can still read its
    // children.
    OnCloseWindow(destroy);
    if (destroy)
        DestroyUI();
    else
        HideUI();
}

void UIWindow::ReloadWindow() {
    ShowUI(false);
    OnReloadWindow();
}

bool UIWindow::CloseWindowWithinUIMgr(bool destroy) {
    return UIManager::Instance().CloseWindow(WindowName(), destroy);
}

void UIWindow::ShowUI(bool) {
    engine::GameObject* self = gameObject();
    // An object already marked for destruction is not activated again; the caller is not told and
    // goes on to its hook.
    if (!self || self->IsDestroying()) {
        engine::Log::Info("UI已被销毁:", WindowName());
        return;
    }
    self->SetActive(true);
}

void UIWindow::HideUI() {
    if (gameObject()) gameObject()->SetActive(false);
}

void UIWindow::DestroyUI() {
    if (gameObject()) engine::GameObject::Destroy(gameObject());
}

engine::GameObject* UIWindow::BindEvent(std::string_view target, engine::GameObject* par, ClickAction action,
                                        std::string soundRes) {
    engine::GameObject* base = par ? par : gameObject();
    engine::GameObject* child = base ? base->Find(target) : nullptr;
    if (!child) {
        engine::Log::Error("未找到\u3000", gameObject() ? gameObject()->name() : std::string(), "/", target);
        return nullptr;
    }
    // A child without a Button is still returned, but `action` and `soundRes` are then dropped.
    if (auto* button = child->GetComponent<engine::Button>()) {
        // The listener lives on the button; it holds the child only weakly, as the action may destroy it.
        button->onClick.AddListener([obj = engine::Ref<engine::GameObject>(child), action = std::move(action),
                                     sound = std::move(soundRes)] {
            if (action) action(obj);
            if (!sound.empty()) AudioManager::Instance().PlaySound(sound, false);
        });
    }
    return child;
}

engine::GameObject* UIWindow::FindObj(std::string_view path, engine::GameObject* par) const {
    engine::GameObject* base = par ? par : gameObject();
    engine::GameObject* child = base ? base->Find(path) : nullptr;
    if (!child)
        engine::Log::Warning("FindObj: no child ", path, " under ", base ? base->name() : std::string());
    return child;
}
