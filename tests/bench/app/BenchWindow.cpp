// bench_window: the game in a real window, each of the seven activities and the balloon reward
// open in turn on the real built content (as bench_activities opens them) and shown at 60 fps
// for a few seconds: frames a second and the CPU the process used; and, for the CPU, a minimal
// SDL program of our own that shows one full-screen picture at the same pacing (`--baseline`).
// Not a test: run it under a display, e.g. Xvfb with SDL's software renderer on two cores:
//
//   SDL_RENDER_DRIVER=software taskset -c 0,1 xvfb-run -a -s "-screen 0 1920x1080x24" bench_window 5
//   SDL_RENDER_DRIVER=software taskset -c 0,1 xvfb-run -a -s "-screen 0 1920x1080x24" bench_window --baseline
//   5
// Names after the seconds keep only those windows (`bench_window 5 UIMatchColor`), for a profile;
// `--shots DIR` writes each window's last frame, as the window drew it, to DIR/NAME.png;
// `--width W --height H` opens the window (and the baseline's) at another size than 1920x1080
// (the display must be as large: `-screen 0 2560x1600x24`); `--draw-cap WxH` sets the software
// drawing cap (0x0: drawn at the window's size).
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "ActivityStage.h"
#include "activities/UIFlyBalloonController.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Runtime.h"

namespace {

struct Size {
    int width = 1920;
    int height = 1080;
};

using Clock = std::chrono::steady_clock;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Measure {
    Clock::time_point wall = Clock::now();
    double cpu = CpuSeconds();
    void Report(const char* what, long long frames) const {
        const double seconds = std::chrono::duration<double>(Clock::now() - wall).count();
        const double used = CpuSeconds() - cpu;
        std::printf("%-20s %7.2f fps  CPU %5.1f%% of one core  (%lld frames in %.2f s, %.3f ms CPU a frame)\n",
                    what, static_cast<double>(frames) / seconds, 100.0 * used / seconds, frames, seconds,
                    frames > 0 ? 1000.0 * used / static_cast<double>(frames) : 0.0);
        std::fflush(stdout);
    }
};

int RunGame(double seconds, Size size, const std::vector<std::string>& only, const std::string& shots,
            glm::ivec2 cap) {
    ActivityStage stage;
    if (!stage.ready()) {
        std::fprintf(stderr, "the built content is missing: build the `content` target first\n");
        return 1;
    }
    auto window = engine::SdlPlatform::Open(
        {.width = size.width, .height = size.height, .title = "bench_window", .drawingCap = cap});
    if (!window) return 1;
    const glm::ivec2 drawn = window->drawingSize();
    std::printf("renderer: %s, %dx%d drawn at %dx%d\n", window->softwareRenderer() ? "software" : "as SDL chose",
                size.width, size.height, drawn.x, drawn.y);
    // The stage's screen is the one the window draws, so that the windows are laid out at its size.
    stage.host().SetScreenSize(drawn.x, drawn.y);
    engine::Runtime& runtime = stage.runtime();
    engine::InputSnapshot ignored;
    for (const std::string& name : ActivityStage::Windows()) {
        if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) continue;
        if (!stage.Open(name)) {
            std::fprintf(stderr, "%s does not open\n", name.c_str());
            return 1;
        }
        // The window's first frames upload its pictures and take the display's first events (its
        // exposure redraws it whole).
        for (int i = 0; i < 30; ++i) {
            window->Poll(ignored);
            runtime.Frame(window->FrameDelta());
            window->Present(runtime);
        }
        Measure measure;
        long long frames = 0;
        for (const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                              std::chrono::duration<double>(seconds));
             Clock::now() < end; ++frames) {
            window->Poll(ignored);
            runtime.Frame(window->FrameDelta());
            window->Present(runtime);
        }
        measure.Report(name.c_str(), frames);
        if (!shots.empty()) {
            window->RequestScreenshot(shots + "/" + name + ".png");
            runtime.Frame(window->FrameDelta());
            window->Present(runtime);
        }
    }
    return 0;
}

// One full-screen picture copied and presented every frame, paced to an exact 60 fps.
int RunBaseline(double seconds, Size size) {
    const int width = size.width, height = size.height;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0",
                            SDL_HINT_DEFAULT);  // as the game's window
    SDL_Window* w =
        SDL_CreateWindow("baseline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, 0) : nullptr;
    if (!r) return 1;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    std::printf("renderer: %s, %dx%d\n", info.name, width, height);
    std::vector<Uint32> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y) * width + x] =
                0xff000000u | (static_cast<Uint32>(x * 255 / width) << 16) |
                (static_cast<Uint32>(y * 255 / height) << 8) | 0x80u;
    SDL_Texture* t =
        SDL_CreateTexture(r, SDL_GetWindowPixelFormat(w), SDL_TEXTUREACCESS_STATIC, width, height);
    SDL_UpdateTexture(t, nullptr, pixels.data(), width * 4);
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
    Measure measure;
    long long frames = 0;
    Clock::time_point beat = Clock::now();
    for (const Clock::time_point end =
             beat + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
         Clock::now() < end; ++frames) {
        SDL_PumpEvents();
        SDL_RenderCopy(r, t, nullptr, nullptr);
        SDL_RenderPresent(r);
        beat += period;
        std::this_thread::sleep_until(beat);
    }
    measure.Report("one picture", frames);
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStderrEnabled(false);
    bool baseline = false;
    double seconds = 5.0;
    bool secondsRead = false;
    std::vector<std::string> only;
    std::string shots;
    Size size;
    glm::ivec2 cap = engine::SdlWindowOptions{}.drawingCap;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--baseline") == 0) {
            baseline = true;
        } else if (std::strcmp(argv[i], "--draw-cap") == 0 && i + 1 < argc) {
            std::sscanf(argv[++i], "%dx%d", &cap.x, &cap.y);
        } else if (std::strcmp(argv[i], "--shots") == 0 && i + 1 < argc) {
            shots = argv[++i];
        } else if (std::strcmp(argv[i], "--width") == 0 && i + 1 < argc) {
            size.width = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--height") == 0 && i + 1 < argc) {
            size.height = std::atoi(argv[++i]);
        } else if (!secondsRead) {
            seconds = std::atof(argv[i]);
            secondsRead = true;
        } else {
            only.emplace_back(argv[i]);
        }
    }
    if (size.width <= 0 || size.height <= 0) {
        std::fprintf(stderr, "--width and --height take a positive number of pixels\n");
        return 2;
    }
    return baseline ? RunBaseline(seconds, size) : RunGame(seconds, size, only, shots, cap);
}
