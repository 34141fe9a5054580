// Fuzz support: what every fuzz target shares: a scratch folder (the only place a target may
// write, removed at exit), a quiet log, and the input seen as text.
//
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
//       fuzz::QuietLog();
//       auto text = fuzz::AsText(data, size);
//       ...
//   }
//
// Set KIDS_FUZZ_LOG=1 to see the engine's log while reproducing one input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// A fresh folder under /dev/shm (or $TMPDIR), made on first use; the engine's persistent data
// path points into it.
const std::string& ScratchDir();

// Mutes the stderr sink unless KIDS_FUZZ_LOG is set; cheap to call on every input.
void QuietLog();

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Aborts with a message: a broken invariant the fuzzer must report as a crash.
[[noreturn]] void Fail(std::string_view what);

}  // namespace fuzz
