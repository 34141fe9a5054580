// AtomicFile: writes a whole file through a temporary file beside it ("<path>.tmp") that is
// renamed into place, so a failed or interrupted write never leaves a partial file at `path`.
//
//   std::string error;
//   if (!AtomicFile::Write(savePath, bytes, error)) engine::Log::Error("save failed: ", error);
//
// The folder of `path` is created when missing. On failure the temporary file is removed, an
// existing file at `path` is left as it was, and `error` says what went wrong.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class AtomicFile {
public:
    static bool Write(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);
    static bool Write(const std::string& path, std::string_view text, std::string& error);
};
