// GameScene: the start scene of the game (BuildStartScene: the scene roots, then the object
// "GameDriver", whose first frame boots the game), plus what the command line asks for: another
// resource server, the developer console and its hooks.
//
// StartGameSceneAhead starts decoding the loading window's pictures before the window opens (in a
// window only).
//
//   return RunApp(options, SetupGameScene, StartGameSceneAhead);
#pragma once

#include "app/AppOptions.h"

void SetupGameScene(const AppOptions& options);
void StartGameSceneAhead(const AppOptions& options);
