#include "app/RunApp.h"

#include <filesystem>
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiModule.h"

namespace {

// The platform in use, seen through what the loop needs beyond Platform.
struct Backend {
    std::unique_ptr<engine::Platform> platform;
    std::function<float()> frameDelta;
    std::function<bool(const std::string&)> saveScreenshot;
};

std::optional<Backend> MakeBackend(const AppOptions& options) {
    if (options.headless) {
        auto p = std::make_unique<engine::HeadlessPlatform>(options.width > 0 ? options.width : 1920,
                                                            options.height > 0 ? options.height : 1080);
        engine::HeadlessPlatform* raw = p.get();
        return Backend{std::move(p), [raw] { return raw->FrameDelta(); },
                       [raw](const std::string& path) { return raw->SaveScreenshot(path); }};
    }
    engine::SdlWindowOptions window;
    if (options.width > 0) window.width = options.width;
    if (options.height > 0) window.height = options.height;
    window.fullscreen = options.fullscreen;
    auto p = engine::SdlPlatform::Open(window);
    if (!p) return std::nullopt;
    engine::SdlPlatform* raw = p.get();
    return Backend{std::move(p), [raw] { return raw->FrameDelta(); },
                   [raw](const std::string& path) { return raw->SaveScreenshot(path); }};
}

void EmptyFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) return;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::filesystem::remove_all(entry.path(), ec);
        if (ec) engine::Log::Error("--fresh: cannot remove ", entry.path().string(), " (", ec.message(), ")");
    }
}

void MakeSceneRoots() {
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->transform().SetPosition({0.0f, 0.0f, engine::Camera::kDefaultZ});
    camera->AddComponent<engine::Camera>();
    engine::GameObject* canvas = engine::GameObject::Create("Canvas", nullptr, true);
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* uiClone = engine::GameObject::Create("UIClone", canvas, true);
    uiClone->rectTransform()->SetAnchorMin({0.0f, 0.0f});
    uiClone->rectTransform()->SetAnchorMax({1.0f, 1.0f});
    uiClone->rectTransform()->SetSizeDelta({0.0f, 0.0f});
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
}

}  // namespace

int RunApp(const AppOptions& options, const SceneSetup& setup) {
    engine::Application::SetHeadless(options.headless);
    if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
    if (options.fresh) EmptyFolder(engine::Application::persistentDataPath());

    std::optional<Backend> backend = MakeBackend(options);
    if (!backend) return 1;
    // Headless runs keep the default recording backend: no sound device is opened.
    if (!options.headless) engine::AudioBackend::SetCurrent(std::make_unique<engine::SdlAudioBackend>());

    bool screenshotFailed = false;
    {
        engine::Runtime runtime(std::move(backend->platform));
        engine::RegisterUiComponents();
        engine::InstallUiPhases(runtime);
        if (options.seed) engine::Random::Seed(*options.seed);
        MakeSceneRoots();
        if (setup) setup(options);

        for (int frame = 1;; ++frame) {
            const float dt = backend->frameDelta();
            engine::WebRequest::PollAll();
            runtime.Frame(dt);
            engine::AudioBackend::Current().Update(dt);
            if (runtime.QuitRequested() || runtime.snapshot().quitRequested) break;
            if (options.frames > 0 && frame >= options.frames) break;
        }
        if (!options.screenshot.empty()) {
            screenshotFailed = !backend->saveScreenshot(options.screenshot);
            if (!screenshotFailed) engine::Log::Info("Screenshot written to ", options.screenshot);
        }
    }
    engine::AudioBackend::SetCurrent(nullptr);
    return screenshotFailed ? 1 : 0;
}
