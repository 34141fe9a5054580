#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

using engine::GameObject;

namespace {

struct Host : engine::Behaviour {};

class Routines : public ::testing::Test {
protected:
    engine::LogCapture logs;
    engine::Runtime runtime;
    Host* host = GameObject::Create("Driver")->AddComponent<Host>();
    void Frame(float dt = 0.1f) { runtime.Frame(dt); }
};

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

engine::Routine WaitThenMark(float seconds, bool* done) {
    co_await engine::WaitForSeconds{seconds};
    *done = true;
}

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
    EXPECT_EQ(steps, 2);
}

struct Tracked {
    bool* destroyed;
    ~Tracked() { *destroyed = true; }
};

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
    int stepsAtDeath = steps;
    Frame();
    EXPECT_EQ(steps, stepsAtDeath);
    EXPECT_EQ(runtime.routines().RunningCount(), 0);
}

TEST_F(Routines, DeactivatedHostStopsRoutinesButADisabledOneKeepsThem) {
    int steps = 0;
    host->StartRoutine(CountFrames(&steps));
    host->SetEnabled(false);
    Frame();
    EXPECT_EQ(steps, 2);
    host->gameObject()->SetActive(false);
    host->gameObject()->SetActive(true);
    Frame();
    EXPECT_EQ(steps, 2);
}

engine::Routine StopsItself(Host* host, engine::RoutineHandle* self, int* steps) {
    co_await engine::NextFrame{};
    ++*steps;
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
    host->StartRoutine(Throws(false));
    host->StartRoutine(Throws(true));
    Frame();
    EXPECT_EQ(logs.Count(engine::LogLevel::Exception, "routine failed"), 2);
    bool caught = false;
    host->StartRoutine(CatchesNested(&caught));
    Frame();
    EXPECT_TRUE(caught);
    EXPECT_EQ(logs.Count(engine::LogLevel::Exception, "routine failed"), 2);
}

TEST_F(Routines, InactiveHostCannotStartARoutine) {
    host->gameObject()->SetActive(false);
    int steps = 0;
    engine::RoutineHandle h = host->StartRoutine(CountFrames(&steps));
    EXPECT_EQ(steps, 0);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "inactive"), 1);
}

}  // namespace
