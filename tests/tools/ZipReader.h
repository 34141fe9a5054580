// Test helper: reads members of a zip archive held in memory.
//
//   auto text = ReadZipMember(bytes, "bundle.json");  // nullopt when absent or not a zip
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

std::optional<std::string> ReadZipMember(const std::vector<std::uint8_t>& archive, const std::string& member);
std::vector<std::string> ZipMemberNames(const std::vector<std::uint8_t>& archive);
