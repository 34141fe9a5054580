/*
 * Sends requests to a loopback server whose routes each act out one kind of answer, and reads
 * local files through the same class. A request is made by Get, moves on only while PollAll is
 * called, and is then read through its error, code and body. One server is shared by the whole
 * suite; its handlers keep no state between requests, so the order of the tests does not matter.
 */
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "IoTestSupport.h"
#include "engine/net/WebRequest.h"

using namespace iotest;

namespace {

// 50 MiB, that is 52,428,800 bytes.
constexpr std::size_t kLargeBody = 50u << 20;

// The number of polls is bounded, so a request that never ends shows up in the caller's checks
// instead of hanging the run. Progress is noted after each poll, the last one included.
void RunToCompletion(engine::WebRequest& request, std::vector<float>* progress = nullptr) {
    for (int i = 0; i < 20000 && !request.IsDone(); ++i) {
        engine::WebRequest::PollAll(5);
        if (progress) progress->push_back(request.progress());
    }
}

class WebRequestTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = new LoopbackServer([](httplib::Server& s) {
            s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
                res.set_content("hello, world", "text/plain");
            });
            s.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
            s.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
                res.status = 500;
                res.set_content("oops", "text/plain");
            });
            s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
                // Far longer than the 0.3 s time-out of the slow case, and long enough for a
                // request to be aborted while it waits.
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                res.set_content("late", "text/plain");
            });
            // Redirects to itself without end, so the client's own limit has to stop it.
            s.Get("/loop",
                  [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
            // Redirects: within this server, and to another port, another host name and a file.
            s.Get("/here", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
            s.Get("/to-port", [](const httplib::Request&, httplib::Response& res) {
                // Nothing listens on that port: a client that followed the redirect would report a
                // failed connection and not a refusal.
                res.set_redirect("http://127.0.0.1:" + std::to_string(UnusedPort()) + "/hello");
            });
            s.Get("/to-host", [](const httplib::Request& req, httplib::Response& res) {
                // Keeps the port and changes only the name, so the refusal must come from
                // comparing host names, even where both names lead to this machine.
                res.set_redirect("http://localhost:" + std::to_string(req.local_port) + "/hello");
            });
            s.Get("/to-file",
                  [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
            // Announces 1000 bytes and closes after 10.
            s.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
                res.set_content_provider(1000, "application/octet-stream",
                                         [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                             // The first call comes at offset 0 and sends 10
                                             // bytes; the next comes at offset 10 and gives up,
                                             // leaving 990 announced bytes unsent.
                                             if (offset > 0) return false;
                                             sink.write("0123456789", 10);
                                             return true;
                                         });
            });
            // A few bytes a second, for as long as the client listens.
            s.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
                res.set_chunked_content_provider(
                    "application/octet-stream", [](std::size_t, httplib::DataSink& sink) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(100));
                        // One byte every 100 ms. The write fails once the client has gone, and
                        // returning that result ends the answer.
                        return sink.write("x", 1);
                    });
            });
            s.Get("/large", [](const httplib::Request&, httplib::Response& res) {
                std::string body(kLargeBody, '\0');
                // Marks the start of each 4096-byte block with the low byte of its block number,
                // so a shifted or misplaced part can be noticed without filling the whole body.
                for (std::size_t i = 0; i < body.size(); i += 4096) body[i] = static_cast<char>(i >> 12);
                res.set_content(std::move(body), "application/octet-stream");
            });
        });
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    static LoopbackServer* server;
};
LoopbackServer* WebRequestTest::server = nullptr;

}  // namespace

TEST_F(WebRequestTest, OkResponseGivesBodyAndProgressReachesOne) {
    auto request = engine::WebRequest::Get(server->Url("/hello"), 5.0f);
    // Get never completes a request by itself; even a quick answer waits for a poll.
    EXPECT_FALSE(request->IsDone());
    std::vector<float> progress;
    RunToCompletion(*request, &progress);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "hello, world");
    EXPECT_FLOAT_EQ(request->progress(), 1.0f);
    // Progress may stand still between polls but must not go back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

