// UIManager: the one place through which windows are opened, found, stacked and closed.
//
//   UIManager::Instance().OpenWindow("UIExit", UIWindowType::PopupTip, UIWindowLayer::Notice);
//   UIManager::Instance().OpenWindowSDK("UIWaiting", UIWindowType::PopupTip, UIWindowLayer::Waiting);
//   auto* waiting = UIManager::Instance().GetOpenedWindow<UIWaitingController>();
//   UIManager::Instance().CloseWindow("UIExit", true);
//
// Windows are keyed by the name they were opened with: opening a name that is already listed
// reuses that window (hidden ones too) and keeps the type and layer of its creation. After every
// open all windows are re-stacked by layer, and by creation order within a layer. A window
// leaves the list only when it is closed with destroy. Returned windows are borrowed for the call.
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "ui/UIWindow.h"

class UIManager {
public:
    static UIManager& Instance();

    // From the template "UI/Remote/Prefabs/<name>/<name>" through the resource manager.
    UIWindow* OpenWindow(std::string_view uipath, UIWindowType windowType = UIWindowType::Normal,
                         UIWindowLayer uiWindowLayer = UIWindowLayer::None, bool needLocalize = false,
                         const UIWindowArgs& objs = {});
    // The same, but a window that has to be created comes from the built-in "Prefabs/UI/<name>".
    UIWindow* OpenWindowSDK(std::string_view uipath, UIWindowType windowType = UIWindowType::Normal,
                            UIWindowLayer uiWindowLayer = UIWindowLayer::None, bool needLocalize = false,
                            const UIWindowArgs& objs = {});

    // The listed window named after T with every "Controller" removed (UIWaitingController gives
    // "UIWaiting"), hidden or not; null when there is none.
    template <typename T>
    T* GetOpenedWindow() const {
        return dynamic_cast<T*>(FindLive(WindowNameOf(typeid(T))));
    }
    template <typename T>
    T* GetUIWindow(std::string_view uipath) const {
        const Entry* entry = FindEntry(uipath);
        return entry ? dynamic_cast<T*>(entry->window.Get()) : nullptr;
    }

    // Closes the first listed window of that name; false when there is none.
    bool CloseWindow(std::string_view windowName, bool destroy = false);
    // Asks the oldest live window that is not Fixed to go back; false when there is none.
    bool Back();

    // Whether a listed window that is shown stands above `window` (a prompt over an activity).
    bool HasWindowAbove(const UIWindow& window) const;

    // Forgets every listed window without touching the scene (a new scene, or a test).
    void Reset() { mMemoryWindows.clear(); }
    // Every window kept, shown or not, in the current language (Strings): after a change of it.
    void Localize() const;
    // The window names in list order.
    std::vector<std::string> WindowNames() const;

    // The window name a controller class stands for: its registered name with every "Controller"
    // removed; empty for a class that was not registered.
    static std::string WindowNameOf(const std::type_info& controllerType);

private:
    // A window whose object was destroyed behind the manager's back keeps its entry (and name)
    // until it is closed with destroy, so reopening it reports instead of creating a second one.
    struct Entry {
        std::string name;
        engine::Ref<UIWindow> window;
    };

    UIWindow* Open(std::string_view uipath, UIWindowType windowType, UIWindowLayer uiWindowLayer,
                   bool needLocalize, const UIWindowArgs& objs, bool isSDKUI);
    void Sort();
    const Entry* FindEntry(std::string_view name) const;
    UIWindow* FindLive(std::string_view name) const;

    std::vector<Entry> mMemoryWindows;
};
