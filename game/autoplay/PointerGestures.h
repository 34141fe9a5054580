// PointerGestures: a finger's gestures as routines, one pointer state a frame, for the autoplay
// and the monkey. A routine sets the pointer for the next frame and waits that frame.
//
//   co_await PointerGestures::Tap(pointer, at);
//   co_await PointerGestures::Drag(pointer, from, [&] { return SeatPos(); }, 0.45f);
//
// The drop point of a drag is asked again every frame, so a moving target (a basket on a wheel)
// is followed; the finger rests on it for a couple of frames before it lifts.
#pragma once

#include <functional>

#include <glm/vec2.hpp>

#include "autoplay/AutoPointer.h"
#include "engine/core/Routine.h"

class PointerGestures {
public:
    PointerGestures() = delete;

    // Where a finger lifts: the point it was heading to, or somewhere safer.
    using ReleaseFilter = std::function<glm::vec2(glm::vec2)>;

    // Pressed on one frame, lifted on the next.
    static engine::Routine Tap(AutoPointer& pointer, glm::vec2 at, ReleaseFilter release = {});
    // Pressed at `from`, moved along the line to `to()` over `seconds`, lifted there.
    static engine::Routine Drag(AutoPointer& pointer, glm::vec2 from, std::function<glm::vec2()> to,
                                float seconds, ReleaseFilter release = {});
    // Pressed and held still for `seconds`.
    static engine::Routine Hold(AutoPointer& pointer, glm::vec2 at, float seconds,
                                ReleaseFilter release = {});
    // Waits this many frames with the pointer as it is.
    static engine::Routine Frames(int count);
};
