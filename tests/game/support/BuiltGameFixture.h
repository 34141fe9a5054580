// BuiltGameFixture: the headless game on the real built content that the game suites build on:
// a fresh game state (windows, tables, cached assets, bundles), the packaged bundles in the host's
// fresh download folder and the packaged version file as the local one, the start scene with a
// driver that skips the start-up sequence, recorded audio, and one frame run. A suite adds its
// tables and modules in its own constructor; the helpers find, tap and picture what is on screen.
//
//   class FarmTest : public BuiltGameFixture {
//   protected:
//       FarmTest() { TableFarmOrWild::SetTable(); GameHost::Instance().AddModule(std::make_shared<GameManager>()); }
//   };
//   TEST_F(FarmTest, Something) { UIFarmOrWildController::Open(); Tap("UIFarmOrWild/Farm"); }
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "BuiltGame.h"
#include "core/GameDriver.h"
#include "host/GameHost.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Host.h"

class BuiltGameFixture : public ::testing::Test {
protected:
    BuiltGameFixture();
    ~BuiltGameFixture() override;

    // "UIMain/BtnStart" under "Canvas/UIClone"; null when missing.
    engine::GameObject* Window(std::string_view path) const;
    template <typename T>
    T* Controller(std::string_view window) const {
        engine::GameObject* obj = Window(window);
        return obj ? obj->GetComponent<T>() : nullptr;
    }
    // There, not being destroyed and active.
    bool IsOpen(std::string_view window) const;
    glm::vec2 ScreenPosOf(std::string_view path) const;
    glm::vec2 ScreenPosOf(const engine::GameObject* obj) const { return host_.ScreenPosOf(obj); }
    void Tap(std::string_view path);
    // Runs the button's listeners directly, for buttons that another window covers.
    void Click(std::string_view path);
    // Press at `from`, move to `to`, release there: three frames.
    void DragTo(glm::vec2 from, glm::vec2 to);
    void DragTo(const engine::Ref<engine::GameObject>& piece, glm::vec2 to) {
        DragTo(host_.ScreenPosOf(piece.Get()), to);
    }
    // Names of the clips played since the start of the test, in order.
    std::vector<std::string> PlayedClips() const;
    // How often the clip was played (any letter case: bundled clips carry lower-case names).
    int Played(std::string_view clip) const;
    int ErrorsContaining(std::string_view needle) {
        return host_.logs().Count(engine::LogLevel::Error, needle);
    }
    // Window objects under the window parent that are not being destroyed, in sibling (draw) order.
    std::vector<std::string> LiveWindows() const { return builtgame::LiveWindowObjects(host_); }
    // <build>/screenshots/<file> of the current frame at the host's screen size, checked against
    // the plain way of drawing it.
    void SaveScreenshot(const std::string& file);

    engine::testing::Host host_;
    engine::RecordingAudioBackend* audio_ = nullptr;
    engine::Ref<GameDriver> driver_;
};
