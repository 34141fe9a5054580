/*
 * Turns scanned source folders into zip bundles and writes them with their version files,
 * settings, string tables and built-in resources. `BuildContent` drives it in stages: scan and
 * check the sources, expand the groups, pack the bundles in memory, merge an optional newer
 * version, describe the results, then write. The stages share one error list and compare its size
 * with the size at the start, so problems are gathered within a stage and stop the build at its
 * end. The output folders are not touched until the checks and the packing have passed.
 */
#include "tools/content_lib/ContentBuild.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "tools/content_lib/BundleGroups.h"
#include "tools/content_lib/BundleWriter.h"
#include "tools/content_lib/Digest.h"
#include "tools/content_lib/FileIO.h"
#include "tools/content_lib/RequiredChildren.h"
#include "tools/content_lib/SpriteRefs.h"
#include "tools/content_lib/StringTables.h"
#include "tools/content_lib/VersionFile.h"

namespace content {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

// A packed bundle kept in memory, so that the digests in the version files are taken from the very
// bytes that are written to the server and packaged folders.
struct BuiltBundle {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::vector<std::string> dependencies;
};

// With `LeafOf` this splits a resource path: "ui/pic/uiduck/duck" gives "ui/pic/uiduck" here and
// "duck" there. A path without a slash has an empty folder and is all leaf.
std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash);
}

