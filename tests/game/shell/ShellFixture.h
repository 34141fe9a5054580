// ShellFixture: a headless game on the real built content: the packaged bundles copied into a
// fresh download folder, the packaged version file as the local one, "Canvas/UIClone", a driver
// that skips the start-up sequence, audio initialised and recorded.
//
//   TEST_F(ShellFixture, Something) { UIMainController::Open(); host_.Tap(ScreenPosOf("UIMain/BtnSet")); }
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "BuiltGame.h"
#include "core/GameDriver.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Host.h"
#include "engine/ui/Button.h"

class ShellFixture : public ::testing::Test {
protected:
    ShellFixture();
    ~ShellFixture() override;

    // "UIMain/BtnStart" under "Canvas/UIClone"; null when missing.
    engine::GameObject* Window(std::string_view path) const;
    glm::vec2 ScreenPosOf(std::string_view path) const;
    void Tap(std::string_view path);
    // Runs the button's listeners directly, for buttons that another window covers.
    void Click(std::string_view path);
    // Names of the clips played since the start of the test, in order.
    std::vector<std::string> PlayedClips() const;
    // The names of the window objects under the window parent, in sibling (draw) order.
    std::vector<std::string> WindowObjects() const;

    engine::testing::Host host_;
    engine::RecordingAudioBackend* audio_ = nullptr;
    engine::Ref<GameDriver> driver_;
};
