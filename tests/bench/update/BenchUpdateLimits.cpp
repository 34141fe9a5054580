// bench_update_limits: what a large or a slow update costs the player.
//
// Memory: a 200 MB bundle fetched from a loopback HTTP server (its bytes made as they are sent, so
// the server holds none of them), checked and swapped in by ResourceUpdater, with the process's
// peak resident memory (VmHWM, reset before each phase) against its idle figure, and the longest
// frame meanwhile; side by side, the same download checked the way a whole read-back would (the
// file read into memory, MD5 and CRC over it, on the frame).
//
// Arrival: `kidsgame --headless` (consent accepted) to its main screen with `--server` at a
// loopback server that sends every file at 1.5 KB/s, against the same start without a server; the
// difference of the medians is printed last.
//
//   build/<dir>/tests/bench/update/bench_update_limits      # build `kidsgame` and `content` first
#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include "../ProcessRun.h"
#include "../RatioReporter.h"
#include "DriverFixture.h"
#include "LoopbackServer.h"
#include "TestFiles.h"
#include "UpdateResources.h"
#include "core/GameDriver.h"
#include "host/GameHost.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/core/GameObject.h"
#include "engine/net/WebRequest.h"
#include "engine/testing/Host.h"
#include "resources/AssetUtils.h"
#include "resources/FilePathTools.h"
#include "update/DownloadManager.h"
#include "update/ResourceUpdater.h"
#include "update/VersionManager.h"
#include "util/Md5Help.h"

namespace fs = std::filesystem;

namespace {

// Makes two separate comparisons, each with its own fixture built on first use. The memory one
// sends a generated bundle through the updater, and then through a plain download with a
// read-back, while it steps a host inside this process and times each frame. The arrival one
// starts the game as a child process, with and without a slow server, and times it until it exits.
// Peak memory is a figure of the whole process, the loopback server included, so it is reset right
// before each measured phase and the server makes the bundle in small pieces.
constexpr std::uint64_t kBigBytes = 200ull << 20;
// The bundle is exactly 3200 of these pieces, so the digest loop in MemoryFixture needs no shorter
// last one.
constexpr std::size_t kPiece = 64 * 1024;
constexpr const char* kBigKey = "big/b.ab";

// The bundle's bytes from `offset` on, the same for every call: a number per 8 bytes.
void FillBig(std::uint64_t offset, std::size_t size, std::string& out) {
    out.resize(size);
    for (std::size_t i = 0; i < size; ++i) {
        // A byte depends on its position in the bundle alone, not on how the bundle is cut into
        // calls. Position 13 is byte 5 of number 1 (13 / 8 = 1, 13 % 8 = 5), taken with a shift of
        // 40, whether it is asked for as offset 0 and i 13 or as offset 10 and i 3. The digests
        // made in the constructor match the served bytes only because of this.
        std::uint64_t x = (offset + i) / 8 + 0x9E3779B97F4A7C15ull;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        out[i] = static_cast<char>((x ^ (x >> 31)) >> (((offset + i) % 8) * 8));
    }
}

// Gives the number behind `field` in kB, the unit the kernel prints, or -1 when no line starts
// with it. The field has to include its colon, as in VmHWM:, because strtol starts reading right
// after it; it skips the blanks and stops at the unit.
long StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::strtol(line.c_str() + std::strlen(field), nullptr, 10);
    return -1;
}

