#include "update/DownloadManager.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "core/GameDriver.h"
#include "engine/core/Application.h"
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
    const fs::path root = fs::path(engine::Application::persistentDataPath()).lexically_normal();
    fs::path at = fs::path(folder).lexically_normal();
    const fs::path inside = at.lexically_relative(root);
    const bool underRoot = !inside.empty() && *inside.begin() != "..";
    for (;;) {
        std::error_code error;
        if (fs::is_symlink(at, error)) {
            engine::Log::Warning("CopyBundleToDownloadFolder: ", at.string(),
                                 " is a link; removing the link");
            fs::remove(at, error);
        }
        at = at.parent_path();
        if (!underRoot || at == root || at.lexically_relative(root).empty()) break;
    }
}

}  // namespace

void DownloadManager::Update() {
    if (pendingDownloads.empty()) return;
    for (int i = 0; i < maxDownloads - downloadThreads && !pendingDownloads.empty(); ++i) {
        TaskInfo task = std::move(pendingDownloads.front());
        pendingDownloads.pop_front();
        HttpManager::Instance().DownLoad(task.Url, task.SavePath, std::move(task.Process),
                                         std::move(task.DownloadResult), task.TimeoutSeconds);
    }
}

void DownloadManager::SetMaxDownloadsCount(int count) {
    maxDownloads = count;
    engine::Log::Info("Set Max Downloads Count:", count);
}

void DownloadManager::DownloadInSeconds(const std::string& directoryName, const std::string& fileName,
                                        const std::string&, HttpManager::ProgressCallback process,
                                        HttpManager::ResultCallback result) {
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
    struct Progress {
        std::size_t done = 0;
        std::size_t total = 0;
        std::function<void()> onComplete;
        std::function<void()> onError;
        engine::AtomicWriteBatch files;
    };
    auto progress = std::make_shared<Progress>(Progress{0, fileNames.size(), std::move(onComplete), onError,
                                                        engine::AtomicWriteBatch(desFolderName)});
    // The copies land without a sync each; they are made durable together before the completion,
    // which the caller answers by writing the version file that marks the copy as finished.
    auto fileDone = [progress] {
        if (++progress->done != progress->total) return;
        if (!GameDriver::Instance) {
            engine::Log::Error("CopyBundleToDownloadFolder: no GameDriver to finish the copy");
            if (progress->onError) progress->onError();
            return;
        }
        GameDriver::Instance->StartRoutine(
            SyncCopies(std::move(progress->files), std::move(progress->onComplete), progress->onError));
    };
    auto write = [progress](const std::string& path, std::span<const std::uint8_t> bytes,
                            std::string& error) { return progress->files.Write(path, bytes, error); };

    engine::Log::Info("desFolderName--------->", desFolderName);
    std::error_code error;
    if (clearDir) UnlinkFoldersOnTheWay(desFolderName);
    if (clearDir && fs::is_directory(desFolderName, error)) {
        engine::Log::Info("desFolderName--------存在->", desFolderName);
        AssetUtils::Empty(desFolderName);
    }
    for (const std::string& name : fileNames) {
        const std::string source = sourceFolderName + "/" + name + ".ab";
        engine::Log::Info("开始拷贝：", source);
        if (!DownloadPathGuard::CheckRelativePath(name, "CopyBundleToDownloadFolder")) {
            fileDone();
            continue;
        }
        if (!GameDriver::Instance) {
            engine::Log::Error("CopyBundleToDownloadFolder: no GameDriver to run the copy of ", source);
            fileDone();
            continue;
        }
        GameDriver::Instance->StartRoutine(SubCopy(name, source, desFolderName, write, fileDone, onError));
    }
}

engine::Routine DownloadManager::SubCopy(std::string name, std::string source, std::string desFolderName,
                                         WriteFile write, std::function<void()> fileDone,
                                         std::function<void()> onError) {
    const std::string destination = desFolderName + "/" + name + ".ab";
    FilePathTools::CreateFolderByFilePath(destination);
    auto request = engine::WebRequest::Get(source);
    co_await *request;
    if (!request->error().empty()) {
        // Counted as done, the copy would be recorded as complete with this bundle missing.
        engine::Log::Error(request->url(), " copy error:", request->error());
        if (onError) {
            onError();
            co_return;
        }
        fileDone();
        co_return;
    }
    std::string error;
    if (!write(destination, request->bytes(), error)) {
        engine::Log::Error("CopyBundleToDownloadFolder: ", error);
        if (onError) {
            onError();
            co_return;
        }
    }
    fileDone();
}

engine::Routine DownloadManager::SyncCopies(engine::AtomicWriteBatch files, std::function<void()> onComplete,
                                            std::function<void()> onError) {
    // A few milliseconds of waiting for the disk a frame, so the loading window keeps its pace.
    constexpr auto kSyncPerFrame = std::chrono::milliseconds(4);
    std::string error;
    while (files.SyncUntil(std::chrono::steady_clock::now() + kSyncPerFrame, error) && files.pending() > 0)
        co_await engine::NextFrame{};
    if (!error.empty()) {
        engine::Log::Error("CopyBundleToDownloadFolder: ", error);
        if (onError) {
            onError();
            co_return;
        }
    }
    if (onComplete) onComplete();
}
