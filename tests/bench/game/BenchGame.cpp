// bench_game: a sprite through ResourcesManager, cold (its bundle read from the download folder)
// and hot (from the asset cache), against reading and decoding the PNG itself; and the first-run
// copy of the initial packet through DownloadManager against `cp -r` of the same files (started
// directly, no shell). Prints the ratios last. The installed-bundle check: the start-up pass over
// a complete download folder, and the CRC32 that every load adds, against reading the same bundles.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include <benchmark/benchmark.h>

#include "../ProcessRun.h"
#include "../RatioReporter.h"
#include "BuiltContent.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "resources/AssetUtils.h"
#include "resources/FilePathTools.h"
#include "resources/InstalledBundles.h"
#include "engine/assets/AssetBundle.h"
#include "resources/ResourcesManager.h"
#include "update/DownloadManager.h"
#include "update/VersionManager.h"

namespace fs = std::filesystem;

namespace {

// Measures sprite loading, bundle copying and bundle checking on the built content. All benchmarks
// share one fixture, made at first use, that lays out the packet's files for cp and runs
// DownloadManager's copy once; when that fails, each benchmark marks itself with an error and
// stops. The copy benchmark empties the download folder before each pass and fills it again, so
// later benchmarks still find the bundles there. The reporter collects the results, from which
// main prints the ratios before it destroys the fixture.
constexpr const char* kSpritePath = "UI/Pic/UISelectShap/Apple";

struct Fixture {
    engine::testing::Host host;
    DownloadManager* downloads = nullptr;
    std::vector<std::string> names;
    fs::path pngPath = fs::path(KIDS_BUILD_DIR) / "gen" / "art" / "UI" / "Pic" / "UISelectShap" / "apple.png";
    fs::path copySource;       // the initial packet's files alone, laid out as packaged
    fs::path copyDestination;  // where `cp -r` puts them
    // True only after the constructor's last step succeeded. While it is false, downloads may
    // still be null and the copy folders unset.
    bool ready = false;

    Fixture() {
        if (!builtcontent::Use(host) || !fs::is_regular_file(pngPath)) return;
        downloads = builtcontent::AddDriver();
        names = builtcontent::InitialPacketNames();
        copySource = host.dataDir() / "packet";
        copyDestination = host.dataDir() / "packet-copy";
        for (const std::string& name : names) {
            // A name can hold subfolders, and copy_file does not make them, so the parent folder
            // is created first.
            const fs::path to = copySource / (name + ".ab");
            fs::create_directories(to.parent_path());
            fs::copy_file(builtgame::PackagedDir() / (name + ".ab"), to);
        }
        // Also fills the download folder, so a loading benchmark picked alone by a filter has
        // bundles to read.
        ready = CopyWithDownloadManager();
    }

