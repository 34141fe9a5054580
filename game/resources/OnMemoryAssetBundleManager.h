// OnMemoryAssetBundleManager: the registry of loaded bundles, keyed by the name each bundle
// carries (its relative file name, lower case, with ".ab").
//
//   registry.AddAssetBundle(bundle, info);       // registered with count 0
//   auto again = registry.GetAssetBundle(name);  // a hit counts one more user
//   registry.Unload(name);                       // one user less; released once none is left
//
// The load that brings a bundle in holds it without counting; the release that load schedules
// gives that hold back. So Unload releases the engine bundle (keeping every asset already taken
// out) when the count drops below 0: a bundle nobody looked up again goes, a bundle looked up
// again stays until as many releases have come.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "resources/AssetBundleInfo.h"
#include "resources/OnMemoryAssetBundle.h"

class OnMemoryAssetBundleManager {
public:
    // Null bundles are ignored; a key already present is an error (logged, false).
    bool AddAssetBundle(const std::shared_ptr<engine::AssetBundle>& bundle, const AssetBundleInfo& info);
    std::shared_ptr<engine::AssetBundle> GetAssetBundle(std::string_view name);
    bool CheckAssetBundleExists(std::string_view name) const;
    std::vector<std::string> GetNoOnMemoryNames(const std::vector<std::string>& names) const;
    void Unload(std::string_view name);
    void Clear();

    // The registry key of a bundle: its own name, with "_" read as "/" when the version file
    // does not name it.
    static std::string KeyOf(const engine::AssetBundle& bundle, const AssetBundleInfo& info);

    std::map<std::string, std::unique_ptr<OnMemoryAssetBundle>, std::less<>> onMemoryAssetbundleDictionary;
};