std::string LeafOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Changes separators only. Letter case is kept, because built-in sprites are compared by case, and
// callers that need lower case convert it themselves.
std::string Normalized(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

// Dependencies of each bundle: the other bundles its templates take sprites from, sorted.
std::map<std::string, std::vector<std::string>> ResolveTemplates(
    const std::map<std::string, BundleSource>& bundles, std::vector<std::string>& errors) {
    // Filled from all bundles before any template is looked at, since a template may use a sprite
    // of a bundle that comes later in the map.
    std::set<std::string> sprites;  // "bundle.ab:asset"
    for (const auto& [name, bundle] : bundles)
        for (const SourceFile& file : bundle.files)
            if (file.type == "sprite") sprites.insert(name + ":" + file.asset);

    std::map<std::string, std::vector<std::string>> dependencies;
    for (const auto& [name, bundle] : bundles) {
        // A set, so a bundle used by many sprites is listed once and the order does not change
        // between builds.
        std::set<std::string> deps;
        for (const SourceFile& file : bundle.files) {
            if (file.type != "template") continue;
            std::string error;
            auto refs = SpriteRefsOfFile(file.path, error);
            if (!refs) {
                errors.push_back(file.path.string() + ": " + error);
                continue;
            }
            for (const std::string& ref : *refs) {
                // Bundle and asset names are lower case, so the reference is lowered before the
                // lookup. "UI/Pic/UIDuck/Duck" becomes "ui/pic/uiduck/duck", its bundle
                // "ui/pic/uiduck.ab", and the key searched for is "ui/pic/uiduck.ab:duck".
                const std::string key = ToLower(Normalized(ref));
                const std::string target = FolderOf(key) + ".ab";
                if (!sprites.count(target + ":" + LeafOf(key))) {
                    errors.push_back(file.path.string() + ": the sprite \"" + ref +
                                     "\" does not exist (no sprite \"" + LeafOf(key) + "\" in bundle " +
                                     target + ")");
                    continue;
                }
                // A bundle does not depend on itself, so sprites from the template's own folder
                // add nothing.
                if (target != name) deps.insert(target);
            }
        }
        // Stored for bundles without templates too, as an empty list.
        dependencies[name] = {deps.begin(), deps.end()};
    }
    return dependencies;
}

// Built-in files by their path under Resources/; their templates resolve sprites among them.
std::map<std::string, fs::path> CollectBuiltins(const ContentOptions& options,
                                                std::vector<std::string>& errors) {
    std::map<std::string, fs::path> files;
    auto add = [&](const std::string& rel, const fs::path& source) {
        // `emplace` keeps the first source when two claim the same path, and the message names
        // both. `it` points to the entry already there, which is why its source can be shown.
        auto [it, added] = files.emplace(rel, source);
        if (!added)
            errors.push_back(source.string() + ": the built-in resource " + rel + " also comes from " +
                             it->second.string());
    };
    for (const auto& [dir, dest] : options.builtinRoots) {
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;  // an optional folder (no built-in templates yet)
        // Collected and sorted before being added, because directory order is unspecified.
        // Otherwise the file that counts as first in a duplicate could differ between machines.
        // Markdown notes are left out.
        std::vector<fs::path> found;
        for (auto it = fs::recursive_directory_iterator(dir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file() && it->path().extension() != ".md") found.push_back(it->path());
        std::sort(found.begin(), found.end());
        for (const fs::path& file : found) {
            // `generic_string` gives forward slashes on every platform, which the "Settings/"
            // prefix tests and the sprite names rely on. With dest "Prefabs", the file UI/A.json
            // is stored as "Prefabs/UI/A.json".
            std::string rel = fs::relative(file, dir).generic_string();
            add(dest.empty() ? rel : dest + "/" + rel, file);
        }
    }
    // Single files go through the same `add`, so they cannot silently replace a file that came
    // from a folder.
    for (const auto& [file, rel] : options.builtinFiles) add(rel, file);

    // Sprite names are the paths without their extension: "UI/Duck.png" becomes "UI/Duck". Only
    // the extension is compared without case, so a built-in reference must match the spelling of
    // the file, unlike a reference into a bundle.
    std::set<std::string> sprites;
    for (const auto& [rel, source] : files)
        if (ToLower(fs::path(rel).extension().string()) == ".png")
            sprites.insert(fs::path(rel).replace_extension().generic_string());
    for (const auto& [rel, source] : files) {
        // Any other .json is taken for a template, while those under Settings/ are plain data and
        // hold no sprite references. `TemplateFiles` applies the same test, and the two must stay
        // in step.
        if (fs::path(rel).extension() != ".json" || rel.starts_with("Settings/")) continue;
        std::string error;
        auto refs = SpriteRefsOfFile(source, error);
        if (!refs) {
            errors.push_back(source.string() + ": " + error);
            continue;
        }
        for (const std::string& ref : *refs)
            if (!sprites.count(Normalized(ref)))
                errors.push_back(source.string() + ": the sprite \"" + ref + "\" is not a built-in resource");
    }
    return files;
}

// Reads a settings file that must be a JSON object. Each failure adds an error as well as
// returning nothing, which lets `BuildContent` test the error list alone before it uses the
// result.
std::optional<ordered_json> ReadJson(const fs::path& file, std::vector<std::string>& errors) {
    auto bytes = ReadFileBytes(file);
    if (!bytes) {
        errors.push_back(file.string() + ": cannot read the file");
        return std::nullopt;
    }
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value. The
    // ordered type keeps the keys in file order when the settings are written out again.
    ordered_json doc = ordered_json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        errors.push_back(file.string() + ": not a JSON object");
        return std::nullopt;
    }
    return doc;
}

// Reads a bundle's files and zips them. One unreadable file gives up the whole bundle, so there is
// never a bundle with an asset missing. The dependencies are not put into the archive; they only
// travel along for the version file.
std::optional<BuiltBundle> PackBundle(const BundleSource& source, std::vector<std::string> dependencies,
                                      std::vector<std::string>& errors) {
    std::vector<BundleAsset> assets;
    for (const SourceFile& file : source.files) {
        auto bytes = ReadFileBytes(file.path);
        if (!bytes) {
            errors.push_back(file.path.string() + ": cannot read the file");
            return std::nullopt;
        }
        assets.push_back({file.asset, file.type, file.path.filename().string(), std::move(*bytes)});
    }
    std::string error;
    auto bytes = WriteBundle(source.name, std::move(assets), error);
    if (!bytes) {
        errors.push_back(source.name + ": " + error);
        return std::nullopt;
    }
    return BuiltBundle{source.name, std::move(*bytes), std::move(dependencies)};
}

// Every template, bundled or built in.
std::vector<fs::path> TemplateFiles(const std::map<std::string, BundleSource>& bundles,
                                    const std::map<std::string, fs::path>& builtins) {
    std::vector<fs::path> templates;
    for (const auto& [name, bundle] : bundles)
        for (const SourceFile& file : bundle.files)
            if (file.type == "template") templates.push_back(file.path);
    for (const auto& [rel, source] : builtins)
        if (fs::path(rel).extension() == ".json" && !rel.starts_with("Settings/"))
            templates.push_back(source);
    return templates;
}

// The tables (Config/*.xml by lower-case name) and every template.
void CheckWindowChildren(const ContentOptions& options, const std::map<std::string, BundleSource>& bundles,
                         const std::map<std::string, fs::path>& builtins, std::vector<std::string>& errors) {
    // Only bundles whose folder is spelled exactly "Config" supply tables. `emplace` keeps the
    // first file if an asset name comes twice.
    std::map<std::string, fs::path> tables;
    for (const auto& [name, bundle] : bundles)
        for (const SourceFile& file : bundle.files)
            if (bundle.folder == "Config" && ToLower(file.path.extension().string()) == ".xml")
                tables.emplace(file.asset, file.path);
    CheckRequiredChildren(options.requiredChildren, tables, TemplateFiles(bundles, builtins), errors);
}

// The expanded "Paths" of each group are in the order of the group's states.
void PackageFolders(const std::vector<std::string>& patterns, std::vector<ExpandedGroup>& groups,
                    ordered_json& settings) {
    // Indexes are used because a state and its JSON twin at Groups[g].Paths[s] are changed
    // together.
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (std::size_t s = 0; s < groups[g].states.size(); ++s) {
            GroupState& state = groups[g].states[s];
            const bool wanted = std::any_of(patterns.begin(), patterns.end(), [&](const std::string& pattern) {
                return MatchesFolderPattern(pattern, state.folder);
            });
            // Patterns can only add to the packaged set; a state that is already initial stays so
            // even when no pattern matches it.
            if (!wanted || state.initial) continue;
            state.initial = true;
            // Both copies matter: `state.initial` decides which files are shipped, and this flag
            // goes into the settings file written to Resources.
            settings["Groups"][g]["Paths"][s]["InInitialPacket"] = true;
        }
}

// Empties the folder, so that bundles which no longer exist do not linger from an earlier build.
void ResetFolder(const fs::path& dir) {
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
}

}  // namespace

