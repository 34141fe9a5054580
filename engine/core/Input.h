// Input: the primary pointer (mouse button 0 or the first touch) and the back key, as snapshot at
// the start of the current frame. Positions are screen pixels, origin bottom left.
//
//   if (engine::Input::GetMouseButtonDown(0)) Grab(engine::Input::mousePosition());
//   if (engine::Input::GetKeyDown(engine::KeyCode::Back)) CloseWindow();
//
// Only button 0 exists; other buttons read as never pressed.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Escape on the desktop and the Android back key are one key.
enum class KeyCode { Back = 1, Escape = Back };

// What the runtime derives from two consecutive platform snapshots.
struct InputState {
    bool pointerHeld = false;
    bool pointerDown = false;  // pressed this frame
    bool pointerUp = false;    // released this frame
    glm::vec2 pointerPosition{0.0f};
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
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
};

}  // namespace engine
