// DownloadManager: the game's module that copies packaged bundles into the download folder and
// hands queued fetches to HttpManager, at most maxDownloads per frame.
//
//   auto* downloads = GameHost::Instance().GetGameInterface<DownloadManager>();
//   downloads->CopyBundleToDownloadFolder(FilePathTools::streamingAssetsPath_Platform_ForWWWLoad(),
//       FilePathTools::persistentDataPath_Platform(), names, engine::WeakCall(this,
//       &UILoadingController::Done), {}, true);
//   downloads->DownloadInSeconds("bundles", "ui/pic/uistudy.ab", md5, onProgress, onResult);
//
// Fetches run as routines on the driver; a copy reads and writes on a worker thread
// (engine::RunInBackground), its results handed back on the main thread, so that no frame waits
// for the disk. Every file is written atomically; the copied files are made durable together once
// all have landed, before onComplete. Names that would leave the download folder are refused with
// an error log: a refused copy counts as done, a refused fetch reports (false, null) at once. A
// copy whose source cannot be read, whose file cannot be written or whose sync fails goes to
// onError when one is given (once: the rest of the copy is skipped); without one it is logged and
// counted as done, so the completion still comes.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/GameInterface.h"
#include "update/DownloadingTask.h"
#include "update/HttpManager.h"
#include "update/TaskInfo.h"

class DownloadManager : public GameInterface {
public:
    int maxDownloads = 4;
    std::deque<TaskInfo> pendingDownloads;
    int downloadThreads = 0;

    void Awake() override {}
    void Start() override {}
    // Hands up to maxDownloads - downloadThreads queued fetches to HttpManager.
    void Update() override;
    void FixedUpdate() override {}
    void OnDestroy() override {}

    void SetMaxDownloadsCount(int count);
    void DownloadInSeconds(const std::string& directoryName, const std::string& fileName,
                           const std::string& md5, HttpManager::ProgressCallback process,
                           HttpManager::ResultCallback result);
    void HttpDownload(DownloadingTask& task);
    // Copies "<source>/<name>.ab" to "<destination>/<name>.ab" for every name; onComplete runs
    // once when every file has been handled (never for an empty list).
    void CopyBundleToDownloadFolder(const std::string& sourceFolderName, const std::string& desFolderName,
                                    const std::vector<std::string>& fileNames,
                                    std::function<void()> onComplete, std::function<void()> onError,
                                    bool clearDir);
};
