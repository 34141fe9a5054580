/*
 * Keeps the local and the remote version file in memory and fills both from the packaged text when
 * protect mode stands in for the server. The same packaged text serves start-up, the first saved
 * copy and the test whether that copy is out of date. Protect mode changes memory first and then
 * writes the local file to disk, while the remote file is never written here. The time stamps it
 * sets steer the reuse test in LoadVersionFile.
 */
#include "update/VersionManager.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "engine/assets/BuiltinResources.h"
#include "engine/core/Log.h"
#include "engine/core/ReadFileBounded.h"
#include "engine/core/WriteFileAtomically.h"
#include "resources/AssetConfigController.h"
#include "resources/AssetUtils.h"
#include "resources/FileLimits.h"
#include "resources/FilePathTools.h"
#include "engine/core/Services.h"

VersionManager& VersionManager::Instance() {
    return engine::RuntimeState<VersionManager>();
}

VersionManager::VersionManager() {
    InitImmediately();
}

void VersionManager::InitImmediately() {
    // Both files are cleared before the packaged text is read, so an early return or a failed
    // parse leaves an empty local file and not a stale one.
    localVersionFile = VersionInfo{};
    remoteVersionFile.reset();
    const auto text = PackagedText();
    if (!text) {
        engine::Log::Error("VersionManager: the packaged version file \"", PackagedVersionPath,
                           "\" is missing");
        return;
    }
    if (auto parsed = VersionInfo::Parse(*text, PackagedVersionPath)) localVersionFile = std::move(*parsed);
}

std::optional<std::string> VersionManager::PackagedText() {
    auto asset = engine::BuiltinResources::Load<engine::TextAsset>(PackagedVersionPath);
    if (!asset) return std::nullopt;
    return asset->text;
}

std::string VersionManager::RemoteVersionFileName() const {
    const AssetConfigController* config = AssetConfigController::Instance();
    return "Version." + (config ? config->VersionCode : std::string{}) + ".txt";
}

int VersionManager::GetVersionCode() const {
    const AssetConfigController* config = AssetConfigController::Instance();
    const std::string code = config ? config->VersionCode : std::string{};
    int value = 0;
    // from_chars stops at the first character that is no digit, so the end pointer must be checked
    // as well: "12a" yields 12 but stops before the "a" and is refused. "99999999999" does not fit
    // an int and gets the out-of-range reason.
    const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), value);
    if (error == std::errc{} && end == code.data() + code.size() && !code.empty()) return value;
    const char* reason = error == std::errc::result_out_of_range ? "the value is out of range"
                                                                 : "the text is not a decimal integer";
    engine::Log::Warning("version is not in proper format. err = \"", code, "\": ", reason);
    return 0;
}

std::string VersionManager::GetResRootVersion() const {
    if (!remoteVersionFile) {
        engine::Log::Error("GetResRootVersion: no remote version file is loaded");
        return {};
    }
    return remoteVersionFile->Version;
}

std::string VersionManager::GetResDesplayVersion() const {
    if (!remoteVersionFile) return "v0.0.0";
    // Works on a copy, so "v1_0_0" is shown as "v1.0.0" while the stored version keeps its
    // underscores.
    std::string shown = remoteVersionFile->Version;
    for (char& c : shown)
        if (c == '_') c = '.';
    return shown;
}

bool VersionManager::StartProtectFiles() {
    // A positive stamp makes LoadVersionFile treat the remote file as fetched at second 900. Once
    // the remote file is set below, it is reused without a request until the clock reaches 900 +
    // 86400 = 87300 seconds.
    lastCheckAppVersionTime = 900.0f;
    lastDownloadRemoteVersionTime = 900.0f;
    const auto text = PackagedText();
    std::optional<VersionInfo> local = text ? VersionInfo::Parse(*text, PackagedVersionPath) : std::nullopt;
    if (!local) {
        engine::Log::Error("StartProtect: the packaged version file \"", PackagedVersionPath,
                           "\" is missing");
        return false;
    }
    // Copy first, move second: in the other order the local file would be copied from an emptied
    // object.
    localVersionFile = *local;
    remoteVersionFile = std::move(*local);
    return true;
}

void VersionManager::StartProtect() {
    if (!StartProtectFiles()) return;
    SaveVersionFile();
    ProtectMode = true;
}

