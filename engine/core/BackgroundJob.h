// BackgroundJob: steps of work that may wait on the disk (writing and syncing files), run in order
// as one job of the WorkerPool (a step a slice), so that a frame never waits for them. The main thread takes each step's
// result, in order, from TakeResults().
//
//   auto job = std::make_shared<engine::BackgroundJob>(std::vector<engine::BackgroundJob::Step>{
//       [path, bytes](std::string& error) { return engine::WriteFileAtomically(path, bytes, error); }});
//   while (!job->IsDone()) co_await engine::NextFrame{};
//   for (const auto& result : job->TakeResults()) if (!result.ok) engine::Log::Error(result.error);
//
// A step that fails stops the rest when the job is made with AtFailure::Stop (a file that must only be
// written after the others), else not; Stop() does too (the step in hand still ends). Destroying the
// job stops it and waits for the step in hand, so what a step captures must outlive only the job.
// Without threads the steps run on the frame, a step at a time (WorkerPool.h).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/WorkerPool.h"

namespace engine {

class BackgroundJob {
public:
    // True on success; on failure false with `error` saying what went wrong.
    using Step = std::function<bool(std::string& error)>;
    struct Result {
        std::size_t step = 0;
        bool ok = false;
        std::string error;
    };

    enum class AtFailure { GoOn, Stop };

    explicit BackgroundJob(std::vector<Step> steps, AtFailure atFailure = AtFailure::GoOn);
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Every step has run, or the job was stopped and the step in hand has ended.
    bool IsDone() const;
    // Done with every step run, and with AtFailure::Stop none failed.
    bool Completed() const;
    // The results of the steps ended since the last call, in order.
    std::vector<Result> TakeResults();
    // Blocks until one more step has ended or the job is done (where a frame may wait for the disk).
    void WaitForStep();
    // The steps not yet begun are skipped.
    void Stop();

private:
    Slice RunNextStep();

    std::vector<Step> steps_;
    AtFailure atFailure_;
    mutable std::mutex mutex_;
    std::vector<Result> results_;  // not yet taken
    std::size_t next_ = 0;         // the step the next slice runs
    bool stop_ = false;
    bool stopped_ = false;  // a step was skipped, or one failed that stops the job
    std::shared_ptr<Job> job_;
};

// Runs `steps` as a BackgroundJob from the next frame on and hands each result to `onResult` on the
// main thread, in order; `onEnd` then runs, once the worker is gone, with Completed().
// Frames that may wait (a platform that is not Paced: headless runs, tests) wait for one more step
// each, so that the work still spreads over frames and ends after a known number of them; a
// window's frames never wait.
//
//   driver->StartRoutine(engine::RunInBackground(std::move(steps), BackgroundJob::AtFailure::Stop,
//       [](const auto& result) { if (!result.ok) Log::Error(result.error); },
//       [](bool completed) { ... }));
Routine RunInBackground(std::vector<BackgroundJob::Step> steps, BackgroundJob::AtFailure atFailure,
                        std::function<void(const BackgroundJob::Result&)> onResult,
                        std::function<void(bool completed)> onEnd);

}  // namespace engine
