/*
 * Finds assets as loose files under a resource folder, decodes them and caches them by lower-case
 * path and type. LoadAsset() looks in the cache first, then among the pictures being decoded
 * ahead, and last on disk through FindFile() and Decode(). The cache and the running jobs live in
 * per-runtime state that belongs to one root folder, so the public entry points call Root() before
 * touching them: it empties both when the folder has changed. DecodeAhead() starts picture jobs on
 * the WorkerPool; their results enter the cache through DecodedAhead(), or through LoadAsset()
 * when a picture is wanted sooner.
 */
#include "engine/assets/BuiltinResources.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/WorkerPool.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Expects a lower-case extension with its dot. ".json" fits both Text and Template, so Load(path)
// has to look into the file to tell them apart.
bool ExtensionFits(const std::string& ext, AssetType type) {
    switch (type) {
        case AssetType::Sprite:
        case AssetType::Texture:
            return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
        case AssetType::Audio:
            return ext == ".wav" || ext == ".ogg";
        case AssetType::Text:
            return ext.empty() || ext == ".txt" || ext == ".xml" || ext == ".json" || ext == ".csv" ||
                   ext == ".bytes";
        case AssetType::Template:
            return ext == ".json";
        case AssetType::Font:
            return ext == ".ttf" || ext == ".ttc" || ext == ".otf";
    }
    return false;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Tells a template from plain JSON text: the folder decides first, then the content. An object
// with a string "name" and a "rect" is a template, while one with only a "name" stays text.
// Malformed JSON does not throw here; it counts as text.
bool LooksLikeTemplate(std::string_view path, const std::string& json) {
    if (StartsWith(path, "Prefabs/")) return true;
    if (StartsWith(path, "Settings/") || StartsWith(path, "versionfile/")) return false;
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("name") || !doc["name"].is_string())
        return false;
    return doc.contains("components") || doc.contains("children") || doc.contains("rect") ||
           doc.contains("transform");
}

// A file that does not open gives nullopt and an empty one an empty string, so callers can tell
// the two apart.
std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

class BuiltinResolver : public AssetResolver {
public:
    std::shared_ptr<Sprite> ResolveSprite(std::string_view resourcePath) override {
        auto sprite = BuiltinResources::Load<Sprite>(resourcePath);
        // The sprite may come from the cache and be shared, so a path it already carries is left
        // alone.
        if (sprite && sprite->resourcePath.empty()) sprite->resourcePath = std::string(resourcePath);
        return sprite;
    }
};

// Pictures and templates (which hold pictures) are kept only while something else holds them, so
// that a closed window's pictures leave memory (a later load reads them again); a picture decoded
// ahead is held until it is first taken. Everything else is kept for the run.
bool KeptWhileHeld(const Asset* asset) {
    return dynamic_cast<const Texture2D*>(asset) || dynamic_cast<const Sprite*>(asset) ||
           dynamic_cast<const Template*>(asset);
}

// One cache entry. `held` finds the asset for as long as anyone owns it, while `kept` is the
// cache's own share, left null for pictures and templates so that the entry does not keep them in
// memory.
struct Cached {
    std::shared_ptr<Asset> kept;
    std::weak_ptr<Asset> held;
    // `held` is set first because the next line may move the pointer away.
    Cached& operator=(std::shared_ptr<Asset> asset) {
        held = asset;
        kept = KeptWhileHeld(asset.get()) ? nullptr : std::move(asset);
        return *this;
    }
};

struct State {
    std::string explicitRoot;  // SetRoot; empty: Application::dataPath() + "/Resources"
    std::string root;          // the folder the cache was filled from
    std::map<std::pair<std::string, AssetType>, Cached> cache;
    // Pictures being decoded by DecodeAhead, by lower-case path: the job and where it puts the
    // picture (the job owns all it touches, so a cleared entry needs no wait).
    struct Ahead {
        std::shared_ptr<Job> job;
        std::shared_ptr<std::shared_ptr<Texture2D>> texture;
    };
    std::map<std::string, Ahead> ahead;

    // Assets already handed out live on with their holders; the cache only drops its own share, so
    // the next load reads the file again.
    void Clear() {
        cache.clear();
        for (auto& [key, entry] : ahead) entry.job->Cancel();
        ahead.clear();
    }
};

State& Resources() {
    return RuntimeState<State>();
}

// `relative` under `root`, each folder matched exactly or else ignoring case.
std::optional<fs::path> FindFolder(const fs::path& root, const fs::path& relative) {
    fs::path folder = root;
    std::error_code ec;
    for (const auto& part : relative) {
        // The exact spelling is tried first, which saves listing the folder and wins over a folder
        // differing only in case.
        if (fs::is_directory(folder / part, ec)) {
            folder /= part;
            continue;
        }
        std::optional<fs::path> match;
        for (const auto& item : fs::directory_iterator(folder, ec))
            if (item.is_directory(ec) && Lower(item.path().filename().string()) == Lower(part.string()))
                match = item.path();
        if (!match) return std::nullopt;
        folder = *match;
    }
    return folder;
}

