// BackgroundJob: steps of work that may wait on the disk (writing and syncing files), run in order
// on a worker thread, so that a frame never waits for them. The main thread takes each step's
// result, in order, from TakeResults().
//
//   auto job = std::make_shared<engine::BackgroundJob>(std::vector<engine::BackgroundJob::Step>{
//       [path, bytes](std::string& error) { return engine::WriteFileAtomically(path, bytes, error); }});
//   while (!job->IsDone()) co_await engine::NextFrame{};
//   for (const auto& result : job->TakeResults()) if (!result.ok) engine::Log::Error(result.error);
//
// A step that fails does not stop the rest; Stop() does (the step in hand still ends). Destroying the
// job stops it and waits for the worker, so what a step captures must outlive only the job.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// Puts the calling thread below the frame's thread (nice 10): on a machine of few cores, work in
// the background must not delay a frame.
void RunBelowTheFrame();

class BackgroundJob {
public:
    // True on success; on failure false with `error` saying what went wrong.
    using Step = std::function<bool(std::string& error)>;
    struct Result {
        std::size_t step = 0;
        bool ok = false;
        std::string error;
    };

    explicit BackgroundJob(std::vector<Step> steps);
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Every step has run, or the job was stopped and the step in hand has ended.
    bool IsDone() const;
    // The results of the steps ended since the last call, in order.
    std::vector<Result> TakeResults();
    // Blocks until one more step has ended or the job is done (where a frame may wait for the disk).
    void WaitForStep();
    // The steps not yet begun are skipped.
    void Stop();

private:
    void Work();

    std::vector<Step> steps_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Result> results_;  // not yet taken
    std::size_t ended_ = 0;        // steps ended, taken or not
    std::size_t seen_ = 0;         // ended_ as the last WaitForStep saw it
    bool stop_ = false;
    bool done_ = false;
    std::thread worker_;
};

}  // namespace engine
