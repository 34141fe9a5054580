#include "app/RunApp.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/DataFolder.h"
#include "app/automation/ScriptRunner.h"
#include "app/automation/ScriptedPointerPlatform.h"
#include "app/autoplay/AutoplayHook.h"
#include "engine/audio/AudioBackend.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/WriteFileAtomically.h"
#include "engine/net/IoModule.h"
#include "engine/ui/UiModule.h"
#include "ui/WindowCommands.h"

namespace {

// A command line or input the run cannot start with.
constexpr int kExitUsage = 2;

// The platform in use, seen through what the loop and the input script need beyond Platform.
struct Backend {
    std::unique_ptr<engine::Platform> platform;
    std::function<float()> frameDelta;
    ScriptInput input;
};

std::optional<Backend> MakeBackend(const AppOptions& options) {
    if (options.headless) {
        auto p = std::make_unique<engine::HeadlessPlatform>(options.width > 0 ? options.width : 1920,
                                                            options.height > 0 ? options.height : 1080);
        engine::HeadlessPlatform* raw = p.get();
        ScriptInput input{[raw](bool held, glm::vec2 at) { raw->SetPointer(held, at); },
                          [raw] { raw->PressBack(); },
                          [raw](const std::string& path) { return raw->SaveScreenshot(path); },
                          {},
                          {},
                          {}};
        return Backend{std::move(p), [raw] { return raw->FrameDelta(); }, std::move(input)};
    }
    engine::SdlWindowOptions window;
    if (options.width > 0) window.width = options.width;
    if (options.height > 0) window.height = options.height;
    window.fullscreen = options.fullscreen;
    auto p = engine::SdlPlatform::Open(window);
    if (!p) return std::nullopt;
    engine::SdlPlatform* raw = p.get();
    ScriptInput input{{}, {}, [raw](const std::string& path) { return raw->SaveScreenshot(path); }, {}, {}, {}};
    if (options.inputScript.empty() && !AutoplayHook::Wanted(options))
        return Backend{std::move(p), [raw] { return raw->FrameDelta(); }, std::move(input)};
    // A script (or the autoplay) in a window takes over the pointer from the mouse.
    auto scripted = std::make_unique<ScriptedPointerPlatform>(std::move(p));
    ScriptedPointerPlatform* pointer = scripted.get();
    input.setPointer = [pointer](bool held, glm::vec2 at) { pointer->SetPointer(held, at); };
    input.pressBack = [pointer] { pointer->PressBack(); };
    return Backend{std::move(scripted), [raw] { return raw->FrameDelta(); }, std::move(input)};
}

// The frame times, one line a frame; false after an error log.
bool WriteFrameTimes(const std::string& path, const std::vector<std::pair<double, double>>& frameTimes) {
    std::string text;
    for (std::size_t i = 0; i < frameTimes.size(); ++i)
        text += std::to_string(i + 1) + ' ' + std::to_string(frameTimes[i].first) + ' ' +
                std::to_string(frameTimes[i].second) + '\n';
    std::string error;
    if (engine::WriteFileAtomically(path, text, error, engine::Target::Output)) return true;
    engine::Log::Error("The frame times cannot be written: ", error);
    return false;
}

}  // namespace