    // The loading window's copy, driven frame by frame until it completes.
    bool CopyWithDownloadManager() {
        bool done = false;
        downloads->CopyBundleToDownloadFolder(
            FilePathTools::streamingAssetsPath_Platform_ForWWWLoad(),
            FilePathTools::persistentDataPath_Platform(), names, [&done] { done = true; }, {}, true);
        return builtgame::RunUntil(host, [&done] { return done; });
    }
};

// Made on first use, destroyed by main() so the host's data folder goes with it.
std::unique_ptr<Fixture>& Holder() {
    // Handed out by reference so that Shared can fill it and main can empty it.
    static std::unique_ptr<Fixture> fixture;
    return fixture;
}

// The first call runs the whole Fixture constructor. Each benchmark gets here through Ready before
// its loop, so this set-up is not timed.
Fixture& Shared() {
    if (!Holder()) Holder() = std::make_unique<Fixture>();
    return *Holder();
}

// On false the state already carries the error, and the caller must return without touching the
// fixture's fields.
bool Ready(benchmark::State& state) {
    if (Shared().ready) return true;
    state.SkipWithError("the built content is missing: build the `content` target first");
    return false;
}

// Opens at the end so that tellg gives the size, then rewinds and reads everything in one call.
// The path must name a readable file, as tellg gives -1 on a stream that did not open.
std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// The baseline of both sprite ratios. Each pass reads the file again, so the figure holds the
// reading as well as the decoding.
void BM_DecodePngFile(benchmark::State& state) {
    if (!Ready(state)) return;
    for (auto _ : state) {
        const auto bytes = ReadFile(Shared().pngPath);
        auto texture = engine::Texture2D::Decode(bytes.data(), bytes.size(), "apple");
        if (!texture) state.SkipWithError("the PNG does not decode");
        benchmark::DoNotOptimize(texture);
    }
}
BENCHMARK(BM_DecodePngFile)->Unit(benchmark::kMicrosecond);

// A cold load: no sprite cached and no bundle in memory.
void ForgetLoadedAssets() {
    // All three stores have to be emptied: a sprite or bundle left in one of them could answer the
    // next load without its file being read.
    ResourcesManager::Instance().dicCacheObject.clear();
    ResourcesManager::Instance().AssetBundleCache().Clear();
    engine::AssetBundle::UnloadAll();
}

void BM_LoadResourceSpriteCold(benchmark::State& state) {
    if (!Ready(state)) return;
    for (auto _ : state) {
        // Emptying happens in each pass, because the load before it has filled the caches again,
        // and off the clock, because only the load is of interest.
        state.PauseTiming();
        ForgetLoadedAssets();
        state.ResumeTiming();
        auto sprite = ResourcesManager::Instance().LoadResource<engine::Sprite>(kSpritePath);
        if (!sprite) state.SkipWithError("the sprite does not load");
        benchmark::DoNotOptimize(sprite);
    }
    // The next benchmark must not start with what the last pass cached.
    ForgetLoadedAssets();
}
BENCHMARK(BM_LoadResourceSpriteCold)->Unit(benchmark::kMicrosecond);

void BM_LoadResourceSpriteHot(benchmark::State& state) {
    if (!Ready(state)) return;
    ForgetLoadedAssets();
    // One load off the clock fills the caches, so the first timed pass is already a hot one.
    ResourcesManager::Instance().LoadResource<engine::Sprite>(kSpritePath);
    for (auto _ : state)
        benchmark::DoNotOptimize(ResourcesManager::Instance().LoadResource<engine::Sprite>(kSpritePath));
    ForgetLoadedAssets();
}
BENCHMARK(BM_LoadResourceSpriteHot)->Unit(benchmark::kMicrosecond);

void BM_CopyInitialPacketDownloadManager(benchmark::State& state) {
    if (!Ready(state)) return;
    for (auto _ : state) {
        state.PauseTiming();
        // The last pass leaves the folder filled, which the installed-bundle benchmarks below
        // need.
        fs::remove_all(builtgame::DownloadDir());
        state.ResumeTiming();
        if (!Shared().CopyWithDownloadManager()) state.SkipWithError("the copy did not complete");
    }
}
BENCHMARK(BM_CopyInitialPacketDownloadManager)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyInitialPacketCpCommand(benchmark::State& state) {
    if (!Ready(state)) return;
    // Started directly, as the copy it is compared with starts no shell either.
    const std::vector<std::string> command = {"/bin/cp", "-r", Shared().copySource.string(),
                                              Shared().copyDestination.string()};
    for (auto _ : state) {
        state.PauseTiming();
        // cp -r puts the source inside a destination that already exists, so a second pass would
        // build packet-copy/packet instead of the same tree.
        fs::remove_all(Shared().copyDestination);
        state.ResumeTiming();
        if (RunProcess(command) != 0) state.SkipWithError("cp failed");
    }
}
// cp works in a child process, whose CPU time is not this process's, so wall-clock time is used
// here and, to compare like with like, for DownloadManager too.
BENCHMARK(BM_CopyInitialPacketCpCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the saved version file lists, as installed files.
std::vector<fs::path> InstalledBundleFiles() {
    std::vector<fs::path> files;
    // The version file's keys serve as relative paths as they stand, while the packet's names
    // above need .ab added.
    for (const auto& [group, item] : VersionManager::Instance().localVersionFile.ResGroups)
        for (const auto& [key, entry] : item.AssetBundles) files.push_back(builtgame::DownloadDir() / key);
    return files;
}

// Saves the version file at each call, since the copy benchmark deletes the download folder and
// what is in it.
bool ReadyWithVersionFile(benchmark::State& state) {
    if (!Ready(state)) return false;
    if (!VersionManager::Instance().SaveInitialVersionFileToDownloadPath()) {
        state.SkipWithError("the version file cannot be written");
        return false;
    }
    return true;
}

void BM_InstalledCheckAtStart(benchmark::State& state) {
    if (!ReadyWithVersionFile(state)) return;
    for (auto _ : state) InstalledBundles::CheckAtStart();
}
BENCHMARK(BM_InstalledCheckAtStart)->Unit(benchmark::kMicrosecond);

// The baseline of the CRC ratio: one pass reads each listed bundle whole and drops the bytes.
void BM_ReadInstalledBundles(benchmark::State& state) {
    if (!ReadyWithVersionFile(state)) return;
    const auto files = InstalledBundleFiles();
    for (auto _ : state)
        for (const fs::path& file : files) benchmark::DoNotOptimize(ReadFile(file));
}
BENCHMARK(BM_ReadInstalledBundles)->Unit(benchmark::kMillisecond);

void BM_Crc32InstalledBundles(benchmark::State& state) {
    if (!ReadyWithVersionFile(state)) return;
    std::vector<std::vector<std::uint8_t>> bytes;
    std::size_t total = 0;
    // All bundles are held in memory before the loop starts, so the timed part is the checksum
    // without file reading. emplace_back returns the new element, whose size goes into the total.
    for (const fs::path& file : InstalledBundleFiles()) total += bytes.emplace_back(ReadFile(file)).size();
    for (auto _ : state)
        for (const auto& bundle : bytes) benchmark::DoNotOptimize(AssetUtils::Crc32(bundle));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * total));
}
BENCHMARK(BM_Crc32InstalledBundles)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStderrEnabled(false);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::PrintRatio(reporter, "BM_LoadResourceSpriteCold", "BM_DecodePngFile");
    bench::PrintRatio(reporter, "BM_LoadResourceSpriteHot", "BM_DecodePngFile");
    // Ratios are looked up by reported name, and UseRealTime adds /real_time to it.
    bench::PrintRatio(reporter, "BM_CopyInitialPacketDownloadManager/real_time",
                      "BM_CopyInitialPacketCpCommand/real_time");
    bench::PrintRatio(reporter, "BM_Crc32InstalledBundles", "BM_ReadInstalledBundles");
    // Does nothing when a filter left out all the benchmarks and no fixture was made.
    Holder().reset();
    benchmark::Shutdown();
    return 0;
}
