// DemoScene: the start scene until the game's own one plugs in: the built-in template
// Resources/Demo/DemoScene (a picture, a Chinese title and a button) under "Canvas/UIClone";
// each click of the button changes the title and the colours.
#pragma once

#include "app/AppOptions.h"

void SetupDemoScene(const AppOptions& options);
