// Input: the pointers and the back key, as snapshot at the start of the current frame. Positions
// are screen pixels, origin bottom left.
//
//   if (engine::Input::GetMouseButtonDown(0)) Grab(engine::Input::mousePosition());
//   for (const engine::Touch& t : engine::Input::touches())
//       if (t.phase == engine::TouchPhase::Began) Grab(t.fingerId, t.position);
//   if (engine::Input::GetKeyDown(engine::KeyCode::Back)) CloseWindow();
//
// The primary pointer is finger 0: the mouse, or the first finger that touches while no other
// holds it (it stays finger 0 until it lifts). The mouse-button calls read finger 0 only; only
// button 0 exists, other buttons read as never pressed. touches() has every finger, 0 included,
// that is down, held or lifted in this frame; with multi-touch switched off, finger 0 only.
#pragma once

#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Escape on the desktop and the Android back key are one key.
enum class KeyCode { Back = 1, Escape = Back };

enum class TouchPhase {
    Began,       // down in this frame
    Moved,       // held, and moved since the last frame
    Stationary,  // held where it was
    Ended        // lifted in this frame, at `position`
};

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    TouchPhase phase = TouchPhase::Began;
    bool held() const { return phase != TouchPhase::Ended; }
};

// What the runtime derives from two consecutive platform snapshots.
struct InputState {
    bool pointerHeld = false;
    bool pointerDown = false;  // pressed this frame
    bool pointerUp = false;    // released this frame
    glm::vec2 pointerPosition{0.0f};
    std::vector<Touch> touches;  // by finger id
    bool backDown = false;
    bool multiTouchEnabled = true;
};

class Input {
public:
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec3 mousePosition();  // z is 0
    static bool GetKeyDown(KeyCode key);
    static std::span<const Touch> touches();
    static int touchCount();
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
};

}  // namespace engine
