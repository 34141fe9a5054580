// BundleContents: a checked bundle archive and its bundle.json entries, not yet listed as loaded.
// Built off the main thread by the async load; internal to AssetBundle and AssetBundleRequest.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/assets/ZipArchive.h"

namespace engine {

struct BundleEntry {
    std::string type;  // sprite, audio, text, template, font
    std::string file;  // member path in the archive
};

struct BundleContents {
    std::string name;
    std::unique_ptr<ZipArchive> archive;
    std::map<std::string, BundleEntry> entries;
};

}  // namespace engine
