// WorkerPool: the one place background work runs (bundle reads, picture decodes, file copies). A
// few lanes (threads below the frame's priority) take jobs in order; the frame hands each finished
// job's result back on the main thread, where Runtime::Frame pumps the pool before the Io phase.
//
//   auto job = engine::WorkerPool::Current().Submit(
//       [](std::string& error) { return ReadNextChunk(error) ? engine::Slice::Again : engine::Slice::Done; },
//       [](const engine::Job& done) { if (done.status() == engine::JobStatus::Failed) Log::Error(done.error()); });
//   ...  job->finished(), job->status(), job->error()  (any thread)
//   job->Cancel(); job->Wait();   // before what the work captured goes away
//
// A job's work is called in slices: it returns Slice::Again to be called again (a chunk read), Done
// or Failed (with `error`). A slice that throws fails the job with the exception's text. A job that
// asks again goes to the back of the queue, so one long job does not hold back the others.
// Without threads (a browser build without pthreads, or KIDS_NO_THREADS) the pool has no lanes: the
// same jobs run in slices inside Pump(), for a few milliseconds a frame, and Wait() runs them on the
// caller. The current runtime owns its pool (made on first use); destroying it cancels the queued
// jobs and waits for the running slices. A runtime whose platform is not paced (headless, tests)
// finishes every job in the Pump of the frame after the one that submitted it, never sooner: such
// a run repeats exactly.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

// What one call of a job's work says.
enum class Slice { Done, Failed, Again };

enum class JobStatus : std::uint8_t {
    Queued,     // waiting for a lane (also between two slices)
    Running,    // a slice runs now
    Succeeded,  // the work returned Done
    Failed,     // the work returned Failed or threw; error() says why
    Cancelled,  // cancelled, or its pool went away, before the work was done
};
std::string_view JobStatusName(JobStatus status);

// True when this build runs background work on threads.
bool ThreadsAvailable();

// Puts the calling thread below the frame's thread (nice 10): on a machine of few cores, work in
// the background must not delay a frame.
void RunBelowTheFrame();

class Job : public std::enable_shared_from_this<Job> {
public:
    using Work = std::function<Slice(std::string& error)>;
    using Finished = std::function<void(const Job&)>;

    JobStatus status() const;
    // Succeeded, Failed or Cancelled.
    bool finished() const;
    // Why the job failed; empty otherwise.
    std::string error() const;
    // A job not yet begun never runs; a running one ends Cancelled after its slice in hand.
    void Cancel();
    // Blocks until the job has finished; a queued job runs its slices on the caller meanwhile.
    void Wait();
    // Blocks until one more slice has ended (run on the caller when the job is queued), or the job
    // has finished.
    void WaitForSlice();

private:
    friend class WorkerPool;
    struct Shared;
    Job(std::shared_ptr<Shared> shared, Work work, Finished onFinished);

    std::shared_ptr<Shared> shared_;
    Work work_;
    Finished onFinished_;
    // Guarded by shared_->mutex.
    JobStatus status_ = JobStatus::Queued;
    std::string error_;
    bool cancel_ = false;
    bool claimed_ = false;  // a caller of Wait/WaitForSlice runs it
    std::uint64_t slices_ = 0;
};

class WorkerPool {
public:
    // `lanes` threads (0: none, the jobs run in Pump). A build without threads always has none.
    explicit WorkerPool(int lanes = DefaultLanes());
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // A few lanes: most of the machine is left to the frame and to other programs.
    static int DefaultLanes();
    // The current runtime's pool (one process-wide pool outside any runtime, unpumped).
    static WorkerPool& Current();

    // Queues the work; `onFinished` runs in a later Pump on the frame's thread once it has finished.
    std::shared_ptr<Job> Submit(Job::Work work, Job::Finished onFinished = {});
    // On the frame: runs slices when there are no lanes, then hands finished jobs to their callbacks.
    // With `finishQueued` (a frame that may wait: headless runs, tests) every job queued before the
    // call ends first, and from then on a job submitted waits for the next Pump before it starts, so
    // that a run's frames see the same results whatever the machine's speed.
    void Pump(bool finishQueued = false);
    int lanes() const { return static_cast<int>(lanes_.size()); }

private:
    void Lane();

    std::shared_ptr<Job::Shared> shared_;
    std::vector<std::thread> lanes_;
};

}  // namespace engine
