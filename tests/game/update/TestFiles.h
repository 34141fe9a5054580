// Small file helpers shared by the update tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/core/WriteFileAtomically.h"

namespace testfiles {

inline void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

inline std::optional<std::string> Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every temporary of an atomic write under `folder` (left-overs of an interrupted write).
inline int CountTempFiles(const std::filesystem::path& folder) {
    int count = 0;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; ++it)
        if (engine::IsAtomicWriteTemporary(it->path())) ++count;
    return count;
}

}  // namespace testfiles
