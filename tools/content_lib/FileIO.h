// Whole-file reads and writes for the content tools; writes create the parent folders.
//
//   auto bytes = content::ReadFileBytes(path);          // nullopt when unreadable
//   bool ok = content::WriteFileBytes(path, bytes, error);
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace content {

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path);
bool WriteFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string& error);
bool WriteFileText(const std::filesystem::path& path, const std::string& text, std::string& error);

}  // namespace content
