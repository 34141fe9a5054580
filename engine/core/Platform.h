// Platform: what the runtime asks of a backend (headless or SDL) once per frame.
//
//   runtime.SetPlatform(std::make_unique<HeadlessPlatform>(1920, 1080));
//   while (!runtime.QuitRequested()) runtime.Frame(platform.FrameDelta());
//
// Frame() calls Poll() first (input snapshot), then runs the frame, then Present().
#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class Texture2D;
struct DrawList;

class Runtime;

// A finger on the screen other than the primary pointer. A backend reports a lifted finger once
// more with `held` false (where it was lifted), then no longer.
struct FingerSample {
    int id = 1;  // 1, 2...: the primary pointer is finger 0
    glm::vec2 position{0.0f};
    bool held = true;
};

// The raw input of one frame as the backend saw it. Positions are screen pixels, origin bottom left.
struct InputSnapshot {
    bool pointerHeld = false;        // finger 0: mouse button 0 or the first touch is down now
    glm::vec2 pointerPosition{0.0f};
    std::vector<FingerSample> fingers;  // the other fingers, each id once
    int backPresses = 0;             // Escape / Android back key presses since the last poll
    int screenWidth = 1920;
    int screenHeight = 1080;
    bool quitRequested = false;      // the window was closed
};

class Platform {
public:
    virtual ~Platform() = default;
    // Fills the snapshot for the coming frame. Backends that lose a press and release inside
    // one poll report the press this frame and the release the next.
    virtual void Poll(InputSnapshot& input) = 0;
    // Draws the frame that just ran (may do nothing).
    virtual void Present(Runtime& runtime) = 0;
    // Makes a picture ready to draw before the frame that first shows it (a window uploads it
    // now); nothing where nothing is drawn.
    virtual void Prepare(const std::shared_ptr<Texture2D>& texture) { (void)texture; }
    // Makes ready what drawing `list` takes (pictures at the size they are drawn, texts), ahead of
    // the frame that first shows it; nothing where nothing is drawn. False when a further call
    // (in a later frame) has more to make ready.
    virtual bool PrepareDrawing(const DrawList& list) {
        (void)list;
        return true;
    }
    // Frames are shown at the display's pace (a window), so no frame may wait for the disk: work
    // that does is left to a worker. Without (headless, tests) frames run back to back and may wait.
    virtual bool Paced() const { return false; }
};

}  // namespace engine
