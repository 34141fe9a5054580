// Runtime: the running game world. It owns the scene, the platform, the clock, the random
// generator, the input state, the routines, the tweens and the engine's per-runtime services
// (bundles in memory, built-in cache, event systems, audio backend, preferences). The newest runtime is the
// current one (Runtime::Current(), used by GameObject::Create, Time, Input, Tween...) until it is destroyed.
//
//   engine::Runtime runtime(std::make_unique<MyPlatform>());
//   engine::GameObject::Create("Driver")->AddComponent<GameDriver>();
//   while (!runtime.QuitRequested()) runtime.Frame(1.0f / 60.0f);
//
// Frame(dt), in this order:
//   1. input: Platform::Poll, pointer down/up edges from consecutive snapshots, back key, screen
//   2. fixed steps: scaled time accumulates; each whole fixedDeltaTime (0.02 s) runs FixedUpdate
//      of started behaviours, then the FixedStep callbacks
//   3. Start of behaviours that have not started, then Update of every started one, both in
//      creation order. A behaviour that wakes while this phase runs starts on the next frame;
//      one that wakes in any other phase starts at the next Start pass (fixed step or phase 3).
//   4. UiEvents callbacks (the EventSystem)
//   5. Io callbacks: web requests and bundle loads are pumped, the audio backend's clock advances
//      (engine::InstallIoPhases), so a routine awaiting a request resumes in the frame it finished
//   6. routines waiting for a frame, a time, a condition or an awaitable resume
//   7. tweens advance by the scaled delta
//   8. Layout callbacks, BeforeRender callbacks, Platform::Present
//   9. EndOfFrame routines, then objects and components marked by Destroy are destroyed
// Exceptions thrown by behaviour callbacks, routines, tween callbacks and phase callbacks are
// logged as exceptions; the frame goes on.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/BehaviourSet.h"
#include "engine/core/Input.h"
#include "engine/core/Platform.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"

namespace engine {

enum class FramePhase { FixedStep, UiEvents, Io, Layout, BeforeRender };

class Runtime {
public:
    // Without a platform the runtime uses a NullPlatform (1920x1080, no input).
    Runtime();
    explicit Runtime(std::unique_ptr<Platform> platform);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current();

    void SetPlatform(std::unique_ptr<Platform> platform);
    Platform& platform() const { return *platform_; }

    void Frame(float deltaSeconds);

    // Callbacks the UI layer runs in a phase of every frame; returns an id for removal.
    int AddPhaseCallback(FramePhase phase, std::function<void()> callback);
    void RemovePhaseCallback(int id);

    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    Scene& scene() { return scene_; }
    const Scene& scene() const { return scene_; }
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    InputState& input() { return input_; }
    const InputState& input() const { return input_; }
    // The raw snapshot of this frame (screen size, pointer as the platform reported it).
    const InputSnapshot& snapshot() const { return snapshot_; }
    std::mt19937& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }
    TweenManager& tweens() { return tweens_; }
    BehaviourSet& behaviours() { return behaviours_; }
    // The engine state kept per runtime (see Services.h).
    Services& services() { return services_; }

    // Destroy(): done in phase 8 of the current frame.
    void DeferDestroy(GameObject& obj);
    void DeferDestroy(Component& component);

private:
    struct PhaseCallback {
        int id;
        FramePhase phase;
        std::function<void()> callback;
    };
    void PollInput();
    void RunFixedSteps();
    void RunPhase(FramePhase phase);
    void DestroyMarked();

    std::unique_ptr<Platform> platform_;
    Services services_;  // after the platform: a backend's state goes before the platform does
    TimeState time_;
    InputSnapshot snapshot_;
    InputState input_;
    std::map<int, glm::vec2> heldTouches_;  // the fingers reported held in the last frame
    std::mt19937 random_;
    BehaviourSet behaviours_;
    RoutineScheduler routines_;
    TweenManager tweens_;
    std::vector<PhaseCallback> phaseCallbacks_;
    int nextCallbackId_ = 1;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    bool quitRequested_ = false;
    double fixedAccumulator_ = 0.0;
    Scene scene_;  // last member: the scene dies first, while the rest still works
};

}  // namespace engine
