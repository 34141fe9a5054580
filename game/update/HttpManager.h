// HttpManager: fetches a URL with a GET, optionally saves the bytes to a file, reports progress
// every frame and the outcome once. A URL is fetched at most once at a time: a second DownLoad
// of a URL in flight joins it and gets the same outcome when it ends (and, with another save
// path, its own copy of the file).
//
//   HttpManager::Instance().DownLoad(url, savePath,
//       [](float progress) { ... },
//       engine::WeakCall(this, &UIUpdateController::OnFetched));  // (bool ok, const bytes*)
//
// The fetches and the progress step are routines of the GameHost. With a save path the
// body streams into that file as it arrives (engine::AtomicFileWriter: a failed fetch never
// leaves a partial file, and a large body is never held in memory), and the callback's `bytes`
// are empty; without one the callback gets the body. `maxBytes` (0: the engine's limit) refuses a
// larger body. A failed write (or a save path that climbs out of its folder) reports (false,
// null) like a failed request, and the log names what happened (the HTTP status, a time-out, a
// trickle below 1 KB/s for 30 s, a redirect loop or one to another server, a body cut short or too
// large). `bytes` is null on failure and only valid during the callback; so is Failure(), the kind of
// failure being reported, for callers that tell the player why.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/net/WebRequest.h"


namespace engine {
class Services;
}

class HttpManager {
    friend class engine::Services;  // made once per runtime

public:
    using ProgressCallback = std::function<void(float)>;
    using ResultCallback = std::function<void(bool, const std::vector<std::uint8_t>*)>;

    static constexpr float RequestTimeoutSeconds = 300.0f;

    struct HttpTaskData {
        std::string Url;
        std::string SavePath;
        ProgressCallback Process;
        ResultCallback DownloadResult;
        std::unique_ptr<engine::WebRequest> WebRequest;
        // Later DownLoad calls of the same URL while this one runs.
        struct Joined {
            std::string SavePath;
            ProgressCallback Process;
            ResultCallback DownloadResult;
        };
        std::vector<Joined> JoinedCalls;
    };

    static HttpManager& Instance();

    // `timeoutSeconds` bounds the whole request (the update flow gives up sooner than 300 s).
    void DownLoad(const std::string& url, const std::string& localPath, ProgressCallback process,
                  ResultCallback downloadResult, float timeoutSeconds = RequestTimeoutSeconds,
                  std::uint64_t maxBytes = 0);
    bool IsDownloading(const std::string& url) const { return _dicTaskData.count(url) != 0; }
    // Stops the fetch of `url` in flight; it reports a failure (WebRequest::Failure::Aborted).
    void Abort(const std::string& url);
    // Inside a result callback: what went wrong (None on success).
    static engine::WebRequest::Failure Failure() { return _reporting; }

    static void CreateDir(const std::string& localPath);
    static void DeleteLocalOldFile(const std::string& localPath);

private:
    HttpManager();
    // (Re)starts the progress routine when the driver it ran on is gone.
    void EnsureProgressRoutine();
    engine::Routine _GetTask(std::string url, std::string savePath, ProgressCallback process,
                             ResultCallback downloadResult, float timeoutSeconds, std::uint64_t maxBytes);
    // The outcome to the first caller and to every call that joined it.
    static void Report(HttpTaskData& task, bool ok, const std::vector<std::uint8_t>* bytes);
    engine::Routine _GetProcess();
    void Unregister(const std::string& url, const HttpTaskData* task);

    static inline engine::WebRequest::Failure _reporting = engine::WebRequest::Failure::None;
    std::map<std::string, std::shared_ptr<HttpTaskData>> _dicTaskData;
    engine::RoutineHandle _progressRoutine;
};
