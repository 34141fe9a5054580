/*
 * Reads and writes the clock through one accessor that picks the current runtime's state.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {
namespace {
TimeState& State() {
    // Values set without a runtime stay here and do not carry over to a runtime made later.
    static TimeState fallback;
    Runtime* rt = Runtime::Current();
    return rt ? rt->time() : fallback;
}
}  // namespace

float Time::time() {
    return static_cast<float>(State().time);
}
float Time::deltaTime() {
    const TimeState& s = State();
    return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledTime() {
    return static_cast<float>(State().unscaledTime);
}
float Time::unscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
float Time::timeScale() {
    return State().timeScale;
}
void Time::SetTimeScale(float scale) {
    State().timeScale = std::max(0.0f, scale);
}
float Time::fixedDeltaTime() {
    return State().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    // The floor keeps the step above zero; the fixed-step loop runs no steps for a step of zero.
    State().fixedDeltaTime = std::max(0.0001f, seconds);
}
float Time::fixedTime() {
    return static_cast<float>(State().fixedTime);
}
std::int64_t Time::frameCount() {
    return State().frameCount;
}

}  // namespace engine
