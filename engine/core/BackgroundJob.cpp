#include "engine/core/BackgroundJob.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <exception>
#include <memory>
#include <utility>

#include "engine/core/Platform.h"
#include "engine/core/Runtime.h"
#include "engine/core/Worker.h"

namespace engine {

void RunBelowTheFrame() {
#if defined(__linux__)
    constexpr int kBackgroundNice = 10;
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBackgroundNice);
#endif
}

BackgroundJob::BackgroundJob(std::vector<Step> steps, AtFailure atFailure)
    : steps_(std::move(steps)), atFailure_(atFailure) {
    worker_ = StartWorker([this] { Work(); });
}

BackgroundJob::~BackgroundJob() {
    Stop();
    if (worker_.joinable()) worker_.join();
}

void BackgroundJob::Work() {
    RunBelowTheFrame();
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        {
            std::lock_guard lock(mutex_);
            if (stop_) {
                stopped_ = true;
                break;
            }
        }
        Result result{i, false, {}};
        try {
            result.ok = steps_[i] && steps_[i](result.error);
        } catch (const std::exception& failure) {
            result.ok = false;
            result.error = failure.what();
        }
        std::lock_guard lock(mutex_);
        if (!result.ok && atFailure_ == AtFailure::Stop) stop_ = stopped_ = true;
        results_.push_back(std::move(result));
        ++ended_;
        changed_.notify_all();
    }
    std::lock_guard lock(mutex_);
    done_ = true;
    changed_.notify_all();
}

bool BackgroundJob::IsDone() const {
    std::lock_guard lock(mutex_);
    return done_;
}

bool BackgroundJob::Completed() const {
    std::lock_guard lock(mutex_);
    return done_ && !stopped_;
}

std::vector<BackgroundJob::Result> BackgroundJob::TakeResults() {
    std::lock_guard lock(mutex_);
    return std::exchange(results_, {});
}

void BackgroundJob::WaitForStep() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return done_ || ended_ > seen_; });
    seen_ = ended_;
}

void BackgroundJob::Stop() {
    std::lock_guard lock(mutex_);
    stop_ = true;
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
