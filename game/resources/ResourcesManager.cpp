/*
 * Serves assets, bundles and scenes by relative path, through three routes that share one manager.
 * Synchronous asset loads look in a timed object cache, then read the folder's bundle with its
 * dependencies and schedule its release. Asynchronous bundle loads go through one loader per file:
 * a pump routine starts new loaders once a frame and then hands out queued requests while the
 * request budget lasts. Each finished or failed load must come back through LoadComplete, which
 * returns its share of the budget and lets the pump stop. Scene bundles have a cache of their own,
 * and scenes are added to the one already running.
 */
#include "resources/ResourcesManager.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "host/GameHost.h"
#include "engine/assets/AssetBundleRequest.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/template/SceneLoad.h"
#include "resources/AssetConfigController.h"
#include "resources/AssetUtils.h"
#include "resources/DownloadPathGuard.h"
#include "resources/FilePathTools.h"
#include "resources/InstalledBundles.h"
#include "update/VersionManager.h"
#include "engine/core/Services.h"

namespace {

std::string KeyOf(std::string_view name) {
    std::string key(name);
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // above 127 would be where char is signed.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return FilePathTools::NormalizePath(key);
}

bool IsOfType(const engine::Asset& asset, engine::AssetType type) {
    switch (type) {
        case engine::AssetType::Sprite:
            return dynamic_cast<const engine::Sprite*>(&asset) != nullptr;
        case engine::AssetType::Texture:
            return dynamic_cast<const engine::Texture2D*>(&asset) != nullptr;
        case engine::AssetType::Audio:
            return dynamic_cast<const engine::AudioClip*>(&asset) != nullptr;
        case engine::AssetType::Text:
            return dynamic_cast<const engine::TextAsset*>(&asset) != nullptr;
        case engine::AssetType::Template:
            return dynamic_cast<const engine::Template*>(&asset) != nullptr;
        case engine::AssetType::Font:
            return dynamic_cast<const engine::Font*>(&asset) != nullptr;
    }
    return false;
}

}  // namespace

ResourcesManager& ResourcesManager::Instance() {
    // Set up when first asked for, once the content folder is known.
    struct Held {
        ResourcesManager manager;
        // Init runs inside the constructor, so the first caller of Instance already gets a manager
        // with its bundle registry in place.
        Held() { manager.Init(); }
    };
    return engine::RuntimeState<Held>().manager;
}

void ResourcesManager::Init() {
    _assetBundleCache = std::make_unique<OnMemoryAssetBundleManager>();
    if (auto* config = AssetConfigController::Instance()) config->UseAssetBundle = true;
}

// Filters cache hits. A null result stored earlier, an asset of another type or a sprite that has
// lost its texture counts as a miss, so LoadAsset loads it again.
std::shared_ptr<engine::Asset> ResourcesManager::Usable(const std::shared_ptr<engine::Asset>& obj,
                                                        engine::AssetType type) {
    if (!obj || !IsOfType(*obj, type)) return nullptr;
    if (type == engine::AssetType::Sprite && !static_cast<const engine::Sprite&>(*obj).texture)
        return nullptr;
    return obj;
}

std::shared_ptr<engine::Asset> ResourcesManager::LoadAsset(std::string_view name, engine::AssetType type,
                                                           bool forceBundle, bool addToCache) {
    const std::string key = KeyOf(name);
    // Age is not checked on a hit: an entry past its time is still served until a miss triggers
    // the sweep below.
    if (auto it = dicCacheObject.find(key); it != dicCacheObject.end())
        if (auto cached = Usable(it->second.obj, type)) return cached;
    if (!alwaysCache) TryClearCache();
    auto loaded = SubLoadAsset(key, type, forceBundle, addToCache);
    return loaded && IsOfType(*loaded, type) ? loaded : nullptr;
}

std::shared_ptr<engine::Asset> ResourcesManager::SubLoadAsset(const std::string& path, engine::AssetType type,
                                                              bool /*forceBundle*/, bool addToCache) {
    // The folder names the bundle and the last part names the asset: "ui/pic/cat" gives the bundle
    // "ui/pic.ab" and the asset "cat".
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const std::string assetName = slash == std::string::npos ? path : path.substr(slash + 1);
    std::vector<std::string> bundles;
    auto bundle = LoadBundle(folder + ".ab", bundles, 0);
    if (!bundle) {
        engine::Log::Error("Asset not found at path:", path);
        return nullptr;
    }
    // A missing asset is no error here: the caller gets null and asks again later.
    std::shared_ptr<engine::Asset> obj =
        bundle->Contains(assetName) ? bundle->LoadAsset(assetName, type) : nullptr;
    // A null result is stored too, but Usable turns it away, so the next request looks in the
    // bundle again.
    if (addToCache) AddCache(path, obj);
    if (!alwaysCache) {
        // The list holds the names of the bundles this load read from disk, dependencies included.
        // With alwaysCache set no release is scheduled, and they stay registered.
        GameHost::Instance().StartRoutine(UnloadAssetbundle(std::move(bundles)));
    }
    return obj;
}

