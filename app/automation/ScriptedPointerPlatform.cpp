/*
 * Polls the real platform first, so that scripted pointer values overwrite its own, then adds the
 * pending back presses and clears them.
 */
#include "app/automation/ScriptedPointerPlatform.h"

void ScriptedPointerPlatform::Poll(engine::InputSnapshot& input) {
    inner_->Poll(input);
    if (scripted_) {
        input.pointerHeld = held_;
        input.pointerPosition = pointer_;
    }
    input.backPresses += backPresses_;
    backPresses_ = 0;
}

void ScriptedPointerPlatform::SetPointer(bool held, glm::vec2 screenPosition) {
    scripted_ = true;
    held_ = held;
    pointer_ = screenPosition;
}
