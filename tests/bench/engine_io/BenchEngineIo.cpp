// bench_engine_io: sprites from a bundle in memory against decoding the PNG straight from disk,
// and a 50 MB loopback download through WebRequest, saved to a file (from memory, and streamed to
// it as the game saves), against `curl -o` started directly (no shell). Prints the ratios last.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include <benchmark/benchmark.h>

#include "../ProcessRun.h"
#include "../RatioReporter.h"
#include "IoTestSupport.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/core/WriteFileAtomically.h"
#include "engine/net/WebRequest.h"

using namespace iotest;
namespace fs = std::filesystem;

namespace {

constexpr int kPictureSide = 256;
// This is 52,428,800 bytes. The served body has this length, and both WebRequest benchmarks
// compare what they fetched with it.
constexpr std::size_t kDownloadSize = 50u << 20;

// Members are initialised in the order they are declared, and that order matters here. The PNG
// comes before the bundle and the file made from it, the folder before the write into it, and the
// body before the server whose handler reads it.
struct Fixture {
    TempDir dir;
    Bytes png = MakeArtPng(kPictureSide, kPictureSide);
    // The bundle holds the same PNG bytes that are written to disk below, so both ways of loading
    // decode the same picture.
    Bytes bundleBytes = ZipBuilder()
                            .Add("bundle.json", std::string(R"({"name": "bench/pic.ab", "assets":
                                   {"art": {"type": "sprite", "file": "art.png"}}})"))
                            .Add("art.png", png, false)
                            .Finish();
    std::string pngPath = dir.Write("art.png", png).string();
    std::string body = std::string(kDownloadSize, 'k');
    LoopbackServer server{[this](httplib::Server& s) {
        s.Get("/large", [this](const httplib::Request&, httplib::Response& res) {
            // httplib calls this provider again with a growing offset until the whole body is
            // sent. Each call writes at most 1 MiB, so the 50 MiB body takes 50 calls or more. The
            // data is read straight from body, which has to stay unchanged while the server runs.
            res.set_content_provider(body.size(), "application/octet-stream",
                                     [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                         sink.write(body.data() + offset,
                                                    std::min<std::size_t>(length, 1 << 20));
                                         // Returning true lets the transfer go on; false would
                                         // make httplib cancel it.
                                         return true;
                                     });
        });
    }};
};

// Built on the first call. Each benchmark makes its first call either before its loop or while the
// timer is paused, so the set-up is not timed. The object is never deleted, so its members are not
// torn down during static destruction.
Fixture& Shared() {
    static Fixture* fixture = new Fixture;
    return *fixture;
}

// The baseline for both bundle benchmarks: opening, reading, decoding and wrapping the picture in
// a sprite are all inside the timing, on every iteration.
void BM_SpriteFromPngFile(benchmark::State& state) {
    const auto& path = Shared().pngPath;
    for (auto _ : state) {
        // Opening at the end makes tellg() give the file size, which sizes the buffer before the
        // seek back to the start.
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        Bytes bytes(static_cast<std::size_t>(in.tellg()));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        auto sprite =
            engine::Sprite::FromTexture(engine::Texture2D::Decode(bytes.data(), bytes.size(), "art"), "art");
        benchmark::DoNotOptimize(sprite);
    }
}
BENCHMARK(BM_SpriteFromPngFile)->Unit(benchmark::kMicrosecond);

// Each iteration opens a new bundle, so no load can be answered by what an earlier iteration left
// in it. Opening and unloading happen while the timer is paused, which leaves only Load in the
// result.
void BM_SpriteFromBundleFirstLoad(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto bundle = engine::AssetBundle::LoadFromMemory(Shared().bundleBytes);
        state.ResumeTiming();
        auto sprite = bundle->Load<engine::Sprite>("art");
        benchmark::DoNotOptimize(sprite);
        state.PauseTiming();
        bundle->Unload(false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SpriteFromBundleFirstLoad)->Unit(benchmark::kMicrosecond);

// One load runs before the loop, so the timed loads are all repeats of the same name on the same
// open bundle.
void BM_SpriteFromBundleCached(benchmark::State& state) {
    auto bundle = engine::AssetBundle::LoadFromMemory(Shared().bundleBytes);
    bundle->Load<engine::Sprite>("art");
    // DoNotOptimize makes the compiler treat the result as used, so the call cannot be dropped
    // from the loop.
    for (auto _ : state) benchmark::DoNotOptimize(bundle->Load<engine::Sprite>("art"));
    bundle->Unload(false);
}
BENCHMARK(BM_SpriteFromBundleCached)->Unit(benchmark::kMicrosecond);

// Both fetches write the file, and the file is removed between runs outside the timing.
void BM_Download50MbWebRequest(benchmark::State& state) {
    const std::string url = Shared().server.Url("/large");
    const fs::path out = Shared().dir.path() / "fetched.bin";
    for (auto _ : state) {
        state.PauseTiming();
        // Removing a file that is not there is no error, so the first iteration needs no special
        // case.
        fs::remove(out);
        state.ResumeTiming();
        // The request moves forward only as this thread polls it, so the loop is part of the
        // measured work. The timeout is 60 seconds.
        auto request = engine::WebRequest::Get(url, 60.0f);
        while (!request->IsDone()) engine::WebRequest::PollAll(1);
        std::string error;
        // A fetch of any other size is reported with the request's own error and nothing is
        // written. The write of a full body stays inside the timing because curl's time includes
        // writing its file too.
        if (request->bytes().size() != kDownloadSize)
            state.SkipWithError(request->error().c_str());
        else if (!engine::WriteFileAtomically(out.string(), request->bytes(), error))
            state.SkipWithError(error.c_str());
    }
    // Gives the report a bytes-per-second figure: 10 iterations count as 524,288,000 bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kDownloadSize));
}
// Wall time is used because much of a download is spent waiting, which CPU time would not show.
// UseRealTime also appends "/real_time" to the benchmark's name, and main() must look it up under
// that name.
BENCHMARK(BM_Download50MbWebRequest)->Unit(benchmark::kMillisecond)->UseRealTime();

// As the game saves a fetch: the body streams into its file (Options::saveTo) instead of memory.
void BM_Download50MbWebRequestSaveTo(benchmark::State& state) {
    const std::string url = Shared().server.Url("/large");
    const fs::path out = Shared().dir.path() / "streamed.bin";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(out);
        state.ResumeTiming();
        auto request = engine::WebRequest::Get(url, {.timeoutSeconds = 60.0f, .saveTo = out.string()});
        while (!request->IsDone()) engine::WebRequest::PollAll(1);
        // The body goes to the file, so success is judged by the error text first and then by the
        // count of downloaded bytes.
        if (!request->error().empty())
            state.SkipWithError(request->error().c_str());
        else if (request->downloadedBytes() != kDownloadSize)
            state.SkipWithError("the body is short");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kDownloadSize));
}
BENCHMARK(BM_Download50MbWebRequestSaveTo)->Unit(benchmark::kMillisecond)->UseRealTime();

