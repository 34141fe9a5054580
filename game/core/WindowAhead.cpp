#include "core/WindowAhead.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetLoadRequest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/template/Template.h"
#include "host/GameHost.h"
#include "resources/DownloadPathGuard.h"
#include "resources/FilePathTools.h"
#include "resources/InstalledBundles.h"
#include "resources/ResourcesManager.h"
#include "ui/UiRoot.h"
#include "update/VersionManager.h"
#include "util/myHelp.h"

namespace {

// The time a frame gives to making a drawing ready, and how often a piece of it is asked for
// before it is left to the window's own first frame.
constexpr std::chrono::microseconds kPrepareBudget{2000};
constexpr int kPrepareTries = 3;
// A ready copy of a picture lasts 120 frames unused: it is asked for again before that.
constexpr int kKeepReadyFrames = 90;

std::string KeyOf(std::string_view path) {
    std::string key(path);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return FilePathTools::NormalizePath(key);
}

void CollectSprites(const nlohmann::json& node, std::vector<std::string>& out) {
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            if (key == "sprite" && value.is_string()) out.push_back(value.get<std::string>());
            if (key == "sprites" && value.is_array())
                for (const auto& item : value)
                    if (item.is_string()) out.push_back(item.get<std::string>());
            CollectSprites(value, out);
        }
    } else if (node.is_array()) {
        for (const auto& item : node) CollectSprites(item, out);
    }
}

// `bundle` and its dependencies from the local version file, each once, dependencies after their
// dependant (as ResourcesManager::LoadBundle visits them); names that could leave the download
// folder are left out (the window's own load reports them).
void CollectBundles(const std::string& bundle, std::vector<std::string>& out, int depth) {
    if (depth > ResourcesManager::MAX_DEPENDENCY_DEEP || std::find(out.begin(), out.end(), bundle) != out.end())
        return;
    if (!DownloadPathGuard::CheckRelativePath(bundle, "WindowAhead")) return;
    out.push_back(bundle);
    const AssetBundleInfo info = VersionManager::Instance().GetAssetBundleInfo(bundle);
    if (!info.DependenciesBundleNames) return;
    for (const std::string& dependency : *info.DependenciesBundleNames) CollectBundles(dependency, out, depth + 1);
}

}  // namespace

struct WindowAhead::State {
    std::string templatePath;
    std::string key;  // the resource cache's key of the template
    std::vector<std::string> extraPictures;
    std::vector<std::string> folders;
    std::shared_ptr<const void> held;
    // Bundles this brought into the registry, to give back.
    std::vector<std::string> bundles;
    // What is held until the window opens or is let go.
    std::vector<std::shared_ptr<engine::Asset>> pictures;
    std::shared_ptr<engine::Template> look;
    bool lookIsOurs = false;  // put into the resource cache by this
    bool loaded = false;
    bool taken = false;
    engine::RoutineHandle work;
};

WindowAhead::WindowAhead(std::string templatePath, std::vector<std::string> pictures,
                         std::vector<std::string> folders, std::shared_ptr<const void> held)
    : _state(std::make_shared<State>()) {
    _state->held = std::move(held);
    _state->templatePath = std::move(templatePath);
    _state->extraPictures = std::move(pictures);
    _state->folders = std::move(folders);
    _state->key = KeyOf(_state->templatePath);
    _state->work = GameHost::Instance().StartRoutine(Load(_state));
}

WindowAhead::~WindowAhead() {
    State& state = *_state;
    if (!engine::Runtime::Current()) return;  // the runtime went first, and its routines with it
    GameHost::Instance().StopRoutine(state.work);
    if (state.taken) return;
    ResourcesManager& resources = ResourcesManager::Instance();
    if (state.lookIsOurs)
        if (auto it = resources.dicCacheObject.find(state.key);
            it != resources.dicCacheObject.end() && it->second.obj == state.look)
            resources.dicCacheObject.erase(it);
    for (const std::string& bundle : state.bundles) resources.AssetBundleCache().Unload(bundle);
}

const std::string& WindowAhead::TemplatePath() const {
    return _state->templatePath;
}

bool WindowAhead::Loaded() const {
    return _state->loaded;
}

void WindowAhead::Taken() {
    if (std::exchange(_state->taken, true) || !engine::Runtime::Current()) return;
    GameHost::Instance().StopRoutine(_state->work);
    if (!_state->bundles.empty())
        GameHost::Instance().StartRoutine(ResourcesManager::UnloadAssetbundle(_state->bundles));
}

std::vector<std::string> WindowAhead::SpritesOf(std::string_view templateText) {
    std::vector<std::string> sprites;
    CollectSprites(nlohmann::json::parse(templateText, nullptr, false), sprites);
    std::sort(sprites.begin(), sprites.end());
    sprites.erase(std::unique(sprites.begin(), sprites.end()), sprites.end());
    return sprites;
}

