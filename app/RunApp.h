// RunApp: the frame loop of `kidsgame`: makes the runtime with the backend the options ask for
// (SDL window and SDL_mixer, or headless with the recording audio backend), lets `setup` build
// the scene, and runs frames until quit, the frame limit or the end of the input script.
// `ahead`, when given, runs before the backend opens (the runtime exists, the window not yet), to
// start in the background what the first frame needs while the window is made.
//
//   return RunApp(options, SetupGameScene, StartGameSceneAhead);
//
// The UI and I/O components are registered and their frame phases installed (web requests and
// audio advance inside the frame) before `setup` runs; the scene's roots are the start scene's
// (BuildStartScene in game/core/StartScene.h).
#pragma once

#include <functional>

#include "app/AppOptions.h"

using SceneSetup = std::function<void(const AppOptions&)>;

// The process exit code: 0 after a normal quit or the end of the input script; 1 when the
// backend cannot start or the screenshot asked for cannot be written; 2 for an input script
// that cannot be read or has a bad line; 3 when a step of the input script failed.
int RunApp(const AppOptions& options, const SceneSetup& setup, const SceneSetup& ahead = {});
