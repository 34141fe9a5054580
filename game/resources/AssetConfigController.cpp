/*
 * Turns the built-in settings JSON into one held object and builds it again when the asset behind
 * it is gone. Instance() hands out the held settings while that asset is alive; otherwise it loads
 * the asset, passes its text to FromJson and stores the result. FromJson starts from the defaults
 * and lets a Reader overwrite a field only after checking the JSON type, so a bad member costs
 * that member and not the load.
 */
#include "resources/AssetConfigController.h"

#include <limits>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/assets/BuiltinResources.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"

namespace {

using nlohmann::json;

// The weak source only tells whether the asset is still alive and does not keep it loaded; the
// settings are owned here.
struct Held {
    std::weak_ptr<engine::TextAsset> source;
    std::unique_ptr<AssetConfigController> settings;
};

Held& held() {
    return engine::RuntimeState<Held>();
}

// Reads `member` of `object` into `field` when it has the type of the field; logs otherwise.
class Reader {
public:
    explicit Reader(const std::string& origin) : origin_(origin) {}

    template <typename T>
    void Read(const json& object, const char* member, T& field) const {
        auto it = object.find(member);
        // Null counts as missing: the default stays and nothing is logged.
        if (it == object.end() || it->is_null()) return;
        if (Fits<T>(*it)) {
            field = it->get<T>();
        } else {
            engine::Log::Error("AssetConfigController: ", origin_, ": \"", member, "\" has the wrong type");
        }
    }

    void Skipped(const char* what) const {
        engine::Log::Error("AssetConfigController: ", origin_, ": skipped ", what, " that is not an object");
    }

private:
    template <typename T>
    static bool Fits(const json& value) {
        // bool comes first because std::is_integral_v<bool> is true. An integer must also lie in
        // the range of T: a GroupIndex of 3000000000 does not fit std::int32_t, so the field keeps
        // 0 instead of wrapping.
        if constexpr (std::is_same_v<T, bool>)
            return value.is_boolean();
        else if constexpr (std::is_same_v<T, std::string>)
            return value.is_string();
        else if constexpr (std::is_integral_v<T>)
            return value.is_number_integer() && value >= std::numeric_limits<T>::min() &&
                   value <= std::numeric_limits<T>::max();
        else {
            // Whatever type is left is taken as a list of strings, so a field of a new kind, such
            // as a double, needs its own branch above. One item that is not a string refuses the
            // whole list.
            if (!value.is_array()) return false;
            for (const auto& item : value)
                if (!item.is_string()) return false;
            return true;
        }
    }

    // A reference, so the origin string must outlive the Reader; FromJson keeps its Reader on the
    // stack for that one call.
    const std::string& origin_;
};

BundleGroup ReadGroup(const json& object, const Reader& reader) {
    BundleGroup group;
    reader.Read(object, "GroupName", group.GroupName);
    reader.Read(object, "Version", group.Version);
    reader.Read(object, "GroupIndex", group.GroupIndex);
    reader.Read(object, "UpdateWholeAB", group.UpdateWholeAB);
    auto paths = object.find("Paths");
    if (paths != object.end() && paths->is_array()) {
        for (const auto& item : *paths) {
            if (!item.is_object()) {
                reader.Skipped("a bundle state");
                continue;
            }
            // An object without a "Path" is still added, with an empty Path. List order is kept,
            // as BundleGroup answers from the first state that matches.
            BundleState state;
            reader.Read(item, "Path", state.Path);
            reader.Read(item, "InInitialPacket", state.InInitialPacket);
            group.Paths.push_back(std::move(state));
        }
    }
    return group;
}

}  // namespace

// The pointer belongs to the held state: a later call that reloads frees the old settings, so
// fetch it anew rather than store it.
AssetConfigController* AssetConfigController::Instance() {
    Held& state = held();
    if (state.settings && !state.source.expired()) return state.settings.get();
    auto asset = engine::BuiltinResources::Load<engine::TextAsset>(AssetConfigPath);
    if (!asset) {
        engine::Log::Error("AssetConfigController: the settings asset \"", AssetConfigPath, "\" is missing");
        state.settings.reset();
        return nullptr;
    }
    // The switch to bundles is the run's, set by the resource manager: a reload keeps it.
    const bool useAssetBundle = state.settings && state.settings->UseAssetBundle;
    state.source = asset;
    state.settings = FromJson(asset->text, AssetConfigPath);
    // With false in the file and true set during the run, false || true keeps bundles on. On the
    // first load nothing is held, so the file's value stands.
    state.settings->UseAssetBundle = state.settings->UseAssetBundle || useAssetBundle;
    return state.settings.get();
}

std::unique_ptr<AssetConfigController> AssetConfigController::FromJson(const std::string& text,
                                                                       const std::string& origin) {
    auto settings = std::make_unique<AssetConfigController>();
    // With exceptions off, a syntax error gives a discarded value, and the caller gets the
    // defaults rather than null.
    const auto root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Error("AssetConfigController: ", origin, " is not a JSON object");
        return settings;
    }
    const Reader reader(origin);
    reader.Read(root, "RootVersion", settings->RootVersion);
    reader.Read(root, "IOSRootVersion", settings->IOSRootVersion);
    reader.Read(root, "VersionCode", settings->VersionCode);
    reader.Read(root, "IOSVersionCode", settings->IOSVersionCode);
    reader.Read(root, "UseAssetBundle", settings->UseAssetBundle);
    reader.Read(root, "ActivityResPaths", settings->ActivityResPaths);
    auto groups = root.find("Groups");
    if (groups != root.end() && groups->is_array()) {
        for (const auto& item : *groups) {
            if (item.is_object())
                settings->Groups.push_back(ReadGroup(item, reader));
            else
                reader.Skipped("a bundle group");
        }
    }
    return settings;
}
