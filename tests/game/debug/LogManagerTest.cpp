/*
 * Checks LogManager, which after Init collects errors and exceptions and rewrites mylog.txt in
 * full at each of them. The host supplies a data folder, and tests log through engine::Log, then
 * compare the file's whole text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "debug/LogManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/testing/Host.h"

namespace {

class LogManagerTest : public ::testing::Test {
protected:
    ~LogManagerTest() override {
        // The data path is global and one test points it at a plain file, so it goes back to the
        // host's folder.
        engine::Application::SetPersistentDataPath(host_.dataDir().string());
    }

    std::filesystem::path File() const { return host_.dataDir() / "mylog.txt"; }
    std::string FileText() const {
        // Binary mode keeps line ends as written, so the comparison is exact.
        std::ifstream in(File(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    engine::testing::Host host_;
};

TEST_F(LogManagerTest, ErrorsAndExceptionsAreRewrittenInFullAsMessageAndStackTraceLines) {
    engine::Log::Error("before Init");
    EXPECT_FALSE(std::filesystem::exists(File()));

    LogManager::instance().Init();
    engine::Log::Info("info");
    engine::Log::Warning("warning");
    EXPECT_FALSE(std::filesystem::exists(File()));

    engine::Log::Write(engine::LogLevel::Error, "A", "S");
    EXPECT_EQ(FileText(), "A\nS\n\n");
    engine::Log::Write(engine::LogLevel::Exception, "B", "T");
    // One more newline closes the whole file, not each entry; appending would have left a blank
    // line between S and B.
    EXPECT_EQ(FileText(), "A\nS\nB\nT\n\n");
    engine::Log::Warning("later warning");
    EXPECT_EQ(FileText(), "A\nS\nB\nT\n\n");
}

TEST_F(LogManagerTest, AFileOfAnEarlierRunStaysUntilTheFirstError) {
    { std::ofstream(File()) << "old run\n"; }
    LogManager::instance().Init();
    engine::Log::Info("nothing wrong");
    EXPECT_EQ(FileText(), "old run\n");
    engine::Log::Error("E");
    // Error passes no stack trace, so E is followed by its own newline, that of the empty trace
    // line and the closing one.
    EXPECT_EQ(FileText(), "E\n\n\n");
}

TEST_F(LogManagerTest, AFailedWriteIsReportedOnceAndNeverLeavesTheHandler) {
    // The data folder is a plain file: no file can be made inside it.
    const std::filesystem::path blocker = host_.dataDir() / "not-a-folder";
    { std::ofstream(blocker) << "x"; }
    engine::Application::SetPersistentDataPath(blocker.string());
    LogManager::instance().Init();
    EXPECT_NO_THROW(engine::Log::Error("first"));
    EXPECT_NO_THROW(engine::Log::Error("second"));
    // The report is itself an error, so handling it like the others would set off another write.
    // Two failures give one report, and the collected text below does not contain it.
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "cannot write mylog.txt"), 1);
    EXPECT_EQ(LogManager::instance().strLog(), "first\n\nsecond\n\n");
}

}  // namespace
