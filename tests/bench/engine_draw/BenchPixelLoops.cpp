// The software renderer's pixel loops on pictures like the game's: its 720x720 windmill wheel (from
// the built art; without it a round picture with spokes) turned 0.18 degree further every frame onto a
// 1920x1080 screen, the reward's swaying balloons, and 235x235 round pictures with a soft rim blended
// unturned. Argument 0 runs the plain C++ loops, 1 the fastest ones. And a capped drawing scaled up
// onto a larger window.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlScaledPresent.h"
#include "engine/backend/sdl/SdlTurnedCopy.h"
#include "engine/render/PngFile.h"

namespace {

using engine::PixelLoops;

constexpr int kScreenW = 1920, kScreenH = 1080;
constexpr double kPi = 3.14159265358979323846;

// A round picture of `side` pixels: opaque inside the rim, the rim's last two pixels fading out;
// with `spokes`, the ring between a third and nine tenths of the radius is clear between 8 spokes.
std::vector<std::uint32_t> RoundPicture(int side, bool spokes) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
    const double r = side / 2.0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double dx = x + 0.5 - r, dy = y + 0.5 - r, d = std::hypot(dx, dy);
            double alpha = std::clamp((r - d) / 2.0, 0.0, 1.0);
            if (spokes && d > r / 3 && d < r * 0.9 && std::fmod(std::atan2(dy, dx) + 4 * kPi, kPi / 4) > 0.25)
                alpha = 0.0;
            const auto a = static_cast<std::uint32_t>(std::lround(alpha * 255));
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(side) +
                   static_cast<std::size_t>(x)] = a << 24 | static_cast<std::uint32_t>(x * 7 & 0xff) << 16 |
                                                  static_cast<std::uint32_t>(y * 3 & 0xff) << 8 | 0x5au;
        }
    return pixels;
}

// A picture of the built art (`file` under gen/art/UI/Pic), scaled to `side` (nearest), in ARGB;
// `fallback` when the art is not built.
std::vector<std::uint32_t> Art(const char* file, int side, bool& built, std::vector<std::uint32_t> fallback) {
    const engine::RgbaImage art = engine::ReadPng(std::string(KIDS_BUILD_DIR "/gen/art/UI/Pic/") + file);
    built = !art.empty();
    if (!built) return fallback;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const auto c = art.At(x * art.width / side, y * art.height / side);
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(side) +
                   static_cast<std::size_t>(x)] = static_cast<std::uint32_t>(c.a) << 24 |
                                                  static_cast<std::uint32_t>(c.r) << 16 |
                                                  static_cast<std::uint32_t>(c.g) << 8 | c.b;
        }
    return pixels;
}

// The game's own windmill wheel; the round picture with spokes when the art is not built.
std::vector<std::uint32_t> Wheel(int side, bool& built) {
    return Art("UIMatchColor/windmill_wheel.png", side, built, RoundPicture(side, true));
}

PixelLoops LoopsOf(const benchmark::State& state) {
    return state.range(0) == 0 ? PixelLoops::kPlain : PixelLoops::kFastest;
}

void BM_TurnWheelOntoScreen(benchmark::State& state) {
    constexpr int kSide = 720;
    bool built = false;
    const auto wheel = Wheel(kSide, built);
    state.SetLabel(built ? "the game's wheel" : "a round picture with spokes");
    const auto cover = engine::CoverOf(wheel.data(), kSide, kSide);
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(kScreenW) * kScreenH, 0xff336699u);
    const glm::vec2 centre{1100.0f, 520.0f};
    double degrees = 0.0;
    // With a second argument of 1, the caches are filled with other memory before each turn, as a
    // window's are by the display server copying what was drawn.
    std::vector<std::uint8_t> other(state.range(1) != 0 ? 64u << 20 : 0u);
    for (auto _ : state) {
        if (!other.empty()) {
            state.PauseTiming();
            std::fill(other.begin(), other.end(), static_cast<std::uint8_t>(degrees));
            benchmark::DoNotOptimize(other.data());
            state.ResumeTiming();
        }
        // The wheel's round art reaches no further than its unturned square.
        const engine::TurnedBox box = engine::TurnedBoxOf(centre, {kSide, kSide}, 0.0, {kScreenW, kScreenH});
        engine::TurnOnto(wheel.data(), cover, kSide, kSide, degrees, false, centre, box,
                         screen.data() + box.y * kScreenW + box.x, kScreenW, LoopsOf(state));
        benchmark::DoNotOptimize(screen.data());
        degrees += 0.18;
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_TurnWheelOntoScreen)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

