// AssetResolver: turns a resource path named by a template ("UI/Pic/Shap/circle") into an asset.
// Bundles resolve against the bundles in memory, built-in templates against Resources/.
#pragma once

#include <memory>
#include <string_view>

namespace engine {

class Sprite;

class AssetResolver {
public:
    virtual ~AssetResolver() = default;
    // Null (the caller logs) when the path names nothing.
    virtual std::shared_ptr<Sprite> ResolveSprite(std::string_view resourcePath) = 0;
};

// Resolves nothing: for templates that name no sprites, and for tests.
class NullAssetResolver : public AssetResolver {
public:
    std::shared_ptr<Sprite> ResolveSprite(std::string_view) override { return nullptr; }
};

}  // namespace engine
