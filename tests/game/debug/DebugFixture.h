// DebugFixture: a headless game on the real built content (the built-in console and ad
// placeholder templates, the packaged bundles, "Canvas/UIClone", a driver without the start-up
// sequence, recorded audio), with the developer singletons forgotten after each test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "BuiltGame.h"
#include "engine/testing/Host.h"

class DebugFixture : public ::testing::Test {
protected:
    DebugFixture();
    ~DebugFixture() override;

    // "UIDebug/TextFps" under "Canvas/UIClone"; null when missing.
    engine::GameObject* Window(std::string_view path) const;
    void Tap(std::string_view path);
    // Runs the button's listeners directly.
    void Click(std::string_view path);

    engine::testing::Host host_;
    engine::Ref<GameDriver> driver_;
};
