// DownloadResult: the outcomes a download job can have.
#pragma once

#include <cstdint>

enum class DownloadResult : std::int32_t {
    Unknown = -1,
    Success = 0,
    Failed = 1,
    TimeOut = 2,
    ServerUnreachable = 3,
    Md5Error = 4,
    ForceAbort = 5,
};
