// A headless host with a driver that skips the start-up sequence.
#pragma once

#include <gtest/gtest.h>

#include "core/GameDriver.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Host.h"

class QuietDriver : public GameDriver {
public:
    void Start() override {}
};

class DriverFixture : public ::testing::Test {
protected:
    DriverFixture() { driver_ = engine::GameObject::Create("GameDriver")->AddComponent<QuietDriver>(); }

    engine::testing::Host host_;
    GameDriver* driver_ = nullptr;
};
