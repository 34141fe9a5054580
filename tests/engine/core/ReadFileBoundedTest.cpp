/*
 * Checks a reader that returns a file's bytes with a status and refuses what is too large or not
 * the kind of source asked for. The fixture makes a scratch folder, the test fills it with a
 * small, an empty and a huge file, a pipe and a link, and a table states the outcome for each
 * path, limit and source. Refusals must come back with no bytes.
 */
#include "engine/core/ReadFileBounded.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using Status = engine::FileRead::Status;

class ReadFileBoundedTest : public ::testing::Test {
protected:
    ReadFileBoundedTest() : dir_(fs::temp_directory_path() / ("kids_bounded_" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~ReadFileBoundedTest() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// A pipe with no writer, a huge sparse file or a device must neither block nor cost memory.
TEST_F(ReadFileBoundedTest, OnlyARegularFileWithinTheLimitIsRead) {
    std::ofstream(dir_ / "small") << "0123456789";
    std::ofstream(dir_ / "empty");
    { std::ofstream(dir_ / "sparse", std::ios::binary); }
    // Extends the file to 3 GiB without writing data. The wide type is needed because 3 << 30 does
    // not fit a 32-bit int.
    fs::resize_file(dir_ / "sparse", std::uintmax_t{3} << 30);
    // Opening a pipe for reading normally blocks until a writer appears, so a reader that opens it
    // carelessly would hang the test here.
    ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0644), 0);
    fs::create_symlink(dir_ / "small", dir_ / "link");
    // The limit is inclusive: 10 bytes pass at 10 and are TooLarge at 9. A link is refused even
    // though its target is a regular file. As a Stream, /dev/zero has no end, so reading has to
    // stop once the limit is passed.
    const struct {
        std::string path;
        std::size_t limit;
        engine::Source source;
        Status status;
        std::size_t size;
    } cases[] = {
        {(dir_ / "small").string(), 10, engine::Source::RegularFile, Status::Ok, 10},
        {(dir_ / "small").string(), 9, engine::Source::RegularFile, Status::TooLarge, 0},
        {(dir_ / "empty").string(), 9, engine::Source::RegularFile, Status::Ok, 0},
        {(dir_ / "missing").string(), 9, engine::Source::RegularFile, Status::Missing, 0},
        {(dir_ / "sparse").string(), 4u << 20, engine::Source::RegularFile, Status::TooLarge, 0},
        {(dir_ / "pipe").string(), 9, engine::Source::RegularFile, Status::NotRegular, 0},
        {(dir_ / "link").string(), 10, engine::Source::RegularFile, Status::NotRegular, 0},
        {dir_.string(), 10, engine::Source::RegularFile, Status::NotRegular, 0},
        {"/dev/null", 10, engine::Source::RegularFile, Status::NotRegular, 0},
        {"/dev/zero", 1000, engine::Source::Stream, Status::TooLarge, 0},
        {"/dev/null", 10, engine::Source::Stream, Status::Ok, 0},
        {dir_.string(), 10, engine::Source::Stream, Status::NotRegular, 0},
    };
    for (const auto& c : cases) {
#if defined(__EMSCRIPTEN__)
        // Under Node the host's files come through emscripten's own layer, which neither reports a
        // size past 2 GiB nor tells a pipe from a file; the browser's own folders hold neither.
        if (c.path.ends_with("/sparse") || c.path.ends_with("/pipe")) continue;
#endif
        const engine::FileRead read = engine::ReadFileBounded(c.path, c.limit, c.source);
        EXPECT_EQ(read.status, c.status) << c.path << " " << c.limit << ": " << read.error;
        EXPECT_EQ(read.bytes.size(), c.size) << c.path;
        // A refusal must name the path in its error text; for a missing file no text is demanded.
        if (c.status != Status::Ok && c.status != Status::Missing) {
            EXPECT_NE(read.error.find(c.path), std::string::npos) << read.error;
        }
    }
    EXPECT_EQ(engine::ReadFileBounded((dir_ / "small").string(), 10).text(), "0123456789");
}

}  // namespace
