// MatchFixture: the animal-shape and colour-matching activities on the real built content: the
// packaged bundles in a fresh download folder, the tables loaded as the loading window does, a
// driver running GameManager (so pieces fly and the rotation hands over), audio recorded.
//
//   TEST_F(MatchFixture, Something) { OpenThroughRotation("UIMatchColor"); DragTo(from, to); }
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "BuiltGame.h"
#include "activities/ActivityDrag.h"
#include "core/GameDriver.h"
#include "core/GameManager.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Host.h"

// World positions equal but for float rounding through the parents' transforms.
inline ::testing::AssertionResult Near(glm::vec3 a, glm::vec3 b, float tolerance = 1e-4f) {
    const glm::vec3 d = a - b;
    if (d.x * d.x + d.y * d.y + d.z * d.z <= tolerance * tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

class MatchFixture : public ::testing::Test {
protected:
    MatchFixture();
    ~MatchFixture() override;

    // Opens the activity as the rotation does, so that the finish hand-over closes it.
    void OpenThroughRotation(std::string_view window);
    // "UIMatchColor/BoySeat" under "Canvas/UIClone"; null when missing.
    engine::GameObject* Window(std::string_view path) const;
    // Where the drag step sees the object.
    static glm::vec2 ScreenPosOf(const engine::GameObject* obj) { return ActivityDrag::ScreenPos(*obj); }
    // Press at `from`, move to `to`, release there: three frames.
    void DragTo(glm::vec2 from, glm::vec2 to);
    int Plays(std::string_view clip) const;
    int Errors(std::string_view needle) { return host_.logs().Count(engine::LogLevel::Error, needle); }
    // Window objects under the window parent that are not being destroyed.
    std::vector<std::string> LiveWindows() const;
    // The source template of `window`, to be altered and handed to UseTemplate.
    static nlohmann::json SourceTemplate(std::string_view window);
    // `tree` becomes the window's template, as if its bundle held it.
    void UseTemplate(std::string_view window, const nlohmann::json& tree);
    // Pictures of the screen as it is now, in <build>/screenshots/<window>[_4x3|_21x9].png.
    void SaveScreenshot(const std::string& window);

    engine::testing::Host host_;
    engine::RecordingAudioBackend* audio_ = nullptr;
    engine::Ref<GameDriver> driver_;
    std::shared_ptr<GameManager> games_;
};
