#include "DebugFixture.h"

#include "ads/AdsManager.h"
#include "debug/DebugManager.h"
#include "debug/DevHooks.h"
#include "debug/LogManager.h"
#include "engine/core/Application.h"
#include "engine/core/Device.h"
#include "engine/ui/Button.h"
#include "ui/UIManager.h"

DebugFixture::DebugFixture() {
    builtgame::UseBuiltContent(host_);
    builtgame::InstallPackagedContent();
    builtgame::AddWindowParent();
    UIManager::Instance().Reset();
    driver_ = builtgame::AddDriver();
    builtgame::RecordAudio();
    host_.Step();
}

DebugFixture::~DebugFixture() {
    DebugManager::Instance().Reset();
    LogManager::instance().Reset();
    AdsManager::Instance().Reset();
    DevHooks::SetResourceUpdate({});
    DevHooks::SetGallery({});
    engine::Device::SetCurrent(nullptr);
    UIManager::Instance().Reset();
    engine::Application::SetDataPath({});
}

engine::GameObject* DebugFixture::Window(std::string_view path) const {
    return host_.Find("Canvas/UIClone/" + std::string(path));
}

void DebugFixture::Tap(std::string_view path) {
    engine::GameObject* obj = Window(path);
    ASSERT_NE(obj, nullptr) << path;
    host_.Tap(host_.ScreenPosOf(obj));
}

void DebugFixture::Click(std::string_view path) {
    engine::GameObject* obj = Window(path);
    engine::Button* button = obj ? obj->GetComponent<engine::Button>() : nullptr;
    ASSERT_NE(button, nullptr) << path;
    button->onClick.Invoke();
}
