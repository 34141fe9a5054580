// EffectsFixture: a headless host on the built content (its built-in templates and font), with
// "Canvas/UIClone" as the parent of what a test shows.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "BuiltGame.h"
#include "Screenshots.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Host.h"

class EffectsFixture : public ::testing::Test {
protected:
    EffectsFixture() {
        builtgame::UseBuiltContent(host_);
        uiClone_ = builtgame::AddWindowParent();
    }

    // <build>/screenshots/<file> of the current frame, checked against the plain way of drawing it.
    void SaveScreenshot(const std::string& file) {
        const std::filesystem::path dir = std::filesystem::path(KIDS_BUILD_DIR) / "screenshots";
        const glm::vec2 size = host_.screenSize();
        EXPECT_TRUE(SaveCheckedScreenshot(dir / file, static_cast<int>(size.x), static_cast<int>(size.y)));
    }

    engine::testing::Host host_;
    engine::GameObject* uiClone_ = nullptr;
};
