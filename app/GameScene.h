// GameScene: the start scene of the game: the object "GameDriver" with the GameDriver behaviour,
// added after the scene roots RunApp makes, since the driver binds the window parent
// "Canvas/UIClone" when it wakes. Its first frame boots the game (modules, then the loading window).
//
//   return RunApp(options, SetupGameScene);
#pragma once

#include "app/AppOptions.h"

void SetupGameScene(const AppOptions& options);
