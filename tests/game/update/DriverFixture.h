// A headless host with a driver that skips the start-up sequence, and a frame loop that also
// advances the web requests until a condition holds.
#pragma once

#include <functional>

#include <gtest/gtest.h>

#include "core/GameDriver.h"
#include "engine/core/GameObject.h"
#include "engine/net/WebRequest.h"
#include "engine/testing/Host.h"

class QuietDriver : public GameDriver {
public:
    void Start() override {}
};

class DriverFixture : public ::testing::Test {
protected:
    DriverFixture() { driver_ = engine::GameObject::Create("GameDriver")->AddComponent<QuietDriver>(); }

    // Steps frames (polling requests in between) until `done` holds; false after `maxFrames`.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) return true;
            engine::WebRequest::PollAll(5);
            host_.Step();
        }
        return done();
    }

    engine::testing::Host host_;
    GameDriver* driver_ = nullptr;
};
