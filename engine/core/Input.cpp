/*
 * Answers each input query straight from the current runtime's InputState, looked up anew on every
 * call, so nothing is cached here.
 */
#include "engine/core/Input.h"

#include "engine/core/Runtime.h"

namespace engine {
namespace {
InputState& State() {
    // Stands in while no runtime is current: nothing pressed, no touches. A multi-touch setting
    // written then stays in this object and does not reach a later runtime.
    static InputState fallback;
    Runtime* rt = Runtime::Current();
    return rt ? rt->input() : fallback;
}
}  // namespace

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && State().pointerDown;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && State().pointerHeld;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && State().pointerUp;
}
glm::vec3 Input::mousePosition() {
    glm::vec2 p = State().pointerPosition;
    return {p.x, p.y, 0.0f};
}
bool Input::GetKeyDown(KeyCode key) {
    return key == KeyCode::Back && State().backDown;
}
// The span views the state's own vector: use it within the frame, and copy touches to keep them.
std::span<const Touch> Input::touches() {
    return State().touches;
}
int Input::touchCount() {
    return static_cast<int>(State().touches.size());
}
bool Input::multiTouchEnabled() {
    return State().multiTouchEnabled;
}
void Input::SetMultiTouchEnabled(bool enabled) {
    State().multiTouchEnabled = enabled;
}

}  // namespace engine
