/*
 * Opens zip bundles, keeps a registry of the loaded ones by name, and turns their entries into
 * assets on request. Open parses and checks the bytes without touching the registry; Register then
 * makes the result a live bundle. LoadAsset goes through a cache of weak references in each
 * bundle, so an asset is shared while someone holds it and decoded again after that.
 * LoadAssetAsync sends only picture decoding to a worker, and the request passes the result back
 * through the same cache in IsDone. Bundle and asset names are lowercased for storing and for
 * lookup.
 */
#include "engine/assets/AssetBundle.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetBundleRequest.h"
#include "engine/assets/AssetLoadRequest.h"
#include "engine/assets/BundleContents.h"
#include "engine/assets/LoadedBundles.h"
#include "engine/assets/ZipArchive.h"
#include "engine/core/WorkerPool.h"
#include "engine/core/Log.h"
#include "engine/core/ReadFileBounded.h"
#include "engine/core/Services.h"

namespace engine {

namespace {

// The unsigned char parameter matters: tolower is undefined for the negative values a plain char
// can give for bytes above 127.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

struct BundleRegistry {
    std::map<std::string, std::weak_ptr<AssetBundle>, std::less<>> loaded;
    std::shared_ptr<AssetResolver> defaultResolver;
};

std::map<std::string, std::weak_ptr<AssetBundle>, std::less<>>& Loaded() {
    return RuntimeState<BundleRegistry>().loaded;
}

std::shared_ptr<AssetResolver>& DefaultResolver() {
    return RuntimeState<BundleRegistry>().defaultResolver;
}

// Tells whether an entry declared as one type may be loaded as another. A "sprite" entry serves
// both Sprite and Texture, and a "template" entry also loads as Text, but a "text" entry does not
// load as Template.
bool Fits(std::string_view declared, AssetType type) {
    switch (type) {
        case AssetType::Sprite:
        case AssetType::Texture:
            return declared == "sprite";
        case AssetType::Audio:
            return declared == "audio";
        case AssetType::Text:
            return declared == "text" || declared == "template";
        case AssetType::Template:
            return declared == "template";
        case AssetType::Font:
            return declared == "font";
    }
    return false;
}

bool KnownType(std::string_view type) {
    return type == "sprite" || type == "audio" || type == "text" || type == "template" || type == "font";
}

// Drops the bulk data but leaves the object, since others may still hold pointers to it. A sprite
// needs no branch: loading it puts its texture in the same cache, which Unload walks too.
void EmptyData(Asset& asset) {
    if (auto* texture = dynamic_cast<Texture2D*>(&asset)) {
        texture->pixels.clear();
        texture->encoded.clear();
        texture->width = texture->height = 0;
    } else if (auto* clip = dynamic_cast<AudioClip*>(&asset)) {
        clip->samples.clear();
        clip->encoded.clear();
    } else if (auto* text = dynamic_cast<TextAsset*>(&asset)) {
        text->text.clear();
    } else if (auto* font = dynamic_cast<Font*>(&asset)) {
        font->bytes.clear();
    }
}

}  // namespace

std::string_view AssetTypeName(AssetType type) {
    switch (type) {
        case AssetType::Sprite:
            return "sprite";
        case AssetType::Texture:
            return "texture";
        case AssetType::Audio:
            return "audio";
        case AssetType::Text:
            return "text";
        case AssetType::Template:
            return "template";
        case AssetType::Font:
            return "font";
    }
    return "?";
}

// One bad entry rejects the whole bundle, so a bundle that opens has only known types and files
// that are present in its archive.
std::unique_ptr<BundleContents> AssetBundle::Open(std::vector<std::uint8_t> bytes, std::string origin) {
    auto archive = ZipArchive::Open(std::move(bytes), origin);
    if (!archive) return nullptr;
    if (!archive->Has("bundle.json")) {
        Log::Error("Bundle '", origin, "': no bundle.json");
        return nullptr;
    }
    const auto manifestBytes = archive->Read("bundle.json");
    if (!manifestBytes) return nullptr;
    // The last argument turns exceptions off: bad JSON comes back as a discarded value, tested
    // next.
    const auto manifest = nlohmann::json::parse(manifestBytes->begin(), manifestBytes->end(), nullptr, false);
    if (manifest.is_discarded() || !manifest.is_object()) {
        Log::Error("Bundle '", origin, "': bundle.json is not a JSON object");
        return nullptr;
    }
    const auto name = manifest.find("name");
    const auto assets = manifest.find("assets");
    if (name == manifest.end() || !name->is_string() || name->get<std::string>().empty() ||
        assets == manifest.end() || !assets->is_object()) {
        Log::Error("Bundle '", origin, "': bundle.json needs a \"name\" string and an \"assets\" object");
        return nullptr;
    }
    auto contents = std::make_unique<BundleContents>();
    contents->name = Lower(name->get<std::string>());
    for (const auto& [assetName, entry] : assets->items()) {
        const auto type = entry.is_object() ? entry.find("type") : entry.end();
        const auto file = entry.is_object() ? entry.find("file") : entry.end();
        if (!entry.is_object() || type == entry.end() || !type->is_string() || file == entry.end() ||
            !file->is_string()) {
            Log::Error("Bundle '", origin, "': asset '", assetName, "' needs a \"type\" and a \"file\"");
            return nullptr;
        }
        if (!KnownType(type->get<std::string>())) {
            Log::Error("Bundle '", origin, "': asset '", assetName, "' has the unknown type '",
                       type->get<std::string>(), "'");
            return nullptr;
        }
        if (!archive->Has(file->get<std::string>())) {
            Log::Error("Bundle '", origin, "': asset '", assetName, "' names the missing file '",
                       file->get<std::string>(), "'");
            return nullptr;
        }
        // Names that differ only in case share a key, and the last one read wins. The JSON object
        // is walked in sorted order, so of "Cat" and "cat" the entry for "cat" stays.
        contents->entries[Lower(assetName)] = BundleEntry{type->get<std::string>(), file->get<std::string>()};
    }
    contents->archive = std::move(archive);
    return contents;
}

std::shared_ptr<AssetBundle> AssetBundle::Register(std::unique_ptr<BundleContents> contents) {
    if (!contents) return nullptr;
    auto& loaded = Loaded();
    const auto it = loaded.find(contents->name);
    if (it != loaded.end() && !it->second.expired()) {
        Log::Error("Bundle '", contents->archive->origin(), "': a bundle named '", contents->name,
                   "' is already loaded");
        return nullptr;
    }
    std::shared_ptr<AssetBundle> bundle(new AssetBundle(*contents));
    // The constructor has moved the name out of contents, so the key must come from the bundle.
    loaded[bundle->name_] = bundle;
    return bundle;
}

AssetBundle::AssetBundle(BundleContents& contents)
    : name_(std::move(contents.name)),
      archive_(std::move(contents.archive)),
      entries_(std::move(contents.entries)) {}

// An unloaded bundle has no archive and has already left the registry. Otherwise the last shared
// pointer is gone by now, so the bundle's own entry reads as expired; an entry that is still alive
// belongs to another bundle of that name and stays.
AssetBundle::~AssetBundle() {
    if (archive_) {
        auto& loaded = Loaded();
        const auto it = loaded.find(name_);
        if (it != loaded.end() && it->second.expired()) loaded.erase(it);
    }
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::vector<std::uint8_t> bytes,
                                                         std::string origin) {
    return Register(Open(std::move(bytes), std::move(origin)));
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
    FileRead read = ReadFileBounded(path, kMaxFileBytes);
    if (!read.ok()) {
        Log::Error("Bundle '", path, "': ", read.status == FileRead::Status::Missing ? "cannot open the file" : read.error);
        return nullptr;
    }
    return LoadFromMemory(std::move(read.bytes), path);
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadFromFileAsync(const std::string& path,
                                                                   BytesCheck accept) {
    return AssetBundleRequest::Start(path, std::move(accept));
}

std::shared_ptr<AssetBundle> AssetBundle::GetLoaded(std::string_view bundleName) {
    auto& loaded = Loaded();
    const auto it = loaded.find(Lower(bundleName));
    return it == loaded.end() ? nullptr : it->second.lock();
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundle::GetAllLoaded() {
    std::vector<std::shared_ptr<AssetBundle>> out;
    for (const auto& [name, weak] : Loaded())
        if (auto bundle = weak.lock()) out.push_back(std::move(bundle));
    return out;
}

void AssetBundle::UnloadAll() {
    // Unload erases from the registry map, so the loop runs over a separate list of strong
    // pointers. Passing false leaves the data of assets still in use as it is.
    for (const auto& bundle : GetAllLoaded()) bundle->Unload(false);
    Loaded().clear();
}

void AssetBundle::SetDefaultResolver(std::shared_ptr<AssetResolver> resolver) {
    DefaultResolver() = std::move(resolver);
}

bool AssetBundle::Contains(std::string_view assetName) const {
    return entries_.count(Lower(assetName)) > 0;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const auto& [name, entry] : entries_) names.push_back(name);
    return names;
}

// The view points into entries_, so it must not outlive the bundle. Unload keeps entries_, so
// names and types can still be asked for afterwards.
std::string_view AssetBundle::DeclaredType(std::string_view assetName) const {
    const auto it = entries_.find(Lower(assetName));
    return it == entries_.end() ? std::string_view{} : std::string_view(it->second.type);
}

std::shared_ptr<Asset> AssetBundle::LoadAsset(std::string_view assetName, AssetType type) {
    const std::string key = Lower(assetName);
    if (!archive_) {
        Log::Error("Bundle '", name_, "' is unloaded: cannot load '", key, "'");
        return nullptr;
    }
    const auto entry = entries_.find(key);
    if (entry == entries_.end()) {
        Log::Warning("Bundle '", name_, "' has no asset '", key, "'");
        return nullptr;
    }
    if (!Fits(entry->second.type, type)) {
        Log::Error("Bundle '", name_, "': asset '", key, "' is a ", entry->second.type, ", not a ",
                   AssetTypeName(type));
        return nullptr;
    }
    // The type is part of the key because one entry can give both a Sprite and a Texture. An
    // expired reference falls through to a new decode, and a failed decode is not stored, so the
    // next call tries again.
    const auto cached = cache_.find({key, type});
    if (cached != cache_.end())
        if (auto asset = cached->second.lock()) return asset;
    auto asset = Decode(key, entry->second, type);
    if (asset) cache_[{key, type}] = asset;
    return asset;
}

std::shared_ptr<AssetLoadRequest> AssetBundle::LoadAssetAsync(std::string_view assetName, AssetType type) {
    // The request needs a shared pointer to this bundle, and the registry supplies it. After
    // Unload the name finds nothing, or another bundle loaded since, and the comparison fails.
    std::shared_ptr<AssetBundle> self = GetLoaded(name_);
    if (self.get() != this) {
        Log::Error("Bundle '", name_, "' is not loaded: cannot load '", assetName, "' in the background");
        return nullptr;
    }
    std::shared_ptr<AssetLoadRequest> request(new AssetLoadRequest());
    request->bundle_ = self;
    request->name_ = Lower(assetName);
    request->type_ = type;
    const bool picture = type == AssetType::Sprite || type == AssetType::Texture;
    const auto entry = entries_.find(request->name_);
    const auto held = cache_.find({request->name_, AssetType::Texture});
    const bool cached = held != cache_.end() && !held->second.expired();
    // Only a picture whose texture is not in the cache goes to the worker; the rest, errors
    // included, is settled here and comes back finished. The cache check asks for the Texture even
    // when a Sprite is wanted, since the texture is the part that needs decoding.
    if (!picture || cached || !archive_ || entry == entries_.end() || !Fits(entry->second.type, type)) {
        request->asset_ = LoadAsset(request->name_, type);  // at once, with its usual logs
        request->finished_ = true;
        return request;
    }
    // The archive is read on the calling thread, so the worker uses only the request's own fields
    // and not the bundle.
    if (auto bytes = archive_->Read(entry->second.file)) request->bytes_ = std::move(*bytes);
    // The job gets a raw pointer, as a shared one could keep the request alive through its own
    // job_. This holds only because the destructor cancels the job and waits for it before the
    // fields go.
    AssetLoadRequest* r = request.get();
    r->job_ = WorkerPool::Current().Submit([r](std::string& error) {
        r->decoded_ = Texture2D::Decode(r->bytes_.data(), r->bytes_.size(), r->name_);
        r->bytes_.clear();
        if (!r->decoded_) error = "the picture does not decode";
        return r->decoded_ ? Slice::Done : Slice::Failed;
    });
    return request;
}

AssetLoadRequest::~AssetLoadRequest() {
    if (!job_) return;
    job_->Cancel();
    job_->Wait();
}

// The job only decodes; asset_ is filled by IsDone, on the caller's thread, hence the call at the
// end.
void AssetLoadRequest::Wait() {
    if (job_) job_->Wait();
    IsDone();
}

// This is more than a query: the first call after the job ends completes the load. True does not
// promise an asset, as asset_ stays null when the picture did not decode or the bundle was
// unloaded or released meanwhile.
bool AssetLoadRequest::IsDone() {
    if (finished_) return true;
    if (job_ && !job_->finished()) return false;
    finished_ = true;
    std::shared_ptr<AssetBundle> bundle = bundle_.lock();
    if (!bundle || !bundle->isLoaded() || !decoded_) return true;
    decoded_->name = name_;
    decoded_->origin = bundle->name() + ":" + name_;
    // Held here until the asset asked for (the picture, or its sprite) holds it.
    const std::shared_ptr<Texture2D> decoded = std::move(decoded_);
    // If the texture was loaded another way in the meantime, that live one stays cached and this
    // decode is dropped, so its holders go on sharing one object. LoadAsset below then finds a
    // texture in the cache instead of decoding again.
    if (auto& cached = bundle->cache_[{name_, AssetType::Texture}]; cached.expired()) cached = decoded;
    asset_ = bundle->LoadAsset(name_, type_);
    return true;
}

std::shared_ptr<Asset> AssetBundle::Decode(const std::string& assetName, const BundleEntry& entry,
                                           AssetType type) {
    const std::string origin = name_ + ":" + assetName;
    if (type == AssetType::Sprite) {
        auto sprite = Sprite::FromTexture(Load<Texture2D>(assetName), assetName);
        if (sprite) sprite->origin = origin;
        return sprite;
    }
    const auto bytes = archive_->Read(entry.file);
    if (!bytes) return nullptr;
    std::shared_ptr<Asset> asset;
    switch (type) {
        case AssetType::Texture:
            asset = Texture2D::Decode(bytes->data(), bytes->size(), assetName);
            break;
        case AssetType::Audio:
            asset = AudioClip::Decode(bytes->data(), bytes->size(), assetName);
            break;
        case AssetType::Text: {
            auto text = std::make_shared<TextAsset>();
            text->text.assign(bytes->begin(), bytes->end());
            asset = text;
            break;
        }
        case AssetType::Template: {
            const std::string_view json(reinterpret_cast<const char*>(bytes->data()), bytes->size());
            asset = Template::Parse(json, ResolverFor(), origin);
            break;
        }
        case AssetType::Font: {
            auto font = std::make_shared<Font>();
            font->bytes = *bytes;
            asset = font;
            break;
        }
        case AssetType::Sprite:
            break;
    }
    if (asset) {
        asset->name = assetName;
        asset->origin = origin;
    }
    return asset;
}

// The bundle's own resolver comes first, then the default shared by the bundles, then a fallback
// that is static so the returned reference outlives the call.
AssetResolver& AssetBundle::ResolverFor() {
    if (resolver_) return *resolver_;
    if (DefaultResolver()) return *DefaultResolver();
    static LoadedBundles loadedBundles;
    return loadedBundles;
}

// A null archive_ marks the bundle as unloaded: a second call does nothing, and LoadAsset refuses
// from then on.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (!archive_) return;
    // Emptying must come before cache_.clear(), because the cache is how the bundle reaches the
    // assets it has handed out.
    if (unloadAllLoadedObjects)
        for (auto& [key, weak] : cache_)
            if (const auto asset = weak.lock()) EmptyData(*asset);
    cache_.clear();
    archive_.reset();
    auto& loaded = Loaded();
    const auto it = loaded.find(name_);
    if (it != loaded.end()) {
        // The entry goes if it is this bundle's or has expired; one that leads to another live
        // bundle stays.
        const auto current = it->second.lock();
        if (!current || current.get() == this) loaded.erase(it);
    }
}

}  // namespace engine
