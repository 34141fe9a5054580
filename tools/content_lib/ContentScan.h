// Finds the resource files under the content roots and sorts them into bundles: one bundle per
// resource folder, named by the folder in lower case + ".ab", assets named by the file stem in
// lower case. Errors (two assets of one name, two folders that make one bundle name) name the files.
//
//   std::vector<std::string> errors;
//   auto bundles = content::ScanRoots({{"content/tables", "Config"}, {"build/gen/art", ""}}, errors);
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace content {

struct SourceRoot {
    std::filesystem::path dir;
    std::string prefix;                // resource folder the root stands for ("" for the top)
    std::vector<std::string> skipTop;  // top-level folders of the root that are not bundled
};

struct SourceFile {
    std::filesystem::path path;
    std::string asset;  // lower-case stem
    std::string type;   // sprite, audio, text, template
};

struct BundleSource {
    std::string name;               // "ui/pic/shap.ab"
    std::string folder;             // "UI/Pic/Shap", as spelled in the content
    std::vector<SourceFile> files;  // sorted by asset name
};

std::string ToLower(std::string text);
// sprite (.png), audio (.wav, .ogg), template (.json in a folder with a "Prefabs" or "Scenes"
// segment: a scene asset is a template whose root's children are the scene's roots),
// text (.xml, .txt, other .json); "" for files that are not resources.
std::string AssetTypeOf(const std::string& folder, const std::filesystem::path& file);

std::map<std::string, BundleSource> ScanRoots(const std::vector<SourceRoot>& roots,
                                              std::vector<std::string>& errors);

}  // namespace content
