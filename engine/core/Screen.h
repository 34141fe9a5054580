// Screen: the size of the drawing surface in pixels, as the platform reported it this frame.
//
//   float aspect = float(engine::Screen::width()) / float(engine::Screen::height());
#pragma once

namespace engine {

class Screen {
public:
    static int width();   // 1920 without a runtime
    static int height();  // 1080 without a runtime
};

}  // namespace engine
