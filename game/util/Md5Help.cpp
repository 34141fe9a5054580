#include "util/Md5Help.h"

#include <memory>

#if defined(__EMSCRIPTEN__)
#include <md5.h>
#else
#include <openssl/evp.h>
#endif

#include "engine/core/Log.h"

#if defined(__EMSCRIPTEN__)
// The browser build links libmd for this one digest instead of all of OpenSSL.
std::vector<std::uint8_t> Md5Help::CreateMD5(std::span<const std::uint8_t> data) {
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, data.data(), data.size());
    std::vector<std::uint8_t> digest(MD5_DIGEST_LENGTH);
    MD5Final(digest.data(), &context);
    return digest;
}
#else
std::vector<std::uint8_t> Md5Help::CreateMD5(std::span<const std::uint8_t> data) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    std::vector<std::uint8_t> digest(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), data.data(), data.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest.data(), &size) != 1) {
        engine::Log::Error("CreateMD5: the MD5 digest failed");
        return {};
    }
    digest.resize(size);
    return digest;
}
#endif

std::string Md5Help::FormatMD5(std::span<const std::uint8_t> data) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(data.size() * 2);
    for (std::uint8_t byte : data) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0F]);
    }
    return text;
}
