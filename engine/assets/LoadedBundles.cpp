/*
 * Turns a sprite path into a bundle name and an asset name, then asks the loaded bundle for that
 * sprite.
 */
#include "engine/assets/LoadedBundles.h"

#include <algorithm>
#include <cctype>

#include "engine/assets/AssetBundle.h"
#include "engine/core/Log.h"

namespace engine {

std::pair<std::string, std::string> LoadedBundles::Split(std::string_view resourcePath) {
    std::string path(resourcePath);
    std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return {"", path};
    return {path.substr(0, slash) + ".ab", path.substr(slash + 1)};
}

std::shared_ptr<Sprite> LoadedBundles::ResolveSprite(std::string_view resourcePath) {
    const auto [bundleName, assetName] = Split(resourcePath);
    // A path with no folder names no bundle, so it resolves to null without a lookup.
    const auto bundle = bundleName.empty() ? nullptr : AssetBundle::GetLoaded(bundleName);
    if (!bundle || !bundle->Contains(assetName)) return nullptr;
    auto sprite = bundle->Load<Sprite>(assetName);
    // Keeps the path as the caller wrote it, not the lower-case form.
    if (sprite && sprite->resourcePath.empty()) sprite->resourcePath = std::string(resourcePath);
    return sprite;
}

}  // namespace engine
