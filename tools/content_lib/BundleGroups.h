// Expands the bundle groups of the settings file "AssetConfigController" against the bundles the
// content makes. A state's "Path" is a resource folder or a pattern with "*" (any characters,
// "/" included), compared without letter case; every bundle takes the first state that matches it.
//
//   auto groups = content::ExpandGroups(settingsJson, bundleFolders, "AssetConfigController.json", errors);
#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace content {

struct GroupState {
    std::string folder;  // as spelled in the content
    std::string bundle;  // lower case with ".ab"
    bool initial = false;
};

struct ExpandedGroup {
    std::string name;
    std::string version;
    bool updateWhole = false;
    std::vector<GroupState> states;
};

bool MatchesFolderPattern(const std::string& pattern, const std::string& folder);

// `folders` maps bundle name -> folder spelling. Fills `settings["Groups"][i]["Paths"]` with the
// expanded states; bundles in no group and states that name no bundle are errors.
std::vector<ExpandedGroup> ExpandGroups(nlohmann::ordered_json& settings, const std::map<std::string, std::string>& folders,
                                        const std::string& settingsFile, std::vector<std::string>& errors);

}  // namespace content
