#include "ActivityStage.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "audio/AudioManager.h"
#include "core/GameDriver.h"
#include "core/GameManager.h"
#include "core/StartScene.h"
#include "data/GameTables.h"
#include "data/TableManager.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "resources/PathManager.h"
#include "resources/ResourcesManager.h"
#include "ui/UIManager.h"
#include "update/VersionManager.h"

namespace fs = std::filesystem;

namespace {

// The real driver would open the loading window on its first frame.
class StageDriver : public GameDriver {
public:
    void Start() override {}
};

void ForgetGameState() {
    UIManager::Instance().Reset();
    TableManager::Instance().Clear();
    ResourcesManager::Instance().dicCacheObject.clear();
    ResourcesManager::Instance().AssetBundleCache().Clear();
    engine::AssetBundle::UnloadAll();
}

}  // namespace

std::vector<std::string> ActivityStage::Windows() {
    std::vector<std::string> windows = GameManager::ActivityWindows();
    windows.emplace_back(kReward);
    return windows;
}

ActivityStage::ActivityStage() {
    engine::Application::SetDataPath(KIDS_APP_DIR);
    engine::BuiltinResources::SetRoot(std::string(KIDS_APP_DIR) + "/Resources");
    engine::Prefs::Open((host_.dataDir() / "prefs.json").string());
    ForgetGameState();

    std::error_code error;
    const fs::path download = fs::path(PathManager::downLoadPath()) / PathManager::targetName;
    fs::create_directories(download, error);
    fs::copy(fs::path(KIDS_APP_DIR) / "StreamingAssets" / PathManager::targetName, download,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    if (error) return;
    VersionManager::Instance().InitImmediately();
    GameTables::LoadAll();

    BuildStartScene<StageDriver>()->AddModule(std::make_shared<GameManager>());
    engine::RecordingAudioBackend::Install();
    AudioManager::Instance().Init();
    engine::Random::Seed(20240611);
    host_.Step();
    ready_ = true;
}

ActivityStage::~ActivityStage() {
    ForgetGameState();
    engine::Application::SetDataPath({});
}

bool ActivityStage::Open(std::string_view window, float settleSeconds) {
    if (!ready_) return false;
    if (!current_.empty()) UIManager::Instance().CloseWindow(current_, true);
    current_ = window;
    UIManager::Instance().OpenWindow(window, UIWindowType::Normal, UIWindowLayer::None);
    host_.StepSeconds(settleSeconds);
    return IsOpen();
}

bool ActivityStage::IsOpen() const {
    engine::GameObject* obj = host_.Find("Canvas/UIClone/" + current_);
    return obj && !obj->IsDestroying() && obj->activeInHierarchy();
}
