/*
 * Writes all bytes to the temporary file, closes it and only then renames it over the target. Each
 * failing step fills the error text and returns false before the target is touched.
 */
#include "update/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

bool AtomicFile::Write(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) {
    std::error_code code;
    const fs::path target(path);
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), code);
        // The code is tested, not the return value, which is also false when the folder already
        // exists.
        if (code) {
            error = "cannot create the folder of " + path + ": " + code.message();
            return false;
        }
    }
    const std::string temp = path + ".tmp";
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) {
        error = "cannot create " + temp + ": " + std::strerror(errno);
        return false;
    }
    // Empty input skips fwrite, as its data pointer may be null, and produces an empty file.
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Saved because fflush and fclose can overwrite errno.
    const int savedErrno = errno;
    const bool flushed = std::fflush(file) == 0;
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed) {
        error = "cannot write " + temp + ": " + std::strerror(written ? errno : savedErrno);
        fs::remove(temp, code);
        return false;
    }
    fs::rename(temp, target, code);
    if (code) {
        // The text is built before remove reuses the code.
        error = "cannot move " + temp + " onto " + path + ": " + code.message();
        fs::remove(temp, code);
        return false;
    }
    return true;
}

bool AtomicFile::Write(const std::string& path, std::string_view text, std::string& error) {
    return Write(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error);
}
