// GameScene: the start scene of the game (BuildStartScene: the scene roots, then the object
// "GameDriver", whose first frame boots the game), plus what the command line asks for: another
// resource server, the developer console and its hooks.
//
//   return RunApp(options, SetupGameScene);
#pragma once

#include "app/AppOptions.h"

void SetupGameScene(const AppOptions& options);
