/*
 * Ends the process with a message on stderr.
 */
#include "engine/core/Check.h"

#include <cstdio>
#include <cstdlib>

namespace engine::detail {

void CheckFailed(std::string_view message) {
    // The length is passed because a string_view need not be null-terminated.
    std::fprintf(stderr, "programmer error: %.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine::detail