std::shared_ptr<engine::AssetBundle> ResourcesManager::LoadBundle(const std::string& path,
                                                                  std::vector<std::string>& bundles,
                                                                  int stackSizeForCheck) {
    // The requested bundle is level 0, so level MAX_DEPENDENCY_DEEP still loads and the next one
    // is refused. This is what ends a cycle among bundles already in the registry, because those
    // never enter `bundles`.
    if (stackSizeForCheck > MAX_DEPENDENCY_DEEP) {
        engine::Log::Error("ResourcesManager.LoadBundle, path = ", path,
                           ", dependency stack reach max count(", MAX_DEPENDENCY_DEEP,
                           ", check if its a bad bundle strategy or a dead code cycle!)");
        return nullptr;
    }
    // Resource paths and the version file's dependency names both become files here.
    if (!DownloadPathGuard::CheckRelativePath(path, "ResourcesManager.LoadBundle")) return nullptr;
    auto bundle = AssetBundleCache().GetAssetBundle(path);
    // Fetched for registry hits as well, since the dependencies are walked in either case.
    const AssetBundleInfo info = VersionManager::Instance().GetAssetBundleInfo(path);
    if (!bundle) {
        try {
            const std::string file = FilePathTools::GetBundleLoadPath(path);
            auto bytes = InstalledBundles::ReadChecked(path);
            if (!bytes) return nullptr;
            bundle = engine::AssetBundle::LoadFromMemory(std::move(*bytes), file);
            if (!bundle) return nullptr;
            // Added before the dependencies are walked, so a cycle among newly read bundles ends
            // early: if A needs B and B needs A, A is already listed when B's names are checked.
            bundles.push_back(path);
            AssetBundleCache().AddAssetBundle(bundle, info);
        } catch (const std::exception& error) {
            // An exception does not end the call: the dependencies are still walked, and the
            // caller gets whatever `bundle` held at that point.
            engine::Log::Error("ResourcesManager.LoadBundle ", path, ": ", error.what());
        }
    }
    if (!info.DependenciesBundleNames) return bundle;
    // Results of these calls are ignored, so a dependency that fails to load does not fail the
    // bundle that needs it.
    for (const auto& dependency : *info.DependenciesBundleNames)
        if (std::find(bundles.begin(), bundles.end(), dependency) == bundles.end())
            LoadBundle(dependency, bundles, stackSizeForCheck + 1);
    return bundle;
}

// Takes the names by value because the coroutine outlives the call that started it. The wait
// leaves time for other loads to find the bundles still registered.
engine::Routine ResourcesManager::UnloadAssetbundle(std::vector<std::string> bundles) {
    co_await engine::WaitForSeconds{static_cast<float>(Instance().bundleCacheDuration)};
    for (const auto& name : bundles) Instance().AssetBundleCache().Unload(name);
}

void ResourcesManager::AddCache(const std::string& path, std::shared_ptr<engine::Asset> obj) {
    // Replaces an older entry of the same path and restarts its time, which counts from the load
    // and is not renewed by hits.
    dicCacheObject[path] = CacheObject{std::move(obj), engine::Time::time()};
}

void ResourcesManager::TryClearCache() {
    const float now = engine::Time::time();
    std::erase_if(dicCacheObject, [&](const auto& entry) {
        // Strictly greater: with a duration of 10, an entry stored at 100 is kept at 110 and
        // dropped at 110.5.
        return now - entry.second.time > static_cast<float>(objectCacheDuration);
    });
}

// Drops a bundle from the registry whatever its count, along with the cached assets that came from
// it, so that the next request reads the file again.
void ResourcesManager::ForgetBundle(const std::string& name) {
    if (auto it = AssetBundleCache().onMemoryAssetbundleDictionary.find(name);
        it != AssetBundleCache().onMemoryAssetbundleDictionary.end()) {
        // Passing false keeps assets already taken out of the bundle alive for those who still
        // hold them.
        if (it->second->AssetBundle) it->second->AssetBundle->Unload(false);
        AssetBundleCache().onMemoryAssetbundleDictionary.erase(it);
    }
    // Cuts ".ab" to get the folder the assets are cached under. For "ui/pic.ab" the entry
    // "ui/pic/cat" goes, while "ui/pic/sub/cat" stays, because it belongs to "ui/pic/sub.ab".
    const std::string folder = name.size() > 3 ? name.substr(0, name.size() - 3) : std::string();
    std::erase_if(dicCacheObject, [&folder](const auto& entry) {
        const std::size_t slash = entry.first.find_last_of('/');
        return (slash == std::string::npos ? std::string() : entry.first.substr(0, slash)) == folder;
    });
    if (auto loader = _loaderCache.find(name); loader != _loaderCache.end())
        loader->second->OnBundleUnload(loader->second->assetBundleInfo);
}