// The file for `path` whose extension fits `type`; the first by name when several do.
std::optional<fs::path> FindFile(std::string_view path, AssetType type) {
    const fs::path relative(path);
    // Absolute paths and any ".." part are refused, so the path text cannot name a file outside
    // the root.
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    if (relative.is_absolute() || path.empty()) return std::nullopt;
    // A path without a folder, such as "circle", has an empty parent, and FindFolder() then
    // returns the root itself.
    const auto found = FindFolder(BuiltinResources::Root(), relative.parent_path());
    if (!found) return std::nullopt;
    const fs::path& folder = *found;
    // Callers give the path without an extension: "ui/circle" finds circle.png, whereas
    // "ui/circle.png" would look for circle.png.png.
    const std::string stem = relative.filename().string();
    std::error_code ec;
    std::vector<fs::path> exact, loose;
    for (const auto& item : fs::directory_iterator(folder, ec)) {
        if (!item.is_regular_file(ec)) continue;
        const fs::path& file = item.path();
        const std::string ext = Lower(file.extension().string());
        if (!ExtensionFits(ext, type)) continue;
        if (file.stem().string() == stem)
            exact.push_back(file);
        else if (Lower(file.stem().string()) == Lower(stem))
            loose.push_back(file);
    }
    // A file spelled exactly as asked beats those that differ in case. Directory order is
    // unspecified, so sorting makes the choice repeatable: bg.jpg comes before bg.png.
    auto& pick = exact.empty() ? loose : exact;
    if (pick.empty()) return std::nullopt;
    std::sort(pick.begin(), pick.end());
    return pick.front();
}

// Runs on a worker thread for DecodeAhead() and on the caller's thread for LoadAsset(), so it must
// stay clear of State; the file has been looked up beforehand.
std::shared_ptr<Texture2D> DecodeTexture(const std::string& path, const fs::path& file) {
    const auto bytes = ReadFile(file);
    if (!bytes) {
        Log::Error("Built-in resource '", path, "': cannot read ", file.string());
        return nullptr;
    }
    auto texture =
        Texture2D::Decode(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size(), path);
    if (texture) texture->origin = "Resources/" + path;
    return texture;
}

std::shared_ptr<Asset> Decode(const std::string& path, const fs::path& file, AssetType type) {
    const std::string origin = "Resources/" + path;
    if (type == AssetType::Sprite) {
        // Going through the cache lets a sprite share its texture with direct texture loads and
        // pick up a picture decoded ahead.
        auto sprite = Sprite::FromTexture(BuiltinResources::Load<Texture2D>(path), path);
        if (sprite) sprite->origin = origin;
        return sprite;
    }
    if (type == AssetType::Texture) return DecodeTexture(path, file);
    const auto bytes = ReadFile(file);
    if (!bytes) {
        Log::Error("Built-in resource '", path, "': cannot read ", file.string());
        return nullptr;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
    std::shared_ptr<Asset> asset;
    switch (type) {
        case AssetType::Audio:
            asset = AudioClip::Decode(data, bytes->size(), path);
            break;
        case AssetType::Text: {
            auto text = std::make_shared<TextAsset>();
            text->text = *bytes;
            asset = text;
            break;
        }
        case AssetType::Template:
            // The template gets this cache's resolver, so the sprites it names are looked up among
            // the built-in resources too.
            asset = Template::Parse(*bytes, BuiltinResources::Resolver(), origin);
            break;
        case AssetType::Font: {
            auto font = std::make_shared<Font>();
            font->bytes.assign(data, data + bytes->size());
            asset = font;
            break;
        }
        // Both types have returned above.
        case AssetType::Sprite:
        case AssetType::Texture:
            break;
    }
    if (asset) {
        asset->name = path;
        asset->origin = origin;
    }
    return asset;
}

}  // namespace

// An empty folder goes back to the default under the data path.
void BuiltinResources::SetRoot(std::string folder) {
    Resources().explicitRoot = std::move(folder);
    Resources().Clear();
}

// Works out the folder anew on each call, since the data path can change between calls, and clears
// the cache and the pending jobs when it differs from the last one. References and iterators into
// either do not survive such a change.
const std::string& BuiltinResources::Root() {
    auto& state = Resources();
    std::string root =
        state.explicitRoot.empty() ? Application::dataPath() + "/Resources" : state.explicitRoot;
    if (root != state.root) {
        state.Clear();
        state.root = std::move(root);
    }
    return state.root;
}

void BuiltinResources::ClearCache() {
    Resources().Clear();
}

