#include "update/ResourceUpdater.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/GameHost.h"
#include "engine/core/Log.h"
#include "engine/core/WriteFileAtomically.h"
#include "resources/AssetUtils.h"
#include "resources/ConfigurationController.h"
#include "resources/DownloadPathGuard.h"
#include "resources/FilePathTools.h"
#include "resources/ResourcesManager.h"
#include "update/DownloadManager.h"
#include "update/VersionManager.h"

namespace fs = std::filesystem;

namespace {

struct Job {
    std::string group;
    std::string key;
    AssetBundleInfo expected;
    bool wholeGroup = false;
    int attempts = 0;
    float progress = 0.0f;
    bool finished = false;
    bool verified = false;
    std::uint64_t size = 0;
};

struct Fetch {
    std::vector<Job> jobs;
    int pending = 0;
    std::function<void(std::size_t)> enqueue;
};

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string StagedPath(const std::string& key) {
    return ResourceUpdater::StagingFolder() + "/" + key;
}

std::string InstalledPath(const std::string& key) {
    return FilePathTools::persistentDataPath_Platform() + "/" + key;
}

// The staged file against its remote entry; the reason when it does not match.
std::string MismatchOf(const Job& job, std::uint64_t& size) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = AssetUtils::AuthGetFileData(StagedPath(job.key));
    } catch (const std::exception& error) {
        return error.what();
    }
    size = bytes.size();
    const std::string md5 = AssetUtils::FormatMD5(AssetUtils::CreateMD5(bytes));
    if (md5 != Trim(job.expected.HashString)) return "MD5 " + md5 + " is not " + job.expected.HashString;
    const std::uint32_t crc = AssetUtils::Crc32(bytes);
    if (crc != job.expected.Crc)
        return "CRC " + std::to_string(crc) + " is not " + std::to_string(job.expected.Crc);
    return {};
}

void RemoveQuietly(const std::string& path) {
    std::error_code error;
    fs::remove(path, error);
}

// Renames a staged bundle into place; false after an error log.
bool Install(const std::string& key) {
    std::error_code error;
    const fs::path target = InstalledPath(key);
    fs::create_directories(target.parent_path(), error);
    fs::rename(StagedPath(key), target, error);
    if (error) {
        engine::Log::Error("更新: cannot move ", key, " into place: ", error.message());
        return false;
    }
    return true;
}

// Renames the listed files into place and records those that are in place in "Version.txt".
void FinishSwap(std::vector<std::string> files, const VersionInfo& remote) {
    std::erase_if(files, [](const std::string& key) {
        std::error_code error;
        if (fs::exists(StagedPath(key), error)) return !Install(key);
        // Moved before an interruption; a file that is nowhere is not recorded.
        return !fs::is_regular_file(InstalledPath(key), error);
    });
    for (const std::string& key : files) ResourcesManager::Instance().ForgetBundle(key);
    VersionManager& versions = VersionManager::Instance();
    versions.remoteVersionFile = remote;
    versions.RefreshRemoteToLocal(files);
}

void RemoveStaging() {
    std::error_code error;
    fs::remove_all(ResourceUpdater::StagingFolder(), error);
    if (error) engine::Log::Error("更新: cannot remove the staging folder: ", error.message());
}

}  // namespace

bool ResourceUpdater::IsEnabled() {
    const ConfigurationController* config = ConfigurationController::Instance();
    return config && config->UpdateAtStartup;
}

std::string ResourceUpdater::StagingFolder() {
    return FilePathTools::persistentDataPath_Platform() + "/" + kStagingFolderName;
}

