/*
 * Checks that myHelp::CreateFile either swaps in a whole new file or leaves what was there, by
 * making the write fail, making the replacement fail, and overwriting a longer file. The tests
 * expect the name in lower case on disk and a newline after the text. When CreateFile throws, the
 * folder must still hold a single entry, the old one.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/testing/Host.h"
#include "util/myHelp.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Caps the size of any file this process writes, as a full disk would; undone when it ends.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
        // ignored the write fails with an error instead, so this comes before the limit is set.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Lowering just the soft limit lets the destructor raise it again without privileges.
        limit.rlim_cur = bytes;
        applied_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        // Limit first, then handler: the other way round, a write between the two could still end
        // the process.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    bool applied() const { return applied_; }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
    bool applied_ = false;
};

class CreateFileTest : public ::testing::Test {
protected:
    fs::path Folder() const { return host_.dataDir() / "logs"; }

    engine::testing::Host host_;
};

TEST_F(CreateFileTest, WriteCutShortLeavesTheOldFileWhole) {
    const std::string old = "the previous log\n";
    myHelp::CreateFile(Folder().string(), "MyLog.txt", "the previous log");
    ASSERT_EQ(ReadText(Folder() / "mylog.txt"), old);

    const std::string longer(64 * 1024, 'x');
    {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.applied());
        EXPECT_THROW(myHelp::CreateFile(Folder().string(), "MyLog.txt", longer), std::runtime_error);
    }
    EXPECT_EQ(ReadText(Folder() / "mylog.txt"), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()), 1)
        << "the temporary file was left behind";
}

TEST_F(CreateFileTest, TargetThatCannotBeReplacedKeepsItsContent) {
    // A folder where the file should go: the rename onto it fails, the folder stays as it was.
    fs::create_directories(Folder() / "mylog.txt" / "inner");
    EXPECT_THROW(myHelp::CreateFile(Folder().string(), "MyLog.txt", "text"), std::runtime_error);
    EXPECT_TRUE(fs::is_directory(Folder() / "mylog.txt" / "inner"));
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()), 1)
        << "the temporary file was left behind";
}

TEST_F(CreateFileTest, SecondWriteReplacesTheWholeFile) {
    myHelp::CreateFile(Folder().string(), "MyLog.txt", std::string(100, 'a'));
    myHelp::CreateFile(Folder().string(), "MyLog.txt", "short");
    // A tail of the 100 letters would show here if the file were overwritten in place without
    // being cut.
    EXPECT_EQ(ReadText(Folder() / "mylog.txt"), "short\n");
}

}  // namespace
