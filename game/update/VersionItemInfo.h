// VersionItemInfo: one group of a version file: its bundles keyed by relative file name (lower
// case, with ".ab"), in insertion order, the group's version and whether it updates as a whole.
//
//   VersionItemInfo group;
//   group.Add("config.ab", info);            // a second "config.ab" is logged and ignored
//   for (auto& [key, bundle] : group.AssetBundles) ...
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "resources/AssetBundleInfo.h"
#include "update/OrderedMap.h"

class VersionItemInfo {
public:
    using BundleMap = OrderedMap<AssetBundleInfo>;

    BundleMap AssetBundles;
    std::string Version;
    bool UpdateWholeGroup = false;

    void Add(const std::string& key, const AssetBundleInfo& value);
    // Replaces every entry by those of `remoteDict`, in its order.
    void Refresh(const BundleMap& remoteDict);
    void Refresh(const std::string& key, const AssetBundleInfo& value);

    bool operator==(const VersionItemInfo&) const = default;
};

void to_json(nlohmann::ordered_json& json, const VersionItemInfo& item);
// Unknown members are ignored and missing or null ones keep their defaults; a member of the
// wrong type throws nlohmann::json::exception.
void from_json(const nlohmann::ordered_json& json, VersionItemInfo& item);
