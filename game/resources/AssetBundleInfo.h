// AssetBundleInfo: what a version file knows of one bundle (its name, the bundles it depends on
// in load order, its content hash and CRC). A value record; the default means "nothing known".
//
//   AssetBundleInfo info = VersionManager::Instance().GetAssetBundleInfo("ui/pic/uistudy.ab");
//   if (info.DependenciesBundleNames) for (auto& dep : *info.DependenciesBundleNames) ...
//
// JSON form (members in this order): {"AssetBundleName":..,"DependenciesBundleNames":[..] or
// null,"HashString":..,"Crc":<unsigned 32-bit>}. Reading ignores unknown members and keeps
// defaults for missing or null ones; a member of the wrong type throws nlohmann::json::exception.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct AssetBundleInfo {
    std::string AssetBundleName;
    // Absent (null in the file) and empty are both "no dependencies"; the file keeps which it was.
    std::optional<std::vector<std::string>> DependenciesBundleNames;
    std::string HashString;
    std::uint32_t Crc = 0;

    bool operator==(const AssetBundleInfo&) const = default;
};

void to_json(nlohmann::ordered_json& json, const AssetBundleInfo& info);
void from_json(const nlohmann::ordered_json& json, AssetBundleInfo& info);
