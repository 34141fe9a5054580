/*
 * Turns a version file's text into groups and bundles and back, and answers lookups by group and
 * bundle key. Parse hands the text to the JSON library, whose conversion runs from_json here and
 * then the one for each group; the JSON exceptions these throw end as Parse's nullopt. ToJson
 * takes the reverse path through to_json. Both directions use ordered_json, so the order of the
 * groups survives a load and a save.
 */
#include "update/VersionInfo.h"

#include "engine/core/Log.h"

std::optional<VersionInfo> VersionInfo::Parse(std::string_view text, std::string_view origin) {
    try {
        const auto json = nlohmann::ordered_json::parse(text);
        // from_json takes null as an empty file, so without this check the text "null" would pass
        // as a version file with no groups.
        if (!json.is_object())
            throw nlohmann::json::type_error::create(302, "the file is not an object", &json);
        return json.get<VersionInfo>();
    } catch (const nlohmann::json::exception& error) {
        engine::Log::Error("VersionInfo: ", origin, " is not a version file: ", error.what());
        return std::nullopt;
    }
}

std::string VersionInfo::ToJson() const {
    const nlohmann::ordered_json json = *this;
    // Names come from files we do not control; bad UTF-8 must not abort the save.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void VersionInfo::Add(const std::string& key, const VersionItemInfo& value) {
    if (!ResGroups.Insert(key, value)) engine::Log::Info("资源组重名:", key);
}

std::vector<std::string> VersionInfo::GetAssetBundlesByKey(const std::string& key) const {
    std::vector<std::string> keys;
    const VersionItemInfo* group = ResGroups.Find(key);
    if (!group) return keys;
    for (const auto& [bundleKey, info] : group->AssetBundles) keys.push_back(bundleKey);
    return keys;
}

// Looks up by map key but returns the entry's own AssetBundleName; empty means no group, no entry,
// or an entry without a name.
std::string VersionInfo::GetAssetBundleByKeyAndName(const std::string& key, const std::string& name) const {
    const VersionItemInfo* group = ResGroups.Find(key);
    if (!group || name.empty()) return {};
    const AssetBundleInfo* entry = group->AssetBundles.Find(name);
    return entry ? entry->AssetBundleName : std::string{};
}

// A miss gives an empty hash and an error log, while the two lookups above miss silently.
std::string VersionInfo::GetAssetBundleHash(const std::string& key, const std::string& name) const {
    const VersionItemInfo* group = ResGroups.Find(key);
    if (!group || name.empty()) {
        engine::Log::Error("GetAssetBundleHash error:", key, "->", name);
        return {};
    }
    const AssetBundleInfo* entry = group->AssetBundles.Find(name);
    if (!entry) {
        engine::Log::Error("GetAssetBundleHash error2:", key, "->", name);
        return {};
    }
    return entry->HashString;
}

void to_json(nlohmann::ordered_json& json, const VersionInfo& info) {
    nlohmann::ordered_json groups = nlohmann::ordered_json::object();
    for (const auto& [name, group] : info.ResGroups) groups[name] = group;
    json = nlohmann::ordered_json::object();
    json["Version"] = info.Version;
    json["ResGroups"] = std::move(groups);
}

void from_json(const nlohmann::ordered_json& json, VersionInfo& info) {
    // Starts from defaults so that a reused object keeps no old groups. A throw further down
    // leaves `info` half filled, which Parse never hands out because get() builds a fresh value.
    info = VersionInfo{};
    if (json.is_null()) return;
    if (!json.is_object())
        throw nlohmann::json::type_error::create(302, "a version file must be an object", &json);
    if (auto it = json.find("Version"); it != json.end() && !it->is_null())
        info.Version = it->get<std::string>();
    if (auto it = json.find("ResGroups"); it != json.end() && !it->is_null()) {
        if (!it->is_object())
            throw nlohmann::json::type_error::create(302, "\"ResGroups\" must be an object", &*it);
        for (const auto& [name, group] : it->items()) info.ResGroups[name] = group.get<VersionItemInfo>();
    }
}
