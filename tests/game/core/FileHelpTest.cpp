/*
 * Runs the file and JSON helpers of myHelp against real files in a temporary folder and against a
 * small record. The fixture empties and recreates the folder before each file test and deletes it
 * afterwards, so a test sees just the files it wrote. The JSON tests need no folder; they check
 * which members a text may change and which failures are logged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "util/myHelp.h"

namespace fs = std::filesystem;

namespace {

class FileHelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The running test's name is part of the path, which keeps the tests of this fixture out
        // of each other's folders.
        root_ =
            fs::temp_directory_path() /
            ("kids_filehelp_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // An aborted run may have left files behind, and these would upset the folder listings
        // below.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    void Write(const fs::path& relative, const std::string& text) {
        fs::create_directories((root_ / relative).parent_path());
        // Binary mode stops the platform from translating line ends, so "\r\n" reaches the disk as
        // written. The temporary stream closes at the end of the statement, before the test reads
        // the file.
        std::ofstream(root_ / relative, std::ios::binary) << text;
    }

    fs::path root_;
};

TEST_F(FileHelpTest, CreateFileLowerCasesTheNameAndEndsWithALineFeed) {
    myHelp::CreateFile((root_ / "logs").string(), "MyLog.txt", "hello");
    std::ifstream in(root_ / "logs" / "mylog.txt", std::ios::binary);
    ASSERT_TRUE(in);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "hello\n");
    EXPECT_FALSE(fs::exists(root_ / "logs" / "MyLog.txt"));
}

TEST_F(FileHelpTest, ReadTxtJoinsLinesWithoutSeparators) {
    // The text mixes both kinds of line end; the carriage return must vanish along with the line
    // feed.
    Write("a.txt", "one\ntwo\r\nthree\n");
    EXPECT_EQ(myHelp::ReadTxt((root_ / "a.txt").string()), "onetwothree");
    EXPECT_THROW(myHelp::ReadTxt((root_ / "missing.txt").string()), std::runtime_error);
}

TEST_F(FileHelpTest, GetAllFileFiltersAndDropsMetaFiles) {
    Write("top.xml", "");
    Write("top.xml.meta", "");
    Write("sub/deep/inner.xml", "");
    Write("sub/other.txt", "");
    auto withExt = myHelp::GetAllFile(root_.string(), ".xml", true);
    // Directory iteration has no fixed order, so the list is sorted before it is compared.
    std::sort(withExt.begin(), withExt.end());
    EXPECT_EQ(withExt, (std::vector<std::string>{(root_ / "sub/deep/inner.xml").string(),
                                                 (root_ / "top.xml").string()}));
    EXPECT_EQ(withExt.size(), 2u);
    auto noExt = myHelp::GetAllFile(root_.string(), "top", false);
    // With false the names come back without ".xml". A second "top" would appear here if the .meta
    // file were not dropped.
    EXPECT_EQ(noExt, std::vector<std::string>{(root_ / "top").string()});
}

TEST_F(FileHelpTest, GetAllFileOfABadRootLogsAndReturnsNothing) {
    engine::LogCapture logs;
    EXPECT_TRUE(myHelp::GetAllFile((root_ / "nope").string(), "", true).empty());
    EXPECT_TRUE(myHelp::GetAllFile("", "", true).empty());
    // The missing folder and the empty path log one error each.
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "目标路径不对"), 2);
}

TEST_F(FileHelpTest, DelectDirEmptiesTheFolderButKeepsIt) {
    Write("a.txt", "x");
    Write("sub/deeper/b.txt", "y");
    myHelp::DelectDir(root_.string());
    EXPECT_TRUE(fs::is_directory(root_));
    EXPECT_TRUE(fs::is_empty(root_));
}

// The defaults differ from zero and from empty text, so a member that was kept can be told from
// one that was reset.
struct Record {
    int count = 1;
    float volume = 1.0f;
    std::string label = "default";
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Record, count, volume, label)

TEST(JsonHelpTest, PopulateKeepsMembersThatAreNullOrAbsent) {
    Record record;
    // Here label is null and volume is absent; both keep their defaults while count is replaced.
    myHelp::SetJsonStrToObj(R"({"count":5,"label":null})", &record);
    EXPECT_EQ(record.count, 5);
    EXPECT_FLOAT_EQ(record.volume, 1.0f);
    EXPECT_EQ(record.label, "default");
}

TEST(JsonHelpTest, BadTextLeavesTheRecordAndLogs) {
    engine::LogCapture logs;
    Record record;
    record.count = 3;
    EXPECT_FALSE(myHelp::GetJsonStr("{not json", record));
    EXPECT_FALSE(myHelp::GetJsonStr(R"({"count":"many"})", record));
    myHelp::SetJsonStrToObj("", &record);
    myHelp::SetJsonStrToObj<Record>("{}", nullptr);
    EXPECT_EQ(record.count, 3);
    // Four unusable calls leave two errors in total, so a rejected input is not necessarily
    // logged.
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 2);
}

TEST(JsonHelpTest, SerialisedRecordReadsBack) {
    Record original;
    original.count = 9;
    Record copy;
    // The inner call turns the record into text and the outer overload parses that text into copy.
    ASSERT_TRUE(myHelp::GetJsonStr(myHelp::GetJsonStr(original), copy));
    EXPECT_EQ(copy.count, 9);
}

}  // namespace
