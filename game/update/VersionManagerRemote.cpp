// VersionManager: bringing in the saved and the remote version file, and update planning.
#include <algorithm>
#include <memory>
#include <tuple>
#include <utility>

#include "host/GameHost.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "resources/AssetConfigController.h"
#include "resources/FilePathTools.h"
#include "update/HttpManager.h"
#include "update/VersionManager.h"

namespace {

// Text made only of white space gives an empty string. For " ab12\r\n" first is 1 and last is 4,
// so four characters from index 1 remain: "ab12".
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n\f\v");
    return text.substr(first, last - first + 1);
}

// What a failed fetch of the version file says about the server, and whether it answered at all.
std::pair<std::string, bool> DescribeFetchFailure(engine::WebRequest::Failure failure) {
    using Kind = engine::WebRequest::Failure;
    // The second value becomes remoteAnswered. A timeout counts as an answer, while a stopped
    // fetch, an unreadable local file and any kind not listed do not.
    switch (failure) {
        case Kind::Unreachable: return {"it cannot be reached", false};
        case Kind::Aborted: return {"the fetch was stopped", false};
        case Kind::TimedOut: return {"it did not send the version file in time", true};
        case Kind::HttpStatus: return {"it answered with an error status", true};
        case Kind::TooLarge: return {"it answered with a version file that is too large", true};
        case Kind::RedirectRefused: return {"it redirected to another server or to a file", true};
        case Kind::RedirectLoop: return {"it answered with a redirect loop", true};
        case Kind::CutShort: return {"it cut the version file short", true};
        case Kind::FileUnreadable: return {"its address names a file that cannot be read", false};
        default: return {"the fetch failed", false};
    }
}

}  // namespace

// Runs the local load, then the remote load, each started from the callback of the one before. The
// caller's callback only ever receives true: a failure opens the message box, whose OK starts the
// whole sequence again with the same callback.
void VersionManager::LoadVersionFile(std::function<void(bool)> onComplete) {
    // All three conditions are needed. The initial stamp of -1 means no fetch yet, and a fetch at
    // second 100 is reused while the clock is below 86500.
    if (remoteVersionFile && lastDownloadRemoteVersionTime > 0.0f &&
        engine::Time::time() - lastDownloadRemoteVersionTime < downloadRemoteVersionCD) {
        if (onComplete) onComplete(true);
        return;
    }
    GameHost::Instance().StartRoutine(LoadLocalVersionFile([this, onComplete] {
        GameHost::Instance().StartRoutine(LoadRemoteVersionFile([this, onComplete](bool ok) {
            if (ok) {
                if (onComplete) onComplete(true);
                return;
            }
            GameHost::Instance().TellParent(NetworkErrorText, "ok",
                                            [this, onComplete] { LoadVersionFile(onComplete); });
        }));
    }));
}

// The callback is taken by value because the routine can suspend at co_await, and a reference to
// the caller's function could be dangling by the time it resumes.
engine::Routine VersionManager::LoadLocalVersionFile(std::function<void()> onComplete) {
    if (FilePathTools::IsFileExists(versionFileName)) {
        auto request =
            engine::WebRequest::Get(FilePathTools::persistentDataPath_Platform() + "/" + versionFileName);
        co_await *request;
        // Stays empty both when the request fails and when the text does not parse, so the two
        // cases share the fallback below.
        std::optional<VersionInfo> saved;
        if (request->error().empty()) saved = VersionInfo::Parse(request->text(), versionFileName);
        if (saved) {
            localVersionFile = std::move(*saved);
        } else {
            // An unreadable saved file describes nothing; the packaged one still describes the copy.
            const auto text = PackagedText();
            auto packaged = text ? VersionInfo::Parse(*text, PackagedVersionPath) : std::nullopt;
            localVersionFile = packaged ? std::move(*packaged) : VersionInfo{};
        }
    } else {
        const auto text = PackagedText();
        auto packaged = text ? VersionInfo::Parse(*text, PackagedVersionPath) : std::nullopt;
        // Without a usable packaged file the local file becomes empty, and the callback still
        // runs, so the remote load that LoadVersionFile chains to it is not held up.
        localVersionFile = packaged ? std::move(*packaged) : VersionInfo{};
    }
    if (onComplete) onComplete();
}

