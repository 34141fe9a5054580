/*
 * Computes MD5 digests piece by piece and writes bytes as hex text. One of two Stream versions is
 * compiled, and each keeps its library's context behind the untyped context_. The calls go in
 * order: construct, Add for each piece, then Finish once; CreateMD5 runs that sequence for a
 * single block.
 */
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
Md5Help::Stream::Stream() {
    auto* context = new MD5_CTX;
    MD5Init(context);
    context_ = context;
}

Md5Help::Stream::~Stream() {
    delete static_cast<MD5_CTX*>(context_);
}

void Md5Help::Stream::Add(std::span<const std::uint8_t> data) {
    MD5Update(static_cast<MD5_CTX*>(context_), data.data(), data.size());
}

std::vector<std::uint8_t> Md5Help::Stream::Finish() {
    std::vector<std::uint8_t> digest(MD5_DIGEST_LENGTH);
    MD5Final(digest.data(), static_cast<MD5_CTX*>(context_));
    return digest;
}
#else
Md5Help::Stream::Stream() {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    context_ = context;
    // Remembered so that Add and Finish leave alone a context that is null or was not set up.
    failed_ = !context || EVP_DigestInit_ex(context, EVP_md5(), nullptr) != 1;
}

Md5Help::Stream::~Stream() {
    EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(context_));
}

void Md5Help::Stream::Add(std::span<const std::uint8_t> data) {
    if (!failed_ && EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(context_), data.data(), data.size()) != 1)
        failed_ = true;
}

std::vector<std::uint8_t> Md5Help::Stream::Finish() {
    std::vector<std::uint8_t> digest(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    if (failed_ || EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(context_), digest.data(), &size) != 1) {
        failed_ = true;
        engine::Log::Error("CreateMD5: the MD5 digest failed");
        return {};
    }
    // The buffer was sized for the largest EVP digest; MD5 fills 16 bytes of it.
    digest.resize(size);
    return digest;
}
#endif

std::vector<std::uint8_t> Md5Help::CreateMD5(std::span<const std::uint8_t> data) {
    Stream stream;
    stream.Add(data);
    return stream.Finish();
}

std::string Md5Help::FormatMD5(std::span<const std::uint8_t> data) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(data.size() * 2);
    for (std::uint8_t byte : data) {
        // High half first, so 0x3A becomes "3a".
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0F]);
    }
    return text;
}
