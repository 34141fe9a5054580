/*
 * Puts a headless host on the built content in separate steps: paths and preferences, bundles and
 * version, scene and driver, audio. The remaining functions work on the running game, stepping it
 * until a condition holds, passing the adult gate, listing windows, or placing hand-written
 * templates in the resource cache so that windows open without their bundles.
 */
#include "BuiltGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "audio/AudioManager.h"
#include "core/GameManager.h"
#include "core/StartScene.h"
#include "data/TableManager.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "engine/template/Template.h"
#include "resources/FilePathTools.h"
#include "resources/InstalledBundles.h"
#include "resources/ResourcesManager.h"
#include "ui/UIAdultGateController.h"
#include "ui/UIManager.h"
#include "update/VersionManager.h"

namespace fs = std::filesystem;

namespace builtgame {

fs::path AppDir() {
    return KIDS_APP_DIR;
}

fs::path PackagedDir() {
    return AppDir() / "StreamingAssets" / FilePathTools::targetName;
}

fs::path DownloadDir() {
    return FilePathTools::persistentDataPath_Platform();
}

void PointAtBuiltContent() {
    engine::Application::SetDataPath(AppDir().string());
    engine::BuiltinResources::SetRoot((AppDir() / "Resources").string());
}

void UseBuiltContent(const engine::testing::Host& host) {
    PointAtBuiltContent();
    engine::Prefs::Open((host.dataDir() / "prefs.json").string());
}

std::error_code InstallPackagedBundles() {
    // The error_code overloads report a missing source folder through the return value instead of
    // throwing. Existing files are overwritten, so the copy can be repeated.
    std::error_code error;
    fs::create_directories(DownloadDir(), error);
    fs::copy(PackagedDir(), DownloadDir(), fs::copy_options::recursive | fs::copy_options::overwrite_existing,
             error);
    return error;
}

void InstallPackagedContent() {
    const std::error_code error = InstallPackagedBundles();
    EXPECT_FALSE(error) << "the built content is missing: build the `content` target (" << error.message()
                        << ")";
    // Runs even after a failed copy, because the check above is not fatal. It comes after the copy
    // so that the bundles are already in place when the version is read.
    VersionManager::Instance().InitImmediately();
}

engine::GameObject* AddWindowParent() {
    return BuildStartSceneRoots();
}

QuietDriver* AddDriver() {
    return BuildStartScene<QuietDriver>();
}

bool RunUntil(engine::testing::Host& host, const std::function<bool()>& done, int maxFrames) {
    // The condition is tested before each frame and once more after the last. With maxFrames 3
    // there are at most 3 steps and 4 tests, and a condition that already holds costs no frame.
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done()) return true;
        engine::WebRequest::PollAll(5);
        host.Step();
    }
    return done();
}

engine::RecordingAudioBackend* RecordAudio() {
    // The recorder goes in before AudioManager starts, so that the manager starts on it. The
    // caller gets a plain pointer and must not delete it.
    engine::RecordingAudioBackend* audio = &engine::RecordingAudioBackend::Install();
    AudioManager::Instance().Init();
    return audio;
}

void PassAdultGate(engine::testing::Host& host, std::string_view door) {
    const std::string root = "Canvas/UIClone/";
    // A door that is not found is not tapped, and the assertion below then names it unless a gate
    // is already open.
    if (engine::GameObject* obj = host.Find(root + std::string(door))) host.Tap(host.ScreenPosOf(obj));
    engine::GameObject* gate = host.Find(root + "UIAdultGate");
    auto* keypad = gate ? gate->GetComponent<UIAdultGateController>() : nullptr;
    ASSERT_NE(keypad, nullptr) << door << " opened no adult gate";
    // Both lists are copied before the first tap, so they stay fixed while the keypad reacts.
    const auto task = keypad->Task();
    const auto keys = keypad->KeyDigits();
    for (int digit : task) {
        // Keys are named by position, not by digit: with key digits 4, 7, 1 the digit 7 is at
        // index 1, so "Key1" is tapped.
        const int slot = int(std::find(keys.begin(), keys.end(), digit) - keys.begin());
        host.Tap(host.ScreenPosOf(host.Find(root + "UIAdultGate/Keys/Key" + std::to_string(slot))));
    }
    host.Step();
}

std::vector<std::string> LiveWindowObjects(const engine::testing::Host& host) {
    std::vector<std::string> names;
    // Without a window parent the list is simply empty.
    if (engine::GameObject* parent = host.Find("Canvas/UIClone"))
        for (const auto& child : parent->children())
            if (!child->IsDestroying()) names.push_back(child->name());
    return names;
}

glm::vec2 AtDistance(glm::vec2 from, glm::vec2 direction, float distance) {
    // The direction must not be zero, since it has no unit vector.
    const glm::vec2 unit = glm::normalize(direction);
    glm::vec2 point = from + unit * distance;
    // Rounding can leave the point slightly too far out, for example when 10 along (3, 4) measures
    // a hair over 10. Each pass moves both coordinates one float step back towards the start, at
    // most 64 times.
    for (int i = 0; i < 64 && glm::distance(point, from) > distance; ++i) {
        point.x = std::nextafter(point.x, from.x);
        point.y = std::nextafter(point.y, from.y);
    }
    return point;
}

void InjectWindowTemplate(const std::string& name, const std::string& json) {
    auto windowTemplate = engine::Template::Parse(json, engine::BuiltinResources::Resolver(), name);
    ASSERT_TRUE(windowTemplate) << name;
    std::string key = "ui/remote/prefabs/" + name + "/" + name;
    // Cache keys are in lower case, so "UIMsgBox" is stored under
    // "ui/remote/prefabs/uimsgbox/uimsgbox". The cast is needed because tolower is undefined for
    // negative char values.
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ResourcesManager::Instance().dicCacheObject[key] = {windowTemplate, engine::Time::time()};
}

void InjectActivityStandIns() {
    for (const std::string& name : GameManager::ActivityWindows()) {
        engine::ComponentRegistry::Register<ActivityStandInController>(name + "Controller");
        InjectWindowTemplate(
            name, R"({"name": ")" + name +
                      R"(", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                       "components": [{"type": "Image", "color": [0.2, 0.6, 0.3, 1]}]})");
    }
}

void InjectMessageBoxStandIn() {
    // Each button is 300 wide and centred on x. At -200 and 200 the pair leaves a gap of 100,
    // while the single button at 0 overlaps both.
    const auto button = [](const char* name, float x) {
        return std::string(R"({"name": ")") + name + R"(", "rect": {"anchoredPosition": [)" +
               std::to_string(x) +
               R"(, -150, 0], "sizeDelta": [300, 100]}, "components": [{"type": "Image"}, {"type": "Button"}],
               "children": [{"name": "Text", "components": [{"type": "Text", "text": "OK"}]}]})";
    };
    InjectWindowTemplate("UIMsgBox", std::string(R"({"name": "UIMsgBox",
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "components": [{"type": "Image", "color": [0, 0, 0, 0.5]}],
        "children": [{"name": "Bg", "rect": {"sizeDelta": [1000, 600]}, "components": [{"type": "Image"}],
                      "children": [{"name": "TxtContent", "components": [{"type": "Text"}]}, )") +
                                         button("BtnOK", -200) + ", " + button("BtnCancel", 200) + ", " +
                                         button("BtnOKSingle", 0) + "]}]}");
}

}  // namespace builtgame
