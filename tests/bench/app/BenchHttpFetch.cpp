// bench_http_fetch: a 50 MB file fetched and saved by the game's HttpManager from a loopback
// cpp-httplib server, its request polled once a frame as the game polls it (frames back to back,
// as headless runs them, and paced at 60 frames a second, as a window runs them), against
// `curl -s -o` of the same URL. Prints the ratios last.
//
//   build/<dir>/tests/bench/app/bench_http_fetch
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <thread>

#include <benchmark/benchmark.h>

#include "../ProcessRun.h"
#include "../RatioReporter.h"
#include "DriverFixture.h"
#include "IoTestSupport.h"
#include "core/GameDriver.h"
#include "host/GameHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/testing/Host.h"
#include "update/HttpManager.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kFileSize = 50u << 20;

struct Fixture {
    engine::testing::Host host;
    std::string body = std::string(kFileSize, 'k');
    iotest::LoopbackServer server{[this](httplib::Server& s) {
        s.Get("/android/large.ab", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(body.size(), "application/octet-stream",
                                     [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                         sink.write(body.data() + offset,
                                                    std::min<std::size_t>(length, 1 << 20));
                                         return true;
                                     });
        });
    }};
    std::string url = server.Url("/android/large.ab");
    std::string savePath = (host.dataDir() / "download" / "large.ab").string();
    std::string curlPath = (host.dataDir() / "curl" / "large.ab").string();

    Fixture() {
        engine::GameObject::Create("GameDriver")->AddComponent<QuietDriver>();
        host.Step();
        fs::create_directories(fs::path(savePath).parent_path());
        fs::create_directories(fs::path(curlPath).parent_path());
    }

    // One fetch through HttpManager; the number of frames it took, or -1 when it failed.
    long Fetch(bool paced) {
        bool done = false, ok = false;
        HttpManager::Instance().DownLoad(url, savePath, {},
                                         [&](bool success, const std::vector<std::uint8_t>*) {
                                             // With a save path the body goes to the file, not to memory.
                                             std::error_code error;
                                             done = true;
                                             ok = success && fs::file_size(savePath, error) == kFileSize;
                                         });
        using Clock = std::chrono::steady_clock;
        const auto frame = std::chrono::nanoseconds(1'000'000'000 / 60);
        auto next = Clock::now() + frame;
        long frames = 0;
        while (!done && frames < 60L * 600) {
            host.Step();
            ++frames;
            if (paced) {
                std::this_thread::sleep_until(next);
                next += frame;
            }
        }
        return ok ? frames : -1;
    }
};

std::unique_ptr<Fixture>& Holder() {
    static std::unique_ptr<Fixture> fixture;
    return fixture;
}

Fixture& Shared() {
    if (!Holder()) Holder() = std::make_unique<Fixture>();
    return *Holder();
}

void FetchWithHttpManager(benchmark::State& state, bool paced) {
    Fixture& f = Shared();
    long frames = 0;
    for (auto _ : state) {
        frames = f.Fetch(paced);
        if (frames < 0) state.SkipWithError("the fetch failed");
        state.PauseTiming();
        fs::remove(f.savePath);
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}

void BM_Fetch50MbHttpManager(benchmark::State& state) {
    FetchWithHttpManager(state, false);
}
BENCHMARK(BM_Fetch50MbHttpManager)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Fetch50MbHttpManagerAt60Fps(benchmark::State& state) {
    FetchWithHttpManager(state, true);
}
BENCHMARK(BM_Fetch50MbHttpManagerAt60Fps)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Fetch50MbCurlCommand(benchmark::State& state) {
    Fixture& f = Shared();
    const std::vector<std::string> argv = {"/usr/bin/curl", "-s", "-o", f.curlPath, f.url};
    for (auto _ : state) {
        if (RunProcess(argv) != 0) state.SkipWithError("curl failed");
        state.PauseTiming();
        fs::remove(f.curlPath);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}
BENCHMARK(BM_Fetch50MbCurlCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps each benchmark's real time per iteration (the median, with repetitions) so main() can

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStderrEnabled(false);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::PrintRatio(reporter, "BM_Fetch50MbHttpManager/real_time", "BM_Fetch50MbCurlCommand/real_time");
    bench::PrintRatio(reporter, "BM_Fetch50MbHttpManagerAt60Fps/real_time",
                      "BM_Fetch50MbCurlCommand/real_time");
    Holder().reset();
    benchmark::Shutdown();
    return 0;
}
