#include "update/HttpManager.h"

#include <filesystem>
#include <system_error>

#include "core/GameDriver.h"
#include "engine/core/Log.h"
#include "engine/core/WriteFileAtomically.h"
#include "resources/DownloadPathGuard.h"

namespace fs = std::filesystem;

namespace {

// Takes the URL out of the registry when the fetch routine ends, also when its host is destroyed
// mid-flight, so the URL can be fetched again.
struct RegistryGuard {
    std::function<void()> release;
    ~RegistryGuard() {
        if (release) release();
    }
};

}  // namespace

HttpManager& HttpManager::Instance() {
    static HttpManager instance;
    return instance;
}

HttpManager::HttpManager() {
    EnsureProgressRoutine();
}

void HttpManager::EnsureProgressRoutine() {
    if (_progressHost && _progressHost == GameDriver::Instance && _progressRoutine.IsRunning()) return;
    if (!GameDriver::Instance) return;
    _progressHost = GameDriver::Instance;
    _progressRoutine = GameDriver::Instance->StartRoutine(_GetProcess());
}

void HttpManager::DownLoad(const std::string& url, const std::string& localPath, ProgressCallback process,
                           ResultCallback downloadResult, float timeoutSeconds) {
    if (_dicTaskData.count(url)) return;
    if (!GameDriver::Instance) {
        engine::Log::Error("HttpManager: no GameDriver to run the fetch of ", url);
        if (downloadResult) downloadResult(false, nullptr);
        return;
    }
    EnsureProgressRoutine();
    GameDriver::Instance->StartRoutine(
        _GetTask(url, localPath, std::move(process), std::move(downloadResult), timeoutSeconds));
}

void HttpManager::Unregister(const std::string& url, const HttpTaskData* task) {
    auto it = _dicTaskData.find(url);
    if (it != _dicTaskData.end() && it->second.get() == task) _dicTaskData.erase(it);
}

engine::Routine HttpManager::_GetTask(std::string url, std::string savePath, ProgressCallback process,
                                      ResultCallback downloadResult, float timeoutSeconds) {
    auto task = std::make_shared<HttpTaskData>();
    task->Url = url;
    task->SavePath = savePath;
    task->Process = std::move(process);
    task->DownloadResult = std::move(downloadResult);
    task->WebRequest = engine::WebRequest::Get(url, timeoutSeconds);
    engine::Log::Info("!!!HttpManager url: ", url, "; savePath: ", savePath, " ");
    _dicTaskData[url] = task;
    RegistryGuard guard{[this, url, raw = task.get()] { Unregister(url, raw); }};

    co_await *task->WebRequest;

    auto registered = _dicTaskData.find(task->WebRequest->url());
    if (registered == _dicTaskData.end() || registered->second != task) co_return;
    // Out of the registry before the callback, so the callback may fetch the same URL again.
    Unregister(url, task.get());

    const engine::WebRequest& request = *task->WebRequest;
    if (!request.error().empty()) {
        engine::Log::Error("404 not find: ", task->Url);
        if (task->DownloadResult) task->DownloadResult(false, nullptr);
        co_return;
    }
    if (!request.IsDone()) {
        if (task->DownloadResult) task->DownloadResult(false, nullptr);
        engine::Log::Error("Download Error: ", request.error());
        co_return;
    }
    std::vector<std::uint8_t> bytes = task->WebRequest->TakeBytes();
    if (!savePath.empty()) {
        std::string error;
        if (!DownloadPathGuard::CheckSavePath(savePath, "HttpManager")) {
            if (task->DownloadResult) task->DownloadResult(false, nullptr);
            co_return;
        }
        if (!engine::WriteFileAtomically(savePath, bytes, error)) {
            engine::Log::Error("HttpManager: cannot save ", task->Url, ": ", error);
            if (task->DownloadResult) task->DownloadResult(false, nullptr);
            co_return;
        }
    }
    if (task->DownloadResult) task->DownloadResult(true, &bytes);
}

engine::Routine HttpManager::_GetProcess() {
    while (true) {
        // Callbacks may start or end fetches; walk a snapshot.
        std::vector<std::shared_ptr<HttpTaskData>> tasks;
        for (const auto& [url, task] : _dicTaskData) tasks.push_back(task);
        for (const auto& task : tasks)
            if (task->Process && task->WebRequest) task->Process(task->WebRequest->progress());
        co_await engine::NextFrame{};
    }
}

void HttpManager::CreateDir(const std::string& localPath) {
    const fs::path folder = fs::path(localPath).parent_path();
    std::error_code error;
    if (!folder.empty() && !fs::exists(folder, error)) fs::create_directories(folder, error);
    if (error)
        engine::Log::Error("HttpManager: cannot create the folder of ", localPath, ": ", error.message());
}

void HttpManager::DeleteLocalOldFile(const std::string& localPath) {
    std::error_code error;
    if (fs::exists(localPath, error)) fs::remove(localPath, error);
    if (error) engine::Log::Error("HttpManager: cannot delete ", localPath, ": ", error.message());
}
