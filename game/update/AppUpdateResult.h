// AppUpdateResult: the kind of application update that a version check found.
#pragma once

#include <cstdint>

enum class AppUpdateResult : std::int32_t {
    Newest = 0,
    Suggested = 1,
    Force = 2,
};
