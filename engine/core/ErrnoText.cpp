#include "engine/core/ErrnoText.h"

#include <cstring>

namespace engine {
namespace {

// The GNU strerror_r gives the text; the POSIX one fills the buffer.
[[maybe_unused]] std::string TextOf(const char* text, const char*) {
    return text;
}
[[maybe_unused]] std::string TextOf(int failed, const char* buffer) {
    return failed == 0 ? buffer : "unknown error";
}

}  // namespace

std::string ErrnoText(int code) {
    char buffer[256] = {};
    return TextOf(strerror_r(code, buffer, sizeof buffer), buffer);
}

}  // namespace engine
