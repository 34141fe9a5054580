// BuiltGame: the set-up the game suites share to run on the real built content (<build>/app):
// its data folder and built-in resources, the packaged bundles in the host's fresh download
// folder, "Canvas/UIClone" as the window parent, a driver without the start-up sequence and
// recorded audio. Each suite calls the steps it needs, in its own order; the scene is the game's
// start scene (BuildStartScene) over the host's roots.
//
//   builtgame::UseBuiltContent(host_);
//   builtgame::InstallPackagedContent();     // bundles copied, the packaged version file read
//   builtgame::AddWindowParent();
//   driver_ = builtgame::AddDriver();
//   audio_ = builtgame::RecordAudio();
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <glm/vec2.hpp>

#include "DriverFixture.h"
#include "core/GameDriver.h"
#include "host/GameHost.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Host.h"
#include "ui/UIWindow.h"

// The controller of every stand-in activity window.
class ActivityStandInController : public UIWindow {
public:
    void PrivateAwake() override {}
};

namespace builtgame {

std::filesystem::path AppDir();
// The packaged bundles: <app>/StreamingAssets/android.
std::filesystem::path PackagedDir();
// Where the game loads bundles from: the download folder of the host's data folder.
std::filesystem::path DownloadDir();

// The data folder and the built-in resources of the built content.
void PointAtBuiltContent();
// PointAtBuiltContent and stored preferences in the host's data folder. The game itself needs no
// reset: each host's runtime is a clean game.
void UseBuiltContent(const engine::testing::Host& host);
// Copies the packaged bundles into the download folder; the error when the content is missing.
std::error_code InstallPackagedBundles();
// InstallPackagedBundles (a failed test when the content is missing), then the packaged version
// file read as the local one.
void InstallPackagedContent();
// The start scene's roots over the host's: "Canvas/UIClone", stretched over the canvas.
engine::GameObject* AddWindowParent();
// The start scene with a QuietDriver (the window parent too, when not there yet).
QuietDriver* AddDriver();
// Records what is played, and lets AudioManager start on it.
engine::RecordingAudioBackend* RecordAudio();
// Taps the grown-ups' door at `door` and then the adult gate's three digits, as a parent would.
void PassAdultGate(engine::testing::Host& host, std::string_view door);
// Window objects under "Canvas/UIClone" that are not being destroyed, in sibling order.
std::vector<std::string> LiveWindowObjects(const engine::testing::Host& host);
// The point `distance` pixels from `from` along `direction`, never beyond it in float terms: a
// radius test "at most" then holds exactly at the radius.
glm::vec2 AtDistance(glm::vec2 from, glm::vec2 direction, float distance);

// `json` becomes the template of the window `name`, as if it came from its bundle.
void InjectWindowTemplate(const std::string& name, const std::string& json);
// Full-screen stand-ins for the rotation's seven activities, attached to
// ActivityStandInController, for tests of what surrounds the activities.
void InjectActivityStandIns();
// A message box with the children its controller looks up, and nothing to load from a bundle.
void InjectMessageBoxStandIn();

}  // namespace builtgame
