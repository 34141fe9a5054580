/*
 * Computes two digests of a byte span in memory: MD5 through OpenSSL as text, and CRC32 through
 * zlib as a number. The two functions are independent and keep no state between calls.
 */
#include "tools/content_lib/Digest.h"

#include <algorithm>

#include <openssl/evp.h>
#include <zlib.h>

namespace content {

std::string Md5Hex(std::span<const std::uint8_t> bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // An empty string means the digest failed; empty input still gives 32 characters.
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, so the byte 0x0f becomes "0f".
        text.push_back(kHex[digest[i] >> 4]);
        text.push_back(kHex[digest[i] & 15]);
    }
    return text;
}

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most 4 GiB per call; bundles are far smaller, but stay correct anyway.
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        // 1 GiB at a time fits zlib's `uInt` length; the running `crc` joins the pieces.
        auto chunk = static_cast<uInt>(std::min<std::size_t>(bytes.size() - offset, 1u << 30));
        crc = crc32(crc, bytes.data() + offset, chunk);
        offset += chunk;
    }
    return static_cast<std::uint32_t>(crc);
}

}  // namespace content
