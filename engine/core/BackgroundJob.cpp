/*
 * Runs a list of steps as one pool job, one step per slice, and queues each result for another
 * thread to take. The mutex guards the position, the stop flags and the results, but is not held
 * while a step runs. The routine at the end drives such a job frame by frame.
 */
#include "engine/core/BackgroundJob.h"

#include <exception>
#include <memory>
#include <utility>

#include "engine/core/Platform.h"
#include "engine/core/WorkerPool.h"
#include "engine/core/Runtime.h"

namespace engine {

BackgroundJob::BackgroundJob(std::vector<Step> steps, AtFailure atFailure)
    : steps_(std::move(steps)), atFailure_(atFailure) {
    // The job calls back through this, so it is submitted only once the other members are ready.
    job_ = WorkerPool::Current().Submit([this](std::string&) { return RunNextStep(); });
}

BackgroundJob::~BackgroundJob() {
    // Waiting after the cancel matters: a slice still running uses this object's members.
    job_->Cancel();
    job_->Wait();
}

Slice BackgroundJob::RunNextStep() {
    std::size_t i = 0;
    {
        std::lock_guard lock(mutex_);
        if (stop_ && next_ < steps_.size()) stopped_ = true;
        if (stop_ || next_ >= steps_.size()) return Slice::Done;
        // The step is claimed under the lock but run outside it, so taking results or stopping
        // need not wait for the step.
        i = next_++;
    }
    Result result{i, false, {}};
    try {
        // An empty function counts as a failed step, with no error text.
        result.ok = steps_[i] && steps_[i](result.error);
    } catch (const std::exception& failure) {
        result.ok = false;
        result.error = failure.what();
    }
    std::lock_guard lock(mutex_);
    // This marks the job as stopped even when the last step is the one that failed, so Completed()
    // is false then too.
    if (!result.ok && atFailure_ == AtFailure::Stop) stop_ = stopped_ = true;
    results_.push_back(std::move(result));
    return stop_ || next_ >= steps_.size() ? Slice::Done : Slice::Again;
}

bool BackgroundJob::IsDone() const {
    return job_->finished();
}

bool BackgroundJob::Completed() const {
    std::lock_guard lock(mutex_);
    return job_->status() == JobStatus::Succeeded && !stopped_;
}

std::vector<BackgroundJob::Result> BackgroundJob::TakeResults() {
    std::lock_guard lock(mutex_);
    return std::exchange(results_, {});
}

void BackgroundJob::WaitForStep() {
    job_->WaitForSlice();
}

void BackgroundJob::Stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        if (next_ < steps_.size()) stopped_ = true;
    }
    job_->Cancel();
}

Routine RunInBackground(std::vector<BackgroundJob::Step> steps, BackgroundJob::AtFailure atFailure,
                        std::function<void(const BackgroundJob::Result&)> onResult,
                        std::function<void(bool completed)> onEnd) {
    co_await NextFrame{};
    auto job = std::make_unique<BackgroundJob>(std::move(steps), atFailure);
    Runtime* runtime = Runtime::Current();
    const bool paced = runtime && runtime->platform().Paced();
    for (;;) {
        if (!paced) job->WaitForStep();
        // Read before the results are taken: in the other order, a step ending in between would
        // have its result dropped at the break.
        const bool done = job->IsDone();
        for (const BackgroundJob::Result& result : job->TakeResults())
            if (onResult) onResult(result);
        if (done) break;
        co_await NextFrame{};
    }
    const bool completed = job->Completed();
    // Gone first: what onEnd starts (a retry) may touch what the steps wrote.
    job.reset();
    if (onEnd) onEnd(completed);
}

}  // namespace engine
