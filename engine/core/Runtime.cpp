#include "engine/core/Runtime.h"

#include <algorithm>
#include <map>

#include "engine/core/Guarded.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/NullPlatform.h"
#include "engine/core/WorkerPool.h"

namespace engine {
namespace {
Runtime* g_current = nullptr;
// A long stall (a debugger, a slow load) must not turn into thousands of fixed steps.
constexpr int kMaxFixedStepsPerFrame = 1000;
}  // namespace

Runtime::Runtime() : Runtime(nullptr) {}

Runtime::Runtime(std::unique_ptr<Platform> platform) {
    if (g_current) Log::Warning("a second Runtime replaces the current one");
    g_current = this;
    SetPlatform(std::move(platform));
}

Runtime::~Runtime() {
    // Tearing down a runtime that is not the current one leaves the current one in place. With A
    // created and then B, destroying A keeps B current; destroying B leaves none, and A does not
    // come back.
    Runtime* saved = g_current;
    g_current = this;  // the scene's OnDestroy callbacks still see this runtime
    scene_.Clear();
    routines_.StopEverything();
    tweens_.Clear();
    services_.Clear();
    g_current = saved == this ? nullptr : saved;
}

Runtime* Runtime::Current() {
    return g_current;
}

Services* CurrentServices() {
    return g_current ? &g_current->services() : nullptr;
}

void Runtime::SetPlatform(std::unique_ptr<Platform> platform) {
    platform_ = platform ? std::move(platform) : std::make_unique<NullPlatform>();
}

int Runtime::AddPhaseCallback(FramePhase phase, std::function<void()> callback) {
    int id = nextCallbackId_++;
    phaseCallbacks_.push_back({id, phase, std::move(callback)});
    return id;
}

void Runtime::RemovePhaseCallback(int id) {
    // The entry is emptied rather than erased, so the indices of a pass in progress stay valid,
    // and a callback removed before its turn is skipped.
    for (PhaseCallback& c : phaseCallbacks_)
        if (c.id == id) c.callback = nullptr;  // dropped after the running pass
}

void Runtime::RunPhase(FramePhase phase) {
    // The count is fixed up front, so a callback added during the pass waits for the next pass of
    // its phase. Indexing survives the reallocation that such an addition can cause.
    for (size_t i = 0, n = phaseCallbacks_.size(); i < n; ++i) {
        if (phaseCallbacks_[i].phase != phase || !phaseCallbacks_[i].callback) continue;
        std::function<void()> callback = phaseCallbacks_[i].callback;  // may remove itself
        Guarded("a frame phase callback", callback);
    }
}

namespace {
// Every finger down, held or lifted now, by id: the edges against the fingers reported held in the
// last frame. A bad id (negative, twice) is left out; so are fingers other than 0 without
// multi-touch, and one held when it was switched off is lifted.
std::vector<Touch> Touches(const std::map<int, glm::vec2>& before, const InputSnapshot& now, bool multiTouch) {
    std::map<int, Touch> touches;
    auto seen = [&](int id, glm::vec2 at, bool held) {
        if (id < 0 || touches.contains(id) || (!multiTouch && id != 0)) return;
        const auto was = before.find(id);
        if (was == before.end() && !held) return;
        TouchPhase phase = TouchPhase::Ended;
        if (held) phase = was == before.end() ? TouchPhase::Began
                          : was->second == at ? TouchPhase::Stationary
                                              : TouchPhase::Moved;
        touches[id] = Touch{id, at, phase};
    };
    seen(0, now.pointerPosition, now.pointerHeld);
    for (const FingerSample& f : now.fingers)
        if (f.id > 0) seen(f.id, f.position, f.held);
    // A finger no longer reported (or no longer let through) was lifted where it was last.
    for (const auto& [id, at] : before)
        if (!touches.contains(id)) touches[id] = Touch{id, at, TouchPhase::Ended};
    std::vector<Touch> list;
    for (const auto& [id, touch] : touches) list.push_back(touch);
    return list;
}
}  // namespace

void Runtime::PollInput() {
    bool wasHeld = snapshot_.pointerHeld;
    Guarded("Platform::Poll", [&] { platform_->Poll(snapshot_); });
    input_.pointerHeld = snapshot_.pointerHeld;
    input_.pointerDown = snapshot_.pointerHeld && !wasHeld;
    input_.pointerUp = !snapshot_.pointerHeld && wasHeld;
    input_.pointerPosition = snapshot_.pointerPosition;
    input_.touches = Touches(heldTouches_, snapshot_, input_.multiTouchEnabled);
    heldTouches_.clear();
    for (const Touch& t : input_.touches)
        if (t.held()) heldTouches_[t.fingerId] = t.position;
    input_.backDown = snapshot_.backPresses > 0;
    if (snapshot_.quitRequested) quitRequested_ = true;
}

void Runtime::RunFixedSteps() {
    // With a step of 0.02, a delta of 0.05 runs two steps and carries 0.01 into the next frame.
    fixedAccumulator_ += time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    int steps = 0;
    // The small slack keeps 0.02 + 0.02 + ... from falling a hair short of a whole step.
    while (step > 0.0 && fixedAccumulator_ + 1e-7 >= step) {
        if (++steps > kMaxFixedStepsPerFrame) {
            // The backlog is dropped: a delta of 30 s at 0.02 would need 1500 steps, but 1000 run
            // and the rest is lost.
            fixedAccumulator_ = 0.0;
            break;
        }
        fixedAccumulator_ -= step;
        time_.fixedTime += step;
        behaviours_.Merge();
        behaviours_.ForEach(Lifecycle::StartIfDue);
        // Raised after the Start pass, so a Start called from this loop still reads the frame's
        // delta.
        time_.inFixedStep = true;
        behaviours_.ForEach(Lifecycle::FixedUpdate);
        RunPhase(FramePhase::FixedStep);
        time_.inFixedStep = false;
    }
    // The slack can leave the sum a hair below zero after the last step.
    if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;
}

void Runtime::Frame(float deltaSeconds) {
    if (deltaSeconds < 0.0f) deltaSeconds = 0.0f;
    Log::DeliverPending();

    // 1. input
    PollInput();
    time_.frameCount += 1;
    time_.unscaledDeltaTime = deltaSeconds;
    time_.deltaTime = deltaSeconds * time_.timeScale;
    time_.unscaledTime += deltaSeconds;
    time_.time += time_.deltaTime;

    // 2. fixed steps
    RunFixedSteps();

    // 3. Start, then Update
    behaviours_.Merge();
    behaviours_.ForEach(Lifecycle::StartIfDue);
    behaviours_.ForEach(Lifecycle::Update);

    // 4. UI events
    RunPhase(FramePhase::UiEvents);

    // 5. background work hands back its results, then requests and audio
    if (WorkerPool* pool = services_.Find<WorkerPool>())
        Guarded("WorkerPool::Pump", [&] { pool->Pump(!platform_->Paced()); });
    RunPhase(FramePhase::Io);

    // 6. routines
    routines_.Resume(RoutinePhase::Normal, time_);

    // 7. tweens
    tweens_.Advance(time_.deltaTime, time_.unscaledDeltaTime);

    // 8. layout, render
    RunPhase(FramePhase::Layout);
    RunPhase(FramePhase::BeforeRender);
    Guarded("Platform::Present", [&] { platform_->Present(*this); });

    // 9. end of frame
    routines_.Resume(RoutinePhase::EndOfFrame, time_);
    DestroyMarked();

    std::erase_if(phaseCallbacks_, [](const PhaseCallback& c) { return !c.callback; });
}

void Runtime::DeferDestroy(GameObject& obj) {
    destroyObjects_.emplace_back(&obj);
}
void Runtime::DeferDestroy(Component& component) {
    destroyComponents_.emplace_back(&component);
}

void Runtime::DestroyMarked() {
    // OnDestroy may mark more; those go in the same frame.
    for (int round = 0; round < 100 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
        // The list is swapped out because destroying can append to the member. An object marked
        // twice is destroyed once, as its second Ref then reads null. Marks left after 100 rounds
        // stay for the next frame.
        std::vector<Ref<Component>> components;
        components.swap(destroyComponents_);
        for (const Ref<Component>& c : components)
            if (c) GameObject::DestroyImmediate(c.Get());
        std::vector<Ref<GameObject>> objects;
        objects.swap(destroyObjects_);
        for (const Ref<GameObject>& o : objects)
            if (o) GameObject::DestroyImmediate(o.Get());
    }
}

}  // namespace engine
