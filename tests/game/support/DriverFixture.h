// DriverFixture: a headless host with a driver that skips the start-up sequence and nothing else
// of the game (no built content, no window parent), for the suites that drive the game's parts
// alone: modules, routines, timed waits, requests.
//
//   TEST_F(DriverFixture, Something) { GameHost::Instance().AddModule(...); EXPECT_TRUE(RunUntil([&] { ... })); }
#pragma once

#include <functional>

#include <gtest/gtest.h>

#include "core/GameDriver.h"
#include "host/GameHost.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Host.h"

// The real driver would open the loading window on its first frame; this one only hosts
// routines and the modules a test adds.
class QuietDriver : public GameDriver {
public:
    void Start() override {}
};

namespace builtgame {
// Steps frames, letting web requests advance, until `done` holds; false after `maxFrames`.
bool RunUntil(engine::testing::Host& host, const std::function<bool()>& done, int maxFrames = 600);
}  // namespace builtgame

class DriverFixture : public ::testing::Test {
protected:
    DriverFixture() { driver_ = engine::GameObject::Create("GameDriver")->AddComponent<QuietDriver>(); }

    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
        return builtgame::RunUntil(host_, done, maxFrames);
    }

    engine::testing::Host host_;
    GameDriver* driver_ = nullptr;
};
