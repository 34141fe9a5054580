// NullPlatform: what a runtime uses until a backend is set: a 1920x1080 screen, no input, no drawing.
#pragma once

#include "engine/core/Platform.h"

namespace engine {

class NullPlatform : public Platform {
public:
    void Poll(InputSnapshot& input) override { input = InputSnapshot{}; }
    void Present(Runtime&) override {}
};

}  // namespace engine
