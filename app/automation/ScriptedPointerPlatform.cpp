/*
 * Each poll reads the real devices first, then lays the script's stored pointer, fingers and back
 * presses over the snapshot, so a setter's value shows from the next poll on.
 */
#include "app/automation/ScriptedPointerPlatform.h"

void ScriptedPointerPlatform::Poll(engine::InputSnapshot& input) {
    inner_->Poll(input);
    // A real finger or mouse that moves takes the pointer back from the script.
    const bool deviceChanged = input.pointerHeld != deviceHeld_ || input.pointerPosition != devicePointer_;
    deviceHeld_ = input.pointerHeld;
    devicePointer_ = input.pointerPosition;
    // The first poll has nothing to compare with, so a device that starts away from (0, 0) does
    // not cancel what the script set before it.
    if (deviceChanged && polled_) {
        scripted_ = scriptedFingers_ = false;
        fingers_ = {};
    }
    polled_ = true;
    if (scripted_) {
        input.pointerHeld = held_;
        input.pointerPosition = pointer_;
    }
    if (scriptedFingers_) input.fingers = fingers_.Poll();
    input.backPresses += backPresses_;
    backPresses_ = 0;
}

void ScriptedPointerPlatform::SetPointer(bool held, glm::vec2 screenPosition) {
    scripted_ = true;
    held_ = held;
    pointer_ = screenPosition;
}

void ScriptedPointerPlatform::SetFinger(int finger, bool held, glm::vec2 screenPosition) {
    scriptedFingers_ = true;
    fingers_.Set(finger, held, screenPosition);
}
