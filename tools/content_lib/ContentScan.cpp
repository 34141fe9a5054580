/*
 * Turns folders of loose files into a map of bundles keyed by bundle name. Each root is walked
 * first and its paths collected and sorted; a second loop then derives the resource folder, type
 * and asset name of each path and appends it to its bundle. The map is shared by the roots, so two
 * roots can fill one bundle, and the first file to claim a name keeps it. Problems go to the
 * caller's error list while the scan carries on, so that list tells whether files were left out.
 */
#include "tools/content_lib/ContentScan.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace content {

namespace fs = std::filesystem;

std::string ToLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string AssetTypeOf(const std::string& folder, const fs::path& file) {
    const std::string ext = ToLower(file.extension().string());
    if (ext == ".png") return "sprite";
    if (ext == ".wav" || ext == ".ogg") return "audio";
    if (ext == ".xml" || ext == ".txt") return "text";
    if (ext == ".json") {
        // The added slashes make whole segments match at either end: "UI/Prefabs" becomes
        // "/UI/Prefabs/" and matches, "UI/MyPrefabs" does not. Case counts here, unlike in the
        // extension.
        const std::string segments = "/" + folder + "/";
        const bool objects =
            segments.find("/Prefabs/") != std::string::npos || segments.find("/Scenes/") != std::string::npos;
        return objects ? "template" : "text";
    }
    return "";
}

std::map<std::string, BundleSource> ScanRoots(const std::vector<SourceRoot>& roots,
                                              std::vector<std::string>& errors) {
    std::map<std::string, BundleSource> bundles;
    for (const SourceRoot& root : roots) {
        std::error_code ec;
        if (!fs::is_directory(root.dir, ec)) {
            errors.push_back(root.dir.string() + ": content folder not found");
            continue;
        }
        std::vector<fs::path> files;
        for (auto it = fs::recursive_directory_iterator(root.dir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            const fs::path rel = fs::relative(it->path(), root.dir);
            const std::string top = rel.begin()->string();
            if (top.starts_with(".") || top == "node_modules" ||
                std::find(root.skipTop.begin(), root.skipTop.end(), top) != root.skipTop.end()) {
                // The `continue` alone would skip just this entry; the walk would still descend
                // into the folder.
                if (it->is_directory()) it.disable_recursion_pending();
                continue;
            }
            if (it->is_regular_file()) files.push_back(it->path());
        }
        if (ec) errors.push_back(root.dir.string() + ": " + ec.message());
        // Directory order is unspecified; sorting makes it repeatable which of two clashing files
        // is kept and which is reported.
        std::sort(files.begin(), files.end());

        for (const fs::path& file : files) {
            const fs::path rel = fs::relative(file, root.dir);
            std::string folder = rel.parent_path().generic_string();
            // With the prefix "Config", a file at the top of the root gets the folder "Config" and
            // one in "a/b" gets "Config/a/b".
            if (!root.prefix.empty()) folder = folder.empty() ? root.prefix : root.prefix + "/" + folder;
            const std::string type = AssetTypeOf(folder, file);
            if (type.empty()) continue;  // READMEs and other notes travel with the content, not in bundles
            if (folder.empty()) {
                errors.push_back(file.string() +
                                 ": a resource must sit in a folder (its bundle is the folder)");
                continue;
            }
            const std::string name = ToLower(folder) + ".ab";
            auto [it, added] = bundles.try_emplace(name);
            BundleSource& bundle = it->second;
            if (added) {
                bundle.name = name;
                bundle.folder = folder;
            } else if (bundle.folder != folder) {
                // `files.front()` exists here: the file that creates a bundle finds no asset to
                // clash with, so it is always added.
                errors.push_back(file.string() + ": folder \"" + folder + "\" and folder \"" + bundle.folder +
                                 "\" (" + bundle.files.front().path.string() + ") both make the bundle " +
                                 name);
                continue;
            }
            // The extension is dropped, so "dog.png" and "Dog.wav" in one folder clash.
            const std::string asset = ToLower(file.stem().string());
            auto same = std::find_if(bundle.files.begin(), bundle.files.end(),
                                     [&](const SourceFile& f) { return f.asset == asset; });
            if (same != bundle.files.end()) {
                errors.push_back(file.string() + ": two assets named \"" + asset + "\" in " + name +
                                 " (the other is " + same->path.string() + ")");
                continue;
            }
            bundle.files.push_back({file, asset, type});
        }
    }
    for (auto& [name, bundle] : bundles) {
        std::sort(bundle.files.begin(), bundle.files.end(),
                  [](const SourceFile& a, const SourceFile& b) { return a.asset < b.asset; });
    }
    return bundles;
}

}  // namespace content
