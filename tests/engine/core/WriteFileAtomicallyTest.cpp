#include "engine/core/WriteFileAtomically.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

class WriteFileAtomicallyTest : public ::testing::Test {
protected:
    WriteFileAtomicallyTest()
        : dir_(fs::temp_directory_path() /
               ("kids_atomic_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~WriteFileAtomicallyTest() override { fs::remove_all(dir_); }

    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir_))
            names.push_back(fs::relative(entry.path(), dir_).string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

TEST_F(WriteFileAtomicallyTest, WritesReplacesAndCreatesTheFolderLeavingNoTemporary) {
    const fs::path file = dir_ / "sub" / "prefs.json";
    std::string error;
    ASSERT_TRUE(engine::WriteFileAtomically(file.string(), std::string(1000, 'a'), error)) << error;
    ASSERT_TRUE(engine::WriteFileAtomically(file.string(), "short", error)) << error;
    const std::vector<std::uint8_t> empty;
    ASSERT_TRUE(engine::WriteFileAtomically((dir_ / "empty").string(), empty, error)) << error;
    EXPECT_EQ(Read(file), "short");
    EXPECT_EQ(fs::file_size(dir_ / "empty"), 0u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"empty", "sub", "sub/prefs.json"}));
}

TEST_F(WriteFileAtomicallyTest, AFailedWriteReportsAndLeavesEverythingAsItWas) {
    // A folder where the file should go (the rename fails), a file where a folder should be (the
    // folder cannot be made), and a path that names no file.
    fs::create_directories(dir_ / "taken" / "inner");
    std::ofstream(dir_ / "plain") << "kept";
    struct Case {
        fs::path target;
        const char* errorPart;
    };
    for (const Case& c : {Case{dir_ / "taken", "a folder is in its place"},
                          Case{dir_ / "plain" / "file", "folder"}, Case{dir_ / "", "names no file"}}) {
        std::string error;
        EXPECT_FALSE(engine::WriteFileAtomically(c.target.string(), "new", error)) << c.target;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
    EXPECT_EQ(Read(dir_ / "plain"), "kept");
    EXPECT_EQ(Names(), (std::vector<std::string>{"plain", "taken", "taken/inner"}));
}

TEST_F(WriteFileAtomicallyTest, ADeviceIsWrittenToNeverReplaced) {
    std::string error;
    EXPECT_FALSE(engine::WriteFileAtomically("/dev/full", "picture", error));
    EXPECT_NE(error.find("No space"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_TRUE(engine::WriteFileAtomically("/dev/null", "gone", error)) << error;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    for (const auto& entry : fs::directory_iterator("/dev"))
        EXPECT_FALSE(engine::IsAtomicWriteTemporary(entry.path())) << entry.path();
}

TEST_F(WriteFileAtomicallyTest, LeftoversOfAKilledWriteAreRemovedAndNothingElse) {
    fs::create_directories(dir_ / "DownLoad" / "android");
    for (const char* name : {".prefs.json.tmp-a1B2c3", "DownLoad/android/.ui.ab.tmp-zzzzzz", "prefs.json",
                             "notes.tmp", ".hidden", "DownLoad/android/ui.ab", ".x.tmp-short",
                             "prefs.json.tmp.4242", "DownLoad/android/config.ab.tmp", "prefs.json.tmp.x1"})
        std::ofstream(dir_ / name) << "x";
    engine::LogCapture logs;
    EXPECT_EQ(engine::RemoveAtomicWriteLeftovers(dir_.string()), 4);
    EXPECT_EQ(Names(), (std::vector<std::string>{".hidden", ".x.tmp-short", "DownLoad", "DownLoad/android",
                                                 "DownLoad/android/ui.ab", "notes.tmp", "prefs.json",
                                                 "prefs.json.tmp.x1"}));
    EXPECT_EQ(engine::RemoveAtomicWriteLeftovers((dir_ / "missing").string()), 0);
}

TEST_F(WriteFileAtomicallyTest, LeftoversOfOneTargetAreRemovedAndNoOtherFile) {
    for (const char* name : {".scene.json.tmp-a1B2c3", ".scene.json.tmp-zzzzzz", ".other.json.tmp-a1B2c3",
                             "scene.json", ".scene.json.tmp-short"})
        std::ofstream(dir_ / name) << "x";
    EXPECT_EQ(engine::RemoveAtomicWriteLeftoversOf((dir_ / "scene.json").string()), 2);
    EXPECT_EQ(Names(),
              (std::vector<std::string>{".other.json.tmp-a1B2c3", ".scene.json.tmp-short", "scene.json"}));
}

}  // namespace