int RunApp(const AppOptions& options, const SceneSetup& setup, const SceneSetup& ahead) {
    // From the first line on, so that a dump shows the whole log of the run.
    std::optional<engine::LogCapture> logs;
    std::unique_ptr<ScriptFeed> feed;
    if (!options.inputScript.empty()) {
        logs.emplace(false);
        std::vector<std::string> errors;
        feed = ScriptFeed::Open(options.inputScript, errors);
        if (!feed) {
            for (const std::string& error : errors) engine::Log::Error(error);
            return ScriptRunner::kExitBadScript;
        }
    }

    engine::Application::SetHeadless(options.headless);
    if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
    const std::filesystem::path dataFolder = engine::Application::persistentDataPath();
    for (const std::string* output : {&options.screenshot, &options.frameTimes}) {
        if (output->empty()) continue;
        if (const std::string refusal = DataFolder::RefusalOfOutput(*output, dataFolder); !refusal.empty()) {
            engine::Log::Error(refusal);
            return kExitUsage;
        }
    }
    // Held to the end of the run; a second game on the folder stops here, before touching it.
    DataFolder::Lock::Refusal refusal = DataFolder::Lock::Refusal::None;
    std::string lockError;
    const std::optional<DataFolder::Lock> lock = DataFolder::Lock::Take(dataFolder, refusal, lockError);
    if (!lock) {
        engine::Log::Error(lockError);
        if (refusal == DataFolder::Lock::Refusal::Taken && !options.headless)
            engine::SdlPlatform::ShowMessage("快乐学习园", "游戏已经打开了。\n请先关掉另一个游戏窗口，再打开这一个。");
        return kExitUsage;
    }
    if (options.fresh) {
        std::string error;
        if (!DataFolder::Empty(dataFolder, error)) {
            engine::Log::Error("--fresh: ", error);
            return kExitUsage;
        }
    }
    DataFolder::Mark(dataFolder);

    int status = 0;
    {
        // Made before the backend, so that what `ahead` starts belongs to it while the window opens;
        // the display connected before that starts any thread (a failure is reported by the window).
        engine::Runtime runtime;
        if (!options.headless) engine::SdlPlatform::ConnectDisplay();
        if (ahead) ahead(options);
        std::optional<Backend> backend = MakeBackend(options);
        if (!backend) return 1;
        runtime.SetPlatform(std::move(backend->platform));
        // Headless runs keep the default recording backend: no sound device is opened.
        if (!options.headless) engine::AudioBackend::SetCurrent(std::make_unique<engine::SdlAudioBackend>());
        engine::RegisterUiComponents();
        engine::InstallUiPhases(runtime);
        engine::RegisterIoComponents();
        engine::InstallIoPhases(runtime);
        if (options.seed) engine::Random::Seed(*options.seed);
        if (setup) setup(options);
        std::unique_ptr<AutoplayHook> autoplay =
            AutoplayHook::Start(options, backend->input.setPointer, backend->input.pressBack);

        std::optional<ScriptRunner> script;
        if (feed) {
            backend->input.openWindow = WindowCommands::Open;
            backend->input.closeWindow = WindowCommands::Close;
            backend->input.refuseOutput = [dataFolder](const std::string& path) {
                return DataFolder::RefusalOfOutput(path, dataFolder);
            };
            script.emplace(std::move(feed), backend->input, *logs, std::cout);
        }
        using Clock = std::chrono::steady_clock;
        const Clock::time_point started = Clock::now();
        std::vector<std::pair<double, double>> frameTimes;  // start (s), wall time (ms)
        for (int frame = 1;; ++frame) {
            if (script) {
                if (auto end = script->BeforeFrame(runtime)) {
                    status = *end;
                    break;
                }
            }
            const float dt = backend->frameDelta();
            const Clock::time_point frameStart = Clock::now();
            runtime.Frame(dt);
            if (!options.frameTimes.empty())
                frameTimes.emplace_back(
                    std::chrono::duration<double>(frameStart - started).count(),
                    std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count());
            if (script) script->AfterFrame(dt);
            if (runtime.QuitRequested() || runtime.snapshot().quitRequested) break;
            if (options.frames > 0 && frame >= options.frames) break;
        }
        if (!options.frameTimes.empty() && !WriteFrameTimes(options.frameTimes, frameTimes) && status == 0)
            status = 1;
        if (autoplay && status == 0) status = autoplay->ExitStatus();
        if (!options.screenshot.empty()) {
            if (backend->input.saveScreenshot(options.screenshot))
                engine::Log::Info("Screenshot written to ", options.screenshot);
            else if (status == 0)
                status = 1;
        }
    }
    return status;
}
