// ResourceUpdater: the start-up update of the bundles from the resource server. It loads the
// saved and the remote version file, plans every group (VersionManager::GetUpdateFilesDict),
// fetches the listed bundles through the download module into "DownLoad/android/.staging/"
// (each up to a size limit, and only while the disk keeps a margin free), checks each against the
// remote file on a worker (MD5, then CRC, a piece at a time; a failed file is fetched once more),
// then renames the good ones into place, syncs the folders they went into and records exactly
// those it moved in "Version.txt".
//
//   if (ResourceUpdater::IsEnabled())
//       driver->StartRoutine(ResourceUpdater::Run(onProgress, [] { LoadTables(); }));
//
// A child is never kept waiting by the network: a server that cannot be reached in time, a
// remote file that is refused, or files that fail only leave the installed set as it was,
// with a log line. The swap is journalled ("<staging>/swap.json", written before the first
// rename), so RecoverStaging at the next start finishes a swap that a kill interrupted, and
// otherwise removes what a killed fetch left: each bundle is either old or new, and
// "Version.txt" says which.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Routine.h"

class VersionInfo;

class ResourceUpdater {
public:
    struct Progress {
        int filesDone = 0;
        int filesTotal = 0;
        std::uint64_t bytesDone = 0;  // of the files that arrived and verified
        float share = 0.0f;           // 0..1, for the bar
    };
    struct Limits {
        float versionSeconds = 10.0f;  // the remote version file
        float fileSeconds = 120.0f;    // one bundle
        std::uint64_t bundleBytes = std::uint64_t{64} << 20;       // a larger bundle is refused
        std::uint64_t freeSpaceMargin = std::uint64_t{128} << 20;  // the update stops before the disk has less free
        // The byte limits of the settings ("UpdateBundleLimitMiB", "UpdateFreeSpaceMarginMiB").
        static Limits FromSettings();
    };

    static constexpr const char* kStagingFolderName = ".staging";
    static constexpr const char* kJournalName = "swap.json";

    // The setting "UpdateAtStartup" (or the command line's --server).
    static bool IsEnabled();
    static std::string StagingFolder();
    // Before anything else reads the download folder: finishes a journalled swap, removes the rest.
    static void RecoverStaging();
    // Why `remote` must not be used against `local` (empty when it may): a group the local file
    // has is missing, or a name could leave the download folder.
    static std::string RefusalOf(const VersionInfo& local, const VersionInfo& remote);
    // The names part of it: a root version, bundle key, name or dependency that could leave the folder.
    static std::string NameRefusalOf(const VersionInfo& remote);

    // The whole update; `onDone` runs once at its end, whatever happened. When the server stopped
    // answering part-way (the version file came, a bundle could not connect), `onNetworkLost`
    // runs after `onDone`: what arrived is in place, and running the update again fetches the rest.
    static engine::Routine Run(std::function<void(const Progress&)> onProgress, std::function<void()> onDone,
                               Limits limits, std::function<void()> onNetworkLost = {});
    static engine::Routine Run(std::function<void(const Progress&)> onProgress,
                               std::function<void()> onDone) {
        return Run(std::move(onProgress), std::move(onDone), Limits::FromSettings());
    }
};
