#include "ShellFixture.h"

#include <system_error>

#include "audio/AudioManager.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/core/Application.h"
#include "engine/core/Prefs.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "resources/PathManager.h"
#include "ui/UIManager.h"
#include "update/VersionManager.h"

namespace fs = std::filesystem;

ShellFixture::ShellFixture() {
    engine::Application::SetDataPath(KIDS_APP_DIR);
    engine::BuiltinResources::SetRoot(std::string(KIDS_APP_DIR) + "/Resources");
    engine::Prefs::Open((host_.dataDir() / "prefs.json").string());

    std::error_code error;
    const fs::path download = fs::path(PathManager::downLoadPath()) / PathManager::targetName;
    fs::create_directories(download, error);
    fs::copy(fs::path(KIDS_APP_DIR) / "StreamingAssets" / PathManager::targetName, download,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    EXPECT_FALSE(error) << "the built content is missing: build the `content` target (" << error.message()
                        << ")";
    VersionManager::Instance().InitImmediately();

    engine::GameObject* clone = engine::GameObject::Create("UIClone", host_.canvas(), true);
    clone->rectTransform()->SetAnchorMin({0.0f, 0.0f});
    clone->rectTransform()->SetAnchorMax({1.0f, 1.0f});
    clone->rectTransform()->SetSizeDelta({0.0f, 0.0f});
    UIManager::Instance().Reset();
    driver_ = engine::GameObject::Create("GameDriver")->AddComponent<QuietDriver>();
    audio_ = &engine::RecordingAudioBackend::Install();
    AudioManager::Instance().Init();
    host_.Step();
}

ShellFixture::~ShellFixture() {
    UIManager::Instance().Reset();
    engine::Application::SetDataPath({});
}

engine::GameObject* ShellFixture::Window(std::string_view path) const {
    return host_.Find("Canvas/UIClone/" + std::string(path));
}

glm::vec2 ShellFixture::ScreenPosOf(std::string_view path) const {
    engine::GameObject* obj = Window(path);
    EXPECT_NE(obj, nullptr) << path;
    return host_.ScreenPosOf(obj);
}

void ShellFixture::Tap(std::string_view path) {
    host_.Tap(ScreenPosOf(path));
}

void ShellFixture::Click(std::string_view path) {
    engine::GameObject* obj = Window(path);
    engine::Button* button = obj ? obj->GetComponent<engine::Button>() : nullptr;
    ASSERT_NE(button, nullptr) << path;
    button->onClick.Invoke();
}

std::vector<std::string> ShellFixture::PlayedClips() const {
    std::vector<std::string> names;
    for (const auto& play : audio_->plays()) names.push_back(play.clipName);
    return names;
}

std::vector<std::string> ShellFixture::WindowObjects() const {
    std::vector<std::string> names;
    if (engine::GameObject* parent = host_.Find("Canvas/UIClone"))
        for (const auto& child : parent->children())
            if (!child->IsDestroying()) names.push_back(child->name());
    return names;
}
