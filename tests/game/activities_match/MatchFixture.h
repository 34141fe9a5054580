// MatchFixture: the built game (BuiltGameFixture) plus the animal-shape and colour tables, loaded
// as the loading window does, and GameManager (so pieces fly and the rotation hands over), for the
// animal-shape and colour-matching activities.
//
//   TEST_F(MatchFixture, Something) { OpenThroughRotation("UIMatchColor"); DragTo(from, to); }
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "BuiltGameFixture.h"
#include "activities/ActivityDrag.h"
#include "core/GameManager.h"
#include "engine/core/GameObject.h"

// World positions equal but for float rounding through the parents' transforms.
inline ::testing::AssertionResult Near(glm::vec3 a, glm::vec3 b, float tolerance = 1e-4f) {
    const glm::vec3 d = a - b;
    if (d.x * d.x + d.y * d.y + d.z * d.z <= tolerance * tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

class MatchFixture : public BuiltGameFixture {
protected:
    MatchFixture();

    // Opens the activity as the rotation does, so that the finish hand-over closes it.
    void OpenThroughRotation(std::string_view window);
    // Where the drag step sees the object.
    static glm::vec2 DragScreenPos(const engine::GameObject* obj) { return ActivityDrag::ScreenPos(*obj); }
    // The source template of `window`, to be altered and handed to UseTemplate.
    static nlohmann::json SourceTemplate(std::string_view window);
    // `tree` becomes the window's template, as if its bundle held it.
    void UseTemplate(std::string_view window, const nlohmann::json& tree);
    // Checked pictures of the screen as it is now, in <build>/screenshots/<window>[_4x3|_21x9].png.
    void SaveScreenshots(const std::string& window);

    std::shared_ptr<GameManager> games_;
};
