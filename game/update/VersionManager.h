// VersionManager: the local and the remote version file in memory, what they say of a bundle,
// whether the packaged bundles must be copied into the download folder on start-up, and the
// protect and offline modes in which the packaged version file stands in for the server.
//
//   if (VersionManager::Instance().IsNeedCopyFilesToDownloadPath()) { copy...; then
//       VersionManager::Instance().SaveInitialVersionFileToDownloadPath(); }
//   AssetBundleInfo info = VersionManager::Instance().GetAssetBundleInfo("config.ab");
//
// The packaged version file is the built-in text resource "versionfile/Version"; the saved one
// is "Version.txt" in the download folder, always written atomically (temporary file, rename).
// A missing or malformed packaged file leaves the local file empty, with an error log.
#pragma once

#include <optional>
#include <string>

#include "resources/AssetBundleInfo.h"
#include "update/AppUpdateResult.h"
#include "update/VersionInfo.h"

class VersionManager {
public:
    static constexpr const char* PackagedVersionPath = "versionfile/Version";
    static constexpr float checkAppVersionCD = 86400.0f;
    static constexpr float downloadRemoteVersionCD = 86400.0f;
    static constexpr float onlineIOSVersionCD = 86400.0f;

    static VersionManager& Instance();

    VersionInfo localVersionFile;
    std::optional<VersionInfo> remoteVersionFile;
    std::string versionFileName = "Version.txt";
    float lastCheckAppVersionTime = -1.0f;
    float lastDownloadRemoteVersionTime = -1.0f;
    float lastOnlineIOSVersionTime = -1.0f;
    AppUpdateResult versionStatus = AppUpdateResult::Newest;
    int versionCodeOnline = -1;
    bool ProtectMode = false;

    bool OfflineMode() const { return _offlineMode; }

    // "Version.<VersionCode>.txt".
    std::string RemoteVersionFileName() const;
    // VersionCode as a decimal number; 0 with a warning when it is not one.
    int GetVersionCode() const;
    const VersionInfo& GetLocalVersion() const { return localVersionFile; }
    const std::optional<VersionInfo>& GetRemoteVersion() const { return remoteVersionFile; }
    // The remote root version; empty, with an error log, while no remote file is loaded.
    std::string GetResRootVersion() const;
    // The remote root version with "_" shown as "."; "v0.0.0" while none is loaded.
    std::string GetResDesplayVersion() const;

    void StartOfflineMode() { _offlineMode = true; }
    void StartProtect();
    void StartProtectAndMergeDownloadedVersions(const VersionInfo* downloadedVersionFile);
    void EndProtect();

    // The packaged text unchanged, plus a line feed, as "Version.txt" in the download folder.
    bool SaveInitialVersionFileToDownloadPath();
    // The saved "Version.txt", or nullopt when it does not exist or does not parse.
    std::optional<VersionInfo> LoadVersionFileInDownloadPath() const;
    bool IsNeedCopyFilesToDownloadPath() const;
    bool IsAppInReview() const { return false; }
    int GetIOSVersionCodeOnline() const { return versionCodeOnline; }
    // The entry of the first group of the local file that has it; the empty record otherwise.
    AssetBundleInfo GetAssetBundleInfo(const std::string& assetBundleName) const;
    bool SaveVersionFile();
    // Writes `info` and a line feed to `path`/`filename` atomically; false after an error log.
    bool CreateFile(const std::string& path, const std::string& filename, const std::string& info) const;

    // Re-reads the packaged file into the local one and forgets the rest (start of a test).
    void InitImmediately();

private:
    VersionManager();
    // The packaged file's text, or nullopt when the built-in resource is missing.
    static std::optional<std::string> PackagedText();
    bool StartProtectFiles();

    bool _offlineMode = false;
};
