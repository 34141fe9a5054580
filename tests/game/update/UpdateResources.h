// What an update needs around it in a test or a benchmark: built-in resources with a packaged
// version file and the two settings assets naming the server, and a driver with the download
// module.
//
//   update::UseResources(host.dataDir() / "Resources", packaged.ToJson(), "7", server.Url("/"));
//   update::StartDriver();
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "DriverFixture.h"
#include "TestFiles.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/core/GameObject.h"
#include "host/GameHost.h"
#include "update/DownloadManager.h"
#include "update/VersionManager.h"

namespace update {

// `settings`: more members of ConfigurationController.json, each with a leading comma.
inline void UseResources(const std::filesystem::path& resources, const std::string& packagedVersion,
                         const std::string& versionCode, const std::string& serverUrl,
                         const std::string& settings = "") {
    testfiles::Write(resources / "versionfile" / "Version.txt", packagedVersion);
    testfiles::Write(resources / "Settings" / "AssetConfigController.json",
                     R"({"VersionCode": ")" + versionCode + R"(", "UseAssetBundle": true, "Groups": []})");
    testfiles::Write(resources / "Settings" / "ConfigurationController.json",
                     R"({"ProjectModule": 0, "Res_Server_URL_Debug": ")" + serverUrl + "\"" + settings + "}");
    engine::BuiltinResources::SetRoot(resources.string());
    VersionManager::Instance().InitImmediately();
}

inline GameDriver* StartDriver() {
    GameDriver* driver = engine::GameObject::Create("GameDriver")->AddComponent<QuietDriver>();
    GameHost::Instance().AddModule(std::make_shared<DownloadManager>());
    return driver;
}

}  // namespace update
