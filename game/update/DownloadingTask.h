// DownloadingTask: a download job that has been started.
#pragma once

#include <utility>

#include "update/DownloadInfo.h"

class DownloadingTask {
public:
    explicit DownloadingTask(DownloadInfo info) : _info(std::move(info)) {}

    DownloadInfo& GetDownloadInfo() { return _info; }
    const DownloadInfo& GetDownloadInfo() const { return _info; }

private:
    DownloadInfo _info;
};
