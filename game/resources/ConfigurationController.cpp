/*
 * Loads the resource server settings once, holds them and lays a server chosen at run time over
 * them. Instance() reuses the held settings while their asset is alive, else it parses the asset
 * through FromJson and then applies the override. OverrideServer only stores the URL and drops the
 * held settings, so the change takes effect at the next Instance() call.
 */
#include "resources/ConfigurationController.h"

#include <nlohmann/json.hpp>

#include "engine/assets/BuiltinResources.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"

namespace {

// The override sits beside the settings, not in them, so it outlives each reload and is applied
// again.
struct Held {
    std::weak_ptr<engine::TextAsset> source;
    std::unique_ptr<ConfigurationController> settings;
    std::string serverOverride;
};

Held& held() {
    return engine::RuntimeState<Held>();
}

}  // namespace

ConfigurationController* ConfigurationController::Instance() {
    Held& state = held();
    if (state.settings && !state.source.expired()) return state.settings.get();
    auto asset = engine::BuiltinResources::Load<engine::TextAsset>(ConfigurationControllerPath);
    if (!asset) {
        engine::Log::Error("ConfigurationController: the settings asset \"", ConfigurationControllerPath,
                           "\" is missing");
        state.settings.reset();
        return nullptr;
    }
    state.source = asset;
    state.settings = FromJson(asset->text, ConfigurationControllerPath);
    if (!state.serverOverride.empty()) {
        // Both URLs are replaced so that ResServerURL() gives the override whichever ProjectModule
        // the asset names.
        state.settings->Res_Server_URL_Release = state.serverOverride;
        state.settings->Res_Server_URL_Debug = state.serverOverride;
        state.settings->UpdateAtStartup = true;
    }
    return state.settings.get();
}

// Frees the held settings, so a pointer from an earlier Instance() call must not be used
// afterwards.
void ConfigurationController::OverrideServer(const std::string& url) {
    Held& state = held();
    state.serverOverride = url;
    // The target name is appended straight to this URL, so "host" is stored as "host/". The empty
    // test keeps back() off an empty string and keeps "" as the mark for no override. URLs from
    // the asset get no slash added and must bring their own.
    if (!url.empty() && url.back() != '/') state.serverOverride.push_back('/');
    // Read again at the next access, with or without the override.
    state.settings.reset();
}

std::unique_ptr<ConfigurationController> ConfigurationController::FromJson(const std::string& text,
                                                                           const std::string& origin) {
    auto settings = std::make_unique<ConfigurationController>();
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::Error("ConfigurationController: ", origin, " is not a JSON object");
        return settings;
    }
    auto wrongType = [&origin](const char* member) {
        engine::Log::Error("ConfigurationController: ", origin, ": \"", member, "\" has the wrong type");
    };
    if (auto it = json.find("ProjectModule"); it != json.end()) {
        // The value is checked before the cast, so the enum holds only its named values. 2 or
        // "debug" is logged and leaves the Debug default.
        if (it->is_number_integer() && (*it == 0 || *it == 1))
            settings->ProjectModule = static_cast<EProjectModule>(it->get<int>());
        else if (it->is_string() && (*it == "Debug" || *it == "Release"))
            settings->ProjectModule = *it == "Debug" ? EProjectModule::Debug : EProjectModule::Release;
        else
            wrongType("ProjectModule");
    }
    // Each pair ties a member name to the field it fills, so one check serves both. Null is not
    // skipped here: it is logged as a wrong type.
    for (auto [member, field] : {std::pair{"Res_Server_URL_Release", &settings->Res_Server_URL_Release},
                                 std::pair{"Res_Server_URL_Debug", &settings->Res_Server_URL_Debug}}) {
        auto it = json.find(member);
        if (it == json.end()) continue;
        if (it->is_string())
            *field = it->get<std::string>();
        else
            wrongType(member);
    }
    if (auto it = json.find("UpdateAtStartup"); it != json.end()) {
        if (it->is_boolean())
            settings->UpdateAtStartup = it->get<bool>();
        else
            wrongType("UpdateAtStartup");
    }
    // Limits of the update: a number that is not positive (or not a number) keeps the default.
    for (auto [member, field] : {std::pair{"UpdateDeadlineSeconds", &settings->UpdateDeadlineSeconds},
                                 std::pair{"UpdateBundleLimitMiB", &settings->UpdateBundleLimitMiB},
                                 std::pair{"UpdateFreeSpaceMarginMiB", &settings->UpdateFreeSpaceMarginMiB}}) {
        auto it = json.find(member);
        if (it == json.end()) continue;
        // Integers and fractions both pass, so 5 and 5.5 are accepted; -1 is logged and the
        // default stays.
        if (it->is_number() && it->get<double>() >= 0.0)
            *field = it->get<double>();
        else
            wrongType(member);
    }
    return settings;
}

// The reference points into this object and ends with it; copy the string to keep it past a reload
// or an override.
const std::string& ConfigurationController::ResServerURL() const {
    return ProjectModule == EProjectModule::Debug ? Res_Server_URL_Debug : Res_Server_URL_Release;
}
