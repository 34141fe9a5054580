// Md5Help: MD5 digests through OpenSSL's EVP interface and their text form (reached as
// myHelp::CreateMD5 / myHelp::FormatMD5).
//
//   std::string hex = myHelp::FormatMD5(myHelp::CreateMD5(bytes));   // 32 lower-case digits
//   Md5Help::Stream md5; md5.Add(piece); ...; hex = Md5Help::FormatMD5(md5.Finish());
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class Md5Help {
public:
    // A digest fed a piece at a time (a file read in pieces).
    class Stream {
    public:
        Stream();
        ~Stream();
        Stream(const Stream&) = delete;
        Stream& operator=(const Stream&) = delete;
        void Add(std::span<const std::uint8_t> data);
        // The 16-byte digest; empty (after an error log) if it cannot be computed.
        std::vector<std::uint8_t> Finish();

    private:
        void* context_ = nullptr;
        [[maybe_unused]] bool failed_ = false;  // libmd (the browser build) cannot fail
    };

    // The 16-byte digest; empty (after an error log) if the digest cannot be computed.
    static std::vector<std::uint8_t> CreateMD5(std::span<const std::uint8_t> data);
    // Every byte as two lower-case hex digits, no separators.
    static std::string FormatMD5(std::span<const std::uint8_t> data);
};
