// AssetBundle: a bundle file (*.ab, a zip holding bundle.json and the asset files) loaded into
// memory, giving its assets by name and type. Loaded bundles are listed by name so that
// templates can resolve sprites against every bundle in memory.
//
//   auto bundle = engine::AssetBundle::LoadFromFile(path);          // null + error on bad bytes
//   auto circle = bundle->Load<engine::Sprite>("circle");           // same object while it is held
//   auto window = bundle->Load<engine::Template>("uimain");
//   bundle->Unload(false);                                          // `circle` stays usable
//
//   auto request = engine::AssetBundle::LoadFromFileAsync(path);    // in a routine:
//   co_await *request;  auto b = request->bundle();
//
// bundle.json: {"name": "ui/pic/shap.ab", "assets": {"circle": {"type": "sprite", "file": "circle.png"}}}
// with the types sprite, audio, text, template and font. A bundle whose bundle.json is missing,
// not JSON, names a missing file or an unknown type is refused as a whole. Asset names are
// lower case; lookups ignore case. Only one bundle of a name is loaded at a time.
// Main thread only (the async load reads and checks the file on a worker thread).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/assets/BundleContents.h"
#include "engine/core/AssetResolver.h"
#include "engine/template/Template.h"

namespace engine {

class AssetBundleRequest;
class AssetLoadRequest;

enum class AssetType { Sprite, Texture, Audio, Text, Template, Font };

template <typename T>
struct AssetTypeOf;
template <>
struct AssetTypeOf<Sprite> {
    static constexpr AssetType value = AssetType::Sprite;
};
template <>
struct AssetTypeOf<Texture2D> {
    static constexpr AssetType value = AssetType::Texture;
};
template <>
struct AssetTypeOf<AudioClip> {
    static constexpr AssetType value = AssetType::Audio;
};
template <>
struct AssetTypeOf<TextAsset> {
    static constexpr AssetType value = AssetType::Text;
};
template <>
struct AssetTypeOf<Template> {
    static constexpr AssetType value = AssetType::Template;
};
template <>
struct AssetTypeOf<Font> {
    static constexpr AssetType value = AssetType::Font;
};

std::string_view AssetTypeName(AssetType type);

class AssetBundle {
public:
    // `origin` names the bytes in logs (a file path, a URL).
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::vector<std::uint8_t> bytes,
                                                       std::string origin = "memory");
    // Only a regular file (never a pipe, a device or a link) of at most this size is read.
    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 30;
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path);
    // Reads and checks the file on a worker thread; the bundle is listed as loaded on the main
    // thread when the request first reports IsDone().
    // `accept`, when given, sees the file's bytes on the worker first and may refuse them (a
    // bundle that fails its installed check): the request then ends refused, with no bundle.
    using BytesCheck = std::function<bool(std::span<const std::uint8_t>)>;
    static std::shared_ptr<AssetBundleRequest> LoadFromFileAsync(const std::string& path,
                                                                 BytesCheck accept = {});

    // The loaded bundle of that name ("ui/pic/shap.ab"), or null.
    static std::shared_ptr<AssetBundle> GetLoaded(std::string_view bundleName);
    static std::vector<std::shared_ptr<AssetBundle>> GetAllLoaded();
    // Unloads every loaded bundle (keeping taken-out assets): for tests and shutdown.
    static void UnloadAll();

    // Resolves the sprites of templates of bundles that have no resolver of their own. When
    // none is set, templates resolve against the loaded bundles (LoadedBundles).
    static void SetDefaultResolver(std::shared_ptr<AssetResolver> resolver);
    void SetSpriteResolver(std::shared_ptr<AssetResolver> resolver) { resolver_ = std::move(resolver); }

    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    const std::string& name() const { return name_; }
    bool isLoaded() const { return archive_ != nullptr; }
    bool Contains(std::string_view assetName) const;
    std::vector<std::string> GetAllAssetNames() const;
    // The declared type of an asset ("sprite"...), empty when there is none of that name.
    std::string_view DeclaredType(std::string_view assetName) const;

    // Null with a log when the name is missing, the type does not fit or the data is corrupt.
    // A sprite asset also loads as its Texture2D, a template as its TextAsset.
    std::shared_ptr<Asset> LoadAsset(std::string_view assetName, AssetType type);
    template <typename T>
    std::shared_ptr<T> Load(std::string_view assetName) {
        return std::static_pointer_cast<T>(LoadAsset(assetName, AssetTypeOf<T>::value));
    }

    // The asset made ready in the background (AssetLoadRequest.h): a picture is decoded on a
    // worker thread. Needs the bundle to be listed as loaded (null otherwise).
    std::shared_ptr<AssetLoadRequest> LoadAssetAsync(std::string_view assetName, AssetType type);
    // Closes the archive and forgets the bundle. Assets taken out stay usable; with
    // `unloadAllLoadedObjects` their data is emptied too (textures become 0x0, clips silent,
    // texts empty), so whatever still holds them draws and plays nothing.
    void Unload(bool unloadAllLoadedObjects = false);

private:
    friend class AssetBundleRequest;
    friend class AssetLoadRequest;
    // The part of loading that touches no shared state (safe on a worker thread).
    static std::unique_ptr<BundleContents> Open(std::vector<std::uint8_t> bytes, std::string origin);
    // Lists the bundle as loaded; null and an error when a bundle of that name already is.
    static std::shared_ptr<AssetBundle> Register(std::unique_ptr<BundleContents> contents);
    explicit AssetBundle(BundleContents& contents);

    std::shared_ptr<Asset> Decode(const std::string& assetName, const BundleEntry& entry, AssetType type);
    AssetResolver& ResolverFor();

    std::string name_;
    std::unique_ptr<ZipArchive> archive_;
    std::map<std::string, BundleEntry> entries_;
    // What was taken out, while anything holds it: a closed window's pictures leave memory with the
    // last holder, even while the bundle stays loaded (a later load decodes them again).
    std::map<std::pair<std::string, AssetType>, std::weak_ptr<Asset>> cache_;
    std::shared_ptr<AssetResolver> resolver_;
};

}  // namespace engine
