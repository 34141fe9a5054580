// AssetBundleAsyncLoader: one bundle file loaded over several frames. It first brings in the
// bundles its bundle depends on (through their own loaders), then waits for a slot of the
// resource manager's request budget, loads the file in the background and registers the bundle.
//
//   ResourcesManager::Instance().LoadAssetBundleAsync("ui/pic/uiduck.ab",
//       [](AssetBundleAsyncLoader& loader) { if (auto bundle = loader.AssetBundle()) ... });
//
// Each bundle file has one loader (ResourcesManager::CreateLoader caches them). A file that
// cannot be loaded ends in State_Error; its dependants still go on. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/core/Routine.h"
#include "resources/AssetBundleInfo.h"

enum class LoadState : std::int32_t {
    State_None = 0,
    State_Loading = 1,
    State_Error = 2,
    State_Complete = 3
};

class ResourcesManager;

class AssetBundleAsyncLoader : public std::enable_shared_from_this<AssetBundleAsyncLoader> {
public:
    using LoaderCompleteHandler = std::function<void(AssetBundleAsyncLoader&)>;

    AssetBundleAsyncLoader(ResourcesManager& manager, AssetBundleInfo info, std::string fileName);

    // Listeners told once, when the loader is next done (complete or failed).
    std::vector<LoaderCompleteHandler> onComplete;
    AssetBundleInfo assetBundleInfo;
    LoadState state = LoadState::State_None;

    std::shared_ptr<engine::AssetBundle> AssetBundle() const { return _bundle; }
    bool IsComplete() const { return state == LoadState::State_Error || state == LoadState::State_Complete; }
    // The bundle file this loader reads (relative to the download folder).
    const std::string& FileName() const { return _fileName; }

    void Start();
    void LoadBundle();
    virtual engine::Routine LoadFromCachedFile();
    void Complete();
    void Error();
    void FireEvent();
    void OnDepComplete(AssetBundleAsyncLoader& aba);
    void CheckDepComplete();
    void OnBundleUnload(const AssetBundleInfo& abi);

    virtual ~AssetBundleAsyncLoader() = default;

protected:
    void LoadDepends();

    ResourcesManager& _manager;
    std::string _fileName;
    int _currentLoadingDepCount = 0;
    std::shared_ptr<engine::AssetBundle> _bundle;
    bool _hasError = false;
    std::optional<std::vector<std::shared_ptr<AssetBundleAsyncLoader>>> depLoaders;
};
