#include "app/GameScene.h"

#include "core/GameDriver.h"
#include "engine/core/GameObject.h"
#include "ui/UIControllerRegistry.h"

void SetupGameScene(const AppOptions&) {
    UIControllerRegistry::RegisterAll();
    engine::GameObject::Create("GameDriver")->AddComponent<GameDriver>();
}
