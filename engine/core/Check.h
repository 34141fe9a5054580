// Check: where a programmer error (a dead Ref dereferenced, a detached component used) would
// become undefined behaviour, debug and sanitizer builds stop at once with a clear message;
// optimised builds skip the test.
//
//   engine::Check(gameObject_ != nullptr, "a component without an object was used");
#pragma once

#include <string_view>

namespace engine {

#ifdef NDEBUG
inline constexpr bool kChecksEnabled = false;
#else
inline constexpr bool kChecksEnabled = true;
#endif

namespace detail {
// Prints "programmer error: <message>" to stderr and aborts.
[[noreturn]] void CheckFailed(std::string_view message);
}  // namespace detail

inline void Check(bool condition, std::string_view message) {
    if constexpr (kChecksEnabled)
        if (!condition) detail::CheckFailed(message);
}

}  // namespace engine
