// RunApp: the frame loop of `kidsgame`: makes the runtime with the backend the options ask for
// (SDL window and SDL_mixer, or headless with the recording audio backend), lays out the scene
// roots every start scene has, lets `setup` add the rest, and runs frames until quit.
//
//   return RunApp(options, [](const AppOptions&) {
//   GameObject::Create("GameDriver")->AddComponent<GameDriver>(); });
//
// The roots made before `setup` runs: "Main Camera" (Camera), "Canvas" (Canvas) with an empty
// "Canvas/UIClone" for windows, and "EventSystem" (EventSystem).
#pragma once

#include <functional>

#include "app/AppOptions.h"

using SceneSetup = std::function<void(const AppOptions&)>;

// The process exit code: 0 after a normal quit, 1 when the backend cannot start or the
// screenshot asked for cannot be written.
int RunApp(const AppOptions& options, const SceneSetup& setup);
