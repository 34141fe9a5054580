#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/BackgroundJob.h"

namespace {

using engine::BackgroundJob;

std::vector<BackgroundJob::Result> RunToTheEnd(BackgroundJob& job) {
    std::vector<BackgroundJob::Result> results;
    while (!job.IsDone()) job.WaitForStep();
    for (auto& result : job.TakeResults()) results.push_back(std::move(result));
    return results;
}

TEST(BackgroundJobTest, EveryStepRunsInOrderAndAFailureOrAThrowDoesNotStopTheRest) {
    std::vector<int> ran;  // written by the worker only, read once it is done
    BackgroundJob job({
        [&](std::string&) { ran.push_back(0); return true; },
        [&](std::string& error) { ran.push_back(1); error = "disk full"; return false; },
        [&](std::string&) -> bool { ran.push_back(2); throw std::runtime_error("thrown"); },
        [&](std::string&) { ran.push_back(3); return true; },
    });
    const auto results = RunToTheEnd(job);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(results.size(), 4u);
    const struct {
        bool ok;
        const char* error;
    } expected[] = {{true, ""}, {false, "disk full"}, {false, "thrown"}, {true, ""}};
    for (std::size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].step, i);
        EXPECT_EQ(results[i].ok, expected[i].ok) << i;
        EXPECT_EQ(results[i].error, expected[i].error) << i;
    }
    EXPECT_TRUE(job.TakeResults().empty());
}

TEST(BackgroundJobTest, StopLetsTheStepInHandEndAndSkipsTheRest) {
    std::promise<void> release;
    std::promise<void> started;
    auto gate = release.get_future().share();
    bool laterRan = false;
    BackgroundJob job({
        [&](std::string&) {
            started.set_value();
            gate.wait();
            return true;
        },
        [&](std::string&) { return laterRan = true; },
    });
    started.get_future().wait();
    EXPECT_FALSE(job.IsDone());
    job.Stop();
    release.set_value();
    const auto results = RunToTheEnd(job);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].ok);
    EXPECT_FALSE(laterRan);
}

}  // namespace
