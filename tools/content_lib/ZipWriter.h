// Writes a zip archive into memory with fixed timestamps, attributes and compression, so the same
// members always give the same bytes. Members are written in the order they were added. PNG, WAV
// and OGG members are stored as they are: PNG and OGG are compressed already, and a stored member
// loads with a copy instead of an inflate (the music is the largest file the game reads).
//
//   content::ZipWriter zip;
//   zip.Add("bundle.json", bytes);
//   std::string error;
//   auto archive = zip.Finish(error);  // nullopt and `error` set on failure
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

class ZipWriter {
public:
    void Add(std::string name, std::vector<std::uint8_t> bytes);
    std::optional<std::vector<std::uint8_t>> Finish(std::string& error);
    // True for the members written without compression (by file extension, any case).
    static bool StoredAsIs(std::string_view name);

private:
    struct Member {
        std::string name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Member> members_;
};

}  // namespace content