// The reward's balloons: ten of the game's 230-pixel balloons (a round picture when the art is not
// built) swaying between -7 and 7 degrees, turned onto the screen.
void BM_TurnSwayingBalloons(benchmark::State& state) {
    constexpr int kSide = 230;
    bool built = false;
    const auto balloon = Art("UIFlyBalloon/balloon_red.png", kSide, built, RoundPicture(kSide, false));
    state.SetLabel(built ? "the game's balloon" : "a round picture");
    const auto cover = engine::CoverOf(balloon.data(), kSide, kSide);
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(kScreenW) * kScreenH, 0xff336699u);
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            const glm::vec2 centre{150.0f + 170.0f * static_cast<float>(i),
                                   300.0f + 53.0f * static_cast<float>(i % 4)};
            const double degrees = 7.0 * std::sin((frame + 13 * i) * 2.0 * kPi / 192.0);
            const engine::TurnedBox box =
                engine::TurnedBoxOf(centre, {kSide, kSide}, degrees, {kScreenW, kScreenH});
            engine::TurnOnto(balloon.data(), cover, kSide, kSide, degrees, false, centre, box,
                             screen.data() + box.y * kScreenW + box.x, kScreenW, LoopsOf(state));
        }
        benchmark::DoNotOptimize(screen.data());
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * 10 * kSide * kSide);
}
BENCHMARK(BM_TurnSwayingBalloons)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_BlendSixRoundPictures(benchmark::State& state) {
    constexpr int kSide = 235;
    const auto basket = RoundPicture(kSide, false);
    const auto cover = engine::CoverOf(basket.data(), kSide, kSide);
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(kScreenW) * kScreenH, 0xff336699u);
    for (auto _ : state) {
        for (int i = 0; i < 6; ++i) {
            const int x = 700 + 251 * (i % 3) + i, y = 200 + 300 * (i / 3);
            engine::BlendOnto(basket.data(), cover, kSide, {0, 0}, {kSide, kSide},
                              screen.data() + y * kScreenW + x, kScreenW, LoopsOf(state));
        }
        benchmark::DoNotOptimize(screen.data());
    }
    state.SetItemsProcessed(state.iterations() * 6 * kSide * kSide);
}
BENCHMARK(BM_BlendSixRoundPictures)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The opaque background under an 850x850 damaged area, screen format to screen format: SDL's blit
// (argument 0) against CopyOnto, a plain copy of each row (argument 1).
void BM_CopyOpaqueArea(benchmark::State& state) {
    constexpr int kSide = 850;
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_RGB888);
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_FillRect(from, nullptr, 0x336699u);
    SDL_Rect area{700, 120, kSide, kSide};
    for (auto _ : state) {
        if (state.range(0) == 0) {
            SDL_Rect at = area;
            SDL_BlitSurface(from, &area, to, &at);
        } else {
            const int pitch = to->pitch / 4;
            engine::CopyOnto(static_cast<const std::uint32_t*>(from->pixels) + area.y * pitch, kScreenW,
                             {area.x, 0}, {area.w, area.h},
                             static_cast<std::uint32_t*>(to->pixels) + area.y * pitch + area.x, pitch);
        }
        benchmark::DoNotOptimize(to->pixels);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
}
BENCHMARK(BM_CopyOpaqueArea)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A damaged 900x600 area filled with the clear colour and six round pictures blended over it:
// SDL's fill (argument 0), whose stores go past the cache, against a plain fill of each row (1).
void BM_FillThenBlend(benchmark::State& state) {
    constexpr int kSide = 235;
    const auto round = RoundPicture(kSide, false);
    const auto cover = engine::CoverOf(round.data(), kSide, kSide);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_RGB888);
    const SDL_Rect area{500, 200, 900, 600};
    const int pitch = to->pitch / 4;
    auto* pixels = static_cast<std::uint32_t*>(to->pixels);
    for (auto _ : state) {
        if (state.range(0) == 0) {
            SDL_Rect at = area;
            SDL_FillRect(to, &at, 0x336699u);
        } else {
            for (int y = area.y; y < area.y + area.h; ++y)
                std::fill_n(pixels + y * pitch + area.x, area.w, 0xff336699u);
        }
        for (int i = 0; i < 6; ++i) {
            const int x = area.x + 20 + 290 * (i % 3), y = area.y + 40 + 300 * (i / 3);
            engine::BlendOnto(round.data(), cover, kSide, {0, 0}, {kSide, kSide}, pixels + y * pitch + x,
                              pitch);
        }
        benchmark::DoNotOptimize(to->pixels);
    }
    state.SetItemsProcessed(state.iterations() * area.w * area.h);
    SDL_FreeSurface(to);
}
BENCHMARK(BM_FillThenBlend)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A 1728x1080 drawing scaled whole onto a 2560x1600 window (a 16:10 tablet under the 1920x1080
// cap): SDL_SoftStretchLinear (argument 0), SDL's nearest stretch (1), SdlScaledPresent (2).
void BM_ScaleDrawingOntoWindow(benchmark::State& state) {
    SDL_Surface* drawn = SDL_CreateRGBSurfaceWithFormat(0, 1728, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, 2560, 1600, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* pixels = static_cast<std::uint32_t*>(drawn->pixels);
    for (int i = 0; i < drawn->w * drawn->h; ++i) pixels[i] = static_cast<std::uint32_t>(i) * 2654435761u;
    engine::SdlScaledPresent scale;
    scale.SetSizes({drawn->w, drawn->h}, {window->w, window->h});
    for (auto _ : state) {
        if (state.range(0) == 0)
            SDL_SoftStretchLinear(drawn, nullptr, window, nullptr);
        else if (state.range(0) == 1)
            SDL_SoftStretch(drawn, nullptr, window, nullptr);
        else
            scale.Scale(pixels, drawn->pitch / 4, static_cast<std::uint32_t*>(window->pixels), window->pitch / 4,
                        {0, 0, window->w, window->h});
        benchmark::DoNotOptimize(window->pixels);
    }
    state.SetItemsProcessed(state.iterations() * window->w * window->h);
    SDL_FreeSurface(drawn);
    SDL_FreeSurface(window);
}
BENCHMARK(BM_ScaleDrawingOntoWindow)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
