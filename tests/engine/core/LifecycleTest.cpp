/*
 * Pins down the order in which behaviours get their lifecycle calls. Recorder components append
 * "tag.Call" to a shared Trace, and comparing the whole trace makes a missing, extra or misplaced
 * call fail. Awake and OnEnable run as soon as a component is added to an active object in the
 * scene, while Start and Update wait for a frame. Destroy is carried out by the end of a frame,
 * DestroyImmediate before it returns.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using engine::GameObject;
using enginetest::Recorder;
using enginetest::Trace;

namespace {

class Lifecycle : public ::testing::Test {
protected:
    engine::LogCapture logs;
    Trace trace;  // outlives the runtime, whose teardown still records
    engine::Runtime runtime;
    // A constant step keeps the tests independent of the real clock.
    void Frame() { runtime.Frame(1.0f / 60.0f); }
};

TEST_F(Lifecycle, ActiveObjectRunsAwakeEnableStartUpdateThenDisableDestroy) {
    GameObject* obj = GameObject::Create("A");
    obj->AddComponent<Recorder>(&trace, "a");
    // Both calls were made inside AddComponent, before any frame ran.
    EXPECT_EQ(trace, (Trace{"a.Awake", "a.OnEnable"}));
    Frame();
    Frame();
    GameObject::DestroyImmediate(obj);
    EXPECT_EQ(trace, (Trace{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update", "a.OnDisable",
                            "a.OnDestroy"}));
}

// The child's own flag is on, but its parent is off, so even Awake is held back until the parent
// is activated.
TEST_F(Lifecycle, InactiveObjectWakesAtFirstActivation) {
    GameObject* parent = GameObject::Create("P");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C", parent);
    auto* rec = child->AddComponent<Recorder>(&trace, "c");
    Frame();
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(rec->isActiveAndEnabled());

    parent->SetActive(true);
    EXPECT_EQ(trace, (Trace{"c.Awake", "c.OnEnable"}));
    Frame();
    // Switching off and on again gives OnDisable and OnEnable straight away, but Awake and Start
    // aren't repeated: the next frame goes directly to Update.
    parent->SetActive(false);
    parent->SetActive(true);
    Frame();
    EXPECT_EQ(trace, (Trace{"c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.OnDisable", "c.OnEnable",
                            "c.Update"}));
}

// Adding the component has already run Awake and OnEnable, so disabling it records OnDisable.
// Start isn't lost: it waits for the first frame in which the behaviour is enabled.
TEST_F(Lifecycle, DisabledBehaviourAwakesButNeitherStartsNorUpdates) {
    GameObject* obj = GameObject::Create("A");
    auto* rec = obj->AddComponent<Recorder>(&trace, "a");
    rec->SetEnabled(false);
    Frame();
    EXPECT_EQ(trace, (Trace{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    rec->SetEnabled(true);
    Frame();
    EXPECT_EQ(trace, (Trace{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(Lifecycle, BehaviourAddedDuringUpdateAwakesAtOnceAndStartsNextFrame) {
    GameObject* obj = GameObject::Create("A");
    auto* spawner = obj->AddComponent<Recorder>(&trace, "a");
    Frame();  // a starts
    trace.clear();
    spawner->onUpdate = [&] {
        // Cleared first so that the next frame doesn't spawn a second B.
        spawner->onUpdate = nullptr;
        GameObject::Create("B")->AddComponent<Recorder>(&trace, "b");
    };
    Frame();
    EXPECT_EQ(trace, (Trace{"a.Update", "b.Awake", "b.OnEnable"}));
    trace.clear();
    Frame();
    // Pending Start calls run before the frame's first Update, so b starts ahead of a's update
    // although b was created later.
    EXPECT_EQ(trace, (Trace{"b.Start", "a.Update", "b.Update"}));
}

TEST_F(Lifecycle, UpdatesRunInCreationOrderAfterAllStarts) {
    GameObject* late = GameObject::Create("Late");
    late->SetActive(false);
    late->AddComponent<Recorder>(&trace, "first");  // created first, woken last
    GameObject::Create("B")->AddComponent<Recorder>(&trace, "second");
    late->SetActive(true);
    // Drops the Awake and OnEnable entries, which came in waking order, second before first. Start
    // and Update below follow creation order instead.
    trace.clear();
    Frame();
    EXPECT_EQ(trace, (Trace{"first.Start", "second.Start", "first.Update", "second.Update"}));
}

// Destroy only marks the object and its children. Refs to them stay valid until the frame ends and
// then turn null.
TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject* obj = GameObject::Create("A");
    GameObject* child = GameObject::Create("Child", obj);
    engine::Ref<GameObject> ref = obj;
    engine::Ref<GameObject> childRef = child;
    auto* killer = GameObject::Create("Killer")->AddComponent<Recorder>(&trace, "k");
    bool seenDuringFrame = false;
    killer->onUpdate = [&] {
        killer->onUpdate = nullptr;
        GameObject::Destroy(obj);
        // Read inside the callback because both objects are gone by the time Frame() returns.
        seenDuringFrame = ref && childRef && ref->IsDestroying() && childRef->IsDestroying();
    };
    Frame();
    EXPECT_TRUE(seenDuringFrame);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
}

// References to the object and to its component are both cleared before the call returns, with no
// frame in between.
TEST_F(Lifecycle, DestroyImmediateClearsRefsOnReturn) {
    GameObject* obj = GameObject::Create("A");
    auto* rec = obj->AddComponent<Recorder>(&trace, "a");
    engine::Ref<GameObject> ref = obj;
    engine::Ref<Recorder> recRef = rec;
    GameObject::DestroyImmediate(obj);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(recRef);
    EXPECT_EQ(runtime.scene().rootCount(), 0);
}

TEST_F(Lifecycle, DestroyingEveryChildWhileIteratingIsSafe) {
    GameObject* parent = GameObject::Create("P");
    for (int i = 0; i < 5; ++i)
        GameObject::Create("c" + std::to_string(i), parent)->AddComponent<Recorder>(&trace, "c");
    // Destroy leaves the child list alone until the frame ends, so the loop's iterators stay
    // valid. DestroyImmediate would remove entries during the loop.
    for (const auto& child : parent->children()) GameObject::Destroy(child.get());
    EXPECT_EQ(parent->childCount(), 5);  // still there while the frame runs
    Frame();
    EXPECT_EQ(parent->childCount(), 0);
    // The five recorders share the tag "c", so one string counts them all.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "c.OnDestroy"), 5);
}

// A was created first and so updates first. B has started and is due in the same frame, yet must
// get no Update once it is destroyed.
TEST_F(Lifecycle, BehaviourDestroyingAnotherDuringUpdateSkipsIt) {
    auto* a = GameObject::Create("A")->AddComponent<Recorder>(&trace, "a");
    GameObject* b = GameObject::Create("B");
    b->AddComponent<Recorder>(&trace, "b");
    Frame();
    trace.clear();
    // Only one more frame may run with this callback set: b is a raw pointer and dangles after the
    // call.
    a->onUpdate = [&] { GameObject::DestroyImmediate(b); };
    Frame();
    EXPECT_EQ(trace, (Trace{"a.Update", "b.OnDisable", "b.OnDestroy"}));
}

// Destroying a component is put off to the end of the frame, as for objects, and its object lives
// on. The component list is then empty, so the transform isn't counted in it.
TEST_F(Lifecycle, DestroyComponentRemovesOnlyThatComponent) {
    GameObject* obj = GameObject::Create("A");
    auto* rec = obj->AddComponent<Recorder>(&trace, "a");
    engine::Ref<Recorder> ref = rec;
    GameObject::Destroy(rec);
    EXPECT_TRUE(ref);
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(obj->components().empty());
}

// The exception is caught around the single behaviour: it is logged once and the loop goes on to b
// in the same frame.
TEST_F(Lifecycle, ExceptionInUpdateIsLoggedAndOthersStillRun) {
    auto* a = GameObject::Create("A")->AddComponent<Recorder>(&trace, "a");
    GameObject::Create("B")->AddComponent<Recorder>(&trace, "b");
    a->onUpdate = [] { throw std::runtime_error("boom"); };
    Frame();
    EXPECT_EQ(logs.Count(engine::LogLevel::Exception, "boom"), 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "b.Update"), 1);
}

// Uses no fixture, because the test has to see what is left after its only Runtime is gone. The
// trace sits outside the inner block since teardown still writes to it.
TEST(RuntimeTeardown, DestroysTheSceneAndClearsCurrent) {
    Trace trace;
    {
        engine::Runtime runtime;
        EXPECT_EQ(engine::Runtime::Current(), &runtime);
        GameObject::Create("A")->AddComponent<Recorder>(&trace, "a");
    }
    EXPECT_EQ(trace.back(), "a.OnDestroy");
    EXPECT_EQ(engine::Runtime::Current(), nullptr);
}

// A detached tree isn't part of the scene, so adding a component wakes nothing. The clone goes
// into the scene and copies the recorder's tag and trace pointer, which is why its calls show up
// under "t".
TEST_F(Lifecycle, DetachedTreeNeverWakesButItsCloneDoes) {
    auto tmpl = GameObject::CreateDetached("Tmpl");
    tmpl->AddComponent<Recorder>(&trace, "t");
    EXPECT_TRUE(trace.empty());
    GameObject::Instantiate(*tmpl);
    EXPECT_EQ(trace, (Trace{"t.Awake", "t.OnEnable"}));
}

}  // namespace
