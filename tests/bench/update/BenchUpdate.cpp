// bench_update: the start-up update of a 50 MB content set (20 bundles of 2.5 MB) from a loopback
// HTTP server, fetched, checked (MD5, CRC) and swapped in by ResourceUpdater, against one `curl`
// process fetching the same files in parallel into a folder. Prints the ratio last.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "DriverFixture.h"
#include "../RatioReporter.h"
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

namespace fs = std::filesystem;

namespace {

// Times complete runs of the updater against curl, both fetching the same bundles from one server
// inside this process. Describe builds the version file the server publishes, and a copy of it
// with an emptied group becomes the packaged one, so the updater has every bundle to fetch. Before
// each pass the installed bundles are deleted and the packaged list is saved again; then web
// requests and host frames are driven in turn until the update routine calls back.
constexpr int kBundles = 20;
constexpr std::size_t kBundleBytes = 2'500'000;

VersionInfo Describe(const std::vector<std::string>& bodies, const std::string& root) {
    VersionInfo file;
    // The version is also the folder on the server: v2 here goes with /android/v2/big/b0.ab in the
    // fixture.
    file.Version = root;
    VersionItemInfo group;
    group.Version = "1";
    group.UpdateWholeGroup = true;
    for (int i = 0; i < kBundles; ++i) {
        const std::string key = "big/b" + std::to_string(i) + ".ab";
        const std::span bytes(reinterpret_cast<const std::uint8_t*>(bodies[i].data()), bodies[i].size());
        // MD5 and CRC are taken from the same strings the server hands out, so a bundle that
        // arrives whole matches its entry.
        group.Add(key, {key, std::nullopt, AssetUtils::FormatMD5(AssetUtils::CreateMD5(bytes)),
                        AssetUtils::Crc32(bytes)});
    }
    file.Add("Big", group);
    return file;
}

struct Fixture {
    engine::testing::Host host;
    LoopbackServer server;
    std::vector<std::string> bodies;
    std::string packaged;

    Fixture() {
        // The fixed seed gives the same bundle bytes, and so the same digests, in every run.
        std::mt19937 random(7);
        for (int i = 0; i < kBundles; ++i) {
            std::string body(kBundleBytes, '\0');
            for (char& c : body) c = static_cast<char>(random());
            bodies.push_back(std::move(body));
        }
        const VersionInfo remote = Describe(bodies, "v2");
        VersionInfo local = remote;
        local.Version = "v1";
        // The group stays but lists no bundles, so all 20 of the remote file are new to this
        // install.
        local.ResGroups.Find("Big")->AssetBundles.Clear();
        packaged = local.ToJson();
        update::UseResources(host.dataDir() / "Resources", packaged, "1", server.Url("/"));
        server.Serve("/android/Version.1.txt", remote.ToJson());
        for (int i = 0; i < kBundles; ++i)
            server.Serve("/android/v2/big/b" + std::to_string(i) + ".ab", bodies[i]);
        // Comes last, when the packaged resources and every served file are in place for whatever
        // the driver asks for.
        update::StartDriver();
    }

    // A fresh install: the saved version file lists none of the big bundles.
    void Reset() {
        // Files and list go back together: with either one left from the last pass, the updater
        // could find its work partly done.
        fs::remove_all(FilePathTools::persistentDataPath_Platform() + "/big");
        VersionManager::Instance().SaveInitialVersionFileToDownloadPath();
    }
};

// The fixture is not deleted, so server and host stay up for both benchmarks, in whichever order
// they run.
Fixture& Shared() {
    static Fixture* fixture = new Fixture();
    return *fixture;
}

void BM_ResourceUpdater(benchmark::State& state) {
    Fixture& fixture = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        fixture.Reset();
        state.ResumeTiming();
        bool done = false;
        GameHost::Instance().StartRoutine(ResourceUpdater::Run(nullptr, [&done] { done = true; }));
        // The callback writes to a local of this pass, so the loop may not be left before it has
        // run.
        while (!done) {
            engine::WebRequest::PollAll(1);
            fixture.host.Step();
        }
    }
    // Reset deleted this file before the last pass, so finding it means that pass installed it.
    if (!fs::is_regular_file(FilePathTools::persistentDataPath_Platform() + "/big/b0.ab"))
        state.SkipWithError("the update did not install the bundles");
    state.SetBytesProcessed(state.iterations() * kBundles * static_cast<std::int64_t>(kBundleBytes));
}
// The fixed number of passes becomes part of the reported name, and main has to spell it out as
// /iterations:5.
BENCHMARK(BM_ResourceUpdater)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_CurlParallel(benchmark::State& state) {
    Fixture& fixture = Shared();
    const fs::path out = fixture.host.dataDir() / "curl";
    // -Z fetches in parallel, -f turns an HTTP error into a failing exit code, and --create-dirs
    // makes the folders again that each pass deletes.
    std::string command = "curl -s -f -Z --create-dirs";
    for (int i = 0; i < kBundles; ++i) {
        const std::string name = "big/b" + std::to_string(i) + ".ab";
        // curl matches outputs to URLs by order, so each -o stands with its own URL.
        command += " -o " + (out / name).string() + " " + fixture.server.Url("/android/v2/" + name);
    }
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(out);
        state.ResumeTiming();
        if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) state.SkipWithError("curl failed");
    }
    state.SetBytesProcessed(state.iterations() * kBundles * static_cast<std::int64_t>(kBundleBytes));
}
BENCHMARK(BM_CurlParallel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::PrintRatio(reporter, "BM_ResourceUpdater/iterations:5/real_time",
                      "BM_CurlParallel/iterations:5/real_time");
    benchmark::Shutdown();
    return 0;
}
