/*
 * Turns scripted input into real frames: the input methods write into the platform's state, then
 * run a frame through Step, so by the time a call returns the runtime has already handled it.
 * StartRuntime builds the runtime and the optional scene objects, for both the constructor and
 * Restart. The platform belongs to the runtime and is reached through a raw pointer, which is
 * valid only while that runtime lives. Lookups go to the live scene each time, so nothing found is
 * cached across a restart.
 */
#include "engine/testing/Host.h"

#include <cmath>
#include <random>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/net/IoModule.h"
#include "engine/testing/ScriptedPlatform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScreenPosition.h"
#include "engine/ui/UiModule.h"

namespace engine::testing {

namespace {
// Tries random names until create_directories returns true, which it does only for a folder it has
// just made; a name already taken leads to another try, so two hosts never share a folder. After
// 100 failures the result is an empty path, which the destructor checks for.
std::filesystem::path MakeDataDir() {
    std::random_device rd;
    std::error_code ec;
    auto base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto dir = base / ("kids-host-" + std::to_string(rd()));
        if (std::filesystem::create_directories(dir, ec)) return dir;
    }
    Log::Error("Host: cannot make a data folder under ", base.string());
    return {};
}
}  // namespace

Host::Host() : Host(HostOptions{}) {}

// Members are built in the order they are declared, so the log capture is already in place when
// MakeDataDir may report an error.
Host::Host(HostOptions options) : options_(options), logs_(options.muteLog), dataDir_(MakeDataDir()) {
    StartRuntime();
}

void Host::Restart() {
    // The old runtime must end before the new one is built; assigning over it would let both exist
    // at once. Until StartRuntime sets it again, platform_ dangles.
    runtime_.reset();
    StartRuntime();
}

void Host::StartRuntime() {
    const HostOptions& options = options_;
    Application::SetPersistentDataPath(dataDir_.string());
    auto platform = std::make_unique<ScriptedPlatform>(options.width, options.height);
    // Taken before the move below, which leaves the local pointer null. A restart brings a new
    // platform, so held input is forgotten and the screen returns to the size in the options.
    platform_ = platform.get();
    runtime_ = std::make_unique<Runtime>(std::move(platform));
    RegisterUiComponents();
    RegisterIoComponents();
    InstallIoPhases(*runtime_);
    if (options.camera) {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->transform().SetPosition({0.0f, 0.0f, Camera::kDefaultZ});
        cam->AddComponent<Camera>();
    }
    if (options.canvas) {
        GameObject* canvas = GameObject::Create("Canvas", nullptr, true);
        canvas->AddComponent<Canvas>()->UpdateRootRect();
    }
    if (options.eventSystem) GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    // One frame so the screen size, the canvas and every query reflect the options from the start.
    Step();
}

Host::~Host() {
    // The runtime ends first, while its data path is still set and the folder still exists.
    runtime_.reset();
    Application::SetPersistentDataPath({});
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
}

void Host::SetScreenSize(int width, int height) {
    platform_->state.screenWidth = width;
    platform_->state.screenHeight = height;
    // The runtime reads the size at the next frame; run it so queries see the new size now.
    Step();
}

glm::vec2 Host::screenSize() const {
    return {static_cast<float>(platform_->state.screenWidth),
            static_cast<float>(platform_->state.screenHeight)};
}

void Host::Step(int frames) {
    for (int i = 0; i < frames; ++i) runtime_->Frame(kFrameSeconds);
}

void Host::StepSeconds(float seconds) {
    // The small tolerance stops float rounding from adding a frame when the time is a whole number
    // of frames. 0.5 s gives 30 frames, 0.02 s (1.2 frames) gives 2, and 0 gives 1.
    Step(std::max(1, static_cast<int>(std::ceil(seconds / kFrameSeconds - 1e-4f))));
}

void Host::Press(float x, float y) {
    platform_->state.pointerHeld = true;
    platform_->state.pointerPosition = {x, y};
    Step();
}

void Host::MoveTo(float x, float y) {
    // pointerHeld is left as it was, so this drags after a Press and merely moves the pointer
    // otherwise.
    platform_->state.pointerPosition = {x, y};
    Step();
}

void Host::Release(float x, float y) {
    platform_->state.pointerHeld = false;
    platform_->state.pointerPosition = {x, y};
    Step();
}

namespace {
FingerSample* FingerOf(InputSnapshot& state, int finger) {
    for (FingerSample& f : state.fingers)
        if (f.id == finger) return &f;
    return nullptr;
}
}  // namespace

void Host::Press(int finger, glm::vec2 p) {
    if (finger == 0) return Press(p);
    // A finger already listed is overwritten, so each id appears at most once in the list.
    if (FingerSample* f = FingerOf(platform_->state, finger))
        *f = {finger, p, true};
    else
        platform_->state.fingers.push_back({finger, p, true});
    Step();
}

void Host::MoveTo(int finger, glm::vec2 p) {
    if (finger == 0) return MoveTo(p);
    if (FingerSample* f = FingerOf(platform_->state, finger)) f->position = p;
    Step();
}

void Host::Release(int finger, glm::vec2 p) {
    if (finger == 0) return Release(p);
    if (FingerSample* f = FingerOf(platform_->state, finger)) *f = {finger, p, false};
    Step();
    // The sample stays for the frame above so that the runtime sees the finger lifted, and is
    // dropped only afterwards.
    std::erase_if(platform_->state.fingers, [finger](const FingerSample& f) { return f.id == finger; });
}

void Host::Tap(float x, float y) {
    Press(x, y);
    Release(x, y);
}

void Host::Drag(glm::vec2 from, glm::vec2 to, float seconds) {
    Press(from);
    int frames = std::max(1, static_cast<int>(std::round(seconds / kFrameSeconds)));
    // Starts at 1 because Press already spent a frame at `from`; the last step lands on `to`. The
    // default 0.25 s makes 15 moves, 17 frames with the press and release.
    for (int i = 1; i <= frames; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / frames));
    Release(to);
}

void Host::PressBack() {
    // A count, not a held state: the platform's Poll zeroes it after copying, so later frames
    // don't see the press again.
    ++platform_->state.backPresses;
    Step();
}

GameObject* Host::Find(std::string_view path) const {
    return runtime_->scene().Find(path);
}

glm::vec2 Host::ScreenPosOf(const GameObject* obj) const {
    return obj ? ScreenPosition(*obj) : glm::vec2(0.0f);
}

GameObject* Host::canvas() const {
    return Find("Canvas");
}

Camera* Host::camera() const {
    return Camera::main();
}

EventSystem* Host::eventSystem() const {
    GameObject* obj = Find("EventSystem");
    return obj ? obj->GetComponent<EventSystem>() : nullptr;
}

}  // namespace engine::testing