// Packaged entries win and downloaded ones only fill gaps. If the packaged group has a.ab and the
// downloaded one has a.ab and b.ab, only b.ab is added. Every addition goes to both files, so a
// merged bundle does not look like a difference to update.
void VersionManager::StartProtectAndMergeDownloadedVersions(const VersionInfo* downloadedVersionFile) {
    if (!StartProtectFiles()) return;
    if (downloadedVersionFile) {
        for (const auto& [groupName, downloaded] : downloadedVersionFile->ResGroups) {
            VersionItemInfo* local = localVersionFile.ResGroups.Find(groupName);
            if (!local) {
                localVersionFile.Add(groupName, downloaded);
                remoteVersionFile->Add(groupName, downloaded);
                engine::Log::Info("StartProtectAndMergeDownloadedVersions ResGroups ", groupName);
                continue;
            }
            // Both files start from the same packaged content and receive the same additions, so a
            // group found in the local file is in the remote one too, and testing the local
            // bundles is enough.
            VersionItemInfo& remote = remoteVersionFile->ResGroups[groupName];
            for (const auto& [key, info] : downloaded.AssetBundles) {
                if (local->AssetBundles.Contains(key)) continue;
                local->Add(key, info);
                remote.Add(key, info);
                engine::Log::Info("StartProtectAndMergeDownloadedVersions AssetBundles ", key);
            }
        }
    }
    SaveVersionFile();
    ProtectMode = true;
}

void VersionManager::EndProtect() {
    // A negative stamp fails the "> 0" test in LoadVersionFile, so its next call loads again. The
    // two version files stay as they are until then.
    lastCheckAppVersionTime = -86400.0f;
    lastDownloadRemoteVersionTime = -86400.0f;
    _offlineMode = false;
    ProtectMode = false;
}

bool VersionManager::SaveInitialVersionFileToDownloadPath() {
    const auto write = InitialVersionFileWriting();
    // An empty function means the packaged file was missing. It must be tested first, because
    // calling an empty std::function throws.
    return write && write();
}

std::function<bool()> VersionManager::InitialVersionFileWriting() const {
    auto text = PackagedText();
    if (!text) {
        engine::Log::Error("SaveInitialVersionFileToDownloadPath: the packaged version file is missing");
        return {};
    }
    // Folder, name and text are captured by value, so later changes to the members do not affect
    // the queued write. The captured manager must still exist when the function runs.
    return [this, folder = FilePathTools::persistentDataPath_Platform(), name = versionFileName,
            text = std::move(*text)] { return CreateFile(folder, name, text); };
}

std::optional<VersionInfo> VersionManager::LoadVersionFileInDownloadPath() const {
    const std::string path = FilePathTools::persistentDataPath_Platform() + "/" + versionFileName;
    engine::Log::Info("LoadVersionFileInDownloadPath: ", path);
    // Too large or not a file: damaged, like one that does not parse (the copy replaces it).
    const engine::FileRead read = engine::ReadFileBounded(path, FileLimits::kVersionFile);
    // Tested before the general failure, so a file that was never saved gives nullopt without an
    // error log.
    if (read.status == engine::FileRead::Status::Missing) return std::nullopt;
    if (!read.ok()) {
        engine::Log::Error("LoadVersionFileInDownloadPath: ", read.error, "; it counts as damaged");
        return std::nullopt;
    }
    return VersionInfo::Parse(read.text(), path);
}

bool VersionManager::IsNeedCopyFilesToDownloadPath() const {
    engine::Log::Info("Start IsNeedCopyFilesToDownloadPath");
    if (!FilePathTools::IsFileExists(versionFileName)) return true;
    const std::optional<VersionInfo> saved = LoadVersionFileInDownloadPath();
    const auto text = PackagedText();
    if (!text) return true;
    const std::optional<VersionInfo> packaged = VersionInfo::Parse(*text, PackagedVersionPath);
    if (!saved || !packaged) return true;
    // Any difference asks for a copy, not only a newer package: saved "v1_0_1" against packaged
    // "v1_0_0" returns true as well.
    return saved->Version != packaged->Version;
}

AssetBundleInfo VersionManager::GetAssetBundleInfo(const std::string& assetBundleName) const {
    for (const auto& [name, group] : localVersionFile.ResGroups)
        if (const AssetBundleInfo* info = group.AssetBundles.Find(assetBundleName)) return *info;
    return {};
}

bool VersionManager::SaveVersionFile() {
    return CreateFile(FilePathTools::persistentDataPath_Platform(), versionFileName,
                      localVersionFile.ToJson());
}

bool VersionManager::CreateFile(const std::string& path, const std::string& filename,
                                const std::string& info) const {
    const std::string file = path + "/" + filename;
    engine::Log::Info("write version:", file);
    std::string error;
    // The added line feed is white space to a JSON parser, so the file still parses when read
    // back.
    if (!engine::WriteFileAtomically(file, info + "\n", error)) {
        engine::Log::Error("write version failed: ", error);
        return false;
    }
    return true;
}
