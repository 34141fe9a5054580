// bench_activities: the CPU time of one frame of each of the seven activities and of the balloon
// reward, open and idle on the real built content: the logic alone (Runtime::Frame), the draw
// list built from the scene, and the frame with headless rendering at 1920x1080 (draw list plus
// the software renderer, read back); and, as the yardstick of the last, one opaque unscaled
// full-screen picture copied by SDL's software renderer into a 1920x1080 surface and read back.
//
//   build/<dir>/tests/bench/app/bench_activities --benchmark_repetitions=5
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "../RatioReporter.h"
#include "ActivityStage.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/DrawListBuilder.h"

namespace {

// The reward closes itself after ten seconds: it is opened afresh for every run and timed for a
// second of frames.
constexpr int kRewardFrames = 60;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Made on first use, destroyed by main() so the host's data folder goes with it.
std::unique_ptr<ActivityStage>& Holder() {
    static std::unique_ptr<ActivityStage> stage;
    return stage;
}

int CountObjects(const engine::GameObject& obj) {
    int n = 1;
    for (const auto& child : obj.children()) n += CountObjects(*child);
    return n;
}

int SceneObjects(const engine::Runtime& runtime) {
    int n = 0;
    for (const auto& root : runtime.scene().roots()) n += CountObjects(*root);
    return n;
}

// The stage with `window` open; null (and the benchmark skipped) when it cannot be.
ActivityStage* Stage(benchmark::State& state, const std::string& window) {
    if (!Holder()) Holder() = std::make_unique<ActivityStage>();
    ActivityStage& stage = *Holder();
    if (!stage.ready()) {
        state.SkipWithError("the built content is missing: build the `content` target first");
        return nullptr;
    }
    if ((stage.current() != window || !stage.IsOpen() || window == ActivityStage::kReward) &&
        !stage.Open(window)) {
        state.SkipWithError(("the activity does not open: " + window).c_str());
        return nullptr;
    }
    return &stage;
}

void Finish(benchmark::State& state, ActivityStage& stage) {
    if (!stage.IsOpen()) state.SkipWithError("the activity closed itself while idle");
    state.counters["objects"] = SceneObjects(stage.runtime());
}

void BM_Frame(benchmark::State& state, const std::string& window) {
    ActivityStage* stage = Stage(state, window);
    if (!stage) return;
    engine::Runtime& runtime = stage->runtime();
    for (auto _ : state) runtime.Frame(engine::testing::Host::kFrameSeconds);
    Finish(state, *stage);
}

void BM_DrawList(benchmark::State& state, const std::string& window) {
    ActivityStage* stage = Stage(state, window);
    if (!stage) return;
    std::size_t items = 0;
    for (auto _ : state) {
        engine::DrawList list = engine::BuildDrawList();
        items = list.commands.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["draw_items"] = static_cast<double>(items);
    Finish(state, *stage);
}

void BM_FrameAndRender(benchmark::State& state, const std::string& window) {
    ActivityStage* stage = Stage(state, window);
    if (!stage) return;
    engine::Runtime& runtime = stage->runtime();
    engine::HeadlessPlatform screen(kWidth, kHeight);
    screen.RenderFrame();  // the software canvas and its texture uploads are made once
    for (auto _ : state) {
        runtime.Frame(engine::testing::Host::kFrameSeconds);
        engine::RgbaImage image = screen.RenderFrame();
        benchmark::DoNotOptimize(image);
    }
    Finish(state, *stage);
}

// Plain SDL, no engine code: the cheapest full frame the software renderer can make.
void BM_OpaqueFullScreenCopy(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                                        SDL_TEXTUREACCESS_STATIC, kWidth, kHeight)
                                    : nullptr;
    if (!texture) {
        state.SkipWithError("SDL cannot make the surface");
        return;
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4, 255);
    for (std::size_t i = 0; i < pixels.size(); i += 4) pixels[i] = static_cast<std::uint8_t>(i / 4 % 251);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), kWidth * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    for (auto _ : state) {
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderFlush(renderer);
        engine::RgbaImage image{kWidth, kHeight, std::vector<std::uint8_t>(pixels.size())};
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(&image.pixels[static_cast<std::size_t>(y) * kWidth * 4],
                        static_cast<const std::uint8_t*>(surface->pixels) +
                            static_cast<std::size_t>(y) * surface->pitch,
                        static_cast<std::size_t>(kWidth) * 4);
        benchmark::DoNotOptimize(image);
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStderrEnabled(false);
    for (const std::string& name : ActivityStage::Windows()) {
        auto* frame = benchmark::RegisterBenchmark(("BM_Frame/" + name).c_str(), BM_Frame, name)
                          ->Unit(benchmark::kMicrosecond);
        auto* drawList = benchmark::RegisterBenchmark(("BM_DrawList/" + name).c_str(), BM_DrawList, name)
                             ->Unit(benchmark::kMicrosecond);
        auto* render =
            benchmark::RegisterBenchmark(("BM_FrameAndRender/" + name).c_str(), BM_FrameAndRender, name)
                ->Unit(benchmark::kMillisecond);
        if (name == ActivityStage::kReward)
            for (auto* b : {frame, drawList, render}) b->Iterations(kRewardFrames);
    }
    benchmark::RegisterBenchmark("BM_OpaqueFullScreenCopy", BM_OpaqueFullScreenCopy)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const std::string& activity : ActivityStage::Windows())
        bench::PrintRatio(reporter, std::string("BM_FrameAndRender/") + activity, "BM_OpaqueFullScreenCopy");
    Holder().reset();
    benchmark::Shutdown();
    return 0;
}
