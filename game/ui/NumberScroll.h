// NumberScroll: counts the number on a text up (or down) to its sum over a few seconds, in the
// "###,###" form, easing out; a routine of the GameHost that ends with the text.
//
//   ScrollNumber(coinsText, 120, 1.0, engine::WeakCall(this, &UIAnimationController::Close));
#pragma once

#include <functional>

#include "engine/core/Routine.h"

namespace engine {
class Text;
}

// Counts the number on `TextNum` up by `AddValue` over `durationTime` seconds; `scrollOver` runs once
// at the end. A text that does not hold a number is logged and left as it is.
engine::RoutineHandle ScrollNumber(engine::Text* TextNum, double AddValue, double durationTime,
                                   std::function<void()> scrollOver = {});
