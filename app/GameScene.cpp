#include "app/GameScene.h"

#include "core/GameDriver.h"
#include "debug/DevHooks.h"
#include "debug/GmCommands.h"
#include "effects/EffectGallery.h"
#include "engine/core/GameObject.h"
#include "resources/ConfigurationController.h"
#include "ui/UIControllerRegistry.h"
#include "update/ResourceUpdater.h"

void SetupGameScene(const AppOptions& options) {
    UIControllerRegistry::RegisterAll();
    if (!options.server.empty()) ConfigurationController::OverrideServer(options.server);
    engine::GameObject::Create("GameDriver")->AddComponent<GameDriver>();
    // The driver has bound the window parent, so the console can open.
    if (options.debug) {
        DevHooks::SetGallery([] { EffectGallery::Open(); });
        DevHooks::SetResourceUpdate([](const std::string& url) {
            ConfigurationController::OverrideServer(url);
            if (GameDriver::Instance)
                GameDriver::Instance->StartRoutine(ResourceUpdater::Run(nullptr, nullptr));
        });
        GmCommands::StartDebugTools();
    }
}
