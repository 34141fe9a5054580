/*
 * Plays gestures as SetPointer calls with a frame wait after each, so a state lasts at least one
 * frame before the next replaces it. Tap, Drag and Hold end with the finger lifted, at the point
 * the release filter returns, or at the planned point when no filter is given.
 */
#include "autoplay/PointerGestures.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/Time.h"

namespace {

// Two frames at rest before lifting: an activity that measures the dragged piece (not the
// pointer) sees it where the finger lifts.
constexpr int kRestFrames = 2;

glm::vec2 Released(const PointerGestures::ReleaseFilter& release, glm::vec2 at) {
    return release ? release(at) : at;
}

}  // namespace

engine::Routine PointerGestures::Tap(AutoPointer& pointer, glm::vec2 at, ReleaseFilter release) {
    pointer.SetPointer(true, at);
    co_await engine::NextFrame{};
    pointer.SetPointer(false, Released(release, at));
    co_await engine::NextFrame{};
}

engine::Routine PointerGestures::Drag(AutoPointer& pointer, glm::vec2 from, std::function<glm::vec2()> to,
                                      float seconds, ReleaseFilter release) {
    pointer.SetPointer(true, from);
    co_await engine::NextFrame{};
    const double start = engine::Time::time();
    for (;;) {
        // With seconds at 0.4, a time of 0.1 s after the start gives t = 0.25, a quarter of the
        // way; zero or negative seconds skip the division and go straight to the target.
        const float t = seconds > 0.0f
                            ? std::min(1.0f, static_cast<float>(engine::Time::time() - start) / seconds)
                            : 1.0f;
        pointer.SetPointer(true, glm::mix(from, to(), t));
        co_await engine::NextFrame{};
        if (t >= 1.0f) break;
    }
    for (int i = 0; i < kRestFrames; ++i) {
        pointer.SetPointer(true, to());
        co_await engine::NextFrame{};
    }
    // Asked once more after the last wait, so the lift follows a target that moved during it.
    const glm::vec2 end = to();
    pointer.SetPointer(false, Released(release, end));
    co_await engine::NextFrame{};
}

engine::Routine PointerGestures::Hold(AutoPointer& pointer, glm::vec2 at, float seconds,
                                      ReleaseFilter release) {
    pointer.SetPointer(true, at);
    co_await engine::NextFrame{};
    co_await engine::WaitForSeconds{seconds};
    pointer.SetPointer(false, Released(release, at));
    co_await engine::NextFrame{};
}

engine::Routine PointerGestures::Frames(int count) {
    for (int i = 0; i < count; ++i) co_await engine::NextFrame{};
}
