/*
 * Runs web fetches as routines on GameHost and lets calls for the same URL share one request.
 * DownLoad either joins a running fetch or starts _GetTask, which registers the task in
 * _dicTaskData, waits for the request, takes the task out again and passes the outcome to Report.
 * Report answers the first caller, then the joined ones. _GetProcess walks the same registry every
 * frame to pass on progress, and Abort uses it to find a request.
 */
#include "update/HttpManager.h"

#include <filesystem>
#include <system_error>

#include "host/GameHost.h"
#include "engine/core/Log.h"
#include "engine/core/WriteFileAtomically.h"
#include "resources/AssetUtils.h"
#include "resources/DownloadPathGuard.h"
#include "engine/core/Services.h"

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
    return engine::RuntimeState<HttpManager>();
}

HttpManager::HttpManager() {
    EnsureProgressRoutine();
}

void HttpManager::EnsureProgressRoutine() {
    if (_progressRoutine.IsRunning()) return;
    _progressRoutine = GameHost::Instance().StartRoutine(_GetProcess());
}

void HttpManager::DownLoad(const std::string& url, const std::string& localPath, ProgressCallback process,
                           ResultCallback downloadResult, float timeoutSeconds, std::uint64_t maxBytes) {
    // A joined call starts no request of its own: the timeout and size limit of the first call
    // stay in force and its own are ignored.
    if (auto running = _dicTaskData.find(url); running != _dicTaskData.end()) {
        running->second->JoinedCalls.push_back({localPath, std::move(process), std::move(downloadResult)});
        return;
    }
    EnsureProgressRoutine();
    GameHost::Instance().StartRoutine(
        _GetTask(url, localPath, std::move(process), std::move(downloadResult), timeoutSeconds, maxBytes));
}

void HttpManager::Abort(const std::string& url) {
    // Only stops the request; the entry stays until _GetTask resumes. The stop ends the fetch for
    // the joined calls too.
    if (auto it = _dicTaskData.find(url); it != _dicTaskData.end() && it->second->WebRequest)
        it->second->WebRequest->Abort();
}

void HttpManager::Report(HttpTaskData& task, bool ok, const std::vector<std::uint8_t>* bytes) {
    using Kind = engine::WebRequest::Failure;
    // _reporting holds the failure kind while the callbacks run. The earlier value is put back on
    // leaving, so a Report nested in a callback does not wipe the kind of the outer one.
    const Kind before = _reporting;
    _reporting = ok ? Kind::None
                    : (task.WebRequest && task.WebRequest->failure() != Kind::None ? task.WebRequest->failure()
                                                                                   : Kind::Other);
    struct Restore {
        Kind value;
        ~Restore() { _reporting = value; }
    } restore{before};
    // Moved into a local list so that nothing a callback does to the task can change the list
    // being walked.
    const auto joined = std::move(task.JoinedCalls);
    if (task.DownloadResult) task.DownloadResult(ok, bytes);
    for (const HttpTaskData::Joined& call : joined) {
        // Success is judged per call. If the first call saved to "a.ab" and this one wants "b.ab",
        // a.ab is read and written to b.ab; should that fail, only this call gets (false, null).
        bool saved = ok;
        if (ok && !call.SavePath.empty() && call.SavePath != task.SavePath) {
            // Its own copy: from the first caller's file, or from the bytes kept in memory.
            std::string error;
            std::vector<std::uint8_t> body;
            if (!task.SavePath.empty()) {
                try {
                    body = AssetUtils::AuthGetFileData(task.SavePath);
                } catch (const std::exception& failure) {
                    error = failure.what();
                }
            } else if (bytes) {
                body = *bytes;
            }
            // A read error is tested first, otherwise an empty body would be written as the file.
            saved = error.empty() && DownloadPathGuard::CheckSavePath(call.SavePath, "HttpManager") &&
                    engine::WriteFileAtomically(call.SavePath, body, error);
            if (!saved)
                engine::Log::Error("HttpManager: cannot save ", task.Url, " to ", call.SavePath, ": ", error);
        }
        if (call.DownloadResult) call.DownloadResult(saved, saved ? bytes : nullptr);
    }
}

void HttpManager::Unregister(const std::string& url, const HttpTaskData* task) {
    // The pointer is compared because a callback may already have registered a new fetch of the
    // same URL. The guard of the old routine must then leave the new entry alone.
    auto it = _dicTaskData.find(url);
    if (it != _dicTaskData.end() && it->second.get() == task) _dicTaskData.erase(it);
}