void ResourceUpdater::RecoverStaging() {
    std::error_code error;
    if (!fs::is_directory(StagingFolder(), error)) return;
    const std::string journal = StagingFolder() + "/" + kJournalName;
    if (fs::is_regular_file(journal, error)) {
        std::string text;
        try {
            const auto bytes = AssetUtils::AuthGetFileData(journal);
            text.assign(bytes.begin(), bytes.end());
        } catch (const std::exception& failure) {
            engine::Log::Error("更新: cannot read ", journal, ": ", failure.what());
        }
        const auto json = nlohmann::ordered_json::parse(text, nullptr, false);
        std::optional<VersionInfo> remote;
        std::vector<std::string> files;
        if (json.is_object() && json.contains("remote") && json["files"].is_array()) {
            remote = VersionInfo::Parse(json["remote"].dump(), journal);
            for (const auto& file : json["files"])
                if (file.is_string() &&
                    DownloadPathGuard::CheckRelativePath(file.get<std::string>(), "RecoverStaging"))
                    files.push_back(file.get<std::string>());
        }
        if (remote) {
            VersionManager& versions = VersionManager::Instance();
            if (auto saved = versions.LoadVersionFileInDownloadPath())
                versions.localVersionFile = std::move(*saved);
            engine::Log::Warning("更新: finishing an interrupted update of ", files.size(), " file(s)");
            FinishSwap(std::move(files), *remote);
        } else {
            engine::Log::Error("更新: the journal ", journal, " is unreadable; the update is dropped");
        }
    } else {
        engine::Log::Info("更新: removing what an interrupted update fetched");
    }
    RemoveStaging();
}

std::string ResourceUpdater::RefusalOf(const VersionInfo& local, const VersionInfo& remote) {
    for (const auto& [name, group] : local.ResGroups)
        if (!remote.ResGroups.Contains(name)) return "it lacks the group " + name;
    if (remote.Version.empty() || remote.Version.find('/') != std::string::npos ||
        !DownloadPathGuard::IsSafeRelativePath(remote.Version))
        return "its root version \"" + remote.Version + "\" cannot name a folder";
    for (const auto& [name, group] : remote.ResGroups)
        for (const auto& [key, info] : group.AssetBundles) {
            if (!DownloadPathGuard::IsSafeRelativePath(key) ||
                (!info.AssetBundleName.empty() &&
                 !DownloadPathGuard::IsSafeRelativePath(info.AssetBundleName)))
                return "the bundle name \"" + key + "\" would leave the download folder";
            if (info.DependenciesBundleNames)
                for (const std::string& dependency : *info.DependenciesBundleNames)
                    if (!DownloadPathGuard::IsSafeRelativePath(dependency))
                        return "the dependency \"" + dependency + "\" would leave the download folder";
        }
    return {};
}

