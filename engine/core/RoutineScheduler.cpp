/*
 * Keeps the running coroutines in a list and moves each one on when its wait is over. Start adds
 * an entry and runs it at once, and Resume later picks the entries that are ready; both go through
 * Run, while Finish destroys the coroutine of an ended or stopped entry. Routines can start and
 * stop others while they run, so a finished entry stays in the list with a null top until the
 * outermost call removes it.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

using detail::RoutineCoroutine;
using detail::WaitKind;

// While a nested routine runs, its callers are suspended on it, so only the deepest one has a wait
// to test and can be resumed.
RoutineCoroutine Innermost(RoutineCoroutine h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}

// Timed waits end on a later frame even for zero seconds; the slack absorbs float steps.
constexpr double kTimeSlack = 1e-6;

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

RoutineHandle RoutineScheduler::Start(const Behaviour& host, Routine routine, Ref<Object> owner) {
    return Add(&host, std::move(routine), std::move(owner));
}

RoutineHandle RoutineScheduler::Start(Routine routine, Ref<Object> owner) {
    if (!owner) return {};  // for something already gone: it never runs
    // The null host never equals a behaviour's address, so StopAll passes these entries by.
    return Add(nullptr, std::move(routine), std::move(owner));
}

RoutineHandle RoutineScheduler::Add(const Behaviour* host, Routine routine, Ref<Object> owner) {
    RoutineCoroutine top = routine.Release();
    if (!top) return {};
    auto ticket = std::make_shared<detail::RoutineTicket>();
    ticket->id = nextId_++;
    auto entry = std::make_unique<Entry>();
    entry->ticket = ticket;
    entry->host = host;
    entry->owner = std::move(owner);
    entry->top = top;
    // Stays valid while the routine starts others: the vector may move its pointers, but not the
    // entries they own.
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    ++depth_;
    Run(e, top);
    --depth_;
    Compact();
    return RoutineHandle(ticket);
}

void RoutineScheduler::Run(Entry& entry, RoutineCoroutine coroutine) {
    entry.running = true;
    coroutine.resume();
    // A nested routine that ended hands control back to the one awaiting it.
    while (coroutine.done() && coroutine.promise().parent && !entry.stopRequested) {
        RoutineCoroutine parent = coroutine.promise().parent;
        parent.resume();
        // Climbs one level per pass, until a routine suspends again or the top one ends.
        coroutine = parent;
    }
    entry.running = false;
    if (entry.stopRequested || entry.top.done()) Finish(entry);
}

void RoutineScheduler::Finish(Entry& entry) {
    RoutineCoroutine top = entry.top;
    if (!top) return;
    // Cleared before the destruction below, so a nested call for this entry returns early and its
    // coroutine is destroyed once.
    entry.top = nullptr;
    entry.ticket->running = false;
    ++finished_;
    if (top.done() && top.promise().exception) {
        try {
            std::rethrow_exception(top.promise().exception);
        } catch (const std::exception& e) {
            Log::Exception("a routine threw: ", e.what());
        } catch (...) {
            Log::Exception("a routine threw an unknown exception");
        }
    }
    ++depth_;
    top.destroy();  // locals' destructors may start or stop routines
    --depth_;
}

void RoutineScheduler::StopWhere(const std::function<bool(const Entry&)>& matches) {
    ++depth_;
    // By index: finishing one runs its locals' destructors, which may start others.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (!e.top || !matches(e)) continue;
        // The handle reads as stopped at once, even when the coroutine has yet to reach its next
        // suspension.
        e.ticket->running = false;
        if (e.running) {
            e.stopRequested = true;  // destroyed once it suspends
        } else {
            Finish(e);
        }
    }
    --depth_;
    Compact();
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (!handle.IsRunning()) return;
    StopWhere([&](const Entry& e) { return e.ticket == handle.ticket(); });
}

void RoutineScheduler::StopAll(const Behaviour& host) {
    StopWhere([&](const Entry& e) { return e.host == &host; });
}

void RoutineScheduler::StopEverything() {
    StopWhere([](const Entry&) { return true; });
}

void RoutineScheduler::Resume(RoutinePhase phase, const TimeState& time) {
    ++depth_;
    // The count is taken once: a routine started during this pass has already run to its first
    // wait and is left for a later call.
    for (size_t i = 0, n = entries_.size(); i < n; ++i) {
        Entry& e = *entries_[i];
        if (!e.top || e.running || e.stopRequested) continue;
        if (!e.owner) {
            e.ticket->running = false;
            Finish(e);
            continue;
        }
        RoutineCoroutine inner = Innermost(e.top);
        const detail::WaitState& w = inner.promise().wait;
        bool ready = false;
        if (phase == RoutinePhase::EndOfFrame) {
            ready = w.kind == WaitKind::EndOfFrame;
        } else {
            switch (w.kind) {
                case WaitKind::None:
                    ready = true;
                    break;
                case WaitKind::NextFrame:
                    ready = time.frameCount > w.frame;
                    break;
                case WaitKind::ScaledTime:
                    // The frame test holds a zero-second wait until the next frame. With until at
                    // 1.5, a clock of 1.4999995 is enough, as the slack lifts it past 1.5.
                    ready = time.frameCount > w.frame && time.time + kTimeSlack >= w.until;
                    break;
                case WaitKind::RealTime:
                    ready = time.frameCount > w.frame && time.unscaledTime + kTimeSlack >= w.until;
                    break;
                case WaitKind::Condition:
                    try {
                        ready = w.condition();
                    } catch (const std::exception& ex) {
                        Log::Exception("a routine's wait condition threw: ", ex.what());
                        e.ticket->running = false;
                        // A condition that throws ends its routine, and the pass goes on with the
                        // others.
                        Finish(e);
                        continue;
                    }
                    break;
                case WaitKind::EndOfFrame:
                case WaitKind::Child:
                    break;
            }
        }
        if (ready) Run(e, inner);
    }
    --depth_;
    Compact();
}

int RoutineScheduler::RunningCount() const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->top; }));
}

void RoutineScheduler::Compact() {
    // Erasing shifts the indexes that outer loops use. If a routine resumed by Resume starts one
    // that ends at once, depth_ is still 1 when Add gets here, so the entry stays until Resume has
    // finished its loop.
    if (depth_ > 0 || finished_ == 0) return;
    finished_ = 0;
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->top; });
}

}  // namespace engine
