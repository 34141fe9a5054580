/*
 * Checks HttpManager against a real HTTP server on the loopback address, with files in the host's
 * data directory. Each test starts a fetch with DownLoad and steps frames until IsDownloading
 * turns false for its URL. The checks then read the Outcome that the callback filled, the server's
 * hit counter, the log and the disk. Some tests step a few frames more, so that a late second
 * report would still be counted.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "DriverFixture.h"
#include "LoopbackServer.h"
#include "TestFiles.h"
#include "update/HttpManager.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int calls = 0;
    bool success = false;
    std::optional<std::string> bytes;  // nullopt: the callback got nothing
};

// The lambda keeps a reference, so the Outcome has to live until the fetch has reported or was
// dropped with its runtime. Counting the calls, rather than setting a flag, lets a test tell one
// report from two.
HttpManager::ResultCallback Record(Outcome& outcome) {
    return [&outcome](bool success, const std::vector<std::uint8_t>* bytes) {
        ++outcome.calls;
        outcome.success = success;
        // A null pointer becomes nullopt and an empty vector becomes "", which keeps a failure
        // apart from a success whose bytes went to a file.
        outcome.bytes =
            bytes ? std::optional<std::string>(std::string(bytes->begin(), bytes->end())) : std::nullopt;
    };
}

class HttpManagerTest : public DriverFixture {
protected:
    HttpManager& Http() { return HttpManager::Instance(); }
    // True means that the URL is no longer being fetched, not that the fetch succeeded, so the
    // Outcome has to be checked as well. A URL still busy after the default 600 frames gives
    // false.
    bool Finish(const std::string& url) {
        return RunUntil([&] { return !Http().IsDownloading(url); });
    }

    LoopbackServer server_;
    // host_ belongs to the base class and so exists before this initializer runs. No folder is
    // created here; the test with an empty save path relies on that.
    fs::path saved_ = host_.dataDir() / "DownLoad" / "android" / "ui" / "a.ab";
};

TEST_F(HttpManagerTest, SameUrlTwiceInOneFrameIsFetchedOnceForBothCallers) {
    server_.Serve("/a.ab", "bundle");
    Outcome first, second, third;
    const fs::path other = saved_.parent_path() / "b.ab";
    Http().DownLoad(server_.Url("/a.ab"), saved_.string(), nullptr, Record(first));
    // The URL has to count as busy before any frame has run, or the next two calls would start
    // fetches of their own.
    EXPECT_TRUE(Http().IsDownloading(server_.Url("/a.ab")));
    Http().DownLoad(server_.Url("/a.ab"), saved_.string(), nullptr, Record(second));
    // The third caller wants the same URL in another file, so one response has to end up in two
    // places.
    Http().DownLoad(server_.Url("/a.ab"), other.string(), nullptr, Record(third));
    ASSERT_TRUE(Finish(server_.Url("/a.ab")));
    host_.Step(3);

    EXPECT_EQ(server_.Hits("/a.ab"), 1);
    for (const Outcome* outcome : {&first, &second, &third}) {
        EXPECT_EQ(outcome->calls, 1);
        EXPECT_TRUE(outcome->success);
        EXPECT_EQ(outcome->bytes, "");  // streamed into the file, not held in memory
    }
    EXPECT_EQ(testfiles::Read(saved_), "bundle");
    EXPECT_EQ(testfiles::Read(other), "bundle");

    // A finished URL is not remembered: asking again goes back to the server, which makes the
    // second hit.
    Outcome again;
    Http().DownLoad(server_.Url("/a.ab"), "", nullptr, Record(again));
    ASSERT_TRUE(Finish(server_.Url("/a.ab")));
    EXPECT_EQ(server_.Hits("/a.ab"), 2);
    EXPECT_EQ(again.calls, 1);
}

TEST_F(HttpManagerTest, NotFoundLogsOnceAndReportsFailureWithNothing) {
    testfiles::Write(saved_, "old");
    Outcome outcome;
    const std::string url = server_.Url("/missing.ab");
    Http().DownLoad(url, saved_.string(), nullptr, Record(outcome));
    ASSERT_TRUE(Finish(url));
    host_.Step(2);

    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "404 not find: "), 1);
    EXPECT_TRUE(host_.logs().Contains("404 not find: " + url + " (HTTP/1.1 404 Not Found"));
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(outcome.bytes, std::nullopt);
    EXPECT_EQ(testfiles::Read(saved_), "old");  // a failed fetch leaves the old file alone
}

TEST_F(HttpManagerTest, ExistingFileAtTheSavePathIsReplacedWithoutLeftovers) {
    // The old content has 32 characters and the new one 3, so a write that did not truncate would
    // leave a tail behind "new".
    testfiles::Write(saved_, "an older and much longer content");
    server_.Serve("/a.ab", "new");
    Outcome outcome;
    Http().DownLoad(server_.Url("/a.ab"), saved_.string(), nullptr, Record(outcome));
    ASSERT_TRUE(Finish(server_.Url("/a.ab")));
    EXPECT_TRUE(outcome.success);
    EXPECT_EQ(testfiles::Read(saved_), "new");
    EXPECT_EQ(testfiles::CountTempFiles(host_.dataDir()), 0);
}

TEST_F(HttpManagerTest, EmptySavePathWritesNothingAndDeliversTheBytes) {
    server_.Serve("/Version.1.txt", "{}");
    Outcome outcome;
    Http().DownLoad(server_.Url("/Version.1.txt"), "", nullptr, Record(outcome));
    ASSERT_TRUE(Finish(server_.Url("/Version.1.txt")));
    EXPECT_TRUE(outcome.success);
    EXPECT_EQ(outcome.bytes, "{}");
    EXPECT_FALSE(fs::exists(host_.dataDir() / "DownLoad"));
}

TEST_F(HttpManagerTest, WriteFailureIsReportedAndTheUrlCanBeFetchedAgain) {
    server_.Serve("/a.ab", "bundle");
    // The folder of the save path is a file, so nothing can be written there.
    const fs::path blocked = host_.dataDir() / "blocked";
    testfiles::Write(blocked, "a file, not a folder");
    Outcome outcome;
    const std::string url = server_.Url("/a.ab");
    Http().DownLoad(url, (blocked / "a.ab").string(), nullptr, Record(outcome));
    ASSERT_TRUE(Finish(url));
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(outcome.bytes, std::nullopt);
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "cannot save"), 1);

    // A failed URL that stayed registered would make this second call wait on a dead fetch instead
    // of starting a new one.
    Outcome retry;
    Http().DownLoad(url, saved_.string(), nullptr, Record(retry));
    ASSERT_TRUE(Finish(url));
    EXPECT_TRUE(retry.success);
    EXPECT_EQ(testfiles::Read(saved_), "bundle");
}

TEST_F(HttpManagerTest, SavePathThatClimbsOutIsRefused) {
    server_.Serve("/a.ab", "bundle");
    Outcome outcome;
    // The two steps up cancel android and DownLoad, so the path resolves to escaped.ab directly in
    // the data directory.
    const fs::path escaping = host_.dataDir() / "DownLoad" / "android" / ".." / ".." / "escaped.ab";
    Http().DownLoad(server_.Url("/a.ab"), escaping.string(), nullptr, Record(outcome));
    ASSERT_TRUE(Finish(server_.Url("/a.ab")));
    EXPECT_FALSE(outcome.success);
    EXPECT_FALSE(fs::exists(host_.dataDir() / "escaped.ab"));
}

TEST_F(HttpManagerTest, ProgressIsReportedEveryFrameWhileTheFetchRuns) {
    server_.Serve("/a.ab", std::string(1 << 16, 'x'));
    std::vector<float> progress;
    Outcome outcome;
    Http().DownLoad(
        server_.Url("/a.ab"), "", [&](float p) { progress.push_back(p); }, Record(outcome));
    ASSERT_TRUE(Finish(server_.Url("/a.ab")));
    // How many reports arrive depends on timing, so the test asks for at least one and checks the
    // range of each.
    ASSERT_FALSE(progress.empty());
    for (float p : progress) {
        EXPECT_GE(p, 0.0f);
        EXPECT_LE(p, 1.0f);
    }
}

// The fetches belong to the game of the runtime, not to the driver's object: they outlive the
// object, and end, never reporting, with the runtime.
TEST_F(HttpManagerTest, AFetchEndsWithItsRuntimeNotWithTheDriverObject) {
    server_.Serve("/a.ab", "bundle");
    const std::string url = server_.Url("/a.ab");
    Outcome kept;
    Http().DownLoad(url, "", nullptr, Record(kept));
    // driver_ dangles from here on. Finish still works because RunUntil uses host_ and the
    // requests, not the driver.
    engine::GameObject::DestroyImmediate(driver_->gameObject());
    ASSERT_TRUE(Finish(url));
    EXPECT_EQ(kept.calls, 1);
    EXPECT_EQ(kept.bytes, "bundle");

    Outcome dropped;
    Http().DownLoad(url, "", nullptr, Record(dropped));
    // No frame runs between DownLoad and the restart, so the fetch is still pending when its
    // runtime ends.
    host_.Restart();
    EXPECT_FALSE(Http().IsDownloading(url));
    host_.Step(3);
    EXPECT_EQ(dropped.calls, 0);
}

}  // namespace