engine::Routine ResourceUpdater::Run(std::function<void(const Progress&)> onProgress,
                                     std::function<void()> onDone, Limits limits) {
    VersionManager& versions = VersionManager::Instance();
    // The resource manager switches the game to bundles; before that the server is not asked.
    ResourcesManager::Instance();
    RecoverStaging();
    // Each routine is a named local: temporaries inside a co_await expression are not safe here.
    engine::Routine localLoad = versions.LoadLocalVersionFile(nullptr);
    co_await std::move(localLoad);
    versions.remoteVersionFile.reset();
    auto reached = std::make_shared<bool>(false);
    std::function<void(bool)> onRemote = [reached](bool ok) { *reached = ok; };
    engine::Routine remoteLoad = versions.LoadRemoteVersionFile(onRemote, limits.versionSeconds);
    co_await std::move(remoteLoad);
    if (!*reached) {
        engine::Log::Warning("更新: the resource server cannot be reached (",
                             FilePathTools::AssetBundleDownloadPath(),
                             "); playing with the installed bundles");
        if (onDone) onDone();
        co_return;
    }
    const VersionInfo remote = *versions.remoteVersionFile;
    if (const std::string refusal = RefusalOf(versions.localVersionFile, remote); !refusal.empty()) {
        engine::Log::Error("更新: the remote version file is refused: ", refusal);
        versions.remoteVersionFile.reset();
        if (onDone) onDone();
        co_return;
    }

    auto fetch = std::make_shared<Fetch>();
    for (const auto& [groupName, remoteGroup] : remote.ResGroups) {
        const VersionItemInfo* localGroup = versions.localVersionFile.ResGroups.Find(groupName);
        const bool whole = localGroup ? localGroup->UpdateWholeGroup : remoteGroup.UpdateWholeGroup;
        OrderedMap<std::string> listed;
        if (whole) {
            listed = versions.GetUpdateFilesDict(groupName, "");
        } else {
            for (const auto& [key, info] : remoteGroup.AssetBundles)
                for (const auto& [name, hash] : versions.GetUpdateFilesDict(groupName, key))
                    listed[name] = hash;
        }
        for (const auto& [name, hash] : listed) {
            const AssetBundleInfo* entry = remoteGroup.AssetBundles.Find(name);
            if (!entry) {
                engine::Log::Error("更新: ", groupName, " lists ", name, " under another key; skipped");
                continue;
            }
            fetch->jobs.push_back(Job{groupName, name, *entry, whole});
        }
    }
    if (fetch->jobs.empty()) {
        engine::Log::Info("更新: the installed bundles are the newest");
        if (onDone) onDone();
        co_return;
    }
    if (!GameHost::Instance().GetGameInterface<DownloadManager>()) {
        engine::Log::Error("更新: there is no download module");
        if (onDone) onDone();
        co_return;
    }
    engine::Log::Info("更新: fetching ", fetch->jobs.size(), " bundle(s) of ", remote.Version);
    RemoveStaging();

    const std::string root = FilePathTools::AssetBundleDownloadPath() + "/" + remote.Version + "/";
    const std::weak_ptr<Fetch> weak = fetch;
    const float fileSeconds = limits.fileSeconds;
    fetch->enqueue = [weak, root, fileSeconds](std::size_t index) {
        auto state = weak.lock();
        if (!state) return;
        Job& job = state->jobs[index];
        DownloadManager* downloads =
            GameHost::Instance().GetGameInterface<DownloadManager>();
        if (!downloads) {
            job.finished = true;
            --state->pending;
            return;
        }
        ++job.attempts;
        job.progress = 0.0f;
        TaskInfo task;
        task.Url = root + job.key;
        task.SavePath = StagedPath(job.key);
        task.TimeoutSeconds = fileSeconds;
        task.Process = [weak, index](float share) {
            if (auto alive = weak.lock()) alive->jobs[index].progress = share;
        };
        task.DownloadResult = [weak, index](bool ok, const std::vector<std::uint8_t>*) {
            auto alive = weak.lock();
            if (!alive) return;
            Job& done = alive->jobs[index];
            const std::string why = ok ? MismatchOf(done, done.size) : "the fetch failed";
            if (why.empty()) {
                done.verified = true;
            } else {
                RemoveQuietly(StagedPath(done.key));
                engine::Log::Error("更新: ", done.key, " is dropped: ", why);
                if (done.attempts < 2) {
                    engine::Log::Info("更新: fetching ", done.key, " once more");
                    alive->enqueue(index);
                    return;
                }
            }
            done.finished = true;
            --alive->pending;
        };
        downloads->pendingDownloads.push_back(std::move(task));
    };
    fetch->pending = static_cast<int>(fetch->jobs.size());
    for (std::size_t i = 0; i < fetch->jobs.size(); ++i) fetch->enqueue(i);

    const auto report = [&] {
        if (!onProgress) return;
        Progress progress;
        progress.filesTotal = static_cast<int>(fetch->jobs.size());
        float share = 0.0f;
        for (const Job& job : fetch->jobs) {
            if (job.finished) ++progress.filesDone;
            if (job.verified) progress.bytesDone += job.size;
            share += job.finished ? 1.0f : job.progress;
        }
        progress.share = share / static_cast<float>(progress.filesTotal);
        onProgress(progress);
    };
    while (fetch->pending > 0) {
        report();
        co_await engine::NextFrame{};
    }
    report();

    std::vector<std::string> accepted;
    for (const auto& [groupName, group] : remote.ResGroups) {
        bool groupFailed = false;
        for (const Job& job : fetch->jobs)
            if (job.group == groupName && job.wholeGroup && !job.verified) groupFailed = true;
        if (groupFailed)
            engine::Log::Error("更新: the group ", groupName, " stays as it was: not every file arrived");
        for (const Job& job : fetch->jobs)
            if (job.group == groupName && job.verified && !groupFailed) accepted.push_back(job.key);
    }
    if (!accepted.empty()) {
        nlohmann::ordered_json journal;
        journal["files"] = accepted;
        journal["remote"] = nlohmann::ordered_json::parse(remote.ToJson());
        std::string error;
        if (engine::WriteFileAtomically(StagingFolder() + "/" + kJournalName, journal.dump(), error)) {
            FinishSwap(accepted, remote);
            engine::Log::Info("更新: ", accepted.size(), " of ", fetch->jobs.size(), " bundle(s) updated to ",
                              remote.Version);
        } else {
            engine::Log::Error("更新: cannot write the journal, nothing is replaced: ", error);
        }
    }
    RemoveStaging();
    if (onDone) onDone();
}
