// OnMemoryAssetBundle: one bundle in memory with its reference count, as the bundle registry
// (OnMemoryAssetBundleManager) keeps it. Releasing the engine bundle is the registry's job.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/AssetBundle.h"

class OnMemoryAssetBundle {
public:
    explicit OnMemoryAssetBundle(std::shared_ptr<engine::AssetBundle> bundle)
        : AssetBundleName(bundle ? bundle->name() : std::string()), AssetBundle(std::move(bundle)) {}

    void AddRef() { ++RefCount; }
    void Unload() { --RefCount; }

    // The name the bundle carries ("ui/pic/shap.ab").
    std::string AssetBundleName;
    std::shared_ptr<engine::AssetBundle> AssetBundle;
    int RefCount = 0;
};
