// LoadedBundles: resolves a template's sprite path against the bundles in memory. The folder part
// names the bundle, the last part the asset: "UI/Pic/Shap/circle" -> bundle "ui/pic/shap.ab",
// asset "circle" (both lower case).
//
//   engine::AssetBundle::SetDefaultResolver(std::make_shared<engine::LoadedBundles>());
//
// This is also what bundle templates use when no resolver was set.
#pragma once

#include <string>

#include "engine/core/AssetResolver.h"

namespace engine {

class LoadedBundles : public AssetResolver {
public:
    std::shared_ptr<Sprite> ResolveSprite(std::string_view resourcePath) override;

    // "UI/Pic/Shap/circle" -> {"ui/pic/shap.ab", "circle"}; an empty bundle name for a path with no folder.
    static std::pair<std::string, std::string> Split(std::string_view resourcePath);
};

}  // namespace engine
