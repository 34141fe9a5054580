// VersionInfo: a version file: the resource root version ("v1_0_0") and its groups by name, in
// the order they were added (for a parsed file, the order in the file).
//
//   std::optional<VersionInfo> file = VersionInfo::Parse(text, "Version.txt");
//   std::string text = file->ToJson();   // compact, members in declaration order
//
// JSON form: {"Version":"v1_0_0","ResGroups":{"<group>":{"AssetBundles":{"<key>":{...}},
// "Version":"1","UpdateWholeGroup":false}}}, no white space, UTF-8 written as is.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "update/VersionItemInfo.h"

class VersionInfo {
public:
    using GroupMap = OrderedMap<VersionItemInfo>;

    std::string Version;
    GroupMap ResGroups;

    // nullopt, with an error log naming `origin`, for text that is not a version file.
    static std::optional<VersionInfo> Parse(std::string_view text, std::string_view origin);
    std::string ToJson() const;

    void Add(const std::string& key, const VersionItemInfo& value);
    std::vector<std::string> GetAssetBundlesByKey(const std::string& key) const;
    std::string GetAssetBundleByKeyAndName(const std::string& key, const std::string& name) const;
    std::string GetAssetBundleHash(const std::string& key, const std::string& name) const;

    bool operator==(const VersionInfo&) const = default;
};

void to_json(nlohmann::ordered_json& json, const VersionInfo& info);
void from_json(const nlohmann::ordered_json& json, VersionInfo& info);