TEST_F(WebRequestTest, FailuresGiveTheirErrorTexts) {
    // The code is that of the last answer received: 0 when none came, 302 for a redirect not
    // followed, 200 when the body failed after a good start. The error is only a part of the
    // expected text, so "onnect" fits with either a capital or a small c. A maxBytes left at 0
    // does not cut the body off.
    struct Case {
        const char* what;
        std::string url;
        float timeout;
        long code;
        const char* error;
        engine::WebRequest::Failure failure;
        std::uint64_t maxBytes = 0;
    };
    using Kind = engine::WebRequest::Failure;
    const Case cases[] = {
        {"404", server->Url("/missing"), 5.0f, 404, "HTTP/1.1 404 Not Found", Kind::HttpStatus},
        {"500", server->Url("/broken"), 5.0f, 500, "HTTP/1.1 500 Internal Server Error", Kind::HttpStatus},
        {"slower than the time-out", server->Url("/slow"), 0.3f, 0, "timed out", Kind::Unreachable},
        {"refused", "http://127.0.0.1:" + std::to_string(UnusedPort()) + "/x", 5.0f, 0, "onnect",
         Kind::Unreachable},
        {"redirect loop", server->Url("/loop"), 5.0f, 302, "redirects", Kind::RedirectLoop},
        {"redirect to another port", server->Url("/to-port"), 5.0f, 302, "Redirect refused",
         Kind::RedirectRefused},
        {"redirect to another host name", server->Url("/to-host"), 5.0f, 302, "Redirect refused",
         Kind::RedirectRefused},
        {"redirect to a file", server->Url("/to-file"), 5.0f, 302, "Redirect refused", Kind::RedirectRefused},
        {"cut short", server->Url("/cut"), 5.0f, 200, "bytes remaining", Kind::CutShort},
        {"over its limit", server->Url("/hello"), 5.0f, 200, "Response too large (over 5 bytes)", Kind::TooLarge,
         5},
        {"trickling", server->Url("/trickle"), 30.0f, 200, "too slow", Kind::TimedOut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::WebRequest::Options options;
        options.timeoutSeconds = c.timeout;
        // The 12 bytes of "hello, world" pass the limit of 5 in the last case but one.
        options.maxBytes = c.maxBytes;
        options.lowSpeedBytesPerSecond = 100;  // the trickle sends 10 bytes a second
        // 10 bytes a second stay below 100 for a whole second, so the trickle fails long before
        // its 30 s time-out. Its answer had begun, which makes it TimedOut, while the slow route
        // sent nothing and counts as Unreachable.
        options.lowSpeedSeconds = 1;
        auto request = engine::WebRequest::Get(c.url, options);
        RunToCompletion(*request);
        ASSERT_TRUE(request->IsDone());
        EXPECT_EQ(request->responseCode(), c.code);
        EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
        EXPECT_EQ(request->failure(), c.failure);
    }
}

TEST_F(WebRequestTest, RedirectWithinTheSameServerIsFollowed) {
    auto request = engine::WebRequest::Get(server->Url("/here"), 5.0f);
    RunToCompletion(*request);
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->text(), "hello, world");
}

TEST_F(WebRequestTest, LargeBodyArrivesWholeInOneReservation) {
    auto request = engine::WebRequest::Get(server->Url("/large"), 60.0f);
    RunToCompletion(*request);
    ASSERT_EQ(request->error(), "");
    ASSERT_EQ(request->bytes().size(), kLargeBody);
    // Capacity equal to size shows that the buffer was reserved once for the announced length; one
    // grown piece by piece would usually end with room to spare.
    EXPECT_EQ(request->bytes().capacity(), kLargeBody);
    // Offset 28672 starts block 7, which the server marked with 7.
    EXPECT_EQ(request->bytes()[4096 * 7], 7);
}

TEST_F(WebRequestTest, ABodySavedToAFileStreamsThereAndOnlyAWholeOneAppears) {
    TempDir dir;
    const auto target = dir.path() / "large.ab";
    engine::WebRequest::Options options;
    options.timeoutSeconds = 60.0f;
    options.saveTo = target.string();
    auto request = engine::WebRequest::Get(server->Url("/large"), options);
    RunToCompletion(*request);
    ASSERT_EQ(request->error(), "");
    // No capacity at all means the body never gathered in memory, so the size has to be read from
    // downloadedBytes.
    EXPECT_EQ(request->bytes().capacity(), 0u);
    EXPECT_EQ(request->downloadedBytes(), kLargeBody);
    ASSERT_EQ(std::filesystem::file_size(target), kLargeBody);

    // One body breaks off after 10 bytes and the other answer is a 404. The target is removed
    // first, as a whole file left from an earlier download would hide what the failed one leaves
    // behind.
    for (const char* path : {"/cut", "/missing"}) {
        std::filesystem::remove(target);
        options.saveTo = target.string();
        auto failed = engine::WebRequest::Get(server->Url(path), options);
        RunToCompletion(*failed);
        EXPECT_FALSE(failed->error().empty()) << path;
        EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << path;  // no file, no temporary
    }
}

