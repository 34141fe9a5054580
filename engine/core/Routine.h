// Routine: a C++20 coroutine hosted by a Behaviour, resumed by the frame.
//
//   engine::Routine Blink(engine::GameObject* lamp) {
//       engine::Ref<engine::GameObject> ref = lamp;
//       while (ref) {
//           ref->SetActive(!ref->activeSelf());
//           co_await engine::WaitForSeconds{0.5f};     // scaled time
//       }
//   }
//   auto handle = driver->StartRoutine(Blink(lamp));  // runs at once up to the first wait
//   driver->StopRoutine(handle);                      // never resumes again
//
// Waits: NextFrame{} (frame phase 5 of a later frame), EndOfFrame{} (phase 8), WaitForSeconds{s},
// WaitForSecondsRealtime{s}, WaitUntil{pred} / WaitWhile{pred} (checked each phase 5; no wait if
// already true), any object with `bool IsDone() const` (by reference, pointer or smart pointer;
// no wait if already done), and another Routine (runs at once, the caller goes on when it ends;
// its exception propagates to the caller).
//
// Lifetime: a routine ends with its host behaviour (destroying it destroys the coroutine frame)
// and, as in Unity, when the host's object is deactivated; disabling only the behaviour keeps it
// running. A routine run by one behaviour for another object names that object as its owner,
//   driver->StartRoutine(window->ShowSeats(), window);   // ends once the window is gone
// and is then finished, never resumed, as soon as the owner reads null. An exception escaping a routine is
// logged as an exception and ends that routine.
#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

// The interface of things a routine can wait on (web requests, async loads). Any type with an
// IsDone() member works too; this base is for code that stores them polymorphically.
class Awaitable {
public:
    virtual ~Awaitable() = default;
    virtual bool IsDone() const = 0;
};

template <typename T>
concept AwaitableObject = requires(const T& t) {
    { t.IsDone() } -> std::convertible_to<bool>;
};

struct NextFrame {};
struct EndOfFrame {};
struct WaitForSeconds {
    float seconds = 0.0f;
};
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

class Routine;

namespace detail {

enum class WaitKind { None, NextFrame, EndOfFrame, ScaledTime, RealTime, Condition, Child };

struct WaitState {
    WaitKind kind = WaitKind::None;
    std::int64_t frame = 0;  // frame in which the wait began
    double until = 0.0;      // for timed waits
    std::function<bool()> condition;
};

// The clock of the current runtime, for waits that begin now.
struct WaitClock {
    std::int64_t frame = 0;
    double time = 0.0;
    double unscaledTime = 0.0;
};
WaitClock CurrentWaitClock();

struct RoutinePromise;
using RoutineCoroutine = std::coroutine_handle<RoutinePromise>;

struct WaitAwaiter {
    RoutinePromise& promise;
    WaitState wait;
    bool ready = false;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) noexcept;
    void await_resume() const noexcept {}
};

struct ChildAwaiter {
    RoutineCoroutine child;
    RoutineCoroutine parent;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(RoutineCoroutine parent);
    void await_resume();
};

struct RoutinePromise {
    WaitState wait;
    std::exception_ptr exception;
    RoutineCoroutine child;   // the nested routine this one waits for (owned)
    RoutineCoroutine parent;  // the routine waiting for this one

    RoutinePromise() = default;
    RoutinePromise(const RoutinePromise&) = delete;
    RoutinePromise& operator=(const RoutinePromise&) = delete;
    ~RoutinePromise();

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }

    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(EndOfFrame);
    WaitAwaiter await_transform(WaitForSeconds w);
    WaitAwaiter await_transform(WaitForSecondsRealtime w);
    WaitAwaiter await_transform(WaitUntil w);
    WaitAwaiter await_transform(WaitWhile w);
    ChildAwaiter await_transform(Routine&& routine);

    template <AwaitableObject T>
    WaitAwaiter await_transform(const T& object) {
        return Condition([&object] { return static_cast<bool>(object.IsDone()); });
    }
    template <AwaitableObject T>
    WaitAwaiter await_transform(T* object) {
        return Condition([object] { return !object || static_cast<bool>(object->IsDone()); });
    }
    template <AwaitableObject T>
    WaitAwaiter await_transform(const std::shared_ptr<T>& object) {
        return Condition([object] { return !object || static_cast<bool>(object->IsDone()); });
    }
    template <AwaitableObject T>
    WaitAwaiter await_transform(const std::unique_ptr<T>& object) {
        T* raw = object.get();
        return Condition([raw] { return !raw || static_cast<bool>(raw->IsDone()); });
    }

private:
    WaitAwaiter Condition(std::function<bool()> condition);
};

}  // namespace detail

class Routine {
public:
    using promise_type = detail::RoutinePromise;

    Routine() = default;
    explicit Routine(detail::RoutineCoroutine handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(other.Release()) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine over (to the scheduler or to a waiting routine).
    detail::RoutineCoroutine Release() {
        auto h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    detail::RoutineCoroutine handle_;
};

namespace detail {
// Shared between a running routine and its handles.
struct RoutineTicket {
    std::uint64_t id = 0;
    bool running = true;
};
}  // namespace detail

// What StartRoutine returns; cheap to copy, safe to keep after the routine ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<detail::RoutineTicket> ticket) : ticket_(std::move(ticket)) {}
    bool IsRunning() const { return ticket_ && ticket_->running; }
    explicit operator bool() const { return static_cast<bool>(ticket_); }
    std::uint64_t id() const { return ticket_ ? ticket_->id : 0; }
    const std::shared_ptr<detail::RoutineTicket>& ticket() const { return ticket_; }

private:
    std::shared_ptr<detail::RoutineTicket> ticket_;
};

}  // namespace engine
