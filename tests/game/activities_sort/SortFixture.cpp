#include "SortFixture.h"

#include <cctype>
#include <filesystem>
#include <memory>
#include <system_error>

#include "audio/AudioManager.h"
#include "core/GameManager.h"
#include "data/TableAnimal.h"
#include "data/TableFarmOrWild.h"
#include "data/TableManager.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/core/Application.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/RectTransform.h"
#include "resources/PathManager.h"
#include "resources/ResourcesManager.h"
#include "ui/UIManager.h"
#include "update/VersionManager.h"

namespace fs = std::filesystem;

namespace {
void ForgetGameState() {
    UIManager::Instance().Reset();
    TableManager::Instance().Clear();
    ResourcesManager::Instance().dicCacheObject.clear();
    ResourcesManager::Instance().AssetBundleCache().Clear();
    engine::AssetBundle::UnloadAll();
}
}  // namespace

SortFixture::SortFixture() {
    engine::Application::SetDataPath(KIDS_APP_DIR);
    engine::BuiltinResources::SetRoot(std::string(KIDS_APP_DIR) + "/Resources");
    engine::Prefs::Open((host_.dataDir() / "prefs.json").string());
    ForgetGameState();

    std::error_code error;
    const fs::path download = fs::path(PathManager::downLoadPath()) / PathManager::targetName;
    fs::create_directories(download, error);
    fs::copy(fs::path(KIDS_APP_DIR) / "StreamingAssets" / PathManager::targetName, download,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    EXPECT_FALSE(error) << "the built content is missing: build the `content` target (" << error.message()
                        << ")";
    VersionManager::Instance().InitImmediately();
    TableAnimal::SetTable();
    TableFarmOrWild::SetTable();

    engine::GameObject* clone = engine::GameObject::Create("UIClone", host_.canvas(), true);
    clone->rectTransform()->SetAnchorMin({0.0f, 0.0f});
    clone->rectTransform()->SetAnchorMax({1.0f, 1.0f});
    clone->rectTransform()->SetSizeDelta({0.0f, 0.0f});
    driver_ = engine::GameObject::Create("GameDriver")->AddComponent<SortQuietDriver>();
    driver_->AddModule(std::make_shared<GameManager>());
    audio_ = &engine::RecordingAudioBackend::Install();
    AudioManager::Instance().Init();
    engine::Random::Seed(20240611);
    host_.Step();
}

SortFixture::~SortFixture() {
    ForgetGameState();
    engine::Application::SetDataPath({});
}

engine::GameObject* SortFixture::Window(std::string_view path) const {
    return host_.Find("Canvas/UIClone/" + std::string(path));
}

int SortFixture::Played(std::string_view clip) const {
    // Bundled clips carry their asset name, which is lower case.
    const auto lower = [](std::string_view text) {
        std::string out(text);
        for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    int count = 0;
    for (const auto& play : audio_->plays()) count += lower(play.clipName) == lower(clip) ? 1 : 0;
    return count;
}

bool SortFixture::IsOpen(std::string_view window) const {
    engine::GameObject* obj = Window(window);
    return obj && !obj->IsDestroying() && obj->activeSelf();
}

void SortFixture::SaveScreenshot(const std::string& file) {
    const fs::path dir = fs::path(KIDS_BUILD_DIR) / "screenshots";
    fs::create_directories(dir);
    const glm::vec2 size = host_.screenSize();
    engine::HeadlessPlatform screen(static_cast<int>(size.x), static_cast<int>(size.y));
    EXPECT_TRUE(screen.SaveScreenshot((dir / file).string())) << file;
}
