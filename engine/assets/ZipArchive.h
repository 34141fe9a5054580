// ZipArchive: a zip archive read from bytes in memory, checked before anything is read from it.
// When `origin` is the file the bytes came from (the same size and the same directory of members
// at its end), the archive reads its members from that file from then on and lets the bytes go: a
// loaded bundle then costs memory only for what is taken out of it.
//
//   auto zip = engine::ZipArchive::Open(std::move(bytes), "ui/pic/shap.ab");
//   if (zip && zip->Has("bundle.json")) auto json = zip->Read("bundle.json");
//
// Open refuses (error log, null) bytes that are not a zip, truncated archives, member paths that
// are absolute or climb with "..", and archives whose declared sizes pass the limits below (a
// member over 64 MB, 256 MB in all, or a member over 1 MB that claims to expand more than 200
// times). Reads never return more than a member's declared size. Nothing is written to disk.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct zip;

namespace engine {

class ZipArchive {
public:
    static constexpr std::uint64_t kMaxMemberSize = 64ull << 20;
    static constexpr std::uint64_t kMaxTotalSize = 256ull << 20;
    static constexpr std::uint64_t kRatioCheckFrom = 1ull << 20;
    static constexpr std::uint64_t kMaxRatio = 200;

    static std::unique_ptr<ZipArchive> Open(std::vector<std::uint8_t> bytes, std::string origin);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool Has(std::string_view member) const;
    // The member's bytes; nullopt and an error log when it is missing or its data is corrupt.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> Read(std::string_view member) const;
    const std::string& origin() const { return origin_; }
    // Whether the members are read from the file `origin` (the bytes let go).
    bool readsFromFile() const { return bytes_.empty(); }

private:
    struct Entry {
        std::uint64_t index = 0;
        std::uint64_t size = 0;
    };
    ZipArchive(std::vector<std::uint8_t> bytes, std::string origin);
    // Reads from `origin` instead of the bytes when it is the same archive; false, touching nothing,
    // when it is not (or is no file).
    bool ReadFromFile();

    std::vector<std::uint8_t> bytes_;  // libzip reads from this buffer while the archive is open
    std::string origin_;
    struct zip* archive_ = nullptr;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace engine
