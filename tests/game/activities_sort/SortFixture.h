// SortFixture: a headless game on the real built content for the sorting and looking activities:
// the packaged bundles in a fresh download folder, the animal tables loaded as the loading window
// loads them, "Canvas/UIClone", a driver with the rotation module (flights, the balloon, the
// hand-over) and recorded audio.
//
//   TEST_F(SortFixture, Something) { UIFarmOrWildController::Open(); auto* w =
//   Controller<UIFarmOrWildController>("UIFarmOrWild"); }
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "BuiltGame.h"
#include "core/GameDriver.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Host.h"

class SortFixture : public ::testing::Test {
protected:
    SortFixture();
    ~SortFixture() override;

    // An object under "Canvas/UIClone" ("UIFarmOrWild/Farm"); null when missing.
    engine::GameObject* Window(std::string_view path) const;
    template <typename T>
    T* Controller(std::string_view window) const {
        engine::GameObject* obj = Window(window);
        return obj ? obj->GetComponent<T>() : nullptr;
    }
    glm::vec2 ScreenPosOf(const engine::GameObject* obj) const { return host_.ScreenPosOf(obj); }
    // How often the clip was played (any letter case) since the start of the test.
    int Played(std::string_view clip) const;
    bool IsOpen(std::string_view window) const;
    int ErrorsContaining(std::string_view needle) {
        return host_.logs().Count(engine::LogLevel::Error, needle);
    }
    // Writes <build>/screenshots/<file> of the current frame at the host's screen size.
    void SaveScreenshot(const std::string& file);

    engine::testing::Host host_;
    engine::RecordingAudioBackend* audio_ = nullptr;
    engine::Ref<GameDriver> driver_;
};
