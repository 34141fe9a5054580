#include "BuiltGame.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "audio/AudioManager.h"
#include "data/TableManager.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/core/Application.h"
#include "engine/core/Prefs.h"
#include "engine/core/RectTransform.h"
#include "resources/FilePathTools.h"
#include "resources/InstalledBundles.h"
#include "resources/ResourcesManager.h"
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
    // The host's runtime starts with no bundle in memory; the game's caches must not remember any.
    // (After the content is pointed at: the resources module reads its settings when first made.)
    ForgetLoadedAssets();
}

void ForgetLoadedAssets() {
    ResourcesManager::Instance().dicCacheObject.clear();
    ResourcesManager::Instance().AssetBundleCache().Clear();
    engine::AssetBundle::UnloadAll();
}

void ForgetGameState() {
    UIManager::Instance().Reset();
    TableManager::Instance().Clear();
    InstalledBundles::ForgetReports();
    ForgetLoadedAssets();
}

std::error_code InstallPackagedBundles() {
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
    VersionManager::Instance().InitImmediately();
}

engine::GameObject* AddWindowParent(engine::testing::Host& host) {
    engine::GameObject* clone = engine::GameObject::Create("UIClone", host.canvas(), true);
    clone->rectTransform()->SetAnchorMin({0.0f, 0.0f});
    clone->rectTransform()->SetAnchorMax({1.0f, 1.0f});
    clone->rectTransform()->SetSizeDelta({0.0f, 0.0f});
    return clone;
}

QuietDriver* AddDriver() {
    return engine::GameObject::Create("GameDriver")->AddComponent<QuietDriver>();
}

engine::RecordingAudioBackend* RecordAudio() {
    engine::RecordingAudioBackend* audio = &engine::RecordingAudioBackend::Install();
    AudioManager::Instance().Init();
    return audio;
}

std::vector<std::string> LiveWindowObjects(const engine::testing::Host& host) {
    std::vector<std::string> names;
    if (engine::GameObject* parent = host.Find("Canvas/UIClone"))
        for (const auto& child : parent->children())
            if (!child->IsDestroying()) names.push_back(child->name());
    return names;
}

glm::vec2 AtDistance(glm::vec2 from, glm::vec2 direction, float distance) {
    const glm::vec2 unit = glm::normalize(direction);
    glm::vec2 point = from + unit * distance;
    for (int i = 0; i < 64 && glm::distance(point, from) > distance; ++i) {
        point.x = std::nextafter(point.x, from.x);
        point.y = std::nextafter(point.y, from.y);
    }
    return point;
}

}  // namespace builtgame
