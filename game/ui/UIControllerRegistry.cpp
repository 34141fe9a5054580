/*
 * Ties class names used as strings to the C++ types behind them. The registrations sit in the
 * initialiser of a function-local static, so the first call runs them and later calls skip them,
 * even when threads call at the same time.
 */
#include "ui/UIControllerRegistry.h"

#include "ads/UIAdPlaceholderController.h"
#include "debug/UIDebugController.h"
#include "effects/EffectsRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "shell/UIExitController.h"
#include "ui/CustomLayoutHorizontal.h"
#include "ui/CustomLayoutVertical.h"
#include "ui/ParentalGate.h"
#include "ui/TextHint.h"
#include "ui/UIMsgBoxController.h"
#include "ui/UIWaitingController.h"

void UIControllerRegistry::RegisterAll() {
    // Registered from a function the library calls: a static library drops unreferenced
    // registration lines.
    static const bool registered = [] {
        // The string is the lookup key, and UIManager::WindowNameOf derives the window name from
        // it by removing "Controller". Changing it therefore also changes the name under which
        // GetOpenedWindow looks for the window.
        engine::ComponentRegistry::Register<UIMsgBoxController>("UIMsgBoxController");
        engine::ComponentRegistry::Register<UIWaitingController>("UIWaitingController");
        engine::ComponentRegistry::Register<UIExitController>("UIExitController");
        engine::ComponentRegistry::Register<TextHint>("TextHint");
        engine::ComponentRegistry::Register<CustomLayoutVertical>("CustomLayoutVertical");
        engine::ComponentRegistry::Register<CustomLayoutHorizontal>("CustomLayoutHorizontal");
        engine::ComponentRegistry::Register<UIDebugController>("UIDebugController");
        engine::ComponentRegistry::Register<UIAdPlaceholderController>("UIAdPlaceholderController");
        engine::ComponentRegistry::Register<ParentalGate>("ParentalGate");
        EffectsRegistry::RegisterAll();
        return true;
    }();
    (void)registered;
}
