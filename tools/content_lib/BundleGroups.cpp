/*
 * Assigns bundles to the groups of the settings by matching their folders against path patterns.
 * ExpandGroups walks groups and states in file order, and a shared set of taken bundles lets the
 * first matching state win. It builds the typed groups and rewrites the JSON in the same pass,
 * which keeps the two in step. Bundles left over at the end become errors.
 */
#include "tools/content_lib/BundleGroups.h"

#include <set>

#include "tools/content_lib/ContentScan.h"

namespace content {
namespace {

bool Match(const char* p, const char* s) {
    if (*p == '\0') return *s == '\0';
    if (*p == '*') return Match(p + 1, s) || (*s != '\0' && Match(p, s + 1));
    return *s != '\0' && *p == *s && Match(p + 1, s + 1);
}

}  // namespace

bool MatchesFolderPattern(const std::string& pattern, const std::string& folder) {
    const std::string p = ToLower(pattern), s = ToLower(folder);
    return Match(p.c_str(), s.c_str());
}

std::vector<ExpandedGroup> ExpandGroups(nlohmann::ordered_json& settings, const std::map<std::string, std::string>& folders,
                                        const std::string& settingsFile, std::vector<std::string>& errors) {
    std::vector<ExpandedGroup> groups;
    if (!settings.contains("Groups") || !settings["Groups"].is_array()) {
        errors.push_back(settingsFile + ": no \"Groups\" array");
        return groups;
    }
    std::set<std::string> taken;
    // Taken by reference because "Paths" is replaced in the caller's document below.
    for (auto& groupJson : settings["Groups"]) {
        ExpandedGroup group;
        group.name = groupJson.value("GroupName", std::string{});
        group.version = groupJson.value("Version", std::string{"1"});
        group.updateWhole = groupJson.value("UpdateWholeAB", false);
        nlohmann::ordered_json expanded = nlohmann::ordered_json::array();
        for (const auto& state : groupJson.value("Paths", nlohmann::ordered_json::array())) {
            const std::string pattern = state.value("Path", std::string{});
            const bool initial = state.value("InInitialPacket", false);
            const bool wildcard = pattern.find('*') != std::string::npos;
            bool any = false;
            for (const auto& [bundle, folder] : folders) {
                if (!MatchesFolderPattern(pattern, folder)) continue;
                // Set before the taken check, so a state whose folders all went to earlier states
                // is not reported as naming nothing.
                any = true;
                if (!taken.insert(bundle).second) continue;
                // The state and its JSON entry are added together, so index s means the same
                // folder in both; PackageFolders in ContentBuild.cpp depends on that.
                group.states.push_back({folder, bundle, initial});
                expanded.push_back({{"Path", folder}, {"InInitialPacket", initial}});
            }
            // A pattern with "*" may match nothing; a plain folder name without resources is taken
            // as an error.
            if (!any && !wildcard) {
                errors.push_back(settingsFile + ": group \"" + group.name + "\" names the folder \"" + pattern +
                                 "\", which holds no resources");
            }
        }
        groupJson["Paths"] = std::move(expanded);
        groups.push_back(std::move(group));
    }
    for (const auto& [bundle, folder] : folders) {
        if (!taken.count(bundle))
            errors.push_back(settingsFile + ": the bundle " + bundle + " (folder \"" + folder + "\") is in no group");
    }
    return groups;
}

}  // namespace content
