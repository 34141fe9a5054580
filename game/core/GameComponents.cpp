#include "core/GameComponents.h"

#include "autoplay/AutoplayBehaviour.h"
#include "core/GameDriver.h"
#include "core/UILoadingController.h"
#include "debug/UIDebugController.h"
#include "engine/core/ComponentRegistry.h"
#include "ui/ScreenComponents.h"

void RegisterGameComponents() {
    RegisterScreenComponents();
    // Once per process, so that a class registered later under one of these names keeps it.
    static const bool registered = [] {
        using R = engine::ComponentRegistry;
        R::Register<GameDriver>("GameDriver");
        R::Register<AutoplayBehaviour>("AutoplayBehaviour");
        R::Register<UILoadingController>("UILoadingController");
        R::Register<UIDebugController>("UIDebugController");
        return true;
    }();
    (void)registered;
}