engine::Routine VersionManager::LoadRemoteVersionFile(std::function<void(bool)> onComplete,
                                                      float timeoutSeconds) {
    const AssetConfigController* config = AssetConfigController::Instance();
    // Here the packaged file takes the server's place. This path completes without suspending and
    // sets neither the time stamp nor the failure fields. If the packaged file is missing or
    // malformed, the remote file is cleared and the callback gets false.
    if (_offlineMode || !config || !config->UseAssetBundle) {
        const auto text = PackagedText();
        remoteVersionFile = text ? VersionInfo::Parse(*text, PackagedVersionPath) : std::nullopt;
        if (onComplete) onComplete(remoteVersionFile.has_value());
        co_return;
    }
    const std::string url = FilePathTools::AssetBundleDownloadPath() + "/" + RemoteVersionFileName();
    // Preset for the case where the download ends without calling back; the callback overwrites
    // both fields when it runs.
    remoteFailure = "it cannot be reached";
    remoteAnswered = false;
    // The flag is shared between this routine and the download callback, so it stays valid
    // whichever of them is destroyed first.
    auto reported = std::make_shared<bool>(false);
    HttpManager::Instance().DownLoad(
        url, "", nullptr,
        [this, onComplete, reported](bool ok, const std::vector<std::uint8_t>* bytes) {
            *reported = true;
            std::optional<VersionInfo> parsed;
            // Success without a byte buffer is left unparsed and ends in the failure branch, where
            // it is reported as an empty file.
            if (ok && bytes)
                parsed = VersionInfo::Parse(
                    std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                    RemoteVersionFileName());
            if (!parsed) {
                if (!ok) {
                    // The failure kind is read inside the callback, while HttpManager is still
                    // reporting this fetch. Here the server may or may not have answered, so both
                    // fields come from the table above.
                    std::tie(remoteFailure, remoteAnswered) = DescribeFetchFailure(HttpManager::Failure());
                } else {
                    // The transfer itself succeeded, so the server did answer and only the content
                    // is at fault.
                    remoteAnswered = true;
                    remoteFailure = bytes && !bytes->empty()
                                        ? "it answered with a bad version file (not a JSON object of groups)"
                                        : "it answered with an empty version file";
                }
                if (onComplete) onComplete(false);
                return;
            }
            remoteFailure.clear();
            remoteAnswered = true;
            // Replaced only after a successful parse, so a failed fetch keeps the remote file
            // loaded earlier.
            remoteVersionFile = std::move(*parsed);
            if (onComplete) onComplete(true);
            // Starts the one-day window that LoadVersionFile checks. A failure leaves the stamp as
            // it was.
            lastDownloadRemoteVersionTime = engine::Time::time();
        },
        timeoutSeconds);
    // A fetch of the same URL already in flight reports to us too; should it end without a word
    // (its driver gone), stop waiting with it.
    while (!*reported && HttpManager::Instance().IsDownloading(url)) co_await engine::EndOfFrame{};
    // Reached with the flag unset only when the download ended silently. The caller then still
    // gets one answer, and the preset failure text stands.
    if (!*reported && onComplete) onComplete(false);
}

// Walks the comparison once for both public forms and hands each chosen bundle to `add` with its
// remote hash. The local group's whole-group flag decides when the group exists locally; the
// remote flag counts only for a group the local file lacks. False means that no remote file is
// loaded or neither file has the group, while true can also go with an empty plan.
template <typename Add>
bool VersionManager::PlanUpdate(const std::string& groupName, const std::string& assetbundleName, bool asDict,
                                Add add) {
    if (!remoteVersionFile) {
        engine::Log::Error(asDict ? "Version文件出错" : "remoteVersion文件出错");
        return false;
    }
    const VersionInfo& local = localVersionFile;
    const VersionInfo& remote = *remoteVersionFile;
    const VersionItemInfo* localGroup = local.ResGroups.Find(groupName);
    const VersionItemInfo* remoteGroup = remote.ResGroups.Find(groupName);
    if (localGroup) {
        if (localGroup->UpdateWholeGroup) {
            // With the group gone from the remote file there is nothing to fetch, which is a valid
            // empty plan.
            if (!remoteGroup) return true;
            for (const auto& [key, info] : remoteGroup->AssetBundles) {
                const AssetBundleInfo* mine = localGroup->AssetBundles.Find(key);
                if (!mine) {
                    add(key, info.HashString);
                    continue;
                }
                // Only the dictionary form ignores white space around the hashes here, so "ab12"
                // and "ab12 " count as equal for it.
                const bool differs = asDict ? Trim(mine->HashString) != Trim(info.HashString)
                                            : mine->HashString != info.HashString;
                if (differs) add(key, info.HashString);
            }
            return true;
        }
        if (asDict && assetbundleName.empty()) return true;
        // The name is looked up in each file separately, and an empty result means that file has
        // no such bundle. What is planned is the remote name, and a bundle missing from the remote
        // file is never planned.
        const std::string remoteName = remote.GetAssetBundleByKeyAndName(groupName, assetbundleName);
        const std::string localName = local.GetAssetBundleByKeyAndName(groupName, assetbundleName);
        const std::string remoteHash = remote.GetAssetBundleHash(groupName, remoteName);
        if (localName.empty()) {
            if (!remoteName.empty()) add(remoteName, remoteHash);
        } else if (!remoteName.empty() &&
                   Trim(local.GetAssetBundleHash(groupName, localName)) != Trim(remoteHash)) {
            add(remoteName, remoteHash);
        }
        return true;
    }
    if (remoteGroup) {
        if (remoteGroup->UpdateWholeGroup) {
            for (const auto& [key, info] : remoteGroup->AssetBundles) add(key, info.HashString);
            return true;
        }
        const std::string remoteName = remote.GetAssetBundleByKeyAndName(groupName, assetbundleName);
        // The list form discards the hash, so it is looked up only for the dictionary.
        const std::string remoteHash =
            asDict ? remote.GetAssetBundleHash(groupName, remoteName) : std::string{};
        if (!remoteName.empty()) add(remoteName, remoteHash);
        return true;
    }
    engine::Log::Error("远端和本地的version文件都不包含:", groupName);
    return false;
}