// Writing 5 to clear_refs sets VmHWM back to the present resident size. The temporary stream is
// closed at the end of the statement, so the write is out before the function returns.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct MemoryFixture {
    engine::testing::Host host;
    LoopbackServer server;
    // What the bundle must hash to, worked out from the generator and not from a download.
    std::string md5;
    std::uint32_t crc = 0;

    MemoryFixture() {
        Md5Help::Stream digest;
        // With a null buffer crc32 returns its starting value, which the calls in the loop then
        // carry on from.
        uLong sum = crc32(0L, Z_NULL, 0);
        std::string piece;
        for (std::uint64_t at = 0; at < kBigBytes; at += kPiece) {
            // Hashing piece by piece keeps the set-up from holding 200 MB, which could stay in the
            // resident size and blur the idle figure.
            FillBig(at, kPiece, piece);
            const std::span bytes(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size());
            digest.Add(bytes);
            sum = crc32(sum, bytes.data(), static_cast<uInt>(bytes.size()));
        }
        md5 = Md5Help::FormatMD5(digest.Finish());
        crc = static_cast<std::uint32_t>(sum);

        VersionInfo remote;
        remote.Version = "v2";
        VersionItemInfo group;
        group.Version = "1";
        group.UpdateWholeGroup = true;
        group.Add(kBigKey, {kBigKey, std::nullopt, md5, crc});
        remote.Add("Big", group);
        VersionInfo local = remote;
        local.Version = "v1";
        // The bundle is now listed in the remote file only, so the updater has to fetch it.
        local.ResGroups.Find("Big")->AssetBundles.Clear();
        update::UseResources(host.dataDir() / "Resources", local.ToJson(), "1", server.Url("/"));
        server.Serve("/android/Version.1.txt", remote.ToJson());
        server.Handle("/android/v2/" + std::string(kBigKey), [](const httplib::Request&, httplib::Response& r) {
            r.set_content_provider(kBigBytes, "application/octet-stream",
                                   [](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                       std::string piece;
                                       // The provider may send less than it is asked for: httplib
                                       // calls it again from the new offset until kBigBytes are
                                       // out. So one call holds at most 64 KB, and a failed write,
                                       // handed back as false, ends the transfer.
                                       FillBig(offset, std::min(length, kPiece), piece);
                                       return sink.write(piece.data(), piece.size());
                                   });
        });
        update::StartDriver();
    }

    // Both the file and its entry in the saved list must go, or a later pass could find the bundle
    // already installed.
    void Reset() {
        fs::remove_all(FilePathTools::persistentDataPath_Platform() + "/big");
        VersionManager::Instance().SaveInitialVersionFileToDownloadPath();
    }

    // Frames until `done` (which runs as part of its frame); the longest of them in milliseconds.
    double StepUntil(const std::function<bool()>& done) {
        double longest = 0.0;
        // `done` is asked first, and its time counts as part of the frame. In the last round
        // nothing is polled or stepped, but the time `done` took is still compared with the
        // longest.
        for (bool ended = false; !ended;) {
            const auto start = std::chrono::steady_clock::now();
            ended = done();
            if (!ended) {
                engine::WebRequest::PollAll(1);
                host.Step();
            }
            longest = std::max(longest, std::chrono::duration<double, std::milli>(
                                            std::chrono::steady_clock::now() - start).count());
        }
        return longest;
    }

    // The peak over 60 frames with no download under way. Memory kept from earlier passes is in
    // it, so that does not count as growth later.
    double IdlePeakMb() {
        ResetPeak();
        for (int i = 0; i < 60; ++i) host.Step();
        return StatusKb("VmHWM:") / 1024.0;
    }
};

MemoryFixture& Memory() {
    static MemoryFixture* fixture = new MemoryFixture();
    return *fixture;
}

// VmHWM is read here, so this has to be called before any other large work. As the peak is reset
// in each pass, the counters describe the last of the three passes.
void Report(benchmark::State& state, double idle, double longest) {
    const double peak = StatusKb("VmHWM:") / 1024.0;
    state.counters["idle_MB"] = idle;
    state.counters["peak_MB"] = peak;
    state.counters["growth_MB"] = peak - idle;
    state.counters["longest_frame_ms"] = longest;

}

