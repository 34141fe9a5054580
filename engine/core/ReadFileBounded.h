// ReadFileBounded: the one way the program reads a file it then parses. The size is checked
// before anything is read, and no more than the limit plus one byte is ever read, so a huge,
// sparse or endless file costs no memory; what is over the limit counts as damaged.
//
//   engine::FileRead read = engine::ReadFileBounded(path, 4u << 20);
//   if (read.status == engine::FileRead::Status::Ok) Parse(read.text());
//   else if (read.status != engine::FileRead::Status::Missing) engine::Log::Error(read.error);
//
// By default only a regular file is read, and never through a symbolic link in its own place:
// a pipe, a device or a link gives NotRegular without being opened for reading (a pipe would
// block). With Source::Stream a pipe or a device (an input script on "/dev/stdin") is read too,
// up to the limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct FileRead {
    enum class Status { Ok, Missing, NotRegular, TooLarge, Failed };
    Status status = Status::Failed;
    std::vector<std::uint8_t> bytes;  // the whole file when Ok, else empty
    std::string error;                // what went wrong, naming the file; empty when Ok or Missing

    bool ok() const { return status == Status::Ok; }
    std::string_view text() const { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }
};

enum class Source { RegularFile, Stream };

[[nodiscard]] FileRead ReadFileBounded(const std::string& path, std::size_t limit,
                                       Source source = Source::RegularFile);

}  // namespace engine
