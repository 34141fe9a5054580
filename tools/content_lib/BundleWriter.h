// Packs assets into one bundle file: a zip holding "bundle.json" (name and asset table) and the
// asset files. Members after bundle.json are sorted by file name, so the output is reproducible.
//
//   std::vector<content::BundleAsset> assets{{"circle", "sprite", "circle.png", pngBytes}};
//   auto bytes = content::WriteBundle("ui/pic/shap.ab", assets, error);
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace content {

struct BundleAsset {
    std::string name;  // lower case, unique in the bundle
    std::string type;  // "sprite", "audio", "text" or "template"
    std::string file;  // member name inside the archive
    std::vector<std::uint8_t> bytes;
};

std::optional<std::vector<std::uint8_t>> WriteBundle(const std::string& bundleName, std::vector<BundleAsset> assets,
                                                     std::string& error);

}  // namespace content