bool BuildContent(const ContentOptions& options, std::vector<std::string>& errors) {
    // The caller's list may already hold entries, so success means that this call added none.
    const std::size_t errorsBefore = errors.size();
    const auto bundles = ScanRoots(options.bundleRoots, errors);
    auto dependencies = ResolveTemplates(bundles, errors);
    const auto builtins = CollectBuiltins(options, errors);
    // Needs the finished scans of both bundles and built-ins, as a template may come from either.
    if (!options.requiredChildren.empty()) CheckWindowChildren(options, bundles, builtins, errors);
    std::optional<StringTables> strings;
    if (!options.stringsDir.empty()) {
        strings = ReadStringTables(options.stringsDir, errors);
        if (strings) CheckTemplateTexts(*strings, TemplateFiles(bundles, builtins), errors);
    }

    const fs::path assetConfigFile = options.settingsDir / "AssetConfigController.json";
    const fs::path configurationFile = options.settingsDir / "ConfigurationController.json";
    // Both files are read before either result is tested, so mistakes in both are reported in one
    // run.
    auto assetConfig = ReadJson(assetConfigFile, errors);
    auto configuration = ReadJson(configurationFile, errors);
    std::map<std::string, std::string> folders;
    for (const auto& [name, bundle] : bundles) folders[name] = bundle.folder;
    std::vector<ExpandedGroup> groups;
    // The settings as written, before their patterns are expanded: the newer version's folders
    // are grouped by the same patterns.
    const nlohmann::ordered_json settingsAsWritten = assetConfig ? *assetConfig : nlohmann::ordered_json{};
    // Writes the expanded paths into `*assetConfig`, which is why the copy above has to be taken
    // first.
    if (assetConfig) groups = ExpandGroups(*assetConfig, folders, assetConfigFile.string(), errors);
    // Past this point `assetConfig` and `configuration` hold values, because a failed read has
    // added an error. The unchecked dereferences below depend on this return.
    if (errors.size() != errorsBefore) return false;
    // Must follow the expansion, since it marks single folders and not patterns.
    PackageFolders(options.packagedFolders, groups, *assetConfig);

    std::map<std::string, BuiltBundle> built;
    for (const auto& [name, source] : bundles) {
        auto bundle = PackBundle(source, dependencies[name], errors);
        if (bundle) built.emplace(name, std::move(*bundle));
    }
    std::string error;
    // A bundle with one small fixed text. It is shipped in the packaged folder and its path file
    // but belongs to no group, so the version files do not mention it.
    auto dummy = WriteBundle("dynres/dummymaterial.ab",
                             {{"dummy", "text", "dummy.txt", {'d', 'u', 'm', 'm', 'y', '\n'}}}, error);
    if (!dummy) errors.push_back(std::string(kDummyMaterialFile) + ": " + error);
    if (errors.size() != errorsBefore) return false;

    // The newer version: the overlay's assets replace those of the same name in their bundle, and
    // its new folders become new bundles, grouped by the settings' patterns.
    std::map<std::string, BuiltBundle> nextBuilt;
    std::vector<ExpandedGroup> nextGroups;
    if (!options.nextRoots.empty()) {
        // Starts from the current bundles, so those the overlay does not touch keep the same bytes
        // and therefore the same digests.
        nextBuilt = built;
        std::map<std::string, std::string> nextFolders = folders;
        for (const auto& [name, overlay] : ScanRoots(options.nextRoots, errors)) {
            auto base = bundles.find(name);
            if (base == bundles.end()) {
                nextFolders[name] = overlay.folder;
                if (auto bundle = PackBundle(overlay, {}, errors)) nextBuilt[name] = std::move(*bundle);
                continue;
            }
            // Works on a copy, as the current version is still described from the original. With
            // base assets dog and cat and an overlay of dog and cow, the result is the new dog,
            // the old cat and an added cow.
            BundleSource merged = base->second;
            for (const SourceFile& file : overlay.files) {
                auto same = std::find_if(merged.files.begin(), merged.files.end(),
                                         [&](const SourceFile& f) { return f.asset == file.asset; });
                if (same != merged.files.end())
                    *same = file;
                else
                    merged.files.push_back(file);
            }
            if (auto bundle = PackBundle(merged, dependencies[name], errors))
                nextBuilt[name] = std::move(*bundle);
        }
        // Expands from the unexpanded copy: `*assetConfig` by now lists only the current folders,
        // so a new folder would match no pattern there.
        nlohmann::ordered_json nextSettings = settingsAsWritten;
        nextGroups =
            ExpandGroups(nextSettings, nextFolders, assetConfigFile.string() + " (newer version)", errors);
        // The version names the folder of the newer bundles and goes into their version file, so
        // it has no default.
        if (options.nextRootVersion.empty()) errors.push_back("the newer version needs a root version");
    }
    // The last check before anything on disk is changed.
    if (errors.size() != errorsBefore) return false;

    // With neither key in the settings, the bundles go to a folder v1_0_0 and the version file is
    // called Version.1.txt.
    const std::string rootVersion = assetConfig->value("RootVersion", std::string{"v1_0_0"});
    const std::string versionCode = assetConfig->value("VersionCode", std::string{"1"});
    VersionDoc server{rootVersion, {}};
    VersionDoc packaged{rootVersion, {}};
    VersionDoc next{options.nextRootVersion, {}};
    std::vector<std::string> initialFiles;
    const auto entryOf = [](const BuiltBundle& bundle) {
        return BundleEntry{bundle.name, bundle.dependencies, Md5Hex(bundle.bytes), Crc32(bundle.bytes)};
    };
    // Builds two descriptions of each group: the server's lists all its bundles, the packaged one
    // only the initial ones. A group of three states with one initial gets three entries and one.
    // A group without initial states still appears in the packaged file, with an empty list.
    for (const ExpandedGroup& group : groups) {
        GroupEntry full{group.name, group.version, group.updateWhole, {}};
        GroupEntry shipped{group.name, group.version, group.updateWhole, {}};
        for (const GroupState& state : group.states) {
            // `at` finds the bundle because expansion rejects states that name no bundle and a
            // failed packing has already returned.
            const BundleEntry entry = entryOf(built.at(state.bundle));
            full.bundles.push_back(entry);
            if (state.initial) {
                shipped.bundles.push_back(entry);
                initialFiles.push_back(entry.name);
            }
        }
        server.groups.push_back(std::move(full));
        packaged.groups.push_back(std::move(shipped));
    }
    // Without overlay roots `nextGroups` is empty and this adds nothing.
    for (const ExpandedGroup& group : nextGroups) {
        GroupEntry newer{group.name, group.version, group.updateWhole, {}};
        for (const GroupState& state : group.states)
            newer.bundles.push_back(entryOf(nextBuilt.at(state.bundle)));
        next.groups.push_back(std::move(newer));
    }

    const fs::path resources = options.outDir / "app" / "Resources";
    const fs::path streaming = options.outDir / "app" / "StreamingAssets" / kPlatform;
    const fs::path serverDir = options.outDir / "server" / kPlatform;
    ResetFolder(resources);
    ResetFolder(streaming);
    ResetFolder(serverDir);

    // Records a failed write and carries on, so the rest of the output is still tried and each
    // failing path is reported.
    auto write = [&](const fs::path& path, std::span<const std::uint8_t> bytes) {
        std::string err;
        if (!WriteFileBytes(path, bytes, err)) errors.push_back(err);
    };
    auto writeText = [&](const fs::path& path, const std::string& text) {
        write(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    };

    // The server gets all bundles under a folder named after the version, while the packaged
    // folder takes only the initial ones, without a version folder.
    for (const auto& [name, bundle] : built) write(serverDir / rootVersion / name, bundle.bytes);
    for (const std::string& name : initialFiles) write(streaming / name, built.at(name).bytes);
    write(streaming / kDummyMaterialFile, *dummy);
    ordered_json pathFile;
    pathFile["Version"] = rootVersion;
    // Lists what was put into the packaged folder, so it must stay in step with the two writes
    // above, the dummy bundle included.
    pathFile["Bundles"] = initialFiles;
    pathFile["Bundles"].push_back(kDummyMaterialFile);
    writeText(streaming / "pathfileother.json", pathFile.dump(1) + "\n");

    writeText(serverDir / ("Version." + versionCode + ".txt"), WriteVersionJson(server));
    const fs::path nextDir = options.outDir / "server_next" / kPlatform;
    // Done even when there is no newer version, so one from an earlier run does not stay behind.
    ResetFolder(nextDir);
    if (!nextBuilt.empty()) {
        for (const auto& [name, bundle] : nextBuilt)
            write(nextDir / options.nextRootVersion / name, bundle.bytes);
        writeText(nextDir / ("Version." + versionCode + ".txt"), WriteVersionJson(next));
    }
    // Carries the same root version as the server's file but lists only the shipped bundles, so
    // comparing the two shows which ones are still to be fetched.
    writeText(resources / "versionfile" / "Version.txt", WriteVersionJson(packaged));
    // Written from memory and not copied, because the groups now hold expanded paths and the flags
    // set by `PackageFolders`.
    writeText(resources / "Settings" / "AssetConfigController.json", assetConfig->dump(2) + "\n");
    writeText(resources / "Settings" / "ConfigurationController.json", configuration->dump(2) + "\n");
    if (strings)
        for (const auto& [language, table] : strings->languages)
            writeText(resources / "Strings" / (language + ".json"), nlohmann::json(table).dump(1) + "\n");
    for (const auto& [rel, source] : builtins) {
        // `CollectBuiltins` read only the templates, so an image or font that cannot be read first
        // shows up here, and the others are still copied.
        auto bytes = ReadFileBytes(source);
        if (!bytes) {
            errors.push_back(source.string() + ": cannot read the file");
            continue;
        }
        write(resources / rel, *bytes);
    }
    // A failure while writing also returns false, but by then the old output is gone and the new
    // one may be incomplete.
    return errors.size() == errorsBefore;
}

}  // namespace content