void ResourcesManager::LoadAssetBundleAsync(const std::string& abFileName,
                                            AssetBundleAsyncLoader::LoaderCompleteHandler onLoaded) {
    auto loader = CreateLoader(abFileName);
    // A finished loader answers at once; starting it again would give back budget it never took.
    if (loader->IsComplete()) {
        // The handler runs inside this call, before it returns, so callers must be ready for an
        // immediate answer.
        if (onLoaded) onLoaded(*loader);
        return;
    }
    if (onLoaded) loader->onComplete.push_back(std::move(onLoaded));
    // A second request for a file that is already waiting adds only its handler; listing the
    // loader twice would start it twice.
    if (loader->state == LoadState::State_None &&
        std::find(_nonCompleteLoaderSet.begin(), _nonCompleteLoaderSet.end(), loader) ==
            _nonCompleteLoaderSet.end())
        _nonCompleteLoaderSet.push_back(loader);
    _isCurrentLoading = true;
    // One pump serves all loaders. While it runs, new requests only join the list and are picked
    // up on its next frame.
    if (_pumping) return;
    _pumping = true;
    GameHost::Instance().StartRoutine(PumpLoaders());
}

engine::Routine ResourcesManager::PumpLoaders() {
    struct Done {
        // A destructor clears the flag however the coroutine ends, even if it is destroyed while
        // suspended; a flag left set would keep later requests from starting a pump.
        ~Done() { Instance()._pumping = false; }
    } done;
    // Requests made in one frame start together in the next one.
    do {
        co_await engine::NextFrame{};
        Instance().UpdateLoaders();
    } while (Instance()._isCurrentLoading);
}

std::shared_ptr<AssetBundleAsyncLoader> ResourcesManager::CreateLoader(const std::string& abFileName) {
    if (auto it = _loaderCache.find(abFileName); it != _loaderCache.end()) return it->second;
    AssetBundleInfo info = VersionManager::Instance().GetAssetBundleInfo(abFileName);
    // An unknown name is only logged; the loader is still made and cached, so the request goes on
    // through the usual completion path.
    if (info.AssetBundleName.empty()) engine::Log::Error("### abInfo Error: ###", abFileName);
    auto loader = std::make_shared<AssetBundleAsyncLoader>(*this, std::move(info), abFileName);
    _loaderCache.emplace(abFileName, loader);
    return loader;
}

void ResourcesManager::UpdateLoaders() {
    if (!_isCurrentLoading) return;
    CheckNewLoaders();
    CheckQueue();
}

void ResourcesManager::CheckNewLoaders() {
    if (_nonCompleteLoaderSet.empty()) return;
    // Taken out of the member first, so loaders requested while these start go into a fresh list
    // and do not disturb the loops below. They start in a later pass.
    auto loaders = std::move(_nonCompleteLoaderSet);
    _nonCompleteLoaderSet.clear();
    for (const auto& loader : loaders) engine::Log::Info("CheckNewLoaders ", loader->FileName());
    // All loaders are queued before the first one starts. If one completed during Start with the
    // others not yet queued, LoadComplete would find the queue empty and end the loading state too
    // soon.
    for (const auto& loader : loaders) _currentLoadQueue.push_back(loader);
    for (const auto& loader : loaders) loader->Start();
}

void ResourcesManager::CheckQueue() {
    while (_requestRemain > 0 && !_requestQueue.empty()) {
        // A shared_ptr copy, taken before the erase, keeps the loader alive through
        // LoadBundleAsync.
        auto loader = _requestQueue.front();
        _requestQueue.erase(_requestQueue.begin());
        LoadBundleAsync(*loader);
    }
}

void ResourcesManager::LoadBundleAsync(AssetBundleAsyncLoader& loader) {
    // A loader that finished while queued takes nothing from the budget, so the loop goes straight
    // on to the next one.
    if (loader.IsComplete()) return;
    // Charged before the load begins, so that a load completing at once returns a share that has
    // already been taken.
    --_requestRemain;
    loader.LoadBundle();
}

void ResourcesManager::Enqueue(AssetBundleAsyncLoader& loader) {
    if (_requestRemain < 0) _requestRemain = 0;
    // shared_from_this needs an owner; CreateLoader provides one by making each loader with
    // make_shared and keeping it in _loaderCache.
    _requestQueue.push_back(loader.shared_from_this());
}

