/*
 * Moves whole files between disk and memory in binary mode, so line ends pass through unchanged.
 * Both writers share one path: the text version views its string as bytes and hands it to the byte
 * version.
 */
#include "tools/content_lib/FileIO.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace content {

namespace fs = std::filesystem;

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool WriteFileBytes(const fs::path& path, std::span<const std::uint8_t> bytes, std::string& error) {
    std::error_code ec;
    // `ec` is not checked: without the folder the open below fails, and the final test reports it.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write failure shows in the stream state tested next.
    out.close();
    if (!out) {
        error = path.string() + ": cannot write the file";
        return false;
    }
    return true;
}

bool WriteFileText(const fs::path& path, const std::string& text, std::string& error) {
    return WriteFileBytes(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, error);
}

}  // namespace content
