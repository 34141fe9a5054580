// ScriptedPlatform: a Platform whose input a test sets directly; draws nothing.
//
//   auto platform = std::make_unique<engine::testing::ScriptedPlatform>(1920, 1080);
//   platform->state.pointerHeld = true;  // the next Poll reports it
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Platform.h"

namespace engine::testing {

class ScriptedPlatform : public Platform {
public:
    ScriptedPlatform(int width, int height) {
        state.screenWidth = width;
        state.screenHeight = height;
    }
    // What the next Poll reports; backPresses are counted once.
    InputSnapshot state;

    void Poll(InputSnapshot& input) override {
        input = state;
        state.backPresses = 0;
    }
    void Present(Runtime&) override {}
    // Whether frames act as a window's, which never wait for the disk.
    bool paced = false;
    bool Paced() const override { return paced; }
    // The names of the pictures handed over to be made ready, in order.
    std::vector<std::string> prepared;
    void Prepare(const std::shared_ptr<Texture2D>& texture) override {
        if (texture) prepared.push_back(texture->name);
    }
};

}  // namespace engine::testing
