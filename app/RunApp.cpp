/*
 * Carries one run from the options to an exit status. Start checks the inputs, takes the data
 * folder, and makes the runtime, the backend and the scene; Frame steps the script and the runtime
 * once; Finish writes the results and tears the run down. They share AppRun::State, where the
 * backend is reduced to a few functions so that the loop and the script need not know which
 * platform is in use. Frame may follow only a Start that returned nothing, and must not be called
 * after Finish, which destroys the runtime. RunApp is the plain loop over these steps.
 */
#include "app/RunApp.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/automation/SceneDump.h"
#include "app/automation/ScriptRunner.h"
#include "app/automation/ScriptedPointerPlatform.h"
#include "app/autoplay/AutoplayHook.h"
#include "engine/audio/AudioBackend.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlPlatform.h"
#if defined(__EMSCRIPTEN__)
#include "engine/backend/web/WebPlatform.h"
#endif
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
    // Start moves this into the runtime. The functions beside it keep raw pointers to the same
    // object, so they must not be called once the platform is gone.
    std::unique_ptr<engine::Platform> platform;
    std::function<float()> frameDelta;
    // A function left empty is one this backend does not offer: in a plain window there is no
    // setPointer or pressBack.
    ScriptInput input;
};

// Picks one of three platforms: headless, the browser page or an SDL window. Nullopt means that
// the window could not be opened; the headless branch always gives a backend.
std::optional<Backend> MakeBackend(const AppOptions& options) {
    if (options.headless) {
        // Each side falls back by itself: a width of 800 alone gives an 800x1080 screen.
        auto p = std::make_unique<engine::HeadlessPlatform>(options.width > 0 ? options.width : 1920,
                                                            options.height > 0 ? options.height : 1080);
        // Headless pictures keep their asked size and are drawn at it unless a cap is asked for.
        if (!options.drawCap.empty()) p->SetDrawingCap(ParseSize(options.drawCap).value_or(glm::ivec2(0)));
        // Taken before the move below. Moving the unique_ptr leaves the object where it is, so the
        // pointer stays good.
        engine::HeadlessPlatform* raw = p.get();
        // The fields are filled by position, so the empty braces must stay for the finger function
        // to land in the last one. RestartScript sets openWindow, closeWindow and refuseOutput by
        // name.
        ScriptInput input{[raw](bool held, glm::vec2 at) { raw->SetPointer(held, at); },
                          [raw] { raw->PressBack(); },
                          [raw](const std::string& path) { return raw->SaveScreenshot(path); },
                          {},
                          {},
                          {},
                          [raw](int finger, bool held, glm::vec2 at) { raw->SetFinger(finger, held, at); }};
        return Backend{std::move(p), [raw] { return raw->FrameDelta(); }, std::move(input)};
    }
    engine::SdlWindowOptions window;
    // A side of 0 leaves the default of SdlWindowOptions in place.
    if (options.width > 0) window.width = options.width;
    if (options.height > 0) window.height = options.height;
    window.fullscreen = options.fullscreen;
#if defined(__EMSCRIPTEN__)
    // The page's canvas, its touches and the automation all speak canvas pixels: drawn at that size.
    window.drawingCap = glm::ivec2(0);
#endif
    // Comes after the browser's own setting, so an explicit --draw-cap wins there too. "0x0"
    // parses to a zero size, which means no cap.
    if (!options.drawCap.empty()) window.drawingCap = ParseSize(options.drawCap).value_or(window.drawingCap);
#if defined(__EMSCRIPTEN__)
    // In the browser the page's automation may drive the pointer at any time.
    auto web = engine::WebPlatform::Open(window);
    if (!web) return std::nullopt;
    // Two pointers are needed: this one for frame times and screenshots, and the wrapper's for the
    // pointer, fingers and back key.
    engine::WebPlatform* page = web.get();
    auto scriptedPage = std::make_unique<ScriptedPointerPlatform>(std::move(web));
    ScriptedPointerPlatform* pagePointer = scriptedPage.get();
    return Backend{std::move(scriptedPage), [page] { return page->FrameDelta(); },
                   ScriptInput{[pagePointer](bool held, glm::vec2 at) { pagePointer->SetPointer(held, at); },
                               [pagePointer] { pagePointer->PressBack(); },
                               [page](const std::string& path) { return page->window().SaveScreenshot(path); },
                               {},
                               {},
                               {},
                               [pagePointer](int finger, bool held, glm::vec2 at) {
                                   pagePointer->SetFinger(finger, held, at);
                               }}};
#endif
    auto p = engine::SdlPlatform::Open(window);
    if (!p) return std::nullopt;
    engine::SdlPlatform* raw = p.get();
    ScriptInput input{{}, {}, [raw](const std::string& path) { return raw->SaveScreenshot(path); }, {}, {}, {}, {}};
    // With neither a script nor autoplay the window is used unwrapped, and the mouse keeps the
    // pointer.
    if (options.inputScript.empty() && !AutoplayHook::Wanted(options))
        return Backend{std::move(p), [raw] { return raw->FrameDelta(); }, std::move(input)};
    // A script (or the autoplay) in a window takes over the pointer from the mouse.
    auto scripted = std::make_unique<ScriptedPointerPlatform>(std::move(p));
    // Only pointer, finger and back input go through the wrapper; the frame delta and screenshots
    // still come from the SDL platform inside it.
    ScriptedPointerPlatform* pointer = scripted.get();
    input.setPointer = [pointer](bool held, glm::vec2 at) { pointer->SetPointer(held, at); };
    input.pressBack = [pointer] { pointer->PressBack(); };
    input.setFinger = [pointer](int finger, bool held, glm::vec2 at) { pointer->SetFinger(finger, held, at); };
    return Backend{std::move(scripted), [raw] { return raw->FrameDelta(); }, std::move(input)};
}

