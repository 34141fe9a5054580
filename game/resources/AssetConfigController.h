// AssetConfigController: the settings asset with the resource version codes and the bundle
// groups, loaded from the built-in resource "Settings/AssetConfigController" (JSON) on first
// access and then held; run-time changes (UseAssetBundle) last until the application ends.
//
//   std::vector<std::string> names;
//   for (const BundleGroup& group : AssetConfigController::Instance()->Groups) ...
//
// JSON members are the fields below under their own names; "Groups" holds objects with
// "GroupName", "Version", "GroupIndex", "Paths" ([{"Path", "InInitialPacket"}]) and
// "UpdateWholeAB". Members of the wrong type keep their defaults, with an error log; a group or
// state that is not an object is skipped. Instance() is null (with an error) while the asset is
// missing and tries again on the next access.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "resources/BundleGroup.h"

class AssetConfigController {
public:
    static inline const std::string AssetConfigPath = "Settings/AssetConfigController";

    static AssetConfigController* Instance();
    static std::unique_ptr<AssetConfigController> FromJson(const std::string& text,
                                                           const std::string& origin);

    std::string RootVersion = "v1_0_0";
    std::string IOSRootVersion = "v1_0_0";
    std::string VersionCode = "1";
    std::string IOSVersionCode = "1";
    bool UseAssetBundle = false;
    std::vector<BundleGroup> Groups;
    std::vector<std::string> ActivityResPaths;
};
