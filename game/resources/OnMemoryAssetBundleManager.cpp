/*
 * Keeps loaded bundles in one map and decides when each is released. AddAssetBundle stores an
 * entry under the key from KeyOf, GetAssetBundle counts a user on a hit, and Unload takes one
 * back, so lookups and releases must pair up. CheckAssetBundleExists and GetNoOnMemoryNames look
 * without touching the count.
 */
#include "resources/OnMemoryAssetBundleManager.h"

#include <algorithm>

#include "engine/core/Log.h"

std::string OnMemoryAssetBundleManager::KeyOf(const engine::AssetBundle& bundle,
                                              const AssetBundleInfo& info) {
    std::string key = bundle.name();
    // With no name in the version info, "ui_pic.ab" becomes "ui/pic.ab"; otherwise the underscores
    // are kept.
    if (info.AssetBundleName.empty()) std::replace(key.begin(), key.end(), '_', '/');
    return key;
}

bool OnMemoryAssetBundleManager::AddAssetBundle(const std::shared_ptr<engine::AssetBundle>& bundle,
                                                const AssetBundleInfo& info) {
    if (!bundle) return false;
    std::string key = KeyOf(*bundle, info);
    if (onMemoryAssetbundleDictionary.count(key)) {
        engine::Log::Error(
            "OnMemoryAssetBundleManager.AddAssetBundle: an item with the same key has already been added. "
            "Key: ",
            key);
        return false;
    }
    onMemoryAssetbundleDictionary.emplace(std::move(key), std::make_unique<OnMemoryAssetBundle>(bundle));
    return true;
}

std::shared_ptr<engine::AssetBundle> OnMemoryAssetBundleManager::GetAssetBundle(std::string_view name) {
    auto it = onMemoryAssetbundleDictionary.find(name);
    if (it == onMemoryAssetbundleDictionary.end()) return nullptr;
    it->second->AddRef();
    return it->second->AssetBundle;
}

bool OnMemoryAssetBundleManager::CheckAssetBundleExists(std::string_view name) const {
    return onMemoryAssetbundleDictionary.find(name) != onMemoryAssetbundleDictionary.end();
}

std::vector<std::string> OnMemoryAssetBundleManager::GetNoOnMemoryNames(
    const std::vector<std::string>& names) const {
    std::vector<std::string> missing;
    for (const auto& name : names)
        if (!CheckAssetBundleExists(name)) missing.push_back(name);
    return missing;
}

void OnMemoryAssetBundleManager::Unload(std::string_view name) {
    auto it = onMemoryAssetbundleDictionary.find(name);
    if (it == onMemoryAssetbundleDictionary.end()) return;
    it->second->Unload();
    // An entry added at 0 and released once reaches -1 and goes. With one lookup in between it
    // runs 0, 1, 0 and stays until the second release.
    if (it->second->RefCount >= 0) return;
    if (it->second->AssetBundle) it->second->AssetBundle->Unload(false);
    onMemoryAssetbundleDictionary.erase(it);
}

void OnMemoryAssetBundleManager::Clear() {
    // Counts are ignored here: every bundle is released, however many users it still has.
    for (auto& [name, entry] : onMemoryAssetbundleDictionary)
        if (entry->AssetBundle) entry->AssetBundle->Unload(false);
    onMemoryAssetbundleDictionary.clear();
}
