// Time: the clock of the current runtime, read anywhere during a frame.
//
//   transform().SetPosition(p + velocity * engine::Time::deltaTime());
//   engine::Time::SetTimeScale(0.0f);   // pauses scaled time: tweens, WaitForSeconds, deltaTime
//
// Inside FixedUpdate, deltaTime() is fixedDeltaTime(). Without a runtime every value is its default.
#pragma once

#include <cstdint>

namespace engine {

// What the runtime keeps; Time reads it. Sums are doubles so long runs keep their precision.
struct TimeState {
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    static float time();       // scaled seconds since the runtime started
    static float deltaTime();  // scaled seconds of this frame (fixedDeltaTime in FixedUpdate)
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);  // negative values are clamped to 0
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float fixedTime();
    static std::int64_t frameCount();  // frames begun so far (1 during the first frame)
    static float realtimeSinceStartup() { return unscaledTime(); }
};

}  // namespace engine
