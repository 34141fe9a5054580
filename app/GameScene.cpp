#include "app/GameScene.h"

#include "core/GameDriver.h"
#include "debug/GmCommands.h"
#include "engine/core/GameObject.h"
#include "ui/UIControllerRegistry.h"

void SetupGameScene(const AppOptions& options) {
    UIControllerRegistry::RegisterAll();
    engine::GameObject::Create("GameDriver")->AddComponent<GameDriver>();
    // The driver has bound the window parent, so the console can open.
    if (options.debug) GmCommands::StartDebugTools();
}
