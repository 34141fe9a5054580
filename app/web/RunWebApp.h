// RunWebApp: the game in the browser. The page (app/web/index.html) has synced the data folder in
// from IndexedDB before main runs; this starts the run and hands its frames to the browser's
// animation frames, then returns (the page lives on). The automation functions the page exports
// (kidsgame_script, kidsgame_dump...) reach the run from then on; app/README.md lists them.
#pragma once

#include "app/AppOptions.h"
#include "app/RunApp.h"

// The built-in resources and the packaged bundles, preloaded into the page's memory.
inline constexpr const char* kWebAppFolder = "/app";
// The data folder, mounted on IndexedDB by the page.
inline constexpr const char* kWebDataFolder = "/kidsgame";

int RunWebApp(const AppOptions& options, const SceneSetup& setup, const SceneSetup& ahead = {});