void BM_Update200MbBundle(benchmark::State& state) {
    MemoryFixture& f = Memory();
    ResourceUpdater::Limits limits;
    // 256 MB leaves room for the 200 MB bundle.
    limits.bundleBytes = 256ull << 20;
    double idle = 0.0, longest = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        f.Reset();
        idle = f.IdlePeakMb();
        // Reset once more, so that the peak read in Report belongs to the update and not to the
        // idle frames.
        ResetPeak();
        state.ResumeTiming();
        bool done = false;
        GameHost::Instance().StartRoutine(ResourceUpdater::Run(nullptr, [&done] { done = true; }, limits));
        longest = f.StepUntil([&done] { return done; });
    }
    // Reported before the installed file is digested, so that this check cannot add to the peak.
    Report(state, idle, longest);
    AssetUtils::FileDigest digest;
    std::string error;
    if (!AssetUtils::DigestFile(FilePathTools::persistentDataPath_Platform() + "/" + kBigKey, digest, error) ||
        digest.md5 != f.md5)
        state.SkipWithError("the update did not install the bundle");
}
BENCHMARK(BM_Update200MbBundle)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same bytes streamed to a file, then read back whole and checked on the frame.
void BM_Download200MbThenReadBackWhole(benchmark::State& state) {
    MemoryFixture& f = Memory();
    const std::string path = FilePathTools::persistentDataPath_Platform() + "/whole.ab";
    double idle = 0.0, longest = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        // An absent file is no error for remove, so the first pass needs no special case.
        fs::remove(path);
        idle = f.IdlePeakMb();
        ResetPeak();
        state.ResumeTiming();
        engine::WebRequest::Options options;
        options.saveTo = path;
        auto request = engine::WebRequest::Get(f.server.Url("/android/v2/") + kBigKey, options);
        bool checked = false;
        longest = f.StepUntil([&] {
            // False makes StepUntil run another frame. Once the request is done, this same call
            // reads and checks the file, so all of that work falls into one frame.
            if (!request->IsDone()) return false;
            if (!checked) {
                // The whole file stays in memory until both checks are through, which is the
                // growth this benchmark is there to show.
                const auto bytes = AssetUtils::AuthGetFileData(path);
                checked = AssetUtils::FormatMD5(AssetUtils::CreateMD5(bytes)) == f.md5 &&
                          AssetUtils::Crc32(bytes) == f.crc;
                if (!checked) state.SkipWithError("the download does not match");
            }
            return true;
        });
    }
    Report(state, idle, longest);
}
BENCHMARK(BM_Download200MbThenReadBackWhole)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// --- Arrival of the main screen against a server of 1.5 KB/s.

constexpr double kBytesPerSecond = 1536.0;

struct ArrivalFixture {
    fs::path work;
    fs::path data;
    std::string app = std::string(KIDS_APP_DIR) + "/kidsgame";
    std::unique_ptr<LoopbackServer> server = std::make_unique<LoopbackServer>();
    std::string error;

