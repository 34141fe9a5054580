// The whole content build: bundles from the content roots, their dependencies from the templates'
// sprite references, the version files, the packaged folder, the built-in resources and the
// server folder. Checks everything first and writes nothing when the content is bad.
//
//   content::ContentOptions options;
//   options.bundleRoots = {{"content/tables", "Config"}, {"build/gen/art", ""}};
//   options.builtinRoots = {{"build/gen/art_builtin", ""}};
//   options.settingsDir = "content/settings";
//   options.outDir = "build";
//   std::vector<std::string> errors;
//   bool ok = content::BuildContent(options, errors);
//
// Outputs (under outDir): app/Resources/ (built-ins, Settings/, versionfile/Version.txt),
// app/StreamingAssets/android/ (initial-packet bundles, DynRes/dummyMaterial.ab, pathfileother.json),
// server/android/ (Version.<VersionCode>.txt, <RootVersion>/<bundle>.ab), and with `nextRoots`
// server_next/android/ (the same layout for the newer version, whose new folders join groups by
// the settings' patterns).
// With `stringsDir` set, app/Resources/Strings/ holds the string tables.
// With `requiredChildren` set, the tables of the resource folder Config feed its table rules.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tools/content_lib/ContentScan.h"

namespace content {

struct ContentOptions {
    std::vector<SourceRoot> bundleRoots;
    // Folders copied into app/Resources/<second> (second "" for the top).
    std::vector<std::pair<std::filesystem::path, std::string>> builtinRoots;
    // Single files copied to app/Resources/<second> (a relative file path).
    std::vector<std::pair<std::filesystem::path, std::string>> builtinFiles;
    std::filesystem::path settingsDir;  // ConfigurationController.json, AssetConfigController.json
    // The children each window's controller needs (RequiredChildren.h); empty for no check.
    std::filesystem::path requiredChildren;
    // The string tables (StringTables.h), checked against every template and written to
    // app/Resources/Strings/<lang>.json; empty for none.
    std::filesystem::path stringsDir;
    std::filesystem::path outDir;
    // Folders (or "*" patterns) whose bundles the packaged set carries even where their group
    // leaves them to the server; the built settings then list them in the initial packet.
    std::vector<std::string> packagedFolders;
    // A newer content version for the resource server: these roots replace or add assets of
    // bundles (a new folder is a new bundle, grouped like any other), and the result goes to
    // server_next/android/ under `nextRootVersion`.
    std::vector<SourceRoot> nextRoots;
    std::string nextRootVersion;
};

inline constexpr const char* kPlatform = "android";
inline constexpr const char* kDummyMaterialFile = "DynRes/dummyMaterial.ab";

bool BuildContent(const ContentOptions& options, std::vector<std::string>& errors);

}  // namespace content
