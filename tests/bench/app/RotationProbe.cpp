// rotation_probe: the real game, headless, played by the autoplay for N rotations of the seven
// activities in this process, with the scene's object count and the process's memory taken at the
// same points of every rotation, so that growth from one rotation to the next shows:
//   - at the end of each rotation (the frame its seventh finish is logged): objects, live
//     routines and tweens, cached assets and bundles in memory, resident memory (VmRSS) and its
//     peak (VmHWM);
//   - one second after each activity opens: objects and VmRSS, per activity and rotation.
//
//   build/<dir>/tests/bench/app/rotation_probe [CYCLES=10] [SEED=7]   # build `content` first
// Exit status 1 when the game could not start, 4 when the autoplay got stuck.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "autoplay/AutoplayBehaviour.h"
#include "core/GameManager.h"
#include "core/StartScene.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/net/IoModule.h"
#include "engine/ui/UiModule.h"
#include "resources/ResourcesManager.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSettleFrames = 60;
// Far more than ten rotations take (about 3 minutes of game time each).
constexpr long long kMaxFrames = 60LL * 60 * 60 * 4;

class PlatformPointer : public AutoPointer {
public:
    explicit PlatformPointer(engine::HeadlessPlatform& platform) : _platform(platform) {}
    void SetPointer(bool held, glm::vec2 at) override { _platform.SetPointer(held, at); }
    void PressBack() override { _platform.PressBack(); }

private:
    engine::HeadlessPlatform& _platform;
};

// kB of a "/proc/self/status" line ("VmRSS", "VmHWM").
long StatusKb(std::string_view key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, key.size(), key) == 0 && line.size() > key.size() && line[key.size()] == ':')
            return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
    return -1;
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

// The activity window open under the window parent, if any.
std::string OpenActivity() {
    engine::GameObject* parent = engine::GameObject::FindInScene("Canvas/UIClone");
    if (!parent) return {};
    for (const auto& child : parent->children()) {
        if (child->IsDestroying() || !child->activeInHierarchy()) continue;
        for (const std::string& name : GameManager::ActivityWindows())
            if (child->name() == name) return name;
    }
    return {};
}

struct ActivitySample {
    int objects;
    long rssKb;
};

}  // namespace

int main(int argc, char** argv) {
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 10;
    const std::uint32_t seed = argc > 2 ? static_cast<std::uint32_t>(std::atol(argv[2])) : 7u;
    if (cycles < 1) {
        std::fprintf(stderr, "usage: rotation_probe [CYCLES>=1] [SEED]\n");
        return 2;
    }
    char pattern[] = "/tmp/kids-rotation-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const fs::path data = pattern;

    engine::Log::SetStderrEnabled(false);
    engine::Application::SetHeadless(true);
    engine::Application::SetDataPath(KIDS_APP_DIR);
    engine::Application::SetPersistentDataPath(data.string());
    engine::BuiltinResources::SetRoot(std::string(KIDS_APP_DIR) + "/Resources");

    int finishes = 0;
    int errors = 0;
    const int listener = engine::Log::AddListener([&](const engine::LogMessage& message) {
        if (message.level == engine::LogLevel::Info && message.text.rfind("autoplay: ", 0) == 0 &&
            message.text.find(" finished at ") != std::string::npos)
            ++finishes;
        if (message.level == engine::LogLevel::Exception) ++errors;
    });

    int status = 0;
    {
        auto owned = std::make_unique<engine::HeadlessPlatform>(1920, 1080);
        engine::HeadlessPlatform& platform = *owned;
        engine::Runtime runtime(std::move(owned));
        engine::RegisterUiComponents();
        engine::RegisterIoComponents();
        engine::InstallIoPhases(runtime);
        engine::Random::Seed(seed);
        BuildStartScene();
        AutoplayBehaviour::Settings settings;
        settings.autoplay = true;
        settings.cycles = 0;  // this probe decides when to stop
        settings.seed = seed;
        auto* autoplay = engine::GameObject::Create("Autoplay")->AddComponent<AutoplayBehaviour>();
        autoplay->Configure(std::make_unique<PlatformPointer>(platform), settings);
        const engine::Ref<AutoplayBehaviour> autoplayRef(autoplay);

        std::printf("rotation  objects  routines  tweens  cached  bundles  VmRSS_kB  VmHWM_kB  game_s\n");
        std::map<std::string, std::vector<ActivitySample>> perActivity;
        std::string lastOpen;
        long long settleAt = -1;
        int opens = 0;
        int rotationsReported = 0;
        bool done = false;
        for (long long frame = 1; frame <= kMaxFrames && !done; ++frame) {
            runtime.Frame(platform.FrameDelta());
            if (runtime.QuitRequested() || (autoplayRef && autoplayRef->failed())) break;

            const std::string open = OpenActivity();
            if (!open.empty() && open != lastOpen) {
                settleAt = frame + kSettleFrames;
                ++opens;
            }
            lastOpen = open;
            if (frame == settleAt && !open.empty()) {
                perActivity[open].push_back({SceneObjects(runtime), StatusKb("VmRSS")});
                // The first activity past the last rotation has been sampled: enough.
                if (opens > cycles * static_cast<int>(GameManager::ActivityWindows().size())) done = true;
            }
            if (finishes >=
                (rotationsReported + 1) * static_cast<int>(GameManager::ActivityWindows().size())) {
                ++rotationsReported;
                std::printf("%8d  %7d  %8d  %6d  %6zu  %7zu  %8ld  %8ld  %6.1f\n", rotationsReported,
                            SceneObjects(runtime), runtime.routines().RunningCount(),
                            runtime.tweens().PlayingCount(),
                            ResourcesManager::Instance().dicCacheObject.size(),
                            engine::AssetBundle::GetAllLoaded().size(), StatusKb("VmRSS"), StatusKb("VmHWM"),
                            runtime.time().time);
                std::fflush(stdout);
            }
        }
        if (rotationsReported < cycles) {
            std::printf("stopped after %d rotations (%s)\n", rotationsReported,
                        autoplayRef && autoplayRef->failed() ? "the autoplay got stuck" : "the game ended");
            status = autoplayRef && autoplayRef->failed() ? 4 : 1;
        }

        std::printf("\nobjects | VmRSS_kB one second after each opening, by rotation\n");
        for (const auto& [name, samples] : perActivity) {
            std::printf("%-20s", name.c_str());
            for (const ActivitySample& s : samples) std::printf("  %5d|%ld", s.objects, s.rssKb);
            std::printf("\n");
        }
        std::printf("exceptions logged: %d\n", errors);
    }
    engine::Log::RemoveListener(listener);
    std::error_code ignored;
    fs::remove_all(data, ignored);
    return status;
}
