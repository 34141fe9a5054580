/*
 * Pins down, slash by slash, the strings that PathManager and FilePathTools build for the download
 * folder, bundle files and URLs. The local paths derive from the persistent data path, a
 * process-wide setting that the fixture sets before each test and empties afterwards so that it
 * does not reach other tests.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "resources/FilePathTools.h"
#include "resources/PathManager.h"

namespace {

class PathsTest : public ::testing::Test {
protected:
    PathsTest() { engine::Application::SetPersistentDataPath("/data/kids"); }
    ~PathsTest() override { engine::Application::SetPersistentDataPath({}); }
};

TEST_F(PathsTest, DownloadFolderIsComposedByPlainConcatenation) {
    EXPECT_EQ(PathManager::downLoadPath(), "/data/kids/DownLoad/");
    EXPECT_EQ(FilePathTools::persistentDataPath_Platform(), "/data/kids/DownLoad/android");
    // Four slashes: three belong to the scheme prefix and one starts the absolute path.
    EXPECT_EQ(FilePathTools::persistentDataPath_Platform_ForWWWLoad(), "file:////data/kids/DownLoad/android");
    EXPECT_EQ(FilePathTools::GetBundleLoadPath("ui/pic/uistudy.ab"),
              "/data/kids/DownLoad/android/ui/pic/uistudy.ab");
    EXPECT_EQ(PathManager::GetLocalSavePathByRelativePath("a.ab"), "/data/kids/DownLoad/android/a.ab");
}

TEST_F(PathsTest, JoinAddsOneSlashUnlessTheLeftPartEndsWithIt) {
    EXPECT_EQ(PathManager::Join("http://h/android", "DynRes"), "http://h/android/DynRes");
    EXPECT_EQ(PathManager::Join("http://h/", "android"), "http://h/android");
    EXPECT_EQ(FilePathTools::NormalizePath("UI\\Pic\\UIStudy"), "UI/Pic/UIStudy");
    EXPECT_EQ(FilePathTools::NormalizePath("UI/Pic/UIStudy"), "UI/Pic/UIStudy");
}

TEST_F(PathsTest, EmptyRelativePathGivesNoUrl) {
    engine::LogCapture logs;
    EXPECT_EQ(PathManager::GetFullUrlFormResPath(""), "");
    EXPECT_EQ(PathManager::GetActivityFullUrlByRelativePath(""), "");
    // One error from each of the two calls above.
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "relativePath Is Null"), 2);
}

TEST_F(PathsTest, ReplaceFirstReplacesOnlyTheFirstOccurrence) {
    EXPECT_EQ(FilePathTools::ReplaceFirst("a/b/a/b", "a", "X"), "X/b/a/b");
    // A search text that is not found throws instead of returning the input unchanged, so a caller
    // must know that it occurs.
    EXPECT_THROW(FilePathTools::ReplaceFirst("abc", "z", "X"), std::out_of_range);
}

}  // namespace