void BuiltinResources::DecodeAhead(const std::vector<std::string>& paths) {
    // Called before the loop so that a changed folder clears the old entries first, not the jobs
    // started here.
    Root();
    auto& state = Resources();
    for (const std::string& path : paths) {
        const std::string key = Lower(path);
        // A picture still in memory or already being decoded is skipped, which also covers a path
        // listed twice or in another case. An entry whose picture has expired is decoded again.
        if (const auto it = state.cache.find({key, AssetType::Texture});
            (it != state.cache.end() && !it->second.held.expired()) || state.ahead.count(key))
            continue;
        const auto file = FindFile(path, AssetType::Texture);
        if (!file) continue;
        auto texture = std::make_shared<std::shared_ptr<Texture2D>>();
        // The job captures copies and a shared slot for the result, nothing from State, so Clear()
        // can drop the entry while the job runs.
        auto job = WorkerPool::Current().Submit([texture, path, file = *file](std::string& error) {
            *texture = DecodeTexture(path, file);
            if (!*texture) error = "the picture does not decode";
            return *texture ? Slice::Done : Slice::Failed;
        });
        state.ahead[key] = {std::move(job), std::move(texture)};
    }
}

// Collects the jobs finished so far without waiting, moves their pictures into the cache and
// returns them. Unfinished jobs stay for a later call.
std::vector<std::shared_ptr<Texture2D>> BuiltinResources::DecodedAhead() {
    Root();
    auto& state = Resources();
    std::vector<std::shared_ptr<Texture2D>> done;
    for (auto it = state.ahead.begin(); it != state.ahead.end();) {
        if (!it->second.job->finished()) {
            ++it;
            continue;
        }
        if (auto texture = *it->second.texture) {
            Cached& cached = state.cache[{it->first, AssetType::Texture}];
            cached = texture;
            // The assignment above leaves `kept` null for a picture, which would then expire as
            // soon as the caller let go of the returned list. LoadAsset() resets this share on the
            // first take.
            cached.kept = texture;  // until first taken
            done.push_back(std::move(texture));
        }
        // A failed job is dropped as well, so a later load tries the file itself.
        it = state.ahead.erase(it);
    }
    return done;
}

// The resolver has no state of its own and lives until the program exits, so templates may hold on
// to the reference.
AssetResolver& BuiltinResources::Resolver() {
    static BuiltinResolver resolver;
    return resolver;
}

std::shared_ptr<Asset> BuiltinResources::LoadAsset(std::string_view path, AssetType type) {
    const std::string key = Lower(path);  // "Tables/Words" and "tables/words" are one asset
    Root();                               // a moved data folder empties the cache
    auto& cache = Resources().cache;
    if (const auto cached = cache.find({key, type}); cached != cache.end())
        if (auto asset = cached->second.held.lock()) {
            if (KeptWhileHeld(asset.get())) cached->second.kept.reset();  // taken: its taker holds it now
            return asset;
        }
    if (auto ahead = Resources().ahead.find(key);
        ahead != Resources().ahead.end() && type == AssetType::Texture) {
        // Waiting for the job in progress avoids decoding the same picture twice. Sprites get here
        // as well, through the texture load in Decode().
        ahead->second.job->Wait();
        std::shared_ptr<Texture2D> texture = *ahead->second.texture;
        Resources().ahead.erase(ahead);
        if (texture) cache[{key, type}] = texture;
        // A failed decode returns null without a second try, but as its entry is gone the next
        // call goes to the file.
        return texture;
    }
    const auto file = FindFile(path, type);
    if (!file) {
        Log::Warning("Built-in resource '", path, "' (", AssetTypeName(type), ") not found in ", Root());
        return nullptr;
    }
    auto asset = Decode(std::string(path), *file, type);
    // Failures are not cached, so a file that is missing or corrupt now can still load later.
    if (asset) cache[{key, type}] = asset;
    return asset;
}

// Loads without a given type: the first type in the list with a fitting file wins, so a picture
// hides a text of the same name. Template is not listed because its .json files turn up under
// Text.
std::shared_ptr<Asset> BuiltinResources::Load(std::string_view path) {
    for (AssetType type : {AssetType::Sprite, AssetType::Audio, AssetType::Font, AssetType::Text}) {
        const auto file = FindFile(path, type);
        if (!file) continue;
        // Only the file FindFile() picked is examined: with ui.csv beside ui.json, the .csv sorts
        // first and loads as text.
        if (Lower(file->extension().string()) == ".json") {
            const auto json = ReadFile(*file);
            if (json && LooksLikeTemplate(path, *json)) type = AssetType::Template;
        }
        return LoadAsset(path, type);
    }
    Log::Warning("Built-in resource '", path, "' not found in ", Root());
    return nullptr;
}

}  // namespace engine
