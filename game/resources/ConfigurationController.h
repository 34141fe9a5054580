// ConfigurationController: the settings asset that says which resource server to use, loaded
// from the built-in resource "Settings/ConfigurationController" (JSON) on first access.
//
//   if (auto* config = ConfigurationController::Instance()) url = config->ResServerURL() + "android";
//
// JSON: {"ProjectModule": 0 | 1 | "Debug" | "Release", "Res_Server_URL_Release": "...",
// "Res_Server_URL_Debug": "...", "UpdateAtStartup": false, "UpdateDeadlineSeconds": 5,
// "UpdateBundleLimitMiB": 64, "UpdateFreeSpaceMarginMiB": 128}. Members of the wrong type keep their defaults,
// with an error log. Instance() is null (with an error) while the asset is missing and tries again next time.
// The asset is re-read only when the built-in resources forget it (their root changed).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class TextAsset;
}

class ConfigurationController {
public:
    enum class EProjectModule : std::int32_t { Debug = 0, Release = 1 };

    static inline const std::string ConfigurationControllerPath = "Settings/ConfigurationController";

    static ConfigurationController* Instance();
    // A server chosen at run time (the command line): both URLs become `url` (with a "/" added
    // when it lacks one) and the start-up update is switched on. An empty `url` undoes it.
    static void OverrideServer(const std::string& url);
    // Reads the settings from JSON text; `origin` names it in logs.
    static std::unique_ptr<ConfigurationController> FromJson(const std::string& text,
                                                             const std::string& origin);

    EProjectModule ProjectModule = EProjectModule::Debug;
    std::string Res_Server_URL_Release;
    std::string Res_Server_URL_Debug;
    // Whether the loading window updates the bundles from the server before the tables load.
    bool UpdateAtStartup = false;
    // How long the loading window waits for the update before the game goes on with the installed
    // bundles (the update carries on behind); the largest bundle it accepts; the free space it
    // leaves on the disk (it stops before the disk falls under it).
    double UpdateDeadlineSeconds = 5.0;
    double UpdateBundleLimitMiB = 64.0;
    double UpdateFreeSpaceMarginMiB = 128.0;

    // The debug URL in the Debug module, else the release URL. It ends in "/".
    const std::string& ResServerURL() const;
};
