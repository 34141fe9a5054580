/*
 * Checks where the runner's commands come from: a file, which is parsed completely before any
 * command is handed out, or a stream, which is read as it goes. The fixture writes each script to
 * a temporary file and removes it afterwards. Refused files give a null feed and fill the errors
 * vector.
 */
#include "app/automation/ScriptFeed.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;

namespace {

class ScriptFile : public ::testing::Test {
protected:
    std::filesystem::path Write(const std::string& text) {
        // Binary mode keeps the line ends exactly as the test wrote them.
        std::ofstream(path_, std::ios::binary) << text;
        return path_;
    }
    // Removing a file that was never written is not an error, so tests that skip Write are fine.
    ~ScriptFile() override { std::filesystem::remove(path_); }

    // The process id keeps test processes running at the same time off each other's file.
    std::filesystem::path path_ =
        std::filesystem::temp_directory_path() / ("kids-script-" + std::to_string(::getpid()) + ".txt");
};

TEST_F(ScriptFile, FileIsParsedWholeBeforeTheRun) {
    std::vector<std::string> errors;
    auto feed = ScriptFeed::Open(Write("wait 1\n# note\ntap 1 2\n"), errors);
    ASSERT_NE(feed, nullptr);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(feed->Next()->verb, ScriptVerb::Wait);
    EXPECT_EQ(feed->Next()->line, 3);
    EXPECT_FALSE(feed->Next().has_value());
}

TEST_F(ScriptFile, FileWithBadLinesIsRefusedListingEachOne) {
    std::vector<std::string> errors;
    EXPECT_EQ(ScriptFeed::Open(Write("wait x\nquit\nhop\n"), errors), nullptr);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0], HasSubstr("line 1 (wait x)"));
    EXPECT_THAT(errors[1], HasSubstr("line 3 (hop)"));
}

TEST_F(ScriptFile, MissingFileIsRefused) {
    std::vector<std::string> errors;
    EXPECT_EQ(ScriptFeed::Open("/nonexistent/script.txt", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("cannot be read"));
}

TEST_F(ScriptFile, FolderIsRefusedAsNoScript) {
    std::vector<std::string> errors;
    EXPECT_EQ(ScriptFeed::Open(std::filesystem::temp_directory_path().string(), errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("is a folder"));
}

TEST_F(ScriptFile, OverlongLineIsRefusedWithoutRepeatingIt) {
    // The command word comes on top of the full limit, so the line is certainly too long.
    const std::string huge = "tap-object " + std::string(kMaxScriptLineBytes, 'x');
    std::vector<std::string> errors;
    EXPECT_EQ(ScriptFeed::Open(Write("wait 1\n" + huge + "\nquit\n"), errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("line 2: longer than 65536 bytes"));
    // A message under 200 bytes cannot contain the line of more than 65536.
    EXPECT_LT(errors[0].size(), 200u);

    std::istringstream stream("wait 1\n" + huge + "\nquit\n");
    auto feed = ScriptFeed::FromStream(stream);
    // Unlike the file, the stream still delivers the good first line. Next then returns empty, as
    // it does at a normal end, and error() tells the two apart.
    EXPECT_TRUE(feed->Next().has_value());
    EXPECT_FALSE(feed->Next().has_value());
    EXPECT_THAT(feed->error(), HasSubstr("line 2: longer than"));
    EXPECT_LT(feed->error().size(), 200u);
}

TEST_F(ScriptFile, EmptyFileIsAnEmptyScript) {
    std::vector<std::string> errors;
    auto feed = ScriptFeed::Open(Write(""), errors);
    ASSERT_NE(feed, nullptr);
    EXPECT_FALSE(feed->Next().has_value());
}

}  // namespace
