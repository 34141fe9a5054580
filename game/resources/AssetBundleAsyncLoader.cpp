/*
 * Takes one bundle from State_None to State_Complete or State_Error. Start leads to LoadDepends,
 * which starts the loaders of the dependencies not yet cached and counts them; each one that ends
 * calls OnDepComplete, and at zero this loader is queued with the manager. LoadBundle then reads
 * the file in a routine of the host, which ends in Complete or Error. Both set the state first,
 * then tell the listeners, then the manager.
 */
#include "resources/AssetBundleAsyncLoader.h"

#include "host/GameHost.h"
#include "engine/assets/AssetBundleRequest.h"
#include "engine/core/Log.h"
#include "resources/DownloadPathGuard.h"
#include "resources/FilePathTools.h"
#include "resources/InstalledBundles.h"
#include "resources/ResourcesManager.h"

AssetBundleAsyncLoader::AssetBundleAsyncLoader(ResourcesManager& manager, AssetBundleInfo info,
                                               std::string fileName)
    : assetBundleInfo(std::move(info)), _manager(manager), _fileName(std::move(fileName)) {}

// Calling it on a finished loader loads nothing again but repeats the ending, so listeners added
// since then are told. While loading it does nothing, and new listeners wait for the running load.
void AssetBundleAsyncLoader::Start() {
    if (_hasError) {
        state = LoadState::State_Error;
        Error();
        return;
    }
    switch (state) {
        case LoadState::State_None:
            state = LoadState::State_Loading;
            LoadDepends();
            break;
        case LoadState::State_Error:
            Error();
            break;
        case LoadState::State_Complete:
            Complete();
            break;
        case LoadState::State_Loading:
            break;
    }
}

void AssetBundleAsyncLoader::LoadDepends() {
    if (!depLoaders) {
        const auto& names = assetBundleInfo.DependenciesBundleNames;
        if (!names || names->empty()) {
            _currentLoadingDepCount = 0;
            CheckDepComplete();
            return;
        }
        depLoaders.emplace();
        for (const std::string& name : *names)
            if (!_manager.AssetBundleCache().GetAssetBundle(name))
                depLoaders->push_back(_manager.CreateLoader(name));
    }
    _currentLoadingDepCount = 0;
    // Copied: a dependency that completes at once may start loaders that touch this list.
    const auto dependencies = *depLoaders;
    for (const auto& dependency : dependencies) {
        // Finished loaders will not call back, and a loader that waited for itself would never
        // reach zero.
        if (dependency->IsComplete() || dependency.get() == this) continue;
        // Counted and listened to before Start, because the dependency may end inside that call
        // and its count down must find both in place.
        ++_currentLoadingDepCount;
        // The captured pointer keeps this loader alive until the dependency ends. A failed
        // dependency calls its listeners too, so it is counted down like a loaded one.
        dependency->onComplete.push_back(
            [self = shared_from_this()](AssetBundleAsyncLoader& done) { self->OnDepComplete(done); });
        dependency->Start();
    }
    CheckDepComplete();
}

void AssetBundleAsyncLoader::LoadBundle() {
    GameHost::Instance().StartRoutine(LoadFromCachedFile());
}

engine::Routine AssetBundleAsyncLoader::LoadFromCachedFile() {
    auto self = shared_from_this();  // the routine may outlive every other holder
    // Error has already told the listeners by the time this state is set, so nothing more is
    // reported.
    if (state == LoadState::State_Error) co_return;
    if (!DownloadPathGuard::CheckRelativePath(_fileName, "AssetBundleAsyncLoader")) {
        Error();
        co_return;
    }
    engine::Log::Info("AssetBundle.LoadFromFileAsync ", FilePathTools::GetBundleLoadPath(_fileName));
    co_await InstalledBundles::LoadAsync(_fileName, [this](auto loaded) { _bundle = std::move(loaded); });
    // A file that is missing or not a bundle is an error, not a bundle that loaded as nothing.
    if (!_bundle) {
        Error();
        co_return;
    }
    Complete();
}

void AssetBundleAsyncLoader::Complete() {
    state = LoadState::State_Complete;
    FireEvent();
    _manager.LoadComplete(*this);
}

void AssetBundleAsyncLoader::Error() {
    state = LoadState::State_Error;
    // The flag makes each later Start fail at once without trying the file, until OnBundleUnload
    // clears it.
    _hasError = true;
    FireEvent();
    _manager.LoadError(*this);
}

void AssetBundleAsyncLoader::FireEvent() {
    // The list is moved out before the calls, so a listener may add another to onComplete without
    // disturbing the loop; the new one waits for the next event.
    auto listeners = std::move(onComplete);
    onComplete.clear();
    for (auto& listener : listeners)
        if (listener) listener(*this);
}

void AssetBundleAsyncLoader::OnDepComplete(AssetBundleAsyncLoader&) {
    --_currentLoadingDepCount;
    CheckDepComplete();
}

void AssetBundleAsyncLoader::CheckDepComplete() {
    if (_currentLoadingDepCount == 0) _manager.Enqueue(*this);
}

// Puts the loader back to its start so that the next Start reads the file again. Only this
// loader's share of the bundle is released; other holders of the pointer keep theirs.
void AssetBundleAsyncLoader::OnBundleUnload(const AssetBundleInfo&) {
    state = LoadState::State_None;
    _hasError = false;
    _bundle.reset();
}
