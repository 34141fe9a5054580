#include "BuiltContent.h"

#include <fstream>
#include <iterator>
#include <memory>

#include "data/TableManager.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "resources/AssetConfigController.h"
#include "resources/FilePathTools.h"
#include "resources/PathManager.h"
#include "resources/ResourcesManager.h"
#include "update/DownloadManager.h"
#include "update/VersionManager.h"

namespace fs = std::filesystem;

namespace builtcontent {

fs::path AppDir() {
    return KIDS_APP_DIR;
}

fs::path PackagedDir() {
    return AppDir() / "StreamingAssets" / FilePathTools::targetName;
}

fs::path DownloadDir() {
    return FilePathTools::persistentDataPath_Platform();
}

bool Use(engine::testing::Host& host) {
    if (!fs::is_regular_file(AppDir() / "Resources" / "Settings" / "AssetConfigController.json") ||
        !fs::is_directory(PackagedDir()))
        return false;
    engine::Application::SetDataPath(AppDir().string());
    engine::BuiltinResources::SetRoot((AppDir() / "Resources").string());
    TableManager::Instance().Clear();
    ForgetLoadedAssets();
    VersionManager::Instance().InitImmediately();
    host.logs().Clear();
    return AssetConfigController::Instance() != nullptr;
}

void ForgetLoadedAssets() {
    ResourcesManager::Instance().dicCacheObject.clear();
    ResourcesManager::Instance().AssetBundleCache().Clear();
    engine::AssetBundle::UnloadAll();
}

DownloadManager* AddDriver() {
    auto* driver = engine::GameObject::Create("GameDriver")->AddComponent<QuietDriver>();
    return driver->AddModule(std::make_shared<DownloadManager>()).get();
}

std::vector<std::string> InitialPacketNames() {
    std::vector<std::string> names;
    if (AssetConfigController* config = AssetConfigController::Instance())
        for (const BundleGroup& group : config->Groups)
            for (std::string& path : group.GetInInitialPacketPaths()) names.push_back(std::move(path));
    names.push_back(PathManager::Join(PathManager::dynSubPath, PathManager::DummyMaterialBundleName));
    return names;
}

bool RunUntil(engine::testing::Host& host, const std::function<bool()>& done, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done()) return true;
        host.Step();
    }
    return done();
}

std::vector<char> ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace builtcontent
