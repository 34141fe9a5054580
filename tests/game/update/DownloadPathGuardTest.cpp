/*
 * Runs names and save paths through the static checks of DownloadPathGuard and compares the
 * verdicts with the expected ones. The relative check is the stricter one: it refuses absolute
 * names, backslashes and root-level names of the game's own files, while the save-path check
 * accepts an absolute path but still refuses a climb. CheckRelativePath adds an error log to its
 * verdict, which a LogCapture counts.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "resources/DownloadPathGuard.h"

namespace {

TEST(DownloadPathGuardTest, RefusesRelativeNamesThatLeaveTheFolder) {
    const struct {
        // A std::string, since the row with an embedded NUL is built with an explicit length of 3;
        // a C string would end after "a".
        std::string name;
        bool safe;
    } cases[] = {
        {"config.ab", true},
        {"ui/pic/uistudy.ab", true},
        {"DynRes/dummyMaterial.ab", true},
        {"a..b/c.ab", true},
        {"./config.ab", true},
        {"", false},
        {"/etc/passwd", false},
        {"C:/x.ab", false},
        {"../x.ab", false},
        {"ui/../../x.ab", false},
        {"ui/..", false},
        {"..", false},
        {"..\\x.ab", false},
        {"ui\\pic.ab", false},
        {std::string("a\0b", 3), false},
        // The game's own files: a bundle of such a name would overwrite them.
        {"Version.txt", false},
        {"version.TXT", false},
        {"./Version.txt", false},
        {"pathfileother.json", false},
        {"prefs.json", false},
        {"ui/Version.txt", true},
        {"Version.txt.ab", true},
    };
    for (const auto& c : cases) EXPECT_EQ(DownloadPathGuard::IsSafeRelativePath(c.name), c.safe) << c.name;
}

TEST(DownloadPathGuardTest, SavePathsMayBeAbsoluteButNeverClimb) {
    EXPECT_TRUE(DownloadPathGuard::IsSafeSavePath("/data/DownLoad/android/config.ab"));
    EXPECT_FALSE(DownloadPathGuard::IsSafeSavePath("/data/DownLoad/android/../../prefs.json"));
    EXPECT_FALSE(DownloadPathGuard::IsSafeSavePath("/data/DownLoad/android\\..\\x"));
}

TEST(DownloadPathGuardTest, RefusalLogsOneErrorNamingCallerAndName) {
    engine::LogCapture logs;
    EXPECT_FALSE(DownloadPathGuard::CheckRelativePath("../x.ab", "CopyBundleToDownloadFolder"));
    EXPECT_TRUE(DownloadPathGuard::CheckRelativePath("x.ab", "CopyBundleToDownloadFolder"));
    // One error for two calls, so the accepted x.ab must log nothing; the next two counts look for
    // the caller and the name in that one entry.
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "CopyBundleToDownloadFolder"), 1);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "../x.ab"), 1);
}

}  // namespace
