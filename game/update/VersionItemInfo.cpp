/*
 * Edits one group's bundle table and converts the group to and from JSON. Add keeps the entry
 * already there, while both Refresh forms let the new data win, which is what recording an update
 * needs. The conversions run inside those of VersionInfo, so a type error thrown here rejects the
 * whole version file in VersionInfo::Parse.
 */
#include "update/VersionItemInfo.h"

#include "engine/core/Log.h"

void VersionItemInfo::Add(const std::string& key, const AssetBundleInfo& value) {
    if (!AssetBundles.Insert(key, value)) engine::Log::Info("AssetBundle重名:", key);
}

void VersionItemInfo::Refresh(const BundleMap& remoteDict) {
    AssetBundles = remoteDict;
}

// Also adds the key when the group lacks it; Version and UpdateWholeGroup stay as they were.
void VersionItemInfo::Refresh(const std::string& key, const AssetBundleInfo& value) {
    AssetBundles[key] = value;
}

void to_json(nlohmann::ordered_json& json, const VersionItemInfo& item) {
    nlohmann::ordered_json bundles = nlohmann::ordered_json::object();
    for (const auto& [key, info] : item.AssetBundles) bundles[key] = info;
    json = nlohmann::ordered_json::object();
    json["AssetBundles"] = std::move(bundles);
    json["Version"] = item.Version;
    json["UpdateWholeGroup"] = item.UpdateWholeGroup;
}

void from_json(const nlohmann::ordered_json& json, VersionItemInfo& item) {
    item = VersionItemInfo{};
    if (json.is_null()) return;
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "a group must be an object", &json);
    if (auto it = json.find("AssetBundles"); it != json.end() && !it->is_null()) {
        if (!it->is_object())
            throw nlohmann::json::type_error::create(302, "\"AssetBundles\" must be an object", &*it);
        for (const auto& [key, entry] : it->items()) item.AssetBundles[key] = entry.get<AssetBundleInfo>();
    }
    if (auto it = json.find("Version"); it != json.end() && !it->is_null())
        item.Version = it->get<std::string>();
    // Only true or false is accepted: the number 1 throws instead of being read as true.
    if (auto it = json.find("UpdateWholeGroup"); it != json.end() && !it->is_null())
        item.UpdateWholeGroup = it->get<bool>();
}
