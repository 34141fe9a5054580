// RoutineScheduler: the runtime's list of running routines; Behaviour::StartRoutine feeds it and
// the frame resumes it in phase 5 (normal waits) and phase 8 (EndOfFrame).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Behaviour;
struct TimeState;

enum class RoutinePhase { Normal, EndOfFrame };

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine up to its first wait; a routine that ends there gives a finished handle.
    // The routine ends with its host, and is finished without resuming once `owner` reads null.
    RoutineHandle Start(const Behaviour& host, Routine routine, Ref<Object> owner);
    // A routine hosted by the runtime itself (for objects that are no behaviour): it ends with its
    // owner or with the runtime.
    RoutineHandle Start(Routine routine, Ref<Object> owner);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Behaviour& host);
    void StopEverything();
    // Resumes every routine (started before this call) whose wait of this phase is over.
    void Resume(RoutinePhase phase, const TimeState& time);
    int RunningCount() const;

private:
    struct Entry {
        std::shared_ptr<detail::RoutineTicket> ticket;
        const Behaviour* host = nullptr;  // null: the runtime's own
        Ref<Object> owner;
        detail::RoutineCoroutine top;
        bool running = false;        // inside resume() right now
        bool stopRequested = false;  // stopped while running: destroyed once it suspends
    };
    RoutineHandle Add(const Behaviour* host, Routine routine, Ref<Object> owner);
    void StopWhere(const std::function<bool(const Entry&)>& matches);
    void Run(Entry& entry, detail::RoutineCoroutine coroutine);
    void Finish(Entry& entry);
    void Compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t nextId_ = 1;
    int finished_ = 0;  // entries waiting for compaction
    int depth_ = 0;     // nested Resume/Start calls; compaction waits for the outermost
};

}  // namespace engine
