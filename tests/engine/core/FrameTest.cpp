/*
 * Drives whole frames through a Runtime and checks what a frame does: the order of its phases,
 * fixed steps, clocks, and pointer and finger edges. Input enters through a fake platform whose
 * next snapshot the test edits between frames; Poll hands it over and the test then reads the
 * static Input, Time and Screen functions. For ordering, the platform, a behaviour, a routine, a
 * tween and phase callbacks all append to one shared trace. A Runtime must be alive before objects
 * are created or those static functions are used. The random draws are checked here too.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Recorder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

using engine::GameObject;
using enginetest::Trace;

namespace {

// Replaces the real platform. The runtime owns it, while the trace belongs to the test and must
// outlive both.
class TracingPlatform : public engine::Platform {
public:
    explicit TracingPlatform(Trace* trace) : trace_(trace) {}
    engine::InputSnapshot next;
    void Poll(engine::InputSnapshot& input) override {
        trace_->push_back("poll");
        input = next;
        // Back presses are a count, so they are cleared once handed over; otherwise each later
        // poll would deliver the same press again. The other fields describe a state and stay
        // until the test changes them.
        next.backPresses = 0;
    }
    void Present(engine::Runtime&) override { trace_->push_back("present"); }

private:
    Trace* trace_;
};

class Phases : public engine::Behaviour {
public:
    explicit Phases(Trace* trace) : trace_(trace) {}
    void FixedUpdate() override { trace_->push_back("fixed"); }
    void Start() override { trace_->push_back("start"); }
    void Update() override { trace_->push_back("update"); }
    void OnDestroy() override { trace_->push_back("destroyed"); }

private:
    Trace* trace_;
};

// Loops without end, so it is parked at one of the two awaits whenever a frame is not resuming it.
// The trace comes in as a pointer, which the coroutine copies into its own state, because the
// coroutine lives on after this call returns.
engine::Routine Waiter(Trace* trace) {
    for (;;) {
        co_await engine::NextFrame{};
        trace->push_back("routine");
        co_await engine::EndOfFrame{};
        trace->push_back("endOfFrame");
    }
}

TEST(Frame, PhasesRunInTheDocumentedOrder) {
    // Declared before the runtime, so it is still there while the runtime tears down the platform
    // and components that point to it.
    Trace trace;
    auto platform = std::make_unique<TracingPlatform>(&trace);
    engine::Runtime runtime(std::move(platform));
    runtime.AddPhaseCallback(engine::FramePhase::FixedStep, [&] { trace.push_back("fixedCallback"); });
    runtime.AddPhaseCallback(engine::FramePhase::UiEvents, [&] { trace.push_back("ui"); });
    runtime.AddPhaseCallback(engine::FramePhase::Io, [&] { trace.push_back("io"); });
    runtime.AddPhaseCallback(engine::FramePhase::Layout, [&] { trace.push_back("layout"); });
    runtime.AddPhaseCallback(engine::FramePhase::BeforeRender, [&] { trace.push_back("beforeRender"); });
    GameObject* obj = GameObject::Create("Obj");
    auto* phases = obj->AddComponent<Phases>(&trace);
    phases->StartRoutine(Waiter(&trace));
    engine::Tween::Value(
        0, 1, 10.0f, [&](float) { trace.push_back("tween"); }, obj);

    // The first frame also carries the one-off "start", so its trace is thrown away and the second
    // frame is the one compared. At 0.02 seconds, the fixed step's length, the compared frame
    // holds exactly one fixed step.
    runtime.Frame(0.02f);
    trace.clear();
    runtime.Frame(0.02f);
    // Destruction is deferred: this call comes before the comparison, yet "destroyed" must not be
    // in the trace. It shows up as the last entry of the next frame.
    GameObject::Destroy(obj);
    EXPECT_EQ(trace, (Trace{"poll", "fixed", "fixedCallback", "update", "ui", "io", "routine", "tween",
                            "layout", "beforeRender", "present", "endOfFrame"}));
    trace.clear();
    runtime.Frame(0.0f);
    EXPECT_EQ(trace.back(), "destroyed");
}

TEST(Frame, FixedStepsFollowTheScaledAccumulator) {
    struct Case {
        float timeScale;
        std::vector<float> deltas;
        int expectedSteps;
    };
    // Steps are the whole multiples of 0.02 in the summed, scaled time, and the remainder carries
    // over. Two frames of 0.05 give 2 steps with 0.01 left, then 3 from 0.06, so 5 in all. At half
    // speed, 0.04 twice adds up to 0.04, which is 2 steps.
    const Case cases[] = {
        {1.0f, {0.05f}, 2},        {1.0f, {0.05f, 0.05f}, 5}, {1.0f, {1.0f / 60, 1.0f / 60, 1.0f / 60}, 2},
        {0.5f, {0.04f, 0.04f}, 2}, {0.0f, {1.0f}, 0},         {1.0f, {0.0199f}, 0},
    };
    for (const Case& c : cases) {
        Trace trace;
        engine::Runtime runtime;
        auto* rec = GameObject::Create("Obj")->AddComponent<enginetest::Recorder>(&trace, "r");
        // Off by default in Recorder, so without this no fixed step would be traced.
        rec->recordFixed = true;
        engine::Time::SetTimeScale(c.timeScale);
        for (float dt : c.deltas) runtime.Frame(dt);
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "r.FixedUpdate"), c.expectedSteps)
            << "timeScale " << c.timeScale << ", frames " << c.deltas.size();
    }
}

TEST(Frame, TimeAdvancesScaledAndUnscaled) {
    engine::Runtime runtime;
    engine::Time::SetTimeScale(0.5f);
    runtime.Frame(0.1f);
    runtime.Frame(0.1f);
    EXPECT_EQ(engine::Time::frameCount(), 2);
    // Two frames of 0.1 at half speed: 0.2 unscaled and 0.1 scaled. The fixed step length stays at
    // 0.02 whatever the scale.
    EXPECT_FLOAT_EQ(engine::Time::time(), 0.1f);
    EXPECT_FLOAT_EQ(engine::Time::unscaledTime(), 0.2f);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
}

TEST(Frame, PointerEdgesComeFromConsecutiveSnapshots) {
    Trace unused;
    auto owned = std::make_unique<TracingPlatform>(&unused);
    // Taken before the move, since the runtime owns the platform from then on. The pointer is good
    // for as long as the runtime lives.
    TracingPlatform* platform = owned.get();
    engine::Runtime runtime(std::move(owned));
    struct Step {
        bool held;
        bool down, hold, up;
    };
    // Down is true just on the frame where held turns from false to true, up on the one where it
    // turns back. Hold follows held itself, so it is already false on the up frame.
    const Step steps[] = {{false, false, false, false},
                          {true, true, true, false},
                          {true, false, true, false},
                          {false, false, false, true},
                          {false, false, false, false}};
    for (const Step& s : steps) {
        platform->next.pointerHeld = s.held;
        platform->next.pointerPosition = {12, 34};
        runtime.Frame(0.016f);
        EXPECT_EQ(engine::Input::GetMouseButtonDown(0), s.down);
        EXPECT_EQ(engine::Input::GetMouseButton(0), s.hold);
        EXPECT_EQ(engine::Input::GetMouseButtonUp(0), s.up);
        EXPECT_FALSE(engine::Input::GetMouseButton(1));
    }
    EXPECT_EQ(engine::Input::mousePosition(), glm::vec3(12, 34, 0));
    // One press must show as a key down for a single frame, so the second Frame below has to see
    // it gone.
    platform->next.backPresses = 1;
    platform->next.screenWidth = 800;
    runtime.Frame(0.016f);
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
    EXPECT_EQ(engine::Screen::width(), 800);
    runtime.Frame(0.016f);
    EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::Back));
}

// Every finger gets its own edges; finger 0 is also the primary pointer. A bad id (negative, twice)
// is left out; a finger no longer reported ends where it was.
TEST(Frame, EachFingerHasItsOwnEdges) {
    Trace unused;
    auto owned = std::make_unique<TracingPlatform>(&unused);
    TracingPlatform* platform = owned.get();
    engine::Runtime runtime(std::move(owned));
    using P = engine::TouchPhase;
    using engine::FingerSample;
    struct Step {
        bool primaryHeld;
        std::vector<FingerSample> fingers;
        std::vector<std::pair<int, P>> touches;
        glm::vec2 lastAt;  // where the last touch is
    };
    // Finger 0 comes from the primary pointer, which stays at 12, 34, so in the second row it is
    // Stationary. Finger 1 ends at 70, 60 because its final sample is reported with held false. In
    // the fifth row id -1 is dropped and the first sample for id 2 wins, giving 5, 5 and not 9, 9.
    // The sixth row reports no finger, so 2 ends at its last known place.
    const Step steps[] = {
        {true, {}, {{0, P::Began}}, {12, 34}},
        {true, {{1, {50, 60}, true}}, {{0, P::Stationary}, {1, P::Began}}, {50, 60}},
        {false, {{1, {55, 60}, true}}, {{0, P::Ended}, {1, P::Moved}}, {55, 60}},
        {false, {{1, {70, 60}, false}}, {{1, P::Ended}}, {70, 60}},
        {false, {{-1, {1, 1}, true}, {2, {5, 5}, true}, {2, {9, 9}, true}}, {{2, P::Began}}, {5, 5}},
        {false, {}, {{2, P::Ended}}, {5, 5}},
        {false, {}, {}, {0, 0}},
    };
    for (const Step& s : steps) {
        platform->next.pointerHeld = s.primaryHeld;
        platform->next.pointerPosition = {12, 34};
        platform->next.fingers = s.fingers;
        runtime.Frame(0.016f);
        const auto touches = engine::Input::touches();
        ASSERT_EQ(touches.size(), s.touches.size());
        for (std::size_t i = 0; i < touches.size(); ++i) {
            EXPECT_EQ(touches[i].fingerId, s.touches[i].first);
            EXPECT_EQ(touches[i].phase, s.touches[i].second) << "finger " << touches[i].fingerId;
        }
        // The last row has no touches, and back() on an empty sequence is undefined.
        if (!touches.empty()) {
            EXPECT_EQ(touches.back().position, s.lastAt);
        }
    }
    // Switched off while finger 1 is held: it is lifted once, then not seen.
    platform->next.fingers = {{1, {5, 5}, true}};
    // The finger has to be seen as held for one frame before the switch, or there would be nothing
    // to lift. The primary pointer is already up, so finger 1 is the sole touch counted below.
    runtime.Frame(0.016f);
    engine::Input::SetMultiTouchEnabled(false);
    runtime.Frame(0.016f);
    ASSERT_EQ(engine::Input::touchCount(), 1);
    EXPECT_EQ(engine::Input::touches()[0].phase, P::Ended);
    runtime.Frame(0.016f);
    EXPECT_EQ(engine::Input::touchCount(), 0) << "only finger 0 counts without multi-touch";
}

TEST(Frame, PhaseCallbackCanBeRemovedAndQuitIsRequested) {
    engine::Runtime runtime;
    int calls = 0;
    int id = runtime.AddPhaseCallback(engine::FramePhase::Layout, [&] { ++calls; });
    runtime.Frame(0.01f);
    // The id returned on adding is the handle for removal; the second frame must leave the count
    // at 1.
    runtime.RemovePhaseCallback(id);
    runtime.Frame(0.01f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(runtime.QuitRequested());
    runtime.RequestQuit();
    EXPECT_TRUE(runtime.QuitRequested());
}

TEST(RandomDraws, RepeatFromTheSeedAndStayInRange) {
    engine::Runtime runtime;
    engine::Random::Seed(7);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(engine::Random::Range(0, 4));
    // Seeding again with the same number restarts the sequence, so the next 50 draws must match
    // the recorded ones.
    engine::Random::Seed(7);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(engine::Random::Range(0, 4), first[static_cast<size_t>(i)]);
    for (int i = 0; i < 200; ++i) {
        int n = engine::Random::Range(-3, 3);
        // The integer range leaves out its upper end, -3 to 2 here, while the float range below
        // may return its upper end.
        EXPECT_TRUE(n >= -3 && n < 3);
        float x = engine::Random::Range(2.0f, 5.0f);
        EXPECT_TRUE(x >= 2.0f && x <= 5.0f);
    }
    // An empty integer range gives back its lower bound.
    EXPECT_EQ(engine::Random::Range(5, 5), 5);
}

}  // namespace
