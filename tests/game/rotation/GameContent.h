// Test support for the rotation and loading tests: the real built content (built-in resources
// and the packaged folder of <build>/app), a fresh game state, "Canvas/UIClone", stand-in
// templates put straight into the resource cache, and a frame loop that advances web requests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "BuiltGame.h"
#include "core/GameDriver.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Host.h"
#include "ui/UIWindow.h"

// The controller of every stand-in activity window.
class ActivityStandInController : public UIWindow {
public:
    void PrivateAwake() override {}
};

namespace gamecontent {

// Built-in resources and the data folder of the built content, stored preferences in the host's
// data folder, every game singleton emptied, and the window parent "Canvas/UIClone".
void UseBuiltContent(engine::testing::Host& host);
// Forgets windows, tables, cached assets and bundles, and re-reads the packaged version file.
void ResetGameState();
void InstallPackagedBundles();
// `json` becomes the template of the window `name`, as if it came from its bundle.
void InjectWindowTemplate(const std::string& name, const std::string& json);
// Full-screen stand-ins for the seven activities, attached to ActivityStandInController.
void InjectActivityStandIns();
// A message box with the children its controller looks up, and nothing to load from a bundle.
void InjectMessageBoxStandIn();

}  // namespace gamecontent