engine::Routine WindowAhead::Load(std::shared_ptr<State> state) {
    co_await engine::NextFrame{};  // not on the frame that asked for it
    ResourcesManager& resources = ResourcesManager::Instance();
    if (auto cached = resources.dicCacheObject.find(state->key); cached != resources.dicCacheObject.end())
        state->look = std::dynamic_pointer_cast<engine::Template>(cached->second.obj);
    const std::size_t cut = state->key.rfind('/');
    const std::string bundleName = cut == std::string::npos ? std::string() : state->key.substr(0, cut) + ".ab";
    const std::string leaf = state->key.substr(cut + 1);
    auto folderOf = [](const std::string& key) {
        const std::size_t slash = key.rfind('/');
        return slash == std::string::npos ? std::string() : key.substr(0, slash) + ".ab";
    };
    std::vector<std::string> wanted;
    if (!state->look && !bundleName.empty()) CollectBundles(bundleName, wanted, 0);
    for (const std::string& picture : state->extraPictures)
        if (const std::string folder = folderOf(KeyOf(picture)); !folder.empty()) CollectBundles(folder, wanted, 0);
    for (const std::string& folder : state->folders) CollectBundles(KeyOf(folder) + ".ab", wanted, 0);
    for (const std::string& name : wanted) {
        if (resources.AssetBundleCache().CheckAssetBundleExists(name)) continue;
        std::shared_ptr<engine::AssetBundle> bundle;
        co_await InstalledBundles::LoadAsync(name, [&bundle](auto loaded) { bundle = std::move(loaded); });
        // Brought in meanwhile by a load on the frame, or unreadable: the window's load has it.
        if (!bundle || resources.AssetBundleCache().CheckAssetBundleExists(name)) continue;
        if (resources.AssetBundleCache().AddAssetBundle(bundle, VersionManager::Instance().GetAssetBundleInfo(name)))
            state->bundles.push_back(name);
    }

    const auto bundle = state->look || bundleName.empty() ? nullptr : engine::AssetBundle::GetLoaded(bundleName);
    const auto text = bundle && bundle->Contains(leaf) ? bundle->Load<engine::TextAsset>(leaf) : nullptr;
    std::vector<std::string> sprites = text ? SpritesOf(text->text) : std::vector<std::string>{};
    sprites.insert(sprites.end(), state->extraPictures.begin(), state->extraPictures.end());
    std::vector<std::shared_ptr<engine::AssetLoadRequest>> requests;
    for (const std::string& sprite : sprites) {
        const std::string key = KeyOf(sprite);
        const auto holder = engine::AssetBundle::GetLoaded(folderOf(key));
        const std::string name = key.substr(key.rfind('/') + 1);
        if (!holder || !holder->Contains(name)) continue;
        if (auto request = holder->LoadAssetAsync(name, engine::AssetType::Sprite)) requests.push_back(std::move(request));
    }
    // Each picture, once decoded, goes to the window to upload, one a frame.
    while (!requests.empty()) {
        const auto done = std::find_if(requests.begin(), requests.end(), [](const auto& r) { return r->IsDone(); });
        if (done != requests.end()) {
            if (const auto sprite = std::dynamic_pointer_cast<engine::Sprite>((*done)->asset())) {
                if (engine::Runtime* runtime = engine::Runtime::Current()) runtime->platform().Prepare(sprite->texture);
                state->pictures.push_back(sprite);
            }
            requests.erase(done);
        }
        co_await engine::NextFrame{};
    }
    // The template takes its pictures from the bundles' caches as it is read.
    if (bundle && bundle->Contains(leaf)) {
        state->look = bundle->Load<engine::Template>(leaf);
        if (state->look && !resources.dicCacheObject.count(state->key)) {
            resources.AddCache(state->key, state->look);
            state->lookIsOurs = true;
        }
    }
    state->loaded = true;
    if (state->look) co_await PrepareDrawing(state->look, true);
}

engine::Routine WindowAhead::PrepareDrawing(std::shared_ptr<const engine::Template> look, bool keepReady) {
    engine::Runtime* runtime = engine::Runtime::Current();
    // Only a window draws (and the drawing of a headless screenshot stays as it was).
    if (!runtime || !runtime->platform().Paced() || !look) co_return;
    co_await engine::NextFrame{};
    const engine::DrawList without = engine::BuildDrawList();
    engine::GameObject* copy = myHelp::CloneAndSetParent(&look->Root(), UiRoot::Instance().mRoot.Get());
    if (!copy) co_return;
    // Laid out and listed for a moment, then gone before the frame is drawn.
    engine::DrawList list = engine::BuildDrawList();
    copy->SetActive(false);
    engine::GameObject::Destroy(copy);
    // The copy's own pictures and texts, a few milliseconds of them a frame, so that no frame pays
    // for all, and at least one a frame; a piece that is not ready yet is asked for again the next
    // frame (a picture is made ready by one call and read back by the next).
    struct Piece {
        engine::DrawList one;
        int tries = 0;
    };
    std::vector<Piece> all;
    for (engine::DrawCommand& command : list.commands) {
        if (std::find(without.commands.begin(), without.commands.end(), command) != without.commands.end())
            continue;
        all.push_back({{list.width, list.height, list.clearColor, {std::move(command)}}});
    }
    while (true) {
        std::vector<Piece> pieces = all;
        while (!pieces.empty()) {
            co_await engine::NextFrame{};
            if (!engine::Runtime::Current()) co_return;
            engine::Platform& platform = engine::Runtime::Current()->platform();
            const auto start = std::chrono::steady_clock::now();
            std::vector<Piece> later;
            bool first = true;
            for (Piece& piece : pieces) {
                if (!std::exchange(first, false) && std::chrono::steady_clock::now() - start >= kPrepareBudget) {
                    later.push_back(std::move(piece));
                } else if (!platform.PrepareDrawing(piece.one) && ++piece.tries < kPrepareTries) {
                    later.push_back(std::move(piece));
                }
            }
            pieces = std::move(later);
        }
        if (!keepReady) co_return;
        for (int frame = 0; frame < kKeepReadyFrames; ++frame) co_await engine::NextFrame{};
    }
}
