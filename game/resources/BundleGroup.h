// BundleGroup: a named group of bundles from the settings asset "AssetConfigController", with the
// lists the first-run copy needs.
//
//   for (auto& group : AssetConfigController::Instance()->Groups)
//       for (auto& name : group.GetInInitialPacketPaths()) copy(name + ".ab");
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "resources/BundleState.h"

class BundleGroup {
public:
    std::string GroupName;
    std::string Version;
    std::int32_t GroupIndex = 0;
    std::vector<BundleState> Paths;
    bool UpdateWholeAB = false;

    // Every state's Path, unchanged, in list order.
    std::vector<std::string> GetBundlePaths() const;
    // The Paths of the shipped states in lower case: the bundle file names without ".ab".
    std::vector<std::string> GetInInitialPacketPaths() const;
    // `path` is a lower-case bundle file name with ".ab"; the first state whose lower-cased Path
    // equals it without the extension answers. False when none does.
    bool IsInInitialPacket(std::string_view path) const;
};
