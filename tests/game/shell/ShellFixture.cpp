/*
 * Sets up a game on the built content for each test and gives the tests short ways to find, tap
 * and listen. The content and the window parent are in place before the driver is added, and the
 * audio recorder before the first frame runs.
 */
#include "ShellFixture.h"

#include "engine/core/Application.h"
#include "engine/ui/Button.h"
#include "ui/UIManager.h"

ShellFixture::ShellFixture() {
    builtgame::UseBuiltContent(host_);
    builtgame::InstallPackagedContent();
    builtgame::AddWindowParent();
    UIManager::Instance().Reset();
    driver_ = builtgame::AddDriver();
    audio_ = builtgame::RecordAudio();
    host_.Step();
}

ShellFixture::~ShellFixture() {
    // The manager is a singleton that outlives the fixture. Without this its record of open
    // windows would reach into the next test.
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
    // A missing object and an object without a Button both end as null, so the one check below
    // covers the two.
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
    return builtgame::LiveWindowObjects(host_);
}