// The time covers starting the process as well as the transfer and the write.
void BM_Download50MbCurlCommand(benchmark::State& state) {
    const fs::path out = Shared().dir.path() / "download.bin";
    const std::vector<std::string> command = {"/usr/bin/curl", "-s", "-o", out.string(),
                                              Shared().server.Url("/large")};
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(out);
        state.ResumeTiming();
        if (RunProcess(command) != 0) state.SkipWithError("curl failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kDownloadSize));
}
BENCHMARK(BM_Download50MbCurlCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The reporter collects the results during the run, so the ratios can only be printed after it.
// PrintRatio finds results by name, so a renamed benchmark must be renamed here as well.
int main(int argc, char** argv) {
    engine::Log::SetStderrEnabled(false);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::PrintRatio(reporter, "BM_SpriteFromBundleFirstLoad", "BM_SpriteFromPngFile");
    bench::PrintRatio(reporter, "BM_SpriteFromBundleCached", "BM_SpriteFromPngFile");
    bench::PrintRatio(reporter, "BM_Download50MbWebRequest/real_time",
                      "BM_Download50MbCurlCommand/real_time");
    bench::PrintRatio(reporter, "BM_Download50MbWebRequestSaveTo/real_time",
                      "BM_Download50MbCurlCommand/real_time");
    benchmark::Shutdown();
    return 0;
}
