/*
 * Fills the download folder in two ways: fetches from the server and copies of packaged bundles.
 * DownloadInSeconds queues a TaskInfo that Update later hands to HttpManager, whereas HttpDownload
 * goes there directly and past the queue. CopyBundleToDownloadFolder turns the names into steps
 * for a background job, one per file and a final sync, and reports through one of its two
 * callbacks. File names pass DownloadPathGuard before anything is read or written under them.
 */
#include "update/DownloadManager.h"

#include <filesystem>
#include <system_error>

#include "host/GameHost.h"
#include "engine/core/Application.h"
#include "engine/core/BackgroundJob.h"
#include "engine/core/Log.h"
#include "engine/core/WriteFileAtomically.h"
#include "engine/net/WebRequest.h"
#include "resources/AssetUtils.h"
#include "resources/DownloadPathGuard.h"
#include "resources/FilePathTools.h"
#include "resources/PathManager.h"

namespace fs = std::filesystem;

namespace {

// The download folder and the folders above it inside the data folder must be the game's own:
// one that is a link (to anywhere) is replaced by the real folder the copy creates.
void UnlinkFoldersOnTheWay(const std::string& folder) {
    // Compares the path text alone, without resolving links. With root "/data", the folder
    // "/data/a/b" gives "a/b", and both b and a are checked but not /data itself. For a folder
    // outside the root only that folder is checked.
    const fs::path root = fs::path(engine::Application::persistentDataPath()).lexically_normal();
    fs::path at = fs::path(folder).lexically_normal();
    const fs::path inside = at.lexically_relative(root);
    const bool underRoot = !inside.empty() && *inside.begin() != "..";
    for (;;) {
        std::error_code error;
        if (fs::is_symlink(at, error)) {
            engine::Log::Warning("CopyBundleToDownloadFolder: ", at.string(),
                                 " is a link; removing the link");
            // Removing a symbolic link deletes the link and leaves its target as it is.
            fs::remove(at, error);
        }
        at = at.parent_path();
        if (!underRoot || at == root || at.lexically_relative(root).empty()) break;
    }
}

}  // namespace

void DownloadManager::Update() {
    if (pendingDownloads.empty()) return;
    // The limit counts handovers in this call, since DownLoad does not wait for the transfer. With
    // 4 and 0, six queued fetches go out as four now and two in the next call.
    for (int i = 0; i < maxDownloads - downloadThreads && !pendingDownloads.empty(); ++i) {
        TaskInfo task = std::move(pendingDownloads.front());
        pendingDownloads.pop_front();
        HttpManager::Instance().DownLoad(task.Url, task.SavePath, std::move(task.Process),
                                         std::move(task.DownloadResult), task.TimeoutSeconds, task.MaxBytes);
    }
}

void DownloadManager::SetMaxDownloadsCount(int count) {
    maxDownloads = count;
    engine::Log::Info("Set Max Downloads Count:", count);
}

void DownloadManager::DownloadInSeconds(const std::string& directoryName, const std::string& fileName,
                                        const std::string&, HttpManager::ProgressCallback process,
                                        HttpManager::ResultCallback result) {
    // The name is normalized first, so the check and both paths built below use the same form.
    const std::string name = FilePathTools::NormalizePath(fileName);
    if (!DownloadPathGuard::CheckRelativePath(name, "DownloadInSeconds")) {
        if (result) result(false, nullptr);
        return;
    }
    TaskInfo task;
    task.Url =
        PathManager::Join(PathManager::Join(FilePathTools::AssetBundleDownloadPath(), directoryName), name);
    task.SavePath = FilePathTools::persistentDataPath_Platform() + "/" + name;
    task.Process = std::move(process);
    task.DownloadResult = std::move(result);
    pendingDownloads.push_back(std::move(task));
}

void DownloadManager::HttpDownload(DownloadingTask& task) {
    DownloadInfo& info = task.GetDownloadInfo();
    engine::Log::Info("Start Download:", info.fileName);
    // An empty savePath marks a job whose name DownloadInfo refused. It must stop here, because
    // HttpManager takes an empty path as a fetch into memory.
    if (info.savePath.empty() || !DownloadPathGuard::CheckRelativePath(info.fileName, "HttpDownload")) {
        if (info.onComplete) info.onComplete(false, nullptr);
        return;
    }
    HttpManager::Instance().DownLoad(info.url, info.savePath, info.onProgressChange, info.onComplete);
}

void DownloadManager::CopyBundleToDownloadFolder(const std::string& sourceFolderName,
                                                 const std::string& desFolderName,
                                                 const std::vector<std::string>& fileNames,
                                                 std::function<void()> onComplete,
                                                 std::function<void()> onError, bool clearDir) {
    engine::Log::Info("desFolderName--------->", desFolderName);
    std::error_code error;
    // is_directory follows links, so a link left in place would have the emptying below act on its
    // target folder.
    if (clearDir) UnlinkFoldersOnTheWay(desFolderName);
    if (clearDir && fs::is_directory(desFolderName, error)) {
        engine::Log::Info("desFolderName--------存在->", desFolderName);
        AssetUtils::Empty(desFolderName);
    }
    // The folder has been cleared by now if that was asked for; neither callback runs.
    if (fileNames.empty()) return;
    // The copies land without a sync each and are made durable together by the last step, before
    // the completion, which the caller answers by writing the version file that marks the copy as
    // finished. Only the worker touches the batch.
    auto files = std::make_shared<engine::AtomicWriteBatch>(desFolderName);
    std::vector<engine::BackgroundJob::Step> steps;
    for (const std::string& name : fileNames) {
        std::string source = sourceFolderName + "/" + name + ".ab";
        engine::Log::Info("开始拷贝：", source);
        // A refused name adds no step and so cannot fail the copy. If all names are refused, only
        // the sync step remains.
        if (!DownloadPathGuard::CheckRelativePath(name, "CopyBundleToDownloadFolder")) continue;
        // The steps run after this function has returned, so each owns its paths and shares the
        // batch.
        steps.push_back([files, source = std::move(source),
                         destination = desFolderName + "/" + name + ".ab"](std::string& stepError) {
            std::vector<std::uint8_t> bytes;
            if (!engine::WebRequest::ReadLocalFile(source, bytes, stepError)) {
                // Counted as done, the copy would be recorded as complete with this bundle missing.
                stepError = source + " copy error:" + stepError;
                return false;
            }
            if (files->Write(destination, bytes, stepError)) return true;
            stepError = "CopyBundleToDownloadFolder: " + stepError;
            return false;
        });
    }
    steps.push_back([files](std::string& stepError) {
        if (files->Sync(stepError)) return true;
        stepError = "CopyBundleToDownloadFolder: " + stepError;
        return false;
    });
    // With an error action the first failure ends the copy; without one it is logged and the copy goes on.
    const auto atFailure =
        onError ? engine::BackgroundJob::AtFailure::Stop : engine::BackgroundJob::AtFailure::GoOn;
    // onError was tested above, before it is moved into the last callback here. That callback runs
    // one action at most: onComplete for a completed job, onError for a stopped one.
    GameHost::Instance().StartRoutine(engine::RunInBackground(
        std::move(steps), atFailure,
        [](const engine::BackgroundJob::Result& result) {
            if (!result.ok) engine::Log::Error(result.error);
        },
        [onComplete = std::move(onComplete), onError = std::move(onError)](bool completed) {
            if (completed && onComplete) onComplete();
            if (!completed && onError) onError();
        }));
}
