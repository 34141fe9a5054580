/*
 * Checks coroutines that run on a host behaviour: when they step, how their waits end and what
 * stops them. StartRoutine runs the body up to its first unfinished co_await, and later frames
 * resume it once its wait is over. A routine ends by returning, by throwing, through StopRoutine,
 * or when its host is deactivated or destroyed or its optional owner is gone. The tests at the end
 * cover WeakCall and Ref, which guard calls to objects that may have been destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/WeakCall.h"

using engine::GameObject;

namespace {

struct Host : engine::Behaviour {};

class Routines : public ::testing::Test {
protected:
    engine::LogCapture logs;
    engine::Runtime runtime;
    // Has to come after the runtime: members are initialised in order, and the object is created
    // in the current runtime.
    Host* host = GameObject::Create("Driver")->AddComponent<Host>();
    // The timing tests count frames of this 0.1 s default.
    void Frame(float dt = 0.1f) { runtime.Frame(dt); }
};

// Never ends by itself. The count is one for the start plus one for each frame that resumes it.
engine::Routine CountFrames(int* steps) {
    ++*steps;
    for (;;) {
        co_await engine::NextFrame{};
        ++*steps;
    }
}

TEST_F(Routines, FirstStepRunsInsideStartRoutine) {
    int steps = 0;
    engine::RoutineHandle h = host->StartRoutine(CountFrames(&steps));
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(h.IsRunning());
    Frame();
    Frame();
    EXPECT_EQ(steps, 3);
}

// The flag belongs to the test, so it has to outlive the routine.
engine::Routine WaitThenMark(float seconds, bool* done) {
    co_await engine::WaitForSeconds{seconds};
    *done = true;
}

// At scale 1 a frame adds 0.1 s, so the fifth ends a 0.5 s wait. At scale 0.5 it adds 0.05 s and
// the tenth does.
TEST_F(Routines, TimedWaitsFollowTimeScale) {
    struct Case {
        float timeScale;
        int framesBefore;  // frames of 0.1 s that must not end a 0.5 s wait
    };
    for (const Case c : {Case{1.0f, 4}, Case{0.5f, 9}}) {
        engine::Time::SetTimeScale(c.timeScale);
        bool done = false;
        host->StartRoutine(WaitThenMark(0.5f, &done));
        for (int i = 0; i < c.framesBefore; ++i) Frame();
        EXPECT_FALSE(done) << "timeScale " << c.timeScale;
        Frame();
        EXPECT_TRUE(done) << "timeScale " << c.timeScale;
    }
    // Scaled time stands still from here on, so a wait that needed any time to pass would never
    // end.
    engine::Time::SetTimeScale(0.0f);
    bool paused = false;
    host->StartRoutine(WaitThenMark(0.0f, &paused));
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(paused);  // a zero wait only needs a later frame
}

TEST_F(Routines, StoppedRoutineNeverResumes) {
    int steps = 0;
    engine::RoutineHandle h = host->StartRoutine(CountFrames(&steps));
    Frame();
    host->StopRoutine(h);
    EXPECT_FALSE(h.IsRunning());
    Frame();
    Frame();
    // One step from the start and one from the single frame before the stop.
    EXPECT_EQ(steps, 2);
}

// Reports when a coroutine's locals are destroyed. The flag it points to must still exist then.
struct Tracked {
    bool* destroyed;
    ~Tracked() { *destroyed = true; }
};

// The loop never finishes, so `local` can only be destroyed when the coroutine frame itself is
// freed.
engine::Routine HoldsLocal(bool* destroyed, int* steps) {
    Tracked local{destroyed};
    for (;;) {
        co_await engine::NextFrame{};
        ++*steps;
    }
}

TEST_F(Routines, DestroyedHostEndsItsRoutinesAndFreesTheirFrames) {
    bool destroyed = false;
    int steps = 0;
    engine::RoutineHandle h = host->StartRoutine(HoldsLocal(&destroyed, &steps));
    Frame();
    GameObject::Destroy(host->gameObject());
    EXPECT_FALSE(destroyed);  // the host is still there during this frame
    Frame();
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(h.IsRunning());
    // Taken after the host's last frame, so the test doesn't depend on whether the routine still
    // stepped in it.
    int stepsAtDeath = steps;
    Frame();
    EXPECT_EQ(steps, stepsAtDeath);
    EXPECT_EQ(runtime.routines().RunningCount(), 0);
}

TEST_F(Routines, DeactivatedHostStopsRoutinesButADisabledOneKeepsThem) {
    int steps = 0;
    host->StartRoutine(CountFrames(&steps));
    // Disabling stops the host's updates but not its routines, so the next frame still takes the
    // count from 1 to 2.
    host->SetEnabled(false);
    Frame();
    EXPECT_EQ(steps, 2);
    // Deactivating ends the routine for good. Activating again doesn't bring it back, so the count
    // stays at 2.
    host->gameObject()->SetActive(false);
    host->gameObject()->SetActive(true);
    Frame();
    EXPECT_EQ(steps, 2);
}

engine::Routine StopsItself(Host* host, engine::RoutineHandle* self, int* steps) {
    // The handle is assigned only after StartRoutine returns. Without this wait the body would run
    // inside that call and read an empty handle.
    co_await engine::NextFrame{};
    ++*steps;
    // The body is still running, so its frame can't be freed here. It goes on to the next co_await
    // and isn't resumed from there.
    host->StopRoutine(*self);
    co_await engine::NextFrame{};
    ++*steps;
}

TEST_F(Routines, RoutineCanStopItself) {
    int steps = 0;
    engine::RoutineHandle h;
    h = host->StartRoutine(StopsItself(host, &h, &steps));
    Frame();
    Frame();
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(h.IsRunning());
}

// An IsDone() method is all a type needs here to be awaited.
struct Job {
    bool done = false;
    bool IsDone() const { return done; }
};

engine::Routine Inner(std::vector<int>* order) {
    order->push_back(1);
    co_await engine::NextFrame{};
    order->push_back(2);
}

engine::Routine Outer(Job* job, bool* flag, std::vector<int>* order) {
    co_await *job;
    co_await engine::WaitUntil{[flag] { return *flag; }};
    co_await Inner(order);
    order->push_back(3);
}

// Frame by frame: the job isn't done, then it is but the flag is false, then the flag is true and
// Inner starts at once and adds 1. In the fourth frame Inner adds 2 and returns, and Outer goes on
// in that same frame to add 3.
TEST_F(Routines, WaitsOnAwaitablesConditionsAndNestedRoutines) {
    Job job;
    bool flag = false;
    std::vector<int> order;
    engine::RoutineHandle h = host->StartRoutine(Outer(&job, &flag, &order));
    Frame();
    EXPECT_TRUE(order.empty());
    job.done = true;
    Frame();
    EXPECT_TRUE(order.empty());
    flag = true;
    Frame();
    EXPECT_EQ(order, (std::vector<int>{1}));
    Frame();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(h.IsRunning());
}

// With false it throws in the first step, so inside StartRoutine. With true it throws later, when
// a frame resumes it.
engine::Routine Throws(bool afterWait) {
    if (afterWait) co_await engine::NextFrame{};
    throw std::runtime_error("routine failed");
}

engine::Routine CatchesNested(bool* caught) {
    try {
        co_await Throws(true);
    } catch (const std::runtime_error&) {
        *caught = true;
    }
}

TEST_F(Routines, ExceptionsAreLoggedOrReachTheAwaitingRoutine) {
    // Must not throw into the test: the error is logged and StartRoutine returns as usual.
    host->StartRoutine(Throws(false));
    host->StartRoutine(Throws(true));
    Frame();
    EXPECT_EQ(logs.Count(engine::LogLevel::Exception, "routine failed"), 2);
    bool caught = false;
    host->StartRoutine(CatchesNested(&caught));
    Frame();
    EXPECT_TRUE(caught);
    // Still 2, because an exception caught by the awaiting routine isn't logged.
    EXPECT_EQ(logs.Count(engine::LogLevel::Exception, "routine failed"), 2);
}

// The body isn't entered at all. The caller gets a handle that isn't running, and one error is
// logged.
TEST_F(Routines, InactiveHostCannotStartARoutine) {
    host->gameObject()->SetActive(false);
    int steps = 0;
    engine::RoutineHandle h = host->StartRoutine(CountFrames(&steps));
    EXPECT_EQ(steps, 0);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "inactive"), 1);
}

TEST_F(Routines, ARoutineForAnOwnerEndsUnresumedOnceTheOwnerIsGone) {
    // The owner dies between two resumes, while a timed wait is pending, or before the start.
    struct Case {
        const char* what;
        bool destroyBeforeStart;
        bool timed;
    };
    for (const Case c : {Case{"frame wait", false, false}, Case{"timed wait", false, true},
                         Case{"owner already gone", true, false}}) {
        engine::Ref<GameObject> window = GameObject::Create("Window");
        bool destroyed = false, done = false;
        int steps = 0;
        if (c.destroyBeforeStart) GameObject::DestroyImmediate(window.Get());
        // The second argument names the owner, whose death ends the routine although the host
        // lives on.
        engine::RoutineHandle h = c.timed ? host->StartRoutine(WaitThenMark(0.25f, &done), window)
                                          : host->StartRoutine(HoldsLocal(&destroyed, &steps), window);
        if (c.destroyBeforeStart) {
            EXPECT_FALSE(h.IsRunning()) << c.what;
            EXPECT_FALSE(destroyed) << c.what;  // the routine was never run, so never made its local
            continue;
        }
        Frame();
        const int stepsBefore = steps;
        GameObject::DestroyImmediate(window.Get());
        // Half a second in all, long enough for the 0.25 s wait to have ended if the routine were
        // still alive.
        for (int i = 0; i < 5; ++i) Frame();
        EXPECT_EQ(steps, stepsBefore) << c.what;
        EXPECT_FALSE(done) << c.what;
        EXPECT_FALSE(h.IsRunning()) << c.what;
        if (!c.timed) {
            EXPECT_TRUE(destroyed) << c.what;  // its frame is freed, not leaked
        }
    }
    EXPECT_EQ(runtime.routines().RunningCount(), 0);
    EXPECT_TRUE(host);  // the host runs on
}

struct Counter : engine::Behaviour {
    int calls = 0;
    int sum = 0;
    void Bump() { ++calls; }
    void Add(int a, int b) { sum += a + b; }
};

TEST_F(Routines, WeakCallDoesNothingOnceItsObjectIsGone) {
    auto* counter = GameObject::Create("Counter")->AddComponent<Counter>();
    auto bump = engine::WeakCall(counter, &Counter::Bump);
    // The 2 is stored now and the 3 comes with the call, so Add gets (2, 3) and the sum is 5.
    auto addBound = engine::WeakCall(counter, &Counter::Add, 2);
    // Bump takes no arguments, but the wrapper accepts and drops extra ones, so it fits a callback
    // type that passes a value.
    std::function<void(float)> ignoresItsArgument = engine::WeakCall(counter, &Counter::Bump);
    bump();
    addBound(3);
    ignoresItsArgument(1.5f);
    // Checked before the object is destroyed, since `counter` is a raw pointer and dangles
    // afterwards.
    EXPECT_EQ(counter->calls, 2);
    EXPECT_EQ(counter->sum, 5);
    GameObject::DestroyImmediate(counter->gameObject());
    bump();
    addBound(3);
    ignoresItsArgument(1.5f);  // no crash, no call: the object is gone
}

#ifndef NDEBUG
// Built only without NDEBUG. A dead reference and one that was never set stop with different
// messages.
TEST(RefDeathTest, DereferencingADeadOrNullRefStopsWithAMessage) {
    // In this style the child process runs the test binary afresh up to the dying statement
    // instead of carrying on from a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            engine::Runtime runtime;
            engine::Ref<GameObject> ref = GameObject::Create("Gone");
            GameObject::DestroyImmediate(ref.Get());
            ref->SetActive(false);
        },
        "a Ref to a destroyed object was dereferenced");
    EXPECT_DEATH(
        {
            engine::Ref<GameObject> none;
            (*none).SetActive(false);
        },
        "a null Ref was dereferenced");
}
#endif

}  // namespace
