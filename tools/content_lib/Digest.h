// File digests the version file carries: MD5 in lower-case hex and the zlib CRC32.
//
//   std::string hash = content::Md5Hex(bytes);   // 32 characters
//   std::uint32_t crc = content::Crc32(bytes);
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace content {

std::string Md5Hex(std::span<const std::uint8_t> bytes);
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

}  // namespace content