    ArrivalFixture() {
        // mkdtemp writes the final name over the X's, so this has to be an array of its own and
        // not a pointer to a literal.
        char pattern[] = "/tmp/kids-slow-update-XXXXXX";
        if (!mkdtemp(pattern)) {
            error = "cannot make a work folder";
            return;
        }
        work = pattern;
        data = work / "data";
        std::ofstream(work / "first.txt") << "wait-active Canvas/UIClone/UIMsgProtection 20\n"
                                             "tap-object Canvas/UIClone/UIMsgProtection/BtnAccept\n"
                                             "wait-active Canvas/UIClone/UIMain 5\nquit\n";
        // Has no consent step: the first start has already accepted it in the same data folder.
        std::ofstream(work / "start.txt") << "wait-active Canvas/UIClone/UIMain 100000\nquit\n";
        // This start is not timed. It alone passes --fresh; the timed ones go on with the data it
        // leaves behind.
        if (Run({"--fresh", "--input-script", (work / "first.txt").string()}) != 0) {
            error = "the first start did not reach the main screen (is `content` built?)";
            return;
        }
        // Every file of the newer content, a little at a time.
        const fs::path root = fs::path(KIDS_BUILD_DIR) / "server_next";
        LoopbackServer* slow = server.get();
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            // Held by the handler and by the content provider inside it, so the bytes outlive this
            // loop and last while a response is being sent.
            auto body = std::make_shared<std::string>(bytes.str());
            // The address is the path below server_next: server_next/a/b.txt is served as
            // /a/b.txt.
            server->Handle("/" + entry.path().lexically_relative(root).generic_string(),
                           [slow, body](const httplib::Request&, httplib::Response& r) {
                               r.set_content_provider(
                                   body->size(), "application/octet-stream",
                                   [slow, body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                       // 150 bytes at 1536 a second are a wait of about 0.098 s,
                                       // so a file of 15,000 bytes takes 100 pieces and nearly 10
                                       // s. The pace holds for each response by itself, not for
                                       // all of them together.
                                       const std::size_t piece = std::min<std::size_t>(length, 150);
                                       std::this_thread::sleep_for(
                                           std::chrono::duration<double>(piece / kBytesPerSecond));
                                       // Stopping is asked after the wait, so a transfer ends
                                       // within about one piece of the server being stopped.
                                       return !slow->Stopping() && sink.write(body->data() + offset, piece);
                                   });
                           });
        }
    }
    ~ArrivalFixture() {
        server.reset();
        std::error_code ignored;
        if (!work.empty()) fs::remove_all(work, ignored);
    }

    // Waits for the game to exit and returns its exit code; callers take anything but 0 as a main
    // screen that was not reached. Seed and data folder are the same for each start, so two starts
    // differ in `extra` only.
    int Run(std::vector<std::string> extra) const {
        std::vector<std::string> argv = {app, "--headless", "--seed", "7", "--data-dir", data.string()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return RunProcess(argv);
    }
};

// Null means the state already carries the error. A failed fixture is kept, so the second
// benchmark reports the same error without trying the first start again.
ArrivalFixture* Arrival(benchmark::State& state) {
    static ArrivalFixture* fixture = new ArrivalFixture();
    if (!fixture->error.empty()) {
        state.SkipWithError(fixture->error.c_str());
        return nullptr;
    }
    return fixture;
}

// A pass lasts from starting the process to its exit after quit. Both arrival benchmarks include
// that overhead, so it largely drops out of the difference main prints.
void BM_MainScreenWithSlowServer(benchmark::State& state) {
    ArrivalFixture* f = Arrival(state);
    if (!f) return;
    const std::vector<std::string> args = {"--server", f->server->Url("/"), "--input-script",
                                           (f->work / "start.txt").string()};
    for (auto _ : state)
        if (f->Run(args) != 0) state.SkipWithError("the main screen did not appear");
}
// One start for each of three repetitions gives a median to report. Both numbers become part of
// the reported name, which main looks up in full.
BENCHMARK(BM_MainScreenWithSlowServer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_MainScreenWithoutServer(benchmark::State& state) {
    ArrivalFixture* f = Arrival(state);
    if (!f) return;
    const std::vector<std::string> args = {"--input-script", (f->work / "start.txt").string()};
    for (auto _ : state)
        if (f->Run(args) != 0) state.SkipWithError("the main screen did not appear");
}
BENCHMARK(BM_MainScreenWithoutServer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The slow server's cost is a wait, not a share: the difference of the medians is the figure.
    const auto slow = reporter.nanoseconds.find("BM_MainScreenWithSlowServer/iterations:1/repeats:3/real_time");
    const auto none = reporter.nanoseconds.find("BM_MainScreenWithoutServer/iterations:1/repeats:3/real_time");
    // A filter may have left out one of the two, and then there is no difference to print. The
    // values are nanoseconds: 4.5e9 less 1.5e9, divided by 1e6, prints as 3000 ms.
    if (slow != reporter.nanoseconds.end() && none != reporter.nanoseconds.end())
        std::printf("main screen later with a 1.5 KB/s server by %.0f ms (the deadline is 5000 ms)\n",
                    (slow->second - none->second) / 1e6);
    benchmark::Shutdown();
    return 0;
}