std::vector<std::string> VersionManager::GetUpdateFiles(const std::string& groupName,
                                                        const std::string& assetbundleName) {
    std::vector<std::string> files;
    PlanUpdate(groupName, assetbundleName, false,
               [&files](const std::string& name, const std::string&) { files.push_back(name); });
    return files;
}

OrderedMap<std::string> VersionManager::GetUpdateFilesDict(const std::string& groupName,
                                                           const std::string& assetbundleName) {
    OrderedMap<std::string> files;
    // A failed plan leaves the map empty, which looks the same to the caller as nothing to update;
    // only the error log tells them apart.
    PlanUpdate(groupName, assetbundleName, true,
               [&files](const std::string& name, const std::string& hash) { files[name] = hash; });
    return files;
}

std::vector<std::string> VersionManager::GetFilesInGroup(const std::string& groupName) {
    if (!localVersionFile.ResGroups.Contains(groupName)) {
        engine::Log::Error("grounName ", groupName, ", Not Exsits!");
        return {};
    }
    return localVersionFile.GetAssetBundlesByKey(groupName);
}

// Goes through the remote file and picks the listed keys, so a key that no remote group has is
// passed over silently, and one found in two groups is refreshed in both. The local file is saved
// once at the end, even when nothing matched.
void VersionManager::RefreshRemoteToLocal(const std::vector<std::string>& files) {
    if (!remoteVersionFile) {
        engine::Log::Error("Version文件出错");
        return;
    }
    for (const auto& [groupName, remoteGroup] : remoteVersionFile->ResGroups) {
        for (const auto& [key, info] : remoteGroup.AssetBundles) {
            if (std::find(files.begin(), files.end(), key) == files.end()) continue;
            // The group is looked up again for each bundle. If a.ab and b.ab are listed and their
            // group is missing locally, a.ab creates it and b.ab then finds it and goes through
            // Refresh.
            if (VersionItemInfo* local = localVersionFile.ResGroups.Find(groupName)) {
                local->Refresh(key, info);
                continue;
            }
            // Only a newly created group takes its version and flag from the remote one; an
            // existing group gets just the bundle record.
            VersionItemInfo created;
            created.Version = remoteGroup.Version;
            created.UpdateWholeGroup = remoteGroup.UpdateWholeGroup;
            created.Add(key, info);
            localVersionFile.Add(groupName, created);
        }
    }
    SaveVersionFile();
}

void VersionManager::RefreshRemoteToLocal(const std::string& groupName, const std::string& assetbundleName) {
    if (!remoteVersionFile) {
        engine::Log::Error("Version文件出错");
        return;
    }
    // An empty or unknown group name ends the call here with nothing changed or saved. Unlike the
    // list form, this one does not create groups.
    VersionItemInfo* group = GetGroupVersion(groupName);
    if (!group) return;
    const VersionItemInfo* remoteGroup = remoteVersionFile->ResGroups.Find(groupName);
    if (group->UpdateWholeGroup) {
        if (!remoteGroup) {
            engine::Log::Error("远端没有资源组:", groupName);
            return;
        }
        // The entire bundle map is replaced, so local entries that the remote group no longer has
        // disappear.
        group->Refresh(remoteGroup->AssetBundles);
        SaveVersionFile();
        return;
    }
    // The name must equal the remote key exactly. A missing remote group and a missing bundle both
    // give null and share the error below.
    const AssetBundleInfo* entry = remoteGroup ? remoteGroup->AssetBundles.Find(assetbundleName) : nullptr;
    if (assetbundleName.empty() || !entry) {
        engine::Log::Error("远端没有资源:", assetbundleName);
        return;
    }
    group->Refresh(assetbundleName, *entry);
    SaveVersionFile();
}

// The pointer leads into the live local file, so changes made through it show up in the next save.
// Do not keep it across a reload, which replaces the local file.
VersionItemInfo* VersionManager::GetGroupVersion(const std::string& groupName) {
    if (groupName.empty()) return nullptr;
    return localVersionFile.ResGroups.Find(groupName);
}