TEST_F(WebRequestTest, DestroyingOrAbortingARequestInFlightIsSafe) {
    auto aborted = engine::WebRequest::Get(server->Url("/slow"), 5.0f);
    auto dropped = engine::WebRequest::Get(server->Url("/large"), 5.0f);
    auto survivor = engine::WebRequest::Get(server->Url("/hello"), 5.0f);
    // One poll gets all three under way, so that dropping and aborting meet requests in flight.
    engine::WebRequest::PollAll(5);
    dropped.reset();
    aborted->Abort();
    // Abort finishes the request at once, without another poll, and the object can still be read.
    EXPECT_TRUE(aborted->IsDone());
    EXPECT_EQ(aborted->error(), "Request aborted");
    RunToCompletion(*survivor);
    EXPECT_EQ(survivor->text(), "hello, world");
    // Neither the dropped nor the aborted request may stay in the count, though the aborted object
    // still exists.
    EXPECT_EQ(engine::WebRequest::InFlight(), 0);
}

TEST(WebRequestFile, FileUrlsAndPlainPathsAreReadAtTheNextPoll) {
    TempDir dir;
    // The space in the name matters: one URL below carries it as it is, another as %20, and the
    // plain path must work without any scheme.
    const auto file = dir.Write("version file.json", ToBytes(R"({"v": 3})"));
    const std::string encoded = "file://" + (dir.path() / "version%20file.json").string();
    for (const std::string& url : {"file://" + file.string(), encoded, file.string()}) {
        SCOPED_TRACE(url);
        auto request = engine::WebRequest::Get(url);
        // Local files keep to the same order as the network: not done until a poll, so callers
        // need no special case.
        EXPECT_FALSE(request->IsDone());
        engine::WebRequest::PollAll();
        ASSERT_TRUE(request->IsDone());
        EXPECT_EQ(request->error(), "");
        EXPECT_EQ(request->text(), R"({"v": 3})");
        EXPECT_FLOAT_EQ(request->progress(), 1.0f);
    }
}

TEST(WebRequestFile, ManyFilesAskedAtOnceAreReadInOrderOverSeveralPolls) {
    // Like the first run's copy: a poll reads a few megabytes and leaves the rest, never none.
    TempDir dir;
    std::vector<std::unique_ptr<engine::WebRequest>> requests;
    for (int i = 0; i < 6; ++i) {
        const std::string name = "bundle" + std::to_string(i) + ".ab";
        // Each file is 1 MiB filled with its own index, so contents that change places would be
        // noticed.
        requests.push_back(engine::WebRequest::Get(
            dir.Write(name, Bytes(std::size_t{1} << 20, static_cast<std::uint8_t>(i))).string()));
    }
    auto done = [&] {
        std::vector<bool> flags;
        for (const auto& request : requests) flags.push_back(request->IsDone());
        return flags;
    };
    engine::WebRequest::PollAll();
    const std::vector<bool> first = done();
    EXPECT_TRUE(first.front());
    EXPECT_FALSE(first.back());
    // Read from the back, the flags must go from false to true: done, done, waiting becomes
    // waiting, done, done, which is sorted. A gap in the order would break this.
    EXPECT_TRUE(std::is_sorted(first.rbegin(), first.rend()));  // in the order asked
    // The first poll finished at least one of the six, so five more are enough if each reads at
    // least one file.
    for (int poll = 0; poll < 6 && engine::WebRequest::InFlight() > 0; ++poll) engine::WebRequest::PollAll();
    for (std::size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i]->error(), "");
        EXPECT_EQ(requests[i]->bytes(), Bytes(std::size_t{1} << 20, static_cast<std::uint8_t>(i)));
    }
}

TEST(WebRequestFile, MissingFileGivesAnErrorText) {
    TempDir dir;
    const std::string missing = (dir.path() / "absent.json").string();
    for (const std::string& url : {"file://" + missing, missing}) {
        auto request = engine::WebRequest::Get(url);
        engine::WebRequest::PollAll();
        ASSERT_TRUE(request->IsDone());
        // The message names the plain path for both forms, without the scheme.
        EXPECT_EQ(request->error(), "Cannot read file " + missing);
        EXPECT_TRUE(request->bytes().empty());
    }
}