void ResourcesManager::LoadError(AssetBundleAsyncLoader& loader) {
    engine::Log::Error("### Cant load AB : ", loader.FileName(), " ###");
    // A failure takes the same way out as a success, so its budget share is returned and the queue
    // can still run empty.
    LoadComplete(loader);
}

void ResourcesManager::LoadComplete(AssetBundleAsyncLoader& loader) {
    ++_requestRemain;
    // After a failed load there may be no bundle to register. If one is already registered under
    // this name, for instance by a synchronous load in the meantime, that one is kept.
    if (auto bundle = loader.AssetBundle();
        bundle && !AssetBundleCache().CheckAssetBundleExists(loader.FileName()))
        AssetBundleCache().AddAssetBundle(bundle, loader.assetBundleInfo);
    std::erase_if(_currentLoadQueue, [&loader](const auto& entry) { return entry.get() == &loader; });
    // The pump stops only when nothing is in progress and nothing waits to start; a loader
    // requested from a completion handler keeps it going.
    if (_currentLoadQueue.empty() && _nonCompleteLoaderSet.empty()) _isCurrentLoading = false;
}

namespace {

std::string LeafOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Returns at once. `onComplete` runs only after the scene has loaded; if the bundle or the scene
// cannot be found, the routine ends with a log line and no call.
void ResourcesManager::LoadScene(const std::string& sceneRelativePath, std::function<void(float)> progress,
                                 std::function<void()> onComplete) {
    GameHost::Instance().StartRoutine(
        LoadSceneFromAB(sceneRelativePath, std::move(progress), std::move(onComplete)));
}

engine::Routine ResourcesManager::LoadSceneFromAB(std::string sceneRelativePath,
                                                  std::function<void(float)> progress,
                                                  std::function<void()> onComplete) {
    const std::string key = KeyOf(sceneRelativePath);
    auto cached = Instance()._dicCashSceneAB.find(key);
    std::shared_ptr<engine::AssetBundle> bundle =
        cached != Instance()._dicCashSceneAB.end() ? cached->second : nullptr;
    if (!bundle) {
        const std::string file = key + ".ab";
        if (!DownloadPathGuard::CheckRelativePath(file, "ResourcesManager.LoadScene")) co_return;
        // The lambda writes to a local by reference, which stays valid because this coroutine's
        // frame is kept while it waits for LoadAsync.
        co_await InstalledBundles::LoadAsync(file, [&bundle](auto loaded) { bundle = std::move(loaded); });
        if (!bundle) {
            engine::Log::Error("ResourcesManager.LoadScene: cannot load the scene bundle ", file);
            co_return;
        }
        // Stored through a fresh lookup, since the map may have changed during the wait. Scene
        // bundles are held here and not in the counted registry, so the timed release does not
        // reach them.
        Instance()._dicCashSceneAB[key] = bundle;
    }
    auto scene = bundle->Load<engine::Template>(LeafOf(key));
    if (!scene) {
        engine::Log::Error("ResourcesManager.LoadScene: ", key, ".ab holds no scene \"", LeafOf(key), "\"");
        co_return;
    }
    engine::Routine play = PlayScene(std::move(scene), std::move(progress), std::move(onComplete));
    co_await std::move(play);
}

void ResourcesManager::LoadSceneFromClient(const std::string& sceneRelativePath,
                                           std::function<void(float)> progress,
                                           std::function<void()> loadOver) {
    // Only the last part of the path counts, and its case is kept, unlike the keys used for
    // bundles: "Games/Study" becomes "Scenes/Study".
    const std::string path = "Scenes/" + LeafOf(FilePathTools::NormalizePath(sceneRelativePath));
    auto scene = engine::BuiltinResources::Load<engine::Template>(path);
    if (!scene) {
        engine::Log::Error("ResourcesManager.LoadSceneFromClient: no built-in scene ", path);
        return;
    }
    GameHost::Instance().StartRoutine(PlayScene(std::move(scene), std::move(progress), std::move(loadOver)));
}

engine::Routine ResourcesManager::PlayScene(std::shared_ptr<const engine::Template> scene,
                                            std::function<void(float)> progress,
                                            std::function<void()> onComplete) {
    // The game's driver and canvas are the current scene; a scene joins them.
    auto request = engine::SceneLoad::LoadAsync(std::move(scene), engine::LoadSceneMode::Additive);
    while (!request->IsDone()) {
        if (progress) progress(request->progress());
        co_await engine::NextFrame{};
    }
    // The loop stops before reporting the end, so the final 1.0 is sent here; a request that is
    // done at once reports only this value.
    if (progress) progress(1.0f);
    // Gives the joined scene one more frame before `onComplete` acts on it.
    co_await engine::NextFrame{};
    if (onComplete) onComplete();
}
