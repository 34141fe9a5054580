/*
 * Runs background jobs slice by slice on lane threads, on a caller that waits for a job, or inside
 * Pump, all through the same RunSlice. Submit puts a job in one of two lists, RunSlice moves its
 * status along, Finish notes it for reporting, and a later Pump calls its callback on the pumping
 * thread. One mutex in the shared state guards both the lists and the jobs' changing fields, and
 * one condition variable wakes lanes and waiters alike. The mutex is released while a job's work
 * or callback runs. Jobs co-own the shared state, so a handle can still be asked for its status
 * after the pool is gone.
 */
#include "engine/core/WorkerPool.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>

#include "engine/core/Services.h"

#if (defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)) || defined(KIDS_NO_THREADS)
#define KIDS_POOL_THREADS 0
#else
#define KIDS_POOL_THREADS 1
#endif

namespace engine {

namespace {
// Without lanes, Pump runs slices for this long a frame (at least one): a quarter of a 60 fps frame.
constexpr auto kPumpBudget = std::chrono::milliseconds(4);
}  // namespace

struct Job::Shared {
    std::mutex mutex;
    std::condition_variable changed;  // a job was queued, ran a slice or finished
    std::deque<std::shared_ptr<Job>> queue;
    std::vector<std::shared_ptr<Job>> toReport;  // finished, with a callback for the frame
    std::vector<std::weak_ptr<Job>> unfinished;  // submitted, pruned as Pump(true) finds them ended
    // Since a Pump(true): jobs submitted wait here for the next Pump instead of going to a lane, so
    // that none can finish early, within the frame that submitted it, on an idle machine.
    bool holding = false;
    std::deque<std::shared_ptr<Job>> held;
    bool stopping = false;

    // Takes a bare status so that code already holding the mutex can test status_ directly;
    // Job::status() would lock the same non-recursive mutex again.
    static bool IsFinished(JobStatus status) {
        return status == JobStatus::Succeeded || status == JobStatus::Failed || status == JobStatus::Cancelled;
    }

    // Call with the mutex held. It only lists the job for a later Pump, so callbacks do not run on
    // a lane. It wakes all threads because lanes and waiters share one condition variable, and a
    // single wake-up could reach a thread whose condition is still false.
    void Finish(const std::shared_ptr<Job>& job, JobStatus status, std::string error = {}) {
        job->status_ = status;
        job->error_ = std::move(error);
        if (job->onFinished_) toReport.push_back(job);
        changed.notify_all();
    }

    void Unqueue(const Job& job) {
        for (auto* from : {&queue, &held}) {
            const auto it = std::find_if(from->begin(), from->end(), [&](const auto& q) { return q.get() == &job; });
            if (it != from->end()) from->erase(it);
        }
    }

