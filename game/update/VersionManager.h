// VersionManager: the local and the remote version file in memory, what they say of a bundle,
// whether the packaged bundles must be copied into the download folder on start-up, and the
// protect and offline modes in which the packaged version file stands in for the server.
//
//   if (VersionManager::Instance().IsNeedCopyFilesToDownloadPath()) { copy...; then
//       VersionManager::Instance().SaveInitialVersionFileToDownloadPath(); }
//   AssetBundleInfo info = VersionManager::Instance().GetAssetBundleInfo("config.ab");
//   manager.LoadVersionFile([](bool ok) { ... });           // saved file, then the server's
//   auto plan = manager.GetUpdateFilesDict("Study", "");     // bundle -> remote hash
//   manager.RefreshRemoteToLocal(std::vector<std::string>{"ui/pic/uistudy.ab"});
//
// The packaged version file is the built-in text resource "versionfile/Version"; the saved one
// is "Version.txt" in the download folder, always written atomically (temporary file, rename).
// A missing or malformed packaged file leaves the local file empty, with an error log.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "resources/AssetBundleInfo.h"
#include "update/AppUpdateResult.h"
#include "update/VersionInfo.h"

namespace engine {
class Services;
}

class VersionManager {
    friend class engine::Services;  // made once per runtime

public:
    static constexpr const char* PackagedVersionPath = "versionfile/Version";
    static constexpr float checkAppVersionCD = 86400.0f;
    static constexpr float downloadRemoteVersionCD = 86400.0f;
    static constexpr float onlineIOSVersionCD = 86400.0f;
    static constexpr float kRemoteTimeoutSeconds = 300.0f;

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
    // The same as work for a worker thread: the text is taken now, the file written when it runs
    // (false after an error log). Empty, after an error log, when the packaged file is missing.
    std::function<bool()> InitialVersionFileWriting() const;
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

    // The message box's text when the server cannot be reached; its OK tries again.
    static constexpr const char* NetworkErrorText =
        "Network connection error, please check your network connection and click 'OK' to try again";

    // Bringing in the saved and the remote file. LoadVersionFile reuses both for a day after a
    // fetch; when the server cannot be reached it asks the player to retry, and keeps asking.
    void LoadVersionFile(std::function<void(bool)> onComplete);
    // The saved "Version.txt" into the local file, else the packaged one. Runs on the driver.
    engine::Routine LoadLocalVersionFile(std::function<void()> onComplete);
    // The server's "Version.<code>.txt" (the packaged file in offline mode) into the remote file.
    // A body that is not a version file counts as a failure. After a failure remoteFailure says
    // what happened and remoteAnswered whether the server answered at all (with a bad file, an
    // error status, a redirect elsewhere) or could not be reached.
    engine::Routine LoadRemoteVersionFile(std::function<void(bool)> onComplete,
                                          float timeoutSeconds = kRemoteTimeoutSeconds);

    // Update planning: the bundles of `groupName` to fetch. A group updated as a whole lists
    // every remote bundle whose hash differs or that the local file lacks; otherwise only
    // `assetbundleName`, when the local file lacks it or its hash differs.
    std::vector<std::string> GetUpdateFiles(const std::string& groupName, const std::string& assetbundleName);
    // The same choice as bundle name -> remote hash, in the remote file's order.
    OrderedMap<std::string> GetUpdateFilesDict(const std::string& groupName,
                                               const std::string& assetbundleName);
    std::vector<std::string> GetFilesInGroup(const std::string& groupName);
    // Copies the remote entries of the listed bundle keys into the local file and saves it; a
    // group the local file lacks is created with the remote group's version and flag.
    void RefreshRemoteToLocal(const std::vector<std::string>& files);
    // One bundle, or the whole group when it is updated as a whole; then saves.
    void RefreshRemoteToLocal(const std::string& groupName, const std::string& assetbundleName);
    // The local group, or null.
    VersionItemInfo* GetGroupVersion(const std::string& groupName);

    std::string remoteFailure;
    bool remoteAnswered = false;

private:
    VersionManager();
    // The packaged file's text, or nullopt when the built-in resource is missing.
    static std::optional<std::string> PackagedText();
    bool StartProtectFiles();
    template <typename Add>
    bool PlanUpdate(const std::string& groupName, const std::string& assetbundleName, bool asDict, Add add);

    bool _offlineMode = false;
};
