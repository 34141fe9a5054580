// AutoPointer: where the autoplay and the monkey send their finger: the same primary pointer and
// back key a person drives. The app connects it to its platform; whatever is set applies from the
// next frame's input on.
//
//   pointer.SetPointer(true, {960, 540});    // pressed (or still held) there from the next frame
//   pointer.SetPointer(false, {960, 540});   // lifted
//   pointer.PressBack();
#pragma once

#include <glm/vec2.hpp>

class AutoPointer {
public:
    virtual ~AutoPointer() = default;
    // Screen pixels, origin bottom left.
    virtual void SetPointer(bool held, glm::vec2 screenPosition) = 0;
    virtual void PressBack() = 0;
};