// The frame times, one line a frame; false after an error log.
bool WriteFrameTimes(const std::string& path, const std::vector<std::pair<double, double>>& frameTimes) {
    std::string text;
    // Frames are numbered from 1 and to_string gives six decimals: a first entry of (0.5, 16.25)
    // becomes "1 0.500000 16.250000".
    for (std::size_t i = 0; i < frameTimes.size(); ++i)
        text += std::to_string(i + 1) + ' ' + std::to_string(frameTimes[i].first) + ' ' +
                std::to_string(frameTimes[i].second) + '\n';
    std::string error;
    if (engine::WriteFileAtomically(path, text, error, engine::Target::Output)) return true;
    engine::Log::Error("The frame times cannot be written: ", error);
    return false;
}

}  // namespace

// Members are destroyed from last to first. When Start fails and Finish never runs, the script and
// the autoplay still go before the runtime, and the data folder's lock is let go after it.
struct AppRun::State {
    AppOptions options;
    std::optional<DataFolder::Lock> dataLock;  // held for the whole run
    std::filesystem::path dataFolder;
    // Present only when Start was given a script or a feed; RestartScript relies on it.
    std::optional<engine::LogCapture> logs;
    std::unique_ptr<engine::Runtime> runtime;
    std::optional<Backend> backend;
    std::unique_ptr<AutoplayHook> autoplay;
    std::optional<ScriptRunner> script;
    std::ostream* syncOut = &std::cout;
    using Clock = std::chrono::steady_clock;
    // Set at the end of Start; the frame start times are counted from here.
    Clock::time_point started;
    std::vector<std::pair<double, double>> frameTimes;  // start (s), wall time (ms)
    int frame = 0;
};

AppRun::AppRun() : state_(std::make_unique<State>()) {}
// Defined here because the unique_ptr needs the complete State to delete it, and the header only
// declares that type.
AppRun::~AppRun() = default;

