// ResourcesManager: loads the game's assets by resource path from the bundles in the download
// folder, keeps each asset in a two-minute cache and gives each bundle back 20 seconds after
// the load that brought it in (unless it was looked up again meanwhile).
//
//   auto sprite = ResourcesManager::Instance().LoadResource<engine::Sprite>("UI/Pic/UIStudy/Cat");
//   auto clip = ResourcesManager::Instance().LoadResource<engine::AudioClip>("Audio/Button");
//
// A path "A/B/name" (any case, "\" or "/") is the asset "name" of the bundle file "a/b.ab"; the
// bundle's dependencies, from the local version file, come into memory first. Null when the
// asset cannot be found (with "Asset not found at path:" when its bundle cannot be loaded).
// A bundle or dependency name that could leave the download folder (absolute, "..", "\") is
// refused with an error log and loads as null.
// Main thread only; these loads are synchronous. The asynchronous loader
// (LoadAssetBundleAsync) brings a bundle and its dependencies in over frames, at most
// MAX_REQUEST files at once, and pumps itself on the driver while it has work.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/core/Routine.h"
#include "resources/AssetBundleAsyncLoader.h"
#include "resources/OnMemoryAssetBundleManager.h"

class ResourcesManager {
public:
    struct CacheObject {
        std::shared_ptr<engine::Asset> obj;
        float time = 0.0f;  // game time at which it was cached
    };

    static constexpr int MAX_DEPENDENCY_DEEP = 6;

    static ResourcesManager& Instance();

    template <typename T>
    std::shared_ptr<T> LoadResource(std::string_view name, bool forceBundle = false, bool addToCache = true) {
        return std::dynamic_pointer_cast<T>(
            LoadAsset(name, engine::AssetTypeOf<T>::value, forceBundle, addToCache));
    }
    template <typename T>
    static bool TryGetCoValue(const CacheObject& cacheObject, std::shared_ptr<T>& outValue) {
        outValue = std::dynamic_pointer_cast<T>(Usable(cacheObject.obj, engine::AssetTypeOf<T>::value));
        return outValue != nullptr;
    }
    template <typename T>
    std::shared_ptr<T> SubLoadResource(const std::string& path, bool forceBundle, bool addToCache) {
        return std::dynamic_pointer_cast<T>(
            SubLoadAsset(path, engine::AssetTypeOf<T>::value, forceBundle, addToCache));
    }

    // The untyped forms behind the templates above.
    std::shared_ptr<engine::Asset> LoadAsset(std::string_view name, engine::AssetType type, bool forceBundle,
                                             bool addToCache);
    std::shared_ptr<engine::Asset> SubLoadAsset(const std::string& path, engine::AssetType type,
                                                bool forceBundle, bool addToCache);

    // Loads the bundle file `path` ("ui/pic/shap.ab") and then its dependencies; the names of the
    // bundles this call newly loaded are appended to `bundles`.
    std::shared_ptr<engine::AssetBundle> LoadBundle(const std::string& path,
                                                    std::vector<std::string>& bundles, int stackSizeForCheck);
    // Waits bundleCacheDuration seconds of game time, then gives each bundle back to the registry.
    static engine::Routine UnloadAssetbundle(std::vector<std::string> bundles);
    void AddCache(const std::string& path, std::shared_ptr<engine::Asset> obj);
    void TryClearCache();

    OnMemoryAssetBundleManager& AssetBundleCache() { return *_assetBundleCache; }

    // Scene loading. `sceneRelativePath` ("Scenes/Garden") names the scene bundle "scenes/garden.ab"
    // and its scene asset "garden"; the scene's roots join the current scene (the game's driver and
    // canvas stay), one per frame, with `progress` every frame and `onComplete` one frame after
    // the last. Scene bundles are kept for the whole run.
    void LoadScene(const std::string& sceneRelativePath, std::function<void(float)> progress,
                   std::function<void()> onComplete);
    // The same for a scene built into the package: the built-in template "Scenes/<last part>".
    void LoadSceneFromClient(const std::string& sceneRelativePath, std::function<void(float)> progress,
                             std::function<void()> loadOver);
    std::map<std::string, std::shared_ptr<engine::AssetBundle>, std::less<>> _dicCashSceneAB;

    // Forgets the bundle file `name` (the registry entry, the cached assets it served and its
    // loader's state), so that the next request reads the file again: an update replaced it.
    void ForgetBundle(const std::string& name);

    // The asynchronous loader. The entry: `onLoaded` runs once the bundle (and first its
    // dependencies) is registered, or has failed (then the loader's AssetBundle() is null).
    void LoadAssetBundleAsync(const std::string& abFileName,
                              AssetBundleAsyncLoader::LoaderCompleteHandler onLoaded);
    std::shared_ptr<AssetBundleAsyncLoader> CreateLoader(const std::string& abFileName);
    // The per-frame step: new loaders start, waiting ones get budget.
    void UpdateLoaders();
    void CheckNewLoaders();
    void CheckQueue();
    void LoadBundleAsync(AssetBundleAsyncLoader& loader);
    void Enqueue(AssetBundleAsyncLoader& loader);
    void LoadError(AssetBundleAsyncLoader& loader);
    void LoadComplete(AssetBundleAsyncLoader& loader);

    static constexpr int MAX_REQUEST = 50;
    int _requestRemain = MAX_REQUEST;
    std::vector<std::shared_ptr<AssetBundleAsyncLoader>> _requestQueue;
    std::vector<std::shared_ptr<AssetBundleAsyncLoader>> _currentLoadQueue;
    // New loaders not yet started, in arrival order.
    std::vector<std::shared_ptr<AssetBundleAsyncLoader>> _nonCompleteLoaderSet;
    std::map<std::string, std::shared_ptr<AssetBundleAsyncLoader>, std::less<>> _loaderCache;
    bool _isCurrentLoading = false;

    int bundleCacheDuration = 20;
    int objectCacheDuration = 120;
    bool alwaysCache = false;
    std::map<std::string, CacheObject, std::less<>> dicCacheObject;

private:
    ResourcesManager() = default;
    void Init();
    // The object when it can still be handed out as `type`, else null.
    static std::shared_ptr<engine::Asset> Usable(const std::shared_ptr<engine::Asset>& obj,
                                                 engine::AssetType type);

    static engine::Routine PumpLoaders();
    static engine::Routine LoadSceneFromAB(std::string sceneRelativePath, std::function<void(float)> progress,
                                           std::function<void()> onComplete);
    static engine::Routine PlayScene(std::shared_ptr<const engine::Template> scene,
                                     std::function<void(float)> progress, std::function<void()> onComplete);

    std::unique_ptr<OnMemoryAssetBundleManager> _assetBundleCache;
    bool _pumping = false;
};
