// StartScene: the scene the game starts in, built the same way by the executable, the benchmarks
// and the tests: the game's components registered, the roots "Main Camera", "Canvas" with the
// window parent "UIClone" stretched over it, and "EventSystem", then the object "GameDriver" with
// the driver, whose first frame boots the game (modules, then the loading window). Roots that are
// there already (a test host makes the camera, the canvas and the event system) are kept.
//
//   BuildStartScene();                               // the game
//   auto* driver = BuildStartScene<QuietDriver>();   // a driver that skips the start-up sequence
#pragma once

#include "core/GameDriver.h"
#include "engine/core/GameObject.h"

// Everything but the driver; returns the window parent "Canvas/UIClone".
engine::GameObject* BuildStartSceneRoots();

// The roots, then the driver, which binds the window parent when it wakes.
template <typename Driver = GameDriver>
Driver* BuildStartScene() {
    BuildStartSceneRoots();
    return engine::GameObject::Create("GameDriver")->AddComponent<Driver>();
}