// The order matters: inputs are checked before the data folder is touched, the folder is locked
// before it is changed, and the runtime exists before the backend and the scene. A failure returns
// at once with its status and leaves the cleaning up to the destructor of State.
std::optional<int> AppRun::Start(const AppOptions& options, const SceneSetup& setup, const SceneSetup& ahead,
                                 std::unique_ptr<ScriptFeed> feed, std::ostream* syncOut) {
    State& s = *state_;
    s.options = options;
    if (syncOut) s.syncOut = syncOut;
    // From the first line on, so that a dump shows the whole log of the run.
    if (!options.inputScript.empty() || feed) {
        s.logs.emplace(false);
        std::vector<std::string> errors;
        // A feed handed in by the caller wins; the script file is opened only without one.
        if (!feed) feed = ScriptFeed::Open(options.inputScript, errors);
        if (!feed) {
            for (const std::string& error : errors) engine::Log::Error(error);
            return ScriptRunner::kExitBadScript;
        }
    }

    engine::Application::SetHeadless(options.headless);
    // Must come before the path is read back on the next line, which the lock and the output
    // checks use.
    if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
    s.dataFolder = engine::Application::persistentDataPath();
    // These files are written only in Finish, but a bad path is refused now rather than after a
    // long run.
    for (const std::string* output : {&options.screenshot, &options.frameTimes}) {
        if (output->empty()) continue;
        if (const std::string refusal = DataFolder::RefusalOfOutput(*output, s.dataFolder); !refusal.empty()) {
            engine::Log::Error(refusal);
            return kExitUsage;
        }
    }
    // A second game on the folder stops here, before touching it.
    DataFolder::Lock::Refusal refusal = DataFolder::Lock::Refusal::None;
    std::string lockError;
    s.dataLock = DataFolder::Lock::Take(s.dataFolder, refusal, lockError);
    if (!s.dataLock) {
        engine::Log::Error(lockError);
        // Someone who opened the game twice sees a message window; a headless run has only the log
        // line.
        if (refusal == DataFolder::Lock::Refusal::Taken && !options.headless)
            engine::SdlPlatform::ShowMessage("快乐学习园", "游戏已经打开了。\n请先关掉另一个游戏窗口，再打开这一个。");
        return kExitUsage;
    }
    // Done only with the lock taken, so a folder held by another game has already been refused and
    // is not emptied under it.
    if (options.fresh) {
        std::string error;
        if (!DataFolder::Empty(s.dataFolder, error)) {
            engine::Log::Error("--fresh: ", error);
            return kExitUsage;
        }
    }
    // After the emptying, which would delete the marker again.
    DataFolder::Mark(s.dataFolder);

    // Made before the backend, so that what `ahead` starts belongs to it while the window opens;
    // the display connected before that starts any thread.
    s.runtime = std::make_unique<engine::Runtime>();
    engine::Runtime& runtime = *s.runtime;
    if (!options.headless && !engine::SdlPlatform::ConnectDisplay()) return 1;
    if (ahead) ahead(options);
    s.backend = MakeBackend(options);
    if (!s.backend) return 1;
    // From here on the backend's platform pointer is null; its functions go on working on the
    // object the runtime was given.
    runtime.SetPlatform(std::move(s.backend->platform));
    // Headless runs keep the default recording backend: no sound device is opened.
    if (!options.headless) engine::AudioBackend::SetCurrent(std::make_unique<engine::SdlAudioBackend>());
    engine::RegisterUiComponents();
    engine::InstallUiPhases(runtime);
    engine::RegisterIoComponents();
    engine::InstallIoPhases(runtime);
    // Before the setup, so that random draws made while the scene is built repeat as well.
    if (options.seed) engine::Random::Seed(*options.seed);
    if (setup) setup(options);
    // Comes after the setup, so the scene's start objects exist. The result may be null, and
    // Finish tests for that.
    s.autoplay = AutoplayHook::Start(options, s.backend->input.setPointer, s.backend->input.pressBack);
    // Last of the parts, since the script needs the backend's input and the log capture.
    if (feed) RestartScript(std::move(feed));
    // Started after the setup, so the time spent building the scene is not part of the first
    // frame's start.
    s.started = State::Clock::now();
    return std::nullopt;
}

