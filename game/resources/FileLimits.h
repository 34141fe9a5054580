// FileLimits: the largest file of each kind the game reads from its data folder and parses.
// Each is far above what the content build makes; a file over its limit counts as damaged and
// is never read whole (engine::ReadFileBounded).
#pragma once

#include <cstddef>

namespace FileLimits {
// An installed or staged bundle (the largest the build makes is a few MB).
inline constexpr std::size_t kBundle = std::size_t{1} << 30;
// A version file ("Version.txt") lists every bundle with its hash: a few KB.
inline constexpr std::size_t kVersionFile = std::size_t{4} << 20;
// The path file ("pathfileother.json").
inline constexpr std::size_t kPathFile = std::size_t{4} << 20;
// The update's journal ("swap.json"): the file names and one version file.
inline constexpr std::size_t kSwapJournal = std::size_t{8} << 20;
// A configuration table (XML) inside a bundle.
inline constexpr std::size_t kTable = std::size_t{8} << 20;
}  // namespace FileLimits
