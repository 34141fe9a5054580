// bench_startup: the wall time of a second start of `kidsgame --headless` (consent accepted on a
// first run in the same data folder) from process start to the main screen, split by runs of the
// same start stopped by --frames: after the boot frame, at the frame the loading window begins its
// one-second wait, after the wait's last frame, and at the frame that shows the main screen; and
// `kidsgame --help` for the process alone. The game time at which the main screen appeared is read
// from a scene dump. Every run includes the process's exit.
//
//   build/<dir>/tests/bench/app/bench_startup      # build `kidsgame` and `content` first
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "../ProcessRun.h"

namespace fs = std::filesystem;

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kLoadingWaitSeconds = 1.0;

constexpr const char* kFirstStart = R"(wait-active Canvas/UIClone/UIMsgProtection 20
tap-object Canvas/UIClone/UIMsgProtection/BtnAccept
wait-active Canvas/UIClone/UIMain 5
quit
)";
constexpr const char* kSecondStart = R"(wait-active Canvas/UIClone/UIMain 5
quit
)";
constexpr const char* kSecondStartDump = R"(wait-active Canvas/UIClone/UIMain 5
dump {dump}
quit
)";

struct Fixture {
    fs::path work;
    fs::path data;
    std::string app = std::string(KIDS_APP_DIR) + "/kidsgame";
    std::string error;
    double mainGameTime = 0.0;  // game time (s) of the frame that showed the main screen
    double mainUnscaledTime = 0.0;
    long long mainFrame = 0;
    long long waitFrame = 0;  // the frame at which the loading window starts its wait

    Fixture() {
        char pattern[] = "/tmp/kids-startup-XXXXXX";
        if (!mkdtemp(pattern)) {
            error = "cannot make a work folder";
            return;
        }
        work = pattern;
        data = work / "data";
        const std::string dump = (work / "main.json").string();
        std::string withDump = kSecondStartDump;
        withDump.replace(withDump.find("{dump}"), 6, dump);
        Write("first.txt", kFirstStart);
        Write("second.txt", kSecondStart);
        Write("second-dump.txt", withDump);

        if (Run({"--fresh", "--input-script", (work / "first.txt").string()}) != 0) {
            error = "the first start did not reach the main screen (is `content` built?)";
            return;
        }
        std::ifstream prefs(data / "prefs.json");
        const auto stored = nlohmann::json::parse(prefs, nullptr, false);
        if (!stored.is_object() || stored.value("IsShowPrivacy", 0) != 1) {
            error = "the first start did not store the consent";
            return;
        }
        if (Run({"--input-script", (work / "second-dump.txt").string()}) != 0) {
            error = "the second start did not reach the main screen";
            return;
        }
        std::ifstream in(dump);
        const auto scene = nlohmann::json::parse(in, nullptr, false);
        if (!scene.is_object()) {
            error = "the dump cannot be read";
            return;
        }
        mainGameTime = scene.value("time", 0.0);
        mainUnscaledTime = scene.value("unscaledTime", 0.0);
        mainFrame = scene.value("frameCount", 0LL);
        waitFrame = mainFrame - std::llround(kLoadingWaitSeconds / kFrameSeconds);
        if (waitFrame < 1) error = "the main screen came before the loading wait could have ended";
    }

    ~Fixture() {
        std::error_code ignored;
        if (!work.empty()) fs::remove_all(work, ignored);
    }

    void Write(const std::string& name, const std::string& text) const { std::ofstream(work / name) << text; }

    int Run(std::vector<std::string> extra) const {
        std::vector<std::string> argv = {app, "--headless", "--seed", "7", "--data-dir", data.string()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return RunProcess(argv);
    }
};

std::unique_ptr<Fixture>& Holder() {
    static std::unique_ptr<Fixture> fixture;
    return fixture;
}

Fixture* Shared(benchmark::State& state) {
    if (!Holder()) Holder() = std::make_unique<Fixture>();
    if (!Holder()->error.empty()) {
        state.SkipWithError(Holder()->error.c_str());
        return nullptr;
    }
    return Holder().get();
}

double MinOf(const std::vector<double>& v) {
    double m = v.empty() ? 0.0 : v.front();
    for (double x : v) m = x < m ? x : m;
    return m;
}

// Every process benchmark: one run an iteration, repeated; the median and the fastest reported.
benchmark::internal::Benchmark* AsProcessRuns(benchmark::internal::Benchmark* b) {
    return b->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(9)
        ->ComputeStatistics("min", MinOf)
        ->ReportAggregatesOnly(true);
}

void BM_SecondStartToMainScreen(benchmark::State& state) {
    Fixture* f = Shared(state);
    if (!f) return;
    const std::vector<std::string> script = {"--input-script", (f->work / "second.txt").string()};
    for (auto _ : state)
        if (f->Run(script) != 0) state.SkipWithError("the main screen did not appear");
    state.counters["main_game_s"] = f->mainGameTime;
    state.counters["main_frame"] = static_cast<double>(f->mainFrame);
}

// The same start stopped by --frames after `frames` frames (no script).
void BM_SecondStartFrames(benchmark::State& state, long long frames) {
    Fixture* f = Shared(state);
    if (!f) return;
    const std::vector<std::string> args = {"--frames", std::to_string(frames)};
    for (auto _ : state)
        if (f->Run(args) != 0) state.SkipWithError("the start failed");
}

// Loading the executable and its libraries, parsing the command line, exiting.
void BM_ProcessHelpOnly(benchmark::State& state) {
    const std::vector<std::string> args = {std::string(KIDS_APP_DIR) + "/kidsgame", "--help"};
    for (auto _ : state)
        if (RunProcess(args) != 0) state.SkipWithError("kidsgame --help failed");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The frame counts come from the reference start, so the fixture is made before registering.
    Holder() = std::make_unique<Fixture>();
    const Fixture& f = *Holder();
    AsProcessRuns(benchmark::RegisterBenchmark("BM_SecondStartToMainScreen", BM_SecondStartToMainScreen));
    AsProcessRuns(benchmark::RegisterBenchmark("BM_ProcessHelpOnly", BM_ProcessHelpOnly));
    if (f.error.empty()) {
        const struct {
            long long frames;
            const char* label;
        } stops[] = {{1, "boot"},
                     {f.waitFrame, "loading wait begins"},
                     {f.mainFrame - 1, "loading wait done"},
                     {f.mainFrame, "main screen shown"}};
        for (const auto& stop : stops)
            AsProcessRuns(benchmark::RegisterBenchmark(
                ("BM_SecondStartFrames/" + std::to_string(stop.frames) + " (" + stop.label + ")").c_str(),
                BM_SecondStartFrames, stop.frames));
    }
    benchmark::RunSpecifiedBenchmarks();
    if (f.error.empty())
        std::printf(
            "main screen at game time %.4f s (unscaled %.4f s, frame %lld); loading wait from frame %lld\n",
            f.mainGameTime, f.mainUnscaledTime, f.mainFrame, f.waitFrame);
    else
        std::printf("%s\n", f.error.c_str());
    Holder().reset();
    benchmark::Shutdown();
    return 0;
}
