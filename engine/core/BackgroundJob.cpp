#include "engine/core/BackgroundJob.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <exception>
#include <utility>

namespace engine {

void RunBelowTheFrame() {
#if defined(__linux__)
    constexpr int kBackgroundNice = 10;
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBackgroundNice);
#endif
}

BackgroundJob::BackgroundJob(std::vector<Step> steps) : steps_(std::move(steps)) {
    worker_ = std::thread([this] { Work(); });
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
            if (stop_) break;
        }
        Result result{i, false, {}};
        try {
            result.ok = steps_[i] && steps_[i](result.error);
        } catch (const std::exception& failure) {
            result.ok = false;
            result.error = failure.what();
        }
        std::lock_guard lock(mutex_);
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

}  // namespace engine