// Strings and callbacks come by value: the routine suspends, and references to the caller's
// arguments could be gone when it resumes.
engine::Routine HttpManager::_GetTask(std::string url, std::string savePath, ProgressCallback process,
                                      ResultCallback downloadResult, float timeoutSeconds,
                                      std::uint64_t maxBytes) {
    auto task = std::make_shared<HttpTaskData>();
    task->Url = url;
    task->SavePath = savePath;
    task->Process = std::move(process);
    task->DownloadResult = std::move(downloadResult);
    engine::WebRequest::Options options;
    options.timeoutSeconds = timeoutSeconds;
    options.maxBytes = maxBytes;
    // A refused path leaves saveTo unset and the request is aborted below, so the failure still
    // takes the common road to Report.
    const bool saveGuarded = savePath.empty() || DownloadPathGuard::CheckSavePath(savePath, "HttpManager");
    if (saveGuarded) options.saveTo = savePath;
    task->WebRequest = engine::WebRequest::Get(url, std::move(options));
    engine::Log::Info("!!!HttpManager url: ", url, "; savePath: ", savePath, " ");
    _dicTaskData[url] = task;
    // The guard needs the address only for comparison. Declared after `task`, it is destroyed
    // before it.
    RegistryGuard guard{[this, url, raw = task.get()] { Unregister(url, raw); }};
    if (!saveGuarded) task->WebRequest->Abort();

    co_await *task->WebRequest;

    auto registered = _dicTaskData.find(task->WebRequest->url());
    // A task whose entry is gone or replaced ends here without running its result callbacks.
    if (registered == _dicTaskData.end() || registered->second != task) co_return;
    // Out of the registry before the callback, so the callback may fetch the same URL again.
    Unregister(url, task.get());

    const engine::WebRequest& request = *task->WebRequest;
    if (!saveGuarded) {
        Report(*task, false, nullptr);
        co_return;
    }
    if (request.saveFailed()) {
        engine::Log::Error("HttpManager: cannot save ", task->Url, ": ", request.error());
        Report(*task, false, nullptr);
        co_return;
    }
    if (!request.error().empty()) {
        // Named for what happened: only an error status is a "not found".
        using Kind = engine::WebRequest::Failure;
        const char* what = "Download Error: ";
        switch (request.failure()) {
            case Kind::HttpStatus: what = "404 not find: "; break;
            case Kind::TooLarge: what = "Download too large: "; break;
            case Kind::RedirectRefused:
            case Kind::RedirectLoop: what = "Download redirected: "; break;
            case Kind::Unreachable: what = "Server unreachable: "; break;
            case Kind::Aborted: what = "Download stopped: "; break;
            default: break;
        }
        engine::Log::Error(what, task->Url, " (", request.error(), ", HTTP status ", request.responseCode(), ")");
        Report(*task, false, nullptr);
        co_return;
    }
    if (!request.IsDone()) {
        engine::Log::Error("Download Error: ", request.error());
        Report(*task, false, nullptr);
        co_return;
    }
    // With a save path the body is already in its file.
    const std::vector<std::uint8_t> bytes = task->WebRequest->TakeBytes();
    // `bytes` ends with this routine, so a callback that wants the body later has to copy it.
    Report(*task, true, &bytes);
}

engine::Routine HttpManager::_GetProcess() {
    while (true) {
        // Callbacks may start or end fetches; walk a snapshot.
        std::vector<std::shared_ptr<HttpTaskData>> tasks;
        for (const auto& [url, task] : _dicTaskData) tasks.push_back(task);
        for (const auto& task : tasks) {
            if (!task->WebRequest) continue;
            const float progress = task->WebRequest->progress();
            // The first caller hears first. A joined callback is copied before it runs, since a
            // new join may move the stored ones in memory.
            if (task->Process) task->Process(progress);
            // By index: a callback may join another call to this URL.
            for (std::size_t i = 0; i < task->JoinedCalls.size(); ++i)
                if (auto joined = task->JoinedCalls[i].Process) joined(progress);
        }
        co_await engine::NextFrame{};
    }
}

void HttpManager::CreateDir(const std::string& localPath) {
    // "pic/a.ab" creates "pic"; a bare file name has no parent folder and creates nothing.
    const fs::path folder = fs::path(localPath).parent_path();
    std::error_code error;
    if (!folder.empty() && !fs::exists(folder, error)) fs::create_directories(folder, error);
    if (error)
        engine::Log::Error("HttpManager: cannot create the folder of ", localPath, ": ", error.message());
}

void HttpManager::DeleteLocalOldFile(const std::string& localPath) {
    std::error_code error;
    // A file that does not exist is no error and logs nothing.
    if (fs::exists(localPath, error)) fs::remove(localPath, error);
    if (error) engine::Log::Error("HttpManager: cannot delete ", localPath, ": ", error.message());
}