    // Runs one slice of a job taken off the queue, without the lock; true when it must be queued
    // again.
    bool RunSlice(const std::shared_ptr<Job>& job, std::unique_lock<std::mutex>& lock) {
        job->status_ = JobStatus::Running;
        // Running is set before the lock goes, so a Cancel arriving during the slice only sets the
        // flag. Unlocked, the work may itself submit jobs or read their status.
        lock.unlock();
        std::string error;
        // Starting from Failed means a work function that throws reaches the Failed case below
        // with the exception's text.
        Slice slice = Slice::Failed;
        try {
            slice = job->work_ ? job->work_(error) : Slice::Done;
        } catch (const std::exception& failure) {
            error = failure.what();
        } catch (...) {
            error = "unknown exception";
        }
        lock.lock();
        ++job->slices_;
        switch (slice) {
            case Slice::Again:
                // The flags are looked at only when the work asks for more: a slice that returns
                // Done after a Cancel still ends Succeeded.
                if (job->cancel_ || stopping) {
                    Finish(job, JobStatus::Cancelled);
                    return false;
                }
                job->status_ = JobStatus::Queued;
                changed.notify_all();
                return true;
            case Slice::Done:
                Finish(job, JobStatus::Succeeded);
                return false;
            case Slice::Failed:
                Finish(job, JobStatus::Failed, error.empty() ? "failed" : std::move(error));
                return false;
        }
        return false;
    }
};

std::string_view JobStatusName(JobStatus status) {
    switch (status) {
        case JobStatus::Queued:
            return "queued";
        case JobStatus::Running:
            return "running";
        case JobStatus::Succeeded:
            return "succeeded";
        case JobStatus::Failed:
            return "failed";
        case JobStatus::Cancelled:
            return "cancelled";
    }
    return "?";
}

bool ThreadsAvailable() {
    return KIDS_POOL_THREADS != 0;
}

void RunBelowTheFrame() {
#if defined(__linux__)
    constexpr int kBackgroundNice = 10;
    // Linux keeps the nice value per thread, so passing the thread id lowers this thread and not
    // the whole process.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBackgroundNice);
#endif
}

Job::Job(std::shared_ptr<Shared> shared, Work work, Finished onFinished)
    : shared_(std::move(shared)), work_(std::move(work)), onFinished_(std::move(onFinished)) {}

JobStatus Job::status() const {
    std::lock_guard lock(shared_->mutex);
    return status_;
}

bool Job::finished() const {
    return Shared::IsFinished(status());
}

std::string Job::error() const {
    std::lock_guard lock(shared_->mutex);
    return error_;
}

void Job::Cancel() {
    std::lock_guard lock(shared_->mutex);
    cancel_ = true;
    // A running job keeps only the flag, which RunSlice reads after the slice. A queued one ends
    // here, and its callback, if it has one, still gets the Cancelled job in a later Pump.
    if (status_ != JobStatus::Queued || claimed_) return;
    shared_->Unqueue(*this);
    shared_->Finish(shared_from_this(), JobStatus::Cancelled);
}

void Job::WaitForSlice() {
    std::unique_lock lock(shared_->mutex);
    if (Shared::IsFinished(status_)) return;
    if (status_ == JobStatus::Queued && !claimed_) {
        // Take it off the queue and run a slice here: a frame that must wait may as well work.
        std::shared_ptr<Job> self = shared_from_this();
        shared_->Unqueue(*this);
        claimed_ = true;
        const bool again = shared_->RunSlice(self, lock);
        claimed_ = false;
        // While holding, the job goes back to the held list, so no lane takes up its next slice
        // before the next Pump.
        if (again) (shared_->holding ? shared_->held : shared_->queue).push_front(self);
        shared_->changed.notify_all();
        return;
    }
    // Counting slices catches one that ended even if the job is queued or running again by the
    // time this thread wakes, which the status alone would not show.
    const std::uint64_t seen = slices_;
    shared_->changed.wait(lock, [&] { return Shared::IsFinished(status_) || slices_ != seen; });
}

void Job::Wait() {
    while (!finished()) WaitForSlice();
}

WorkerPool::WorkerPool(int lanes) : shared_(std::make_shared<Job::Shared>()) {
#if KIDS_POOL_THREADS
    for (int i = 0; i < lanes; ++i) lanes_.emplace_back([this] { Lane(); });
#else
    (void)lanes;
#endif
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(shared_->mutex);
        // Jobs still listed are marked Cancelled directly, not through Finish, so their callbacks
        // do not run.
        shared_->stopping = true;
        for (const auto& job : shared_->queue) {
            job->status_ = JobStatus::Cancelled;
            job->cancel_ = true;
        }
        for (const auto& job : shared_->held) {
            job->status_ = JobStatus::Cancelled;
            job->cancel_ = true;
        }
        shared_->queue.clear();
        shared_->held.clear();
        shared_->toReport.clear();
        shared_->changed.notify_all();
    }
    // Joined after the lock is released, since a lane needs the mutex to end its slice and see
    // stopping.
    for (std::thread& lane : lanes_) lane.join();
}

