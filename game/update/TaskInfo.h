// TaskInfo: a fetch queued in DownloadManager until a frame hands it to HttpManager.
#pragma once

#include <cstdint>
#include <string>

#include "update/HttpManager.h"

struct TaskInfo {
    std::string Url;
    std::string SavePath;  // empty: keep the bytes only
    HttpManager::ProgressCallback Process;
    HttpManager::ResultCallback DownloadResult;
    float TimeoutSeconds = HttpManager::RequestTimeoutSeconds;
    std::uint64_t MaxBytes = 0;  // 0: the engine's limit
};
