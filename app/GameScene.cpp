#include "app/GameScene.h"

#include "core/GameDriver.h"
#include "engine/core/GameObject.h"
#include "resources/ConfigurationController.h"
#include "ui/UIControllerRegistry.h"

void SetupGameScene(const AppOptions& options) {
    UIControllerRegistry::RegisterAll();
    if (!options.server.empty()) ConfigurationController::OverrideServer(options.server);
    engine::GameObject::Create("GameDriver")->AddComponent<GameDriver>();
}