int WorkerPool::DefaultLanes() {
    if (!ThreadsAvailable()) return 0;
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // 4 cores give 1, raised to 2; 12 give 3; 32 give 8, cut to 4. An unknown core count is
    // reported as 0 and gives 2.
    return std::clamp(cores / 4, 2, 4);
}

WorkerPool& WorkerPool::Current() {
    // Services are destroyed newest first, so state made before the pool outlives its lanes.
    return RuntimeState<WorkerPool>();
}

std::shared_ptr<Job> WorkerPool::Submit(Job::Work work, Job::Finished onFinished) {
    std::shared_ptr<Job> job(new Job(shared_, std::move(work), std::move(onFinished)));
    std::lock_guard lock(shared_->mutex);
    if (shared_->stopping) {
        job->status_ = JobStatus::Cancelled;
        return job;
    }
    (shared_->holding ? shared_->held : shared_->queue).push_back(job);
    if (shared_->unfinished.size() >= 256)  // a paced runtime never prunes it in Pump
        std::erase_if(shared_->unfinished, [](const std::weak_ptr<Job>& weak) {
            const std::shared_ptr<Job> held = weak.lock();
            return !held || Job::Shared::IsFinished(held->status_);
        });
    shared_->unfinished.push_back(job);
    shared_->changed.notify_all();
    return job;
}

void WorkerPool::Lane() {
    RunBelowTheFrame();
    std::unique_lock lock(shared_->mutex);
    for (;;) {
        shared_->changed.wait(lock, [&] { return shared_->stopping || !shared_->queue.empty(); });
        if (shared_->stopping) return;
        std::shared_ptr<Job> job = std::move(shared_->queue.front());
        shared_->queue.pop_front();
        // RunSlice returns with the lock held, so no other thread sees the job as Queued before it
        // is back in the list.
        if (shared_->RunSlice(job, lock)) shared_->queue.push_back(std::move(job));
    }
}

void WorkerPool::Pump(bool finishQueued) {
    {
        std::lock_guard lock(shared_->mutex);
        // Set under the same lock that releases the held jobs: a job submitted after this, even by
        // a callback further down, waits for the next Pump.
        shared_->holding = finishQueued;
        for (auto& job : shared_->held) shared_->queue.push_back(std::move(job));
        shared_->held.clear();
        shared_->changed.notify_all();
    }
    if (finishQueued) {
        // Strong references are collected first because Wait takes the mutex itself.
        std::vector<std::shared_ptr<Job>> pending;
        {
            std::lock_guard lock(shared_->mutex);
            std::erase_if(shared_->unfinished, [&](const std::weak_ptr<Job>& weak) {
                std::shared_ptr<Job> job = weak.lock();
                if (!job || Job::Shared::IsFinished(job->status_)) return true;
                pending.push_back(std::move(job));
                return false;
            });
        }
        for (const auto& job : pending) job->Wait();
    }
    std::unique_lock lock(shared_->mutex);
    if (lanes_.empty()) {
        const auto deadline = std::chrono::steady_clock::now() + kPumpBudget;
        while (!shared_->queue.empty()) {
            std::shared_ptr<Job> job = std::move(shared_->queue.front());
            shared_->queue.pop_front();
            if (shared_->RunSlice(job, lock)) shared_->queue.push_back(std::move(job));
            // The time is checked after each slice, so one always runs: with slices of 3 ms, the
            // second ends at 6 ms and the loop stops.
            if (std::chrono::steady_clock::now() >= deadline) break;
        }
    }
    // The list is taken under the lock and the callbacks run without it, so they may submit jobs
    // or call status(). A job that finishes later is reported by the next Pump.
    std::vector<std::shared_ptr<Job>> finished = std::exchange(shared_->toReport, {});
    lock.unlock();
    for (const auto& job : finished) {
        Job::Finished callback = std::move(job->onFinished_);
        if (callback) callback(*job);
    }
}

}  // namespace engine
