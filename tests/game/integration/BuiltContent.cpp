/*
 * Checks that the built content exists before pointing the game at it, then supplies the driver
 * with its download module, the initial packet's names and raw file bytes.
 */
#include "host/GameHost.h"
#include "BuiltContent.h"

#include <fstream>
#include <iterator>
#include <memory>

#include "data/TableManager.h"
#include "resources/AssetConfigController.h"
#include "resources/PathManager.h"
#include "update/DownloadManager.h"
#include "update/VersionManager.h"

namespace fs = std::filesystem;

namespace builtcontent {

bool Use(engine::testing::Host& host) {
    if (!fs::is_regular_file(builtgame::AppDir() / "Resources" / "Settings" / "AssetConfigController.json") ||
        !fs::is_directory(builtgame::PackagedDir()))
        return false;
    builtgame::PointAtBuiltContent();
    // Cleared between the switch and the Instance call, so later log counts leave out the switch
    // but include whatever that call logs.
    host.logs().Clear();
    return AssetConfigController::Instance() != nullptr;
}

DownloadManager* AddDriver() {
    builtgame::AddDriver();
    return GameHost::Instance().AddModule(std::make_shared<DownloadManager>()).get();
}

std::vector<std::string> InitialPacketNames() {
    std::vector<std::string> names;
    if (AssetConfigController* config = AssetConfigController::Instance())
        for (const BundleGroup& group : config->Groups)
            for (std::string& path : group.GetInInitialPacketPaths()) names.push_back(std::move(path));
    // Added outside the groups, so the list holds one name even with a null config or empty
    // groups.
    names.push_back(PathManager::Join(PathManager::dynSubPath, PathManager::DummyMaterialBundleName));
    return names;
}

std::vector<char> ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives an empty vector, just as an empty file does.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace builtcontent
