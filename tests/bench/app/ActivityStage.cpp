/*
 * Sets up a headless game once, then swaps windows on it by name. The constructor sets ready_ only
 * after its last step, and Open refuses to run without it. Open records the name in current_,
 * which IsOpen looks up in the scene.
 */
#include "host/GameHost.h"
#include "ActivityStage.h"

#include <memory>

#include "BuiltGame.h"
#include "core/GameManager.h"
#include "data/GameTables.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "ui/UIManager.h"
#include "update/VersionManager.h"

std::vector<std::string> ActivityStage::Windows() {
    std::vector<std::string> windows = GameManager::ActivityWindows();
    windows.emplace_back(kReward);
    return windows;
}

ActivityStage::ActivityStage() {
    builtgame::UseBuiltContent(host_);
    // A true result means failure: ready_ stays false.
    if (builtgame::InstallPackagedBundles()) return;
    VersionManager::Instance().InitImmediately();
    GameTables::LoadAll();
    builtgame::AddDriver();
    GameHost::Instance().AddModule(std::make_shared<GameManager>());
    builtgame::RecordAudio();
    // Seeded before the first step, so that frame already draws from a repeatable sequence.
    engine::Random::Seed(20240611);
    host_.Step();
    ready_ = true;
}

ActivityStage::~ActivityStage() {
    // Runs before host_ is destroyed, as members outlive the destructor body.
    engine::Application::SetDataPath({});
}

bool ActivityStage::Open(std::string_view window, float settleSeconds) {
    if (!ready_) return false;
    if (!current_.empty()) UIManager::Instance().CloseWindow(current_, true);
    // Stays set even if opening fails, so the next Open closes this name first.
    current_ = window;
    UIManager::Instance().OpenWindow(window, UIWindowType::Normal, UIWindowLayer::None);
    host_.StepSeconds(settleSeconds);
    return IsOpen();
}

bool ActivityStage::IsOpen() const {
    engine::GameObject* obj = host_.Find("Canvas/UIClone/" + current_);
    return obj && !obj->IsDestroying() && obj->activeInHierarchy();
}
