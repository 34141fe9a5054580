/*
 * Keeps the opened windows in one list, in order of creation, and carries out opening, stacking,
 * closing and back on it. Open reuses a listed entry or has UiRoot create the window, then lets
 * the window open itself and re-stacks everything. The list order has meaning: it decides the
 * stacking within a layer and which window Back asks. The entries hold references that can become
 * empty, so each walk over the list checks them before use.
 */
#include "ui/UIManager.h"

#include <algorithm>
#include <memory>
#include <typeindex>

#include "data/Strings.h"
#include "ui/ScreenComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "ui/UiRoot.h"
#include "engine/core/Services.h"

UIManager& UIManager::Instance() {
    return engine::RuntimeState<UIManager>();
}

UIWindow* UIManager::OpenWindow(std::string_view uipath, UIWindowType windowType, UIWindowLayer uiWindowLayer,
                                bool needLocalize, const UIWindowArgs& objs) {
    return Open(uipath, windowType, uiWindowLayer, needLocalize, objs, false);
}

UIWindow* UIManager::OpenWindowSDK(std::string_view uipath, UIWindowType windowType,
                                   UIWindowLayer uiWindowLayer, bool needLocalize, const UIWindowArgs& objs) {
    return Open(uipath, windowType, uiWindowLayer, needLocalize, objs, true);
}

UIWindow* UIManager::Open(std::string_view uipath, UIWindowType windowType, UIWindowLayer uiWindowLayer,
                          bool needLocalize, const UIWindowArgs& objs, bool isSDKUI) {
    UIWindow* window = nullptr;
    // The type, the layer and isSDKUI matter only in the creating branch; for a listed name they
    // are ignored.
    if (const Entry* entry = FindEntry(uipath)) {
        window = entry->window.Get();
        if (!window) {
            engine::Log::Info("UI已被销毁:", uipath);
            return nullptr;
        }
    } else {
        window = UiRoot::Instance().CreateWindow(uipath, windowType, uiWindowLayer, isSDKUI);
        if (!window) {
            engine::Log::Error("Create ui fail: ", uipath);
            return nullptr;
        }
        // The window is listed and given its name, type and layer before it opens, so code run
        // from its OnOpenWindow can already find it or close it by name.
        mMemoryWindows.push_back({std::string(uipath), engine::Ref<UIWindow>(window)});
        window->SetWindowName(std::string(uipath));
        window->m_WindowType = windowType;
        window->uiWindowLayer = uiWindowLayer;
    }
    // OnOpenWindow may close or destroy the window it runs in; only a live one is returned.
    engine::Ref<UIWindow> opened(window);
    window->OpenWindow(needLocalize, objs);
    // Runs after the window's own open step, so windows opened from within that step are stacked
    // by this pass too.
    Sort();
    return opened.Get();
}

// Each window moved becomes the last sibling, so walking the layers upwards leaves the highest
// layer on top. With A high, B low and C high in the list, the moves are B, A, C, and C ends up
// frontmost.
void UIManager::Sort() {
    for (UIWindowLayer layer : kUIWindowLayersAscending) {
        for (const Entry& entry : mMemoryWindows) {
            UIWindow* window = entry.window.Get();
            if (window && window->uiWindowLayer == layer && window->gameObject())
                window->gameObject()->SetAsLastSibling();
        }
    }
}

bool UIManager::CloseWindow(std::string_view windowName, bool destroy) {
    auto it = std::find_if(mMemoryWindows.begin(), mMemoryWindows.end(),
                           [&](const Entry& e) { return e.name == windowName; });
    if (it == mMemoryWindows.end()) return false;
    // Copied out because the erase below invalidates the iterator.
    engine::Ref<UIWindow> window = it->window;
    // Leave the list first: OnCloseWindow may open windows, which would move the entry.
    if (destroy) mMemoryWindows.erase(it);
    // When the window object is already gone, closing with destroy just drops the entry, which
    // frees the name for a new window, and still returns true.
    if (window) window->CloseWindow(destroy);
    return true;
}

bool UIManager::Back() {
    for (const Entry& entry : mMemoryWindows) {
        UIWindow* window = entry.window.Get();
        if (!window || window->gameObject()->IsDestroying()) continue;
        if (window->m_WindowType == UIWindowType::Fixed) continue;
        // Only one window is asked, and its answer is final: a false from it is not followed by
        // asking the next one.
        return window->OnBack();
    }
    return false;
}

std::vector<std::string> UIManager::WindowNames() const {
    std::vector<std::string> names;
    for (const Entry& entry : mMemoryWindows) names.push_back(entry.name);
    return names;
}

// Finds an entry even when its window is gone, which Open relies on. The pointer leads into the
// vector, so it must not be used after an entry is added or erased.
const UIManager::Entry* UIManager::FindEntry(std::string_view name) const {
    for (const Entry& entry : mMemoryWindows)
        if (entry.name == name) return &entry;
    return nullptr;
}

// Unlike FindEntry, treats a window that is gone or being destroyed as absent.
UIWindow* UIManager::FindLive(std::string_view name) const {
    for (const Entry& entry : mMemoryWindows) {
        UIWindow* window = entry.window.Get();
        if (entry.name == name && window && !window->gameObject()->IsDestroying()) return window;
    }
    return nullptr;
}

std::string UIManager::WindowNameOf(const std::type_info& controllerType) {
    // The lookup depends on the class being registered, and this may be called before any window
    // exists.
    RegisterScreenComponents();
    std::string name(engine::ComponentRegistry::NameOf(std::type_index(controllerType)));
    constexpr std::string_view kSuffix = "Controller";
    // The search resumes at the same position, since the erase pulls the rest of the name forward
    // to it. In "UIWaitingController" the suffix is found at 9, and removing its 10 characters
    // leaves "UIWaiting".
    for (auto pos = name.find(kSuffix); pos != std::string::npos; pos = name.find(kSuffix, pos))
        name.erase(pos, kSuffix.size());
    return name;
}

bool UIManager::HasWindowAbove(const UIWindow& window) const {
    const engine::GameObject* below = window.gameObject();
    if (!below) return false;
    for (const Entry& entry : mMemoryWindows) {
        const UIWindow* other = entry.window.Get();
        const engine::GameObject* obj = other ? other->gameObject() : nullptr;
        if (!obj || obj == below || obj->IsDestroying() || !obj->activeInHierarchy()) continue;
        // Sibling indexes can be compared only under the same parent, so windows placed elsewhere
        // do not count as above.
        if (obj->parent() == below->parent() && obj->GetSiblingIndex() > below->GetSiblingIndex())
            return true;
    }
    return false;
}

void UIManager::Localize() const {
    for (const Entry& entry : mMemoryWindows) {
        UIWindow* window = entry.window.Get();
        if (window && window->gameObject() && !window->gameObject()->IsDestroying())
            Strings::Instance().Localize(*window->gameObject());
    }
}
