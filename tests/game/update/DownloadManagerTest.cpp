/*
 * Checks how the download manager queues fetches, copies packaged bundles into the download
 * folder, and how a download job derives its paths from a file name. Fetches are looked at in the
 * queue, before or while Update hands them on. Copies finish over several frames, so those tests
 * run frames until a callback has counted up and then check the files, the log and the number of
 * calls. The last test does the same with the bundle list of the real package.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DriverFixture.h"
#include "TestFiles.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/core/Application.h"
#include "engine/testing/ScriptedPlatform.h"
#include "resources/AssetConfigController.h"
#include "resources/FilePathTools.h"
#include "resources/PathManager.h"
#include "update/DownloadInfo.h"
#include "update/DownloadManager.h"
#include "host/GameHost.h"

namespace {

namespace fs = std::filesystem;

class DownloadManagerTest : public DriverFixture {
protected:
    // The module is added to the game host, so the frames that RunUntil steps also drive it. The
    // base class has set up the host and driver by then, which the paths below depend on.
    DownloadManagerTest() {
        downloads_ = GameHost::Instance().AddModule(std::make_shared<DownloadManager>());
        source_ = host_.dataDir() / "packaged";
        destination_ = FilePathTools::persistentDataPath_Platform();
    }

    std::shared_ptr<DownloadManager> downloads_;
    fs::path source_;
    fs::path destination_;
};

TEST_F(DownloadManagerTest, HandsOverAtMostFourFetchesPerFrame) {
    for (int i = 0; i < 10; ++i)
        downloads_->DownloadInSeconds("bundles", "f" + std::to_string(i) + ".ab", "", nullptr, nullptr);
    std::vector<std::size_t> left;
    for (int frame = 0; frame < 3; ++frame) {
        // Update is called directly, without a frame, so that each pass is counted exactly: ten
        // queued fetches go down to 6, 2 and 0.
        downloads_->Update();
        left.push_back(downloads_->pendingDownloads.size());
    }
    EXPECT_EQ(left, (std::vector<std::size_t>{6, 2, 0}));
    // The last file queued has reached the HTTP manager, so the emptied queue means the fetches
    // were handed over and not dropped.
    EXPECT_TRUE(
        HttpManager::Instance().IsDownloading(FilePathTools::AssetBundleDownloadPath() + "/bundles/f9.ab"));
}

TEST_F(DownloadManagerTest, QueuedFetchGoesUnderTheDownloadFolder) {
    // Backslashes become slashes in both the save path and the address. Nothing calls Update here,
    // so the fetch is still in the queue to be looked at.
    downloads_->DownloadInSeconds("bundles", "ui\\pic\\a.ab", "", nullptr, nullptr);
    ASSERT_EQ(downloads_->pendingDownloads.size(), 1u);
    EXPECT_EQ(downloads_->pendingDownloads.front().SavePath, destination_.string() + "/ui/pic/a.ab");
    EXPECT_EQ(downloads_->pendingDownloads.front().Url,
              FilePathTools::AssetBundleDownloadPath() + "/bundles/ui/pic/a.ab");
}

TEST_F(DownloadManagerTest, FetchOutsideTheDownloadFolderFailsAtOnce) {
    int failures = 0;
    // The callback has to run inside this call, since no frame follows. It counts only a report of
    // failure that comes with no bytes.
    downloads_->DownloadInSeconds(
        "bundles", "..\\..\\prefs.json", "", nullptr,
        [&](bool ok, const std::vector<std::uint8_t>* bytes) { failures += !ok && !bytes; });
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(downloads_->pendingDownloads.empty());
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "prefs.json"), 1);
}

TEST_F(DownloadManagerTest, CopyWithOneMissingSourceCompletesOnceAfterAllFiles) {
    testfiles::Write(source_ / "config.ab", "config");
    testfiles::Write(source_ / "DynRes" / "dummyMaterial.ab", "dummy");
    // Two leftovers of an earlier install, a file and a folder, to show that the whole destination
    // is emptied and not just the bundles being copied.
    testfiles::Write(destination_ / "Version.txt", "old version file");
    testfiles::Write(destination_ / "old" / "stale.ab", "stale");
    int completions = 0;
    // Names are given without ".ab". The final `true` asks for the destination to be emptied
    // first, and that has already happened when the call returns, as the checks before the first
    // frame show.
    downloads_->CopyBundleToDownloadFolder(
        source_.string(), destination_.string(), {"config", "audio", "DynRes/dummyMaterial"},
        [&] { ++completions; }, nullptr, true);
    EXPECT_FALSE(fs::exists(destination_ / "Version.txt"));
    EXPECT_FALSE(fs::exists(destination_ / "old"));
    ASSERT_TRUE(RunUntil([&] { return completions > 0; }));
    // More frames after the first completion give a wrongly repeated one the chance to show up in
    // the count.
    host_.Step(5);

    EXPECT_EQ(completions, 1);
    EXPECT_EQ(testfiles::Read(destination_ / "config.ab"), "config");
    EXPECT_EQ(testfiles::Read(destination_ / "DynRes" / "dummyMaterial.ab"), "dummy");
    EXPECT_FALSE(fs::exists(destination_ / "audio.ab"));
    // Without an error action the missing audio bundle is only logged and still counts as handled,
    // so the copy can complete.
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, " copy error:"), 1);
    EXPECT_EQ(testfiles::CountTempFiles(destination_), 0);
}

TEST_F(DownloadManagerTest, AMissingSourceGoesToTheErrorActionWhenThereIsOne) {
    testfiles::Write(source_ / "config.ab", "config");
    int completions = 0, failures = 0;
    downloads_->CopyBundleToDownloadFolder(
        source_.string(), destination_.string(), {"config", "audio"}, [&] { ++completions; },
        [&] { ++failures; }, true);
    ASSERT_TRUE(RunUntil([&] { return failures > 0; }));
    host_.Step(5);
    EXPECT_EQ(failures, 1);
    // The error action takes the place of the completion; the two are not both called for one
    // copy.
    EXPECT_EQ(completions, 0);
}

TEST_F(DownloadManagerTest, CopyRefusesNamesThatClimbOutAndStillCompletes) {
    testfiles::Write(source_ / "config.ab", "config");
    testfiles::Write(host_.dataDir() / "escaped.ab", "keep");
    int completions = 0;
    // The refused name counts as handled like a missing source, otherwise the completion would
    // wait for it forever. It leaves one error in the log.
    downloads_->CopyBundleToDownloadFolder(
        source_.string(), destination_.string(), {"../../../escaped", "config"}, [&] { ++completions; },
        nullptr, false);
    ASSERT_TRUE(RunUntil([&] { return completions > 0; }));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(testfiles::Read(host_.dataDir() / "escaped.ab"), "keep");
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "../../../escaped"), 1);
}

TEST_F(DownloadManagerTest, UnwritableCopyGoesToTheErrorCallbackOrCountsAsDone) {
    testfiles::Write(source_ / "config.ab", "config");
    // An ordinary file stands where the destination folder should be, so nothing can be created
    // below it and the write has to fail.
    const fs::path blocked = host_.dataDir() / "blocked";
    testfiles::Write(blocked, "a file, not a folder");
    int completions = 0, errors = 0;
    downloads_->CopyBundleToDownloadFolder(
        source_.string(), blocked.string(), {"config"}, [&] { ++completions; }, [&] { ++errors; }, false);
    ASSERT_TRUE(RunUntil([&] { return errors > 0; }));
    EXPECT_EQ(completions, 0);

    // The same failing copy without an error action ends in the completion instead, and the error
    // count stays at 1 from the first copy.
    downloads_->CopyBundleToDownloadFolder(
        source_.string(), blocked.string(), {"config"}, [&] { ++completions; }, nullptr, false);
    ASSERT_TRUE(RunUntil([&] { return completions > 0; }));
    EXPECT_EQ(errors, 1);
}

// A window's frames go on while the copy's worker waits on the file system: here on a pipe as a
// source, whose opening blocks until something opens its other end.
TEST_F(DownloadManagerTest, AWindowsFramesGoOnWhileTheCopyWaitsForAFile) {
    host_.platform().paced = true;
    testfiles::Write(source_ / "config.ab", "config");
    const fs::path pipe = source_ / "audio.ab";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    int completions = 0, failures = 0;
    downloads_->CopyBundleToDownloadFolder(
        source_.string(), destination_.string(), {"config", "audio"}, [&] { ++completions; },
        [&] { ++failures; }, true);
    // If the copy opened its sources on this thread, the first of these frames would hang on the
    // pipe. Neither callback may have run while the worker is still waiting.
    host_.Step(30);
    EXPECT_EQ(completions + failures, 0);

    // Opened and closed without a byte, so the reader finds no file it can read.
    const int writer = ::open(pipe.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    ::close(writer);
    // The worker runs in real time and not in frame time, so the limit is taken from the clock,
    // and the short sleep leaves it room to finish.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (completions + failures == 0 && std::chrono::steady_clock::now() < deadline) {
        host_.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(completions, 0);
    // The copy as a whole has failed, yet the bundle that could be read is in place.
    EXPECT_EQ(testfiles::Read(destination_ / "config.ab"), "config");
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "audio.ab copy error:"), 1);
}

TEST(DownloadInfoTest, DigestNamedFilesSplitIntoNameAndDigest) {
    const struct {
        const char* file;
        const char* name;
        const char* md5;
    } cases[] = {
        {"ui_pic_uistudy_0a1b2c.ab", "ui/pic/uistudy.ab", "0a1b2c"},
        {"config_ff00.ab", "config.ab", "ff00"},
    };
    // The part after the last underscore is the digest and the other underscores become slashes,
    // so "ui_pic_uistudy_0a1b2c.ab" is saved as "ui/pic/uistudy.ab". The address keeps the file
    // name as it was given.
    for (const auto& c : cases) {
        DownloadInfo job("v2", c.file, ActivityResType::Bundle);
        EXPECT_EQ(job.fileName, c.name);
        EXPECT_EQ(job.fileMd5, c.md5);
        EXPECT_EQ(job.url, FilePathTools::AssetBundleDownloadPath() + "/bundles/v2/" + c.file);
        EXPECT_EQ(job.savePath, FilePathTools::persistentDataPath_Platform() + "/" + c.name);
        EXPECT_EQ(job.tempPath, job.savePath + ".temp");
    }
    EXPECT_EQ(DownloadInfo("v2", "a_b.ab", ActivityResType::Activity).url,
              FilePathTools::AssetBundleDownloadPath() + "/activities/v2/a_b.ab");
}

TEST(DownloadInfoTest, UnknownTypeAndClimbingNamesLeaveTheJobEmpty) {
    // There is no host in this test, so the capture must exist before the job is made in order to
    // see its message.
    engine::LogCapture logs;
    EXPECT_EQ(DownloadInfo("v2", "a_b.ab", ActivityResType::Non).url, "");
    EXPECT_TRUE(logs.Contains("DownloadInfo Error:Non"));
    // Splitting this name gives "../../x.ab" with the digest "ff", a path that leads out of the
    // download folder, so neither path nor address is filled in.
    const DownloadInfo climbing("v2", ".._.._x_ff.ab", ActivityResType::Bundle);
    EXPECT_EQ(climbing.savePath, "");
    EXPECT_EQ(climbing.url, "");
}

}  // namespace

namespace {

// The first-run copy as the loading window asks for it, on the content of the package.
TEST_F(DownloadManagerTest, InitialPacketOfThePackageCopiesWithoutErrors) {
    if (!fs::exists(KIDS_APP_DIR "/Resources/Settings/AssetConfigController.json"))
        GTEST_SKIP() << "no content";
    // The resource root belongs to the whole process, so the old value is kept and put back for
    // the tests that follow.
    const std::string oldRoot = engine::BuiltinResources::Root();
    engine::BuiltinResources::SetRoot(KIDS_APP_DIR "/Resources");
    engine::Application::SetDataPath(KIDS_APP_DIR);

    std::vector<std::string> names;
    for (const BundleGroup& group : AssetConfigController::Instance()->Groups)
        for (const std::string& name : group.GetInInitialPacketPaths()) names.push_back(name);
    names.push_back(PathManager::Join(PathManager::dynSubPath, PathManager::DummyMaterialBundleName));
    int completions = 0;
    downloads_->CopyBundleToDownloadFolder(
        FilePathTools::streamingAssetsPath_Platform_ForWWWLoad(),
        FilePathTools::persistentDataPath_Platform(), names, [&] { ++completions; }, nullptr, true);
    // The result is held back instead of asserted at once, because a failing ASSERT would return
    // before the two settings below are restored.
    const bool done = RunUntil([&] { return completions > 0; });

    engine::Application::SetDataPath({});
    engine::BuiltinResources::SetRoot(oldRoot);
    ASSERT_TRUE(done);
    // The dummy material alone would make one name, so this fails if the groups of the package
    // came out empty.
    EXPECT_GT(names.size(), 3u);
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Info, " copy error:"), 0);
    EXPECT_TRUE(fs::exists(destination_ / "config.ab"));
    EXPECT_TRUE(fs::exists(destination_ / "DynRes" / "dummyMaterial.ab"));
}

}  // namespace
