// ScriptedPlatform: a Platform whose input a test sets directly; draws nothing.
//
//   auto platform = std::make_unique<engine::testing::ScriptedPlatform>(1920, 1080);
//   platform->state.pointerHeld = true;  // the next Poll reports it
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Platform.h"
#include "engine/core/DrawList.h"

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
    // What drawings were made ready ahead: the picture names and texts of their commands, in order.
    std::vector<std::string> preparedDrawing;
    bool PrepareDrawing(const DrawList& list) override {
        for (const DrawCommand& command : list.commands) {
            if (const auto* quad = std::get_if<QuadCommand>(&command); quad && quad->texture)
                preparedDrawing.push_back(quad->texture->name);
            if (const auto* text = std::get_if<TextCommand>(&command)) preparedDrawing.push_back(text->text);
        }
        return true;
    }
};

}  // namespace engine::testing
