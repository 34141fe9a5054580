#include "app/GameScene.h"

#include "core/GameDriver.h"
#include "debug/DevHooks.h"
#include "debug/GmCommands.h"
#include "effects/EffectGallery.h"
#include "engine/core/GameObject.h"
#include "ui/UIControllerRegistry.h"

void SetupGameScene(const AppOptions& options) {
    UIControllerRegistry::RegisterAll();
    engine::GameObject::Create("GameDriver")->AddComponent<GameDriver>();
    // The driver has bound the window parent, so the console can open.
    if (options.debug) {
        DevHooks::SetGallery([] { EffectGallery::Open(); });
        GmCommands::StartDebugTools();
    }
}
