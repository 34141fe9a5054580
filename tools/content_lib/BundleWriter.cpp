/*
 * Turns a list of assets into the bytes of one archive, in an order that does not depend on how
 * the caller listed them. The assets are sorted twice: by name for the table in bundle.json, then
 * by file name for the archive members.
 */
#include "tools/content_lib/BundleWriter.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "tools/content_lib/ZipWriter.h"

namespace content {

std::optional<std::vector<std::uint8_t>> WriteBundle(const std::string& bundleName, std::vector<BundleAsset> assets,
                                                     std::string& error) {
    std::sort(assets.begin(), assets.end(), [](const BundleAsset& a, const BundleAsset& b) { return a.name < b.name; });
    nlohmann::ordered_json table = nlohmann::ordered_json::object();
    for (const BundleAsset& asset : assets) {
        // Names are keys of the table, so a second asset with the same name would overwrite the
        // first entry.
        if (table.contains(asset.name)) {
            error = "two assets named \"" + asset.name + "\" in " + bundleName;
            return std::nullopt;
        }
        // ordered_json keeps insertion order, so the sort above decides the order of the table in
        // the text.
        table[asset.name] = {{"type", asset.type}, {"file", asset.file}};
    }
    nlohmann::ordered_json manifest;
    manifest["name"] = bundleName;
    manifest["assets"] = std::move(table);
    const std::string text = manifest.dump(1);

    ZipWriter zip;
    zip.Add("bundle.json", std::vector<std::uint8_t>(text.begin(), text.end()));
    std::sort(assets.begin(), assets.end(), [](const BundleAsset& a, const BundleAsset& b) { return a.file < b.file; });
    // The bytes are moved out, so assets must not be read after this loop.
    for (BundleAsset& asset : assets) zip.Add(asset.file, std::move(asset.bytes));
    return zip.Finish(error);
}

}  // namespace content
