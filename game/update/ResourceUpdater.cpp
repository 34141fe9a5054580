/*
 * Brings the installed bundles up to the remote version in two phases, so that a kill leaves old
 * or new files and not a mix nobody can sort out. Run plans jobs from the two version files, hands
 * them to the download queue, and waits frame by frame while callbacks settle them in a shared
 * Fetch. Verified files then go through a journal and FinishSwap, which renames them and updates
 * the version record. RecoverStaging feeds a leftover journal to the same FinishSwap, so it has to
 * run before the local version file is loaded and before staging is emptied.
 */
#include "update/ResourceUpdater.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/BackgroundJob.h"
#include "host/GameHost.h"
#include "engine/core/Log.h"
#include "engine/core/WriteFileAtomically.h"
#include "update/SwapJournal.h"
#include "resources/AssetUtils.h"
#include "resources/ConfigurationController.h"
#include "resources/DownloadPathGuard.h"
#include "resources/FilePathTools.h"
#include "resources/ResourcesManager.h"
#include "update/DownloadManager.h"
#include "update/HttpManager.h"
#include "update/VersionManager.h"

namespace fs = std::filesystem;

namespace {

// One bundle to fetch. Callbacks address a job by its index in Fetch::jobs, so that vector is
// filled completely before the first enqueue and does not change size afterwards.
struct Job {
    std::string group;
    std::string key;
    AssetBundleInfo expected;
    // Copied from the group's update flag; one unverified job with this set holds back every file
    // of its group.
    bool wholeGroup = false;
    // Counts fetches started, raised in enqueue; settle compares it with 2 to allow a single
    // retry.
    int attempts = 0;
    float progress = 0.0f;
    // Set once, together with the decrement of Fetch::pending. It means settled, not successful: a
    // job given up is finished but not verified.
    bool finished = false;
    bool verified = false;
    bool checking = false;  // the staged file is being checked on a worker
    std::uint64_t size = 0;
};

// State shared between Run and the callbacks of its downloads and checks. Run holds the owning
// pointer and the callbacks hold weak ones, so a late callback finds nothing to touch once the
// routine is gone.
struct Fetch {
    std::vector<Job> jobs;
    // Jobs not yet finished; Run leaves its waiting loop when this reaches 0, so each job must
    // lower it exactly once.
    int pending = 0;
    // Starts or restarts the fetch of the job at an index. It lives here so that settle can call
    // it for a retry.
    std::function<void(std::size_t)> enqueue;
    // The server stopped answering part-way (a fetch could not connect).
    bool networkLost = false;
    // The update was stopped (the disk is nearly full): nothing more is fetched.
    bool stopped = false;
};

// Strips blanks at both ends; text of blanks alone gives an empty string. For " ab\r\n" first is 1
// and the last kept position is 2, so 2 - 1 + 1 = 2 characters remain.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The key may contain folders; they are kept below the staging folder just as they are below the
// installed one.
std::string StagedPath(const std::string& key) {
    return ResourceUpdater::StagingFolder() + "/" + key;
}

std::string InstalledPath(const std::string& key) {
    return FilePathTools::persistentDataPath_Platform() + "/" + key;
}

// Bytes of a download checked in one step on the worker.
constexpr std::uint64_t kCheckStepBytes = std::uint64_t{8} << 20;

// A file's digest against its remote entry; the reason when it does not match.
std::string MismatchOf(const AssetUtils::FileDigest& digest, const AssetBundleInfo& expected) {
    // An empty result means a match. Blanks around the listed hash are ignored, but the comparison
    // is case-sensitive.
    if (digest.md5 != Trim(expected.HashString)) return "MD5 " + digest.md5 + " is not " + expected.HashString;
    if (digest.crc != expected.Crc)
        return "CRC " + std::to_string(digest.crc) + " is not " + std::to_string(expected.Crc);
    return {};
}

// The file against its remote entry, read a piece at a time.
std::string MismatchOf(const std::string& path, const AssetBundleInfo& expected) {
    AssetUtils::FileDigest digest;
    std::string error;
    // A file that cannot be read counts as a mismatch, with the read error as its reason.
    if (!AssetUtils::DigestFile(path, digest, error)) return error;
    return MismatchOf(digest, expected);
}

// What the disk has free where the bundles go (the most there is, when it cannot tell).
std::uint64_t FreeSpace() {
    std::error_code error;
    const fs::space_info space = fs::space(FilePathTools::persistentDataPath_Platform(), error);
    // With the largest value the margin test cannot fire, so a platform that cannot report its
    // free space still gets updates.
    return error ? UINT64_MAX : space.available;
}

void RemoveQuietly(const std::string& path) {
    std::error_code error;
    fs::remove(path, error);
}

// Renames a staged bundle into place; false after an error log.
bool Install(const std::string& key) {
    // Both paths lie under the persistent data folder, so the rename replaces the old bundle in
    // one step instead of copying it. A failure to create the parent folder is not tested
    // separately: it surfaces as the error of the rename.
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

// The entry of `key` in any group of `remote`, or null.
const AssetBundleInfo* EntryOf(const VersionInfo& remote, const std::string& key) {
    // The first group that has the key wins. The pointer leads into `remote` and is valid only
    // while that object lives unchanged.
    for (const auto& [name, group] : remote.ResGroups)
        if (const AssetBundleInfo* entry = group.AssetBundles.Find(key)) return entry;
    return nullptr;
}

// Renames the listed files into place, makes the renames durable, and records in "Version.txt"
// exactly the files this swap put in place; how many that is. A staged file that is gone was
// either moved by the swap a kill interrupted (`resuming`: then the installed file is the remote
// one, which the check shows) or taken by someone else, and is not recorded.
std::size_t FinishSwap(std::vector<std::string> files, const VersionInfo& remote, bool resuming) {
    // Collects the placed files so that their folders are synced together after the last rename,
    // not once per file.
    engine::AtomicWriteBatch moved(FilePathTools::persistentDataPath_Platform());
    // Returning true drops the key from `files`. What survives is the list of files in place,
    // which drives the cache reset, the version record and the returned count.
    std::erase_if(files, [&](const std::string& key) {
        std::error_code error;
        const AssetBundleInfo* entry = EntryOf(remote, key);
        // Without a remote entry there is nothing to record or compare, so the staged file is not
        // moved either.
        if (!entry) return true;
        if (fs::is_regular_file(StagedPath(key), error)) {
            if (!Install(key)) return true;
            moved.Placed(InstalledPath(key));
            return false;
        }
        // After a kill between two renames, the files already moved are missing from staging. If a
        // and b were listed and only a was moved, a is accepted here by its digest and b takes the
        // rename branch above.
        if (resuming && fs::is_regular_file(InstalledPath(key), error) &&
            MismatchOf(InstalledPath(key), *entry).empty()) {
            moved.Placed(InstalledPath(key));
            return false;
        }
        engine::Log::Error("更新: ", key, " is no longer in the staging folder; it stays as it was");
        return true;
    });
    // The folders renamed into must be on the disk before the version file says the files are new.
    std::string syncError;
    if (!moved.Sync(syncError)) engine::Log::Error("更新: ", syncError);
    // The resource manager is told about each replaced bundle before the version record changes.
    for (const std::string& key : files) ResourcesManager::Instance().ForgetBundle(key);
    // With nothing placed, the version file is not rewritten.
    if (files.empty()) return 0;
    VersionManager& versions = VersionManager::Instance();
    // When resuming, `remote` comes from the journal and not from the server, so it is put where
    // the version manager keeps its remote file before the refresh.
    versions.remoteVersionFile = remote;
    versions.RefreshRemoteToLocal(files);
    return files.size();
}

// This deletes the journal too, so during a swap it must come after FinishSwap. A folder that does
// not exist is not an error.
void RemoveStaging() {
    std::error_code error;
    fs::remove_all(ResourceUpdater::StagingFolder(), error);
    if (error) engine::Log::Error("更新: cannot remove the staging folder: ", error.message());
}

}  // namespace

bool ResourceUpdater::IsEnabled() {
    // False as long as there is no configuration object.
    const ConfigurationController* config = ConfigurationController::Instance();
    return config && config->UpdateAtStartup;
}

std::string ResourceUpdater::StagingFolder() {
    // Kept inside the persistent data folder so that staged files can be renamed into place on the
    // same volume.
    return FilePathTools::persistentDataPath_Platform() + "/" + kStagingFolderName;
}

void ResourceUpdater::RecoverStaging() {
    std::error_code error;
    // No staging folder means that no update was cut short, which is the usual start.
    if (!fs::is_directory(StagingFolder(), error)) return;
    const std::string journal = StagingFolder() + "/" + kJournalName;
    // The presence of a journal separates the two cases: it is written only after the accepted
    // files have been verified, so without one the staged files may be incomplete. symlink_status
    // looks at the entry itself, so even a dangling link counts as present.
    if (fs::exists(fs::symlink_status(journal, error))) {
        std::optional<SwapJournal> read = SwapJournal::Read(journal);
        // The journal's names become rename targets, so they pass the same check as a fresh remote
        // file.
        const std::string refusal = read ? NameRefusalOf(read->remote) : std::string();
        if (read && !refusal.empty()) {
            engine::Log::Error("更新: the journal ", journal, " is refused (", refusal, "); the update is dropped");
        } else if (read) {
            // Run loads the local version file only after this step, so the saved one is loaded
            // here for FinishSwap to update. If it cannot be loaded, the version manager keeps
            // what it had.
            VersionManager& versions = VersionManager::Instance();
            if (auto saved = versions.LoadVersionFileInDownloadPath())
                versions.localVersionFile = std::move(*saved);
            engine::Log::Warning("更新: finishing an interrupted update of ", read->files.size(), " file(s)");
            FinishSwap(std::move(read->files), read->remote, true);
        } else {
            engine::Log::Error("更新: the journal ", journal, " is unreadable; the update is dropped");
        }
    } else {
        engine::Log::Info("更新: removing what an interrupted update fetched");
    }
    // Reached in all three cases, so a journal that was refused or unreadable is not tried again
    // at the next start.
    RemoveStaging();
}

std::string ResourceUpdater::NameRefusalOf(const VersionInfo& remote) {
    // The root version becomes one segment of the download URL, so it must be a single name: "1.2"
    // can pass, "1.2/3" is refused for its slash.
    if (remote.Version.empty() || remote.Version.find('/') != std::string::npos ||
        !DownloadPathGuard::IsSafeRelativePath(remote.Version))
        return "its root version \"" + remote.Version + "\" cannot name a folder";
    for (const auto& [name, group] : remote.ResGroups)
        for (const auto& [key, info] : group.AssetBundles) {
            // The key names the file in both staging and the installed folder. AssetBundleName may
            // be empty, but is checked when it is given.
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

std::string ResourceUpdater::RefusalOf(const VersionInfo& local, const VersionInfo& remote) {
    // Only groups missing on the remote side are refused; a group that is new there passes and is
    // planned like the others.
    for (const auto& [name, group] : local.ResGroups)
        if (!remote.ResGroups.Contains(name)) return "it lacks the group " + name;
    return NameRefusalOf(remote);
}

ResourceUpdater::Limits ResourceUpdater::Limits::FromSettings() {
    // MiB of a setting as bytes, at most what a disk could hold.
    const auto bytes = [](double mib) {
        const double value = mib * 1024.0 * 1024.0;
        // Converting a double beyond the integer's range is undefined, so huge settings are capped
        // at 2^62 before the cast. A setting of 64 gives 64 * 1024 * 1024 = 67108864 bytes.
        return value >= 0x1p62 ? std::uint64_t{1} << 62 : static_cast<std::uint64_t>(value);
    };
    Limits limits;
    // Without a configuration the defaults of the struct stay; the two time limits keep theirs in
    // either case.
    if (const ConfigurationController* config = ConfigurationController::Instance()) {
        limits.bundleBytes = bytes(config->UpdateBundleLimitMiB);
        limits.freeSpaceMargin = bytes(config->UpdateFreeSpaceMarginMiB);
    }
    return limits;
}

engine::Routine ResourceUpdater::Run(std::function<void(const Progress&)> onProgress,
                                     std::function<void()> onDone, Limits limits,
                                     std::function<void()> onNetworkLost) {
    // The parameters are taken by value because they live in the coroutine frame and are still
    // used after many suspensions.
    VersionManager& versions = VersionManager::Instance();
    // The resource manager switches the game to bundles; before that the server is not asked.
    ResourcesManager::Instance();
    // Must precede the load of the local version file, so that the plan below sees the bundles a
    // resumed swap has just put in place.
    RecoverStaging();
    // Each routine is a named local: temporaries inside a co_await expression are not safe here.
    engine::Routine localLoad = versions.LoadLocalVersionFile(nullptr);
    co_await std::move(localLoad);
    // Clears a result from an earlier run, so it cannot be taken for this one's.
    versions.remoteVersionFile.reset();
    // The flag is shared with the callback rather than captured by reference, so the callback does
    // not depend on this frame being alive.
    auto reached = std::make_shared<bool>(false);
    std::function<void(bool)> onRemote = [reached](bool ok) { *reached = ok; };
    engine::Routine remoteLoad = versions.LoadRemoteVersionFile(onRemote, limits.versionSeconds);
    co_await std::move(remoteLoad);
    if (!*reached) {
        if (versions.remoteAnswered)
            engine::Log::Error("更新: the resource server (", FilePathTools::AssetBundleDownloadPath(),
                               ") gave no usable version file: ", versions.remoteFailure,
                               "; playing with the installed bundles");
        else
            engine::Log::Warning("更新: the resource server cannot be reached (",
                                 FilePathTools::AssetBundleDownloadPath(), ": ", versions.remoteFailure,
                                 "); playing with the installed bundles");
        if (onDone) onDone();
        co_return;
    }
    // A copy, because the run spans many frames and FinishSwap assigns the version manager's own
    // remote file.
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
        // The local file decides how an existing group is updated; the remote flag counts only for
        // a group that is not installed yet.
        const bool whole = localGroup ? localGroup->UpdateWholeGroup : remoteGroup.UpdateWholeGroup;
        OrderedMap<std::string> listed;
        if (whole) {
            listed = versions.GetUpdateFilesDict(groupName, "");
        } else {
            // Bundles are planned one by one and the lists merged by name. If a yields a and c,
            // and b yields b and c, `listed` holds a, c, b, so c is fetched once.
            for (const auto& [key, info] : remoteGroup.AssetBundles)
                for (const auto& [name, hash] : versions.GetUpdateFilesDict(groupName, key))
                    listed[name] = hash;
        }
        for (const auto& [name, hash] : listed) {
            // The job needs the remote entry for its MD5 and CRC, so a listed name that is no key
            // of this group cannot become a job.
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
    // Start from an empty folder, so that whatever is staged later comes from this run.
    RemoveStaging();

    const std::string root = FilePathTools::AssetBundleDownloadPath() + "/" + remote.Version + "/";
    // The enqueue function is stored inside Fetch itself; capturing the shared pointer there would
    // make a cycle that is never freed.
    const std::weak_ptr<Fetch> weak = fetch;
    // Settles a job whose fetch or check ended: verified, fetched once more, or given up.
    auto settle = [weak](std::size_t index, const std::string& why) {
        auto alive = weak.lock();
        if (!alive) return;
        Job& done = alive->jobs[index];
        done.checking = false;
        if (why.empty()) {
            done.verified = true;
        } else {
            // A rejected file leaves staging before any retry.
            RemoveQuietly(StagedPath(done.key));
            engine::Log::Error("更新: ", done.key, " is dropped: ", why);
            // After the first failure attempts is 1 and the job is queued again; after the second
            // it is 2 and the job is given up. A stopped update or a lost server rules out the
            // retry.
            if (done.attempts < 2 && !alive->stopped && !alive->networkLost) {
                engine::Log::Info("更新: fetching ", done.key, " once more");
                // The job stays counted in pending during its retry, so Run keeps waiting for it.
                alive->enqueue(index);
                return;
            }
        }
        done.finished = true;
        --alive->pending;
    };
    fetch->enqueue = [weak, root, limits, settle](std::size_t index) {
        auto state = weak.lock();
        if (!state) return;
        Job& job = state->jobs[index];
        DownloadManager* downloads =
            GameHost::Instance().GetGameInterface<DownloadManager>();
        // The download module can disappear after the check in Run. The job is then closed
        // unverified, since otherwise the waiting loop would never end.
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
        // These limits apply to one attempt; a retry gets the full time again.
        task.TimeoutSeconds = limits.fileSeconds;
        task.MaxBytes = limits.bundleBytes;
        task.Process = [weak, index](float share) {
            if (auto alive = weak.lock()) alive->jobs[index].progress = share;
        };
        task.DownloadResult = [weak, index, settle, limits](bool ok, const std::vector<std::uint8_t>*) {
            auto alive = weak.lock();
            if (!alive) return;
            if (!ok) {
                using Kind = engine::WebRequest::Failure;
                // Failure() is valid only inside this callback, so it is read at once and turned
                // into text.
                const Kind failure = HttpManager::Failure();
                std::string why = "the fetch failed";
                if (failure == Kind::TooLarge)
                    why = "it is too large (over " + std::to_string(limits.bundleBytes / 1024 / 1024) + " MiB)";
                else if (failure == Kind::Aborted && alive->stopped)
                    why = "the update was stopped";
                if (failure == Kind::Unreachable) {
                    why = "the resource server cannot be reached";
                    // Set before settle is called, so this job and those that fail later are not
                    // fetched again. Fetches already queued or running still get their chance.
                    alive->networkLost = true;
                }
                settle(index, why);
                return;
            }
            // Checked on a worker, a piece of a few megabytes a step: a large bundle is never read
            // back whole, and a frame that waits for a step (headless) waits briefly.
            Job& job = alive->jobs[index];
            // From here the fetch is over but the job is not settled. The flag tells stopAll to
            // leave it to the check's own callback.
            job.checking = true;
            std::error_code sizeError;
            const std::uint64_t size = fs::file_size(StagedPath(job.key), sizeError);
            // One digester is shared by the steps and the final callback, because the digest
            // builds up from one piece to the next.
            auto digester = std::make_shared<AssetUtils::FileDigester>(StagedPath(job.key));
            std::vector<engine::BackgroundJob::Step> steps;
            // A 20 MiB file gives offsets 0, 8 and 16 MiB, so three steps. The test for 0 gives an
            // empty file one step as well.
            for (std::uint64_t at = 0; at == 0 || at < size; at += kCheckStepBytes)
                steps.push_back([digester](std::string& error) { return digester->Read(kCheckStepBytes, error); });
            GameHost::Instance().StartRoutine(engine::RunInBackground(
                std::move(steps), engine::BackgroundJob::AtFailure::Stop, nullptr,
                [weak, index, settle, digester, expected = job.expected](bool completed) {
                    AssetUtils::FileDigest digest;
                    std::string why;
                    // The digest is used only if the steps completed, the end of the file was
                    // reached and Finish succeeded. The fallback text covers the cases that leave
                    // no reason of their own.
                    if (!completed || !digester->AtEnd() || !digester->Finish(digest, why))
                        why = why.empty() ? "it cannot be read back" : why;
                    else
                        why = MismatchOf(digest, expected);
                    // Stored whether or not the digest matches; report() adds it up only for
                    // verified jobs.
                    if (auto state = weak.lock()) state->jobs[index].size = digest.size;
                    settle(index, why);
                }));
        };
        downloads->pendingDownloads.push_back(std::move(task));
    };
    // Stops every fetch that has not ended; the jobs report as given up.
    const auto stopAll = [fetch, root](const std::string& why) {
        if (fetch->stopped) return;
        // Set before any abort, so that settle sees it and does not queue the aborted job again.
        fetch->stopped = true;
        engine::Log::Error("更新: stopped: ", why);
        DownloadManager* downloads = GameHost::Instance().GetGameInterface<DownloadManager>();
        for (Job& job : fetch->jobs) {
            if (job.finished || job.checking) continue;
            const std::string url = root + job.key;
            // A task still waiting in the queue is removed along with its callback, so it must be
            // settled here. Otherwise its fetch is taken to be running and is aborted, and the
            // failed result settles the job. The URL must be built exactly as in enqueue to match.
            if (downloads && std::erase_if(downloads->pendingDownloads,
                                           [&url](const TaskInfo& task) { return task.Url == url; }) > 0) {
                job.finished = true;
                --fetch->pending;
            } else {
                HttpManager::Instance().Abort(url);
            }
        }
    };
    const auto diskLow = [&limits] { return FreeSpace() < limits.freeSpaceMargin; };
    // Set before the first enqueue, which may already lower it when the download module is gone.
    fetch->pending = static_cast<int>(fetch->jobs.size());
    if (diskLow()) {
        engine::Log::Error("更新: the disk has less than ", limits.freeSpaceMargin / 1024 / 1024,
                           " MiB free; nothing is fetched");
        RemoveStaging();
        if (onDone) onDone();
        co_return;
    }
    for (std::size_t i = 0; i < fetch->jobs.size(); ++i) fetch->enqueue(i);

    const auto report = [&] {
        if (!onProgress) return;
        Progress progress;
        progress.filesTotal = static_cast<int>(fetch->jobs.size());
        float share = 0.0f;
        for (const Job& job : fetch->jobs) {
            if (job.finished) ++progress.filesDone;
            if (job.verified) progress.bytesDone += job.size;
            // A finished job counts in full even when it was given up, so the bar still reaches 1.
            // With four jobs, two finished, one at 0.5 and one at 0, the share is 2.5 / 4 = 0.625.
            share += job.finished ? 1.0f : job.progress;
        }
        // The total is not 0 here: an empty plan returned earlier.
        progress.share = share / static_cast<float>(progress.filesTotal);
        onProgress(progress);
    };
    while (fetch->pending > 0) {
        report();
        // The disk is asked again in each frame, since these downloads and other programs use up
        // space meanwhile.
        if (!fetch->stopped && diskLow())
            stopAll("the disk has less than " + std::to_string(limits.freeSpaceMargin / 1024 / 1024) +
                    " MiB free");
        co_await engine::NextFrame{};
    }
    // The loop ends without reporting the last job settled, so the final state is sent once more.
    report();

    std::vector<std::string> accepted;
    for (const auto& [groupName, group] : remote.ResGroups) {
        bool groupFailed = false;
        // A group updated as a whole is all or nothing: if one of its three files fails, the two
        // good ones are left out too. In other groups each verified file is accepted on its own.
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
        // The whole remote version file goes into the journal, so that recovery can check and
        // record the files without asking the server.
        journal["remote"] = nlohmann::ordered_json::parse(remote.ToJson());
        std::string error;
        // The journal must be complete before the first rename. If it cannot be written, the swap
        // is skipped and the installed files stay untouched.
        if (engine::WriteFileAtomically(StagingFolder() + "/" + kJournalName, journal.dump(), error)) {
            // The count can be lower than the number accepted, because FinishSwap drops files it
            // could not place.
            const std::size_t moved = FinishSwap(accepted, remote, false);
            engine::Log::Info("更新: ", moved, " of ", fetch->jobs.size(), " bundle(s) updated to ",
                              remote.Version);
        } else {
            engine::Log::Error("更新: cannot write the journal, nothing is replaced: ", error);
        }
    }
    // The swap has been recorded by now, so the journal may go. A kill before this point makes the
    // next start run FinishSwap again, which accepts the files already moved.
    RemoveStaging();
    const bool networkLost = fetch->networkLost;
    if (onDone) onDone();
    // Comes last, after the verified files are in place. The early exits above do not get here: a
    // server that never gave a version file only leads to onDone.
    if (networkLost) {
        engine::Log::Warning("更新: the resource server stopped answering during the update");
        if (onNetworkLost) onNetworkLost();
    }
}