// Needs a run whose Start had a script or a feed, because the log capture dereferenced below is
// made only then.
void AppRun::RestartScript(std::unique_ptr<ScriptFeed> feed) {
    State& s = *state_;
    s.backend->input.openWindow = WindowCommands::Open;
    s.backend->input.closeWindow = WindowCommands::Close;
    // Holds its own copy of the folder path, so the check does not depend on the run's state.
    s.backend->input.refuseOutput = [folder = s.dataFolder](const std::string& path) {
        return DataFolder::RefusalOfOutput(path, folder);
    };
    s.script.reset();
    s.script.emplace(std::move(feed), s.backend->input, *s.logs, *s.syncOut);
}

bool AppRun::ScriptIdle() const {
    return !state_->script || state_->script->Idle();
}

std::optional<int> AppRun::Frame() {
    State& s = *state_;
    engine::Runtime& runtime = *s.runtime;
    // Counted before the script's step, so the first frame is 1.
    ++s.frame;
    if (s.script) {
        // A script that ends here ends the run without drawing another frame.
        if (auto end = s.script->BeforeFrame(runtime)) return end;
    }
    const float dt = s.backend->frameDelta();
    // Read after the delta, so the wall time covers runtime.Frame alone and not the work of the
    // script or of fetching the delta.
    const State::Clock::time_point frameStart = State::Clock::now();
    runtime.Frame(dt);
    if (!s.options.frameTimes.empty())
        s.frameTimes.emplace_back(
            std::chrono::duration<double>(frameStart - s.started).count(),
            std::chrono::duration<double, std::milli>(State::Clock::now() - frameStart).count());
    // Before the quit tests, so the script also gets its step after the last frame.
    if (s.script) s.script->AfterFrame(dt);
    if (runtime.QuitRequested() || runtime.snapshot().quitRequested) return 0;
    // The frame has already run: with --frames 3 the third call runs its frame and then returns 0.
    if (s.options.frames > 0 && s.frame >= s.options.frames) return 0;
    return std::nullopt;
}

// Only a status of 0 is ever replaced, so the first failure is the one reported and later steps
// cannot hide it. The outputs are attempted even when the run has failed.
int AppRun::Finish(int status) {
    State& s = *state_;
    // The write stands before the status test, so a failed run still gets its frame times.
    if (!s.options.frameTimes.empty() && !WriteFrameTimes(s.options.frameTimes, s.frameTimes) && status == 0)
        status = 1;
    if (s.autoplay && status == 0) status = s.autoplay->ExitStatus();
    // The hash and the screenshot need the live runtime and platform, so both come before the
    // resets below.
    if (s.options.sceneHash) std::cout << "scene hash " << SceneHash(*s.runtime) << std::endl;
    if (!s.options.screenshot.empty()) {
        if (s.backend->input.saveScreenshot(s.options.screenshot))
            engine::Log::Info("Screenshot written to ", s.options.screenshot);
        else if (status == 0)
            status = 1;
    }
    // The game's objects go with the runtime, before the backend's devices close.
    s.script.reset();
    // Goes before the runtime, as the functions it was started with point into the platform there.
    s.autoplay.reset();
    s.runtime.reset();
    return status;
}

// Valid only between a successful Start and Finish; outside that the pointer is null.
engine::Runtime& AppRun::runtime() {
    return *state_->runtime;
}

// Null when the run has neither a script nor a feed. The capture outlives Finish and goes with the
// AppRun.
const engine::LogCapture* AppRun::logs() const {
    return state_->logs ? &*state_->logs : nullptr;
}

int RunApp(const AppOptions& options, const SceneSetup& setup, const SceneSetup& ahead) {
    AppRun run;
    // A failed start skips Finish, so no screenshot, hash or frame times are produced.
    if (auto failed = run.Start(options, setup, ahead)) return *failed;
    for (;;) {
        if (auto end = run.Frame()) return run.Finish(*end);
    }
}
