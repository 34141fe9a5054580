#include "app/GameScene.h"

#include "host/GameHost.h"
#include "core/StartScene.h"
#include "core/UILoadingController.h"
#include "debug/DevHooks.h"
#include "debug/GmCommands.h"
#include "effects/EffectGallery.h"
#include "resources/ConfigurationController.h"
#include "update/ResourceUpdater.h"

void SetupGameScene(const AppOptions& options) {
    if (!options.server.empty()) ConfigurationController::OverrideServer(options.server);
    BuildStartScene();
    UILoadingController::PrepareLookForWindow();
    // The driver has bound the window parent, so the console can open.
    if (options.debug) {
        DevHooks::SetGallery([] { EffectGallery::Open(); });
        DevHooks::SetResourceUpdate([](const std::string& url) {
            ConfigurationController::OverrideServer(url);
            GameHost::Instance().StartRoutine(ResourceUpdater::Run(nullptr, nullptr));
        });
        GmCommands::StartDebugTools();
    }
}

void StartGameSceneAhead(const AppOptions& options) {
    // Headless nothing is opened meanwhile: the decode would only take a core from the start, which
    // measures slower on two cores than decoding in the first frame.
    if (options.headless) return;
    UILoadingController::DecodeLookAhead();
}
