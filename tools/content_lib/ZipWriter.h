// Writes a zip archive into memory with fixed timestamps, attributes and compression, so the same
// members always give the same bytes. Members are written in the order they were added.
//
//   content::ZipWriter zip;
//   zip.Add("bundle.json", bytes);
//   std::string error;
//   auto archive = zip.Finish(error);  // nullopt and `error` set on failure
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace content {

class ZipWriter {
public:
    void Add(std::string name, std::vector<std::uint8_t> bytes);
    std::optional<std::vector<std::uint8_t>> Finish(std::string& error);

private:
    struct Member {
        std::string name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Member> members_;
};

}  // namespace content
