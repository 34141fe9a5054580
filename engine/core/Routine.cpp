/*
 * Turns each co_await in a routine into a WaitState kept in its promise, where the scheduler reads
 * it to decide when to resume. Nested routines are run on the spot and linked to their caller in
 * both directions, so the scheduler can go down to the one waiting and back up when it ends.
 */
#include "engine/core/Routine.h"

#include "engine/core/Runtime.h"

namespace engine {
namespace detail {

WaitClock CurrentWaitClock() {
    Runtime* rt = Runtime::Current();
    if (!rt) return {};
    return {rt->time().frameCount, rt->time().time, rt->time().unscaledTime};
}

// Destroying an outer routine destroys the whole chain it waits for, one child after another.
RoutinePromise::~RoutinePromise() {
    if (child) child.destroy();
}

Routine RoutinePromise::get_return_object() {
    return Routine(RoutineCoroutine::from_promise(*this));
}

// Runs only when the routine really suspends; a wait that is already satisfied never reaches the
// promise.
void WaitAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    promise.wait = std::move(wait);
}

namespace {
WaitState Begin(WaitKind kind) {
    WaitClock clock = CurrentWaitClock();
    WaitState w;
    w.kind = kind;
    w.frame = clock.frame;
    return w;
}
}  // namespace

WaitAwaiter RoutinePromise::await_transform(NextFrame) {
    return {*this, Begin(WaitKind::NextFrame)};
}
WaitAwaiter RoutinePromise::await_transform(EndOfFrame) {
    return {*this, Begin(WaitKind::EndOfFrame)};
}

WaitAwaiter RoutinePromise::await_transform(WaitForSeconds w) {
    WaitState s = Begin(WaitKind::ScaledTime);
    s.until = CurrentWaitClock().time + static_cast<double>(w.seconds);
    return {*this, std::move(s)};
}

WaitAwaiter RoutinePromise::await_transform(WaitForSecondsRealtime w) {
    WaitState s = Begin(WaitKind::RealTime);
    s.until = CurrentWaitClock().unscaledTime + static_cast<double>(w.seconds);
    return {*this, std::move(s)};
}

WaitAwaiter RoutinePromise::await_transform(WaitUntil w) {
    // An empty predicate counts as satisfied, since calling an empty std::function would throw.
    if (!w.predicate) return Condition([] { return true; });
    return Condition(std::move(w.predicate));
}

WaitAwaiter RoutinePromise::await_transform(WaitWhile w) {
    if (!w.predicate) return Condition([] { return true; });
    return Condition([p = std::move(w.predicate)] { return !p(); });
}

WaitAwaiter RoutinePromise::Condition(std::function<bool()> condition) {
    WaitState s = Begin(WaitKind::Condition);
    // An exception here propagates into the routine at its co_await, like any other.
    bool done = condition();
    s.condition = std::move(condition);
    return {*this, std::move(s), done};
}

ChildAwaiter RoutinePromise::await_transform(Routine&& routine) {
    return {routine.Release(), {}};
}

// The links and the Child kind are set before the child runs, because it may suspend straight
// away. Returning false, when the child ended without suspending, lets the caller continue at
// once.
bool ChildAwaiter::await_suspend(RoutineCoroutine parentHandle) {
    parent = parentHandle;
    child.promise().parent = parentHandle;
    parentHandle.promise().child = child;
    parentHandle.promise().wait = WaitState{};
    parentHandle.promise().wait.kind = WaitKind::Child;
    child.resume();
    return !child.done();
}

void ChildAwaiter::await_resume() {
    if (!child) return;
    // The exception is copied out first because it lives in the frame destroyed below. The
    // parent's link is cleared for a similar reason: ~RoutinePromise would otherwise destroy the
    // child a second time.
    std::exception_ptr error = child.promise().exception;
    if (parent) parent.promise().child = nullptr;
    child.destroy();
    child = nullptr;
    if (error) std::rethrow_exception(error);
}

}  // namespace detail

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.Release();
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

}  // namespace engine
