/*
 * Converts between the version structs and their JSON text. Writing builds the tree from the
 * bundles outwards and dumps it; parsing walks the same levels back, filling in defaults for
 * absent members. The ordered JSON type carries the member order in both directions, so groups and
 * bundles come back in the order of the text.
 */
#include "tools/content_lib/VersionFile.h"

#include <nlohmann/json.hpp>

namespace content {

using nlohmann::ordered_json;

std::string WriteVersionJson(const VersionDoc& doc) {
    ordered_json groups = ordered_json::object();
    for (const GroupEntry& group : doc.groups) {
        ordered_json bundles = ordered_json::object();
        for (const BundleEntry& bundle : group.bundles) {
            // The order of these assignments is the order of the members in the output, so moving
            // a line changes the written bytes.
            ordered_json entry;
            entry["AssetBundleName"] = bundle.name;
            entry["DependenciesBundleNames"] = bundle.dependencies;
            entry["HashString"] = bundle.hash;
            entry["Crc"] = bundle.crc;
            // The name is both key and member. A second bundle of the same name in a group
            // replaces the first one's entry.
            bundles[bundle.name] = std::move(entry);
        }
        ordered_json item;
        item["AssetBundles"] = std::move(bundles);
        item["Version"] = group.version;
        item["UpdateWholeGroup"] = group.updateWholeGroup;
        groups[group.name] = std::move(item);
    }
    ordered_json root;
    root["Version"] = doc.version;
    root["ResGroups"] = std::move(groups);
    return root.dump();
}

std::optional<VersionDoc> ParseVersionJson(std::string_view text, std::string& error) {
    ordered_json root = ordered_json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    // An absent member takes its default, but one of the wrong type throws: "Version": 3 ends up
    // in the catch below and fails the whole parse.
    try {
        VersionDoc doc;
        doc.version = root.value("Version", std::string{});
        const ordered_json groups = root.value("ResGroups", ordered_json::object());  // kept: items() borrows it
        for (const auto& [groupName, item] : groups.items()) {
            GroupEntry group;
            group.name = groupName;
            group.version = item.value("Version", std::string{});
            group.updateWholeGroup = item.value("UpdateWholeGroup", false);
            const ordered_json bundles = item.value("AssetBundles", ordered_json::object());
            for (const auto& [key, entry] : bundles.items()) {
                BundleEntry bundle;
                bundle.name = entry.value("AssetBundleName", key);
                const auto deps = entry.find("DependenciesBundleNames");
                // Missing or non-array dependencies leave the list empty, while an array with a
                // non-string item throws and fails the parse.
                if (deps != entry.end() && deps->is_array()) bundle.dependencies = deps->get<std::vector<std::string>>();
                bundle.hash = entry.value("HashString", std::string{});
                bundle.crc = entry.value("Crc", std::uint32_t{0});
                group.bundles.push_back(std::move(bundle));
            }
            doc.groups.push_back(std::move(group));
        }
        return doc;
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

}  // namespace content
