// TaskInfo: a fetch queued in DownloadManager until a frame hands it to HttpManager.
#pragma once

#include <string>

#include "update/HttpManager.h"

struct TaskInfo {
    std::string Url;
    std::string SavePath;  // empty: keep the bytes only
    HttpManager::ProgressCallback Process;
    HttpManager::ResultCallback DownloadResult;
    float TimeoutSeconds = HttpManager::RequestTimeoutSeconds;
};
