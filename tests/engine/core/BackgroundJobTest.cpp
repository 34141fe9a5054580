/*
 * Exercises a job that takes a list of steps, runs them in order and keeps a result for each step
 * that ran. The tests build the job from lambdas, which is enough to start it, then drive it to
 * its end and compare the collected results with what the steps returned, wrote into their error
 * text or threw. Steps report back through plain locals captured by reference, so the tests read
 * those after the job is done.
 */
#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/BackgroundJob.h"

namespace {

using engine::BackgroundJob;

// One wait may cover a single step, hence the loop. The results are moved out of the job, so a
// later TakeResults returns nothing.
std::vector<BackgroundJob::Result> RunToTheEnd(BackgroundJob& job) {
    std::vector<BackgroundJob::Result> results;
    while (!job.IsDone()) job.WaitForStep();
    for (auto& result : job.TakeResults()) results.push_back(std::move(result));
    return results;
}

TEST(BackgroundJobTest, EveryStepRunsInOrderAndAFailureOrAThrowDoesNotStopTheRest) {
    std::vector<int> ran;  // written by the worker only, read once it is done
    BackgroundJob job({
        [&](std::string&) {
            ran.push_back(0);
            return true;
        },
        [&](std::string& error) {
            ran.push_back(1);
            error = "disk full";
            return false;
        },
        [&](std::string&) -> bool {
            ran.push_back(2);
            throw std::runtime_error("thrown");
        },
        [&](std::string&) {
            ran.push_back(3);
            return true;
        },
    });
    const auto results = RunToTheEnd(job);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(results.size(), 4u);
    // Indexed by step number. The third text is the what() of the thrown exception, so a throw is
    // reported like a returned failure.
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
    // Completed means the job reached the end of its list, not that all went well: two of the four
    // steps failed here.
    EXPECT_TRUE(job.Completed());
}

// Made to stop at a failure (a mark that must only follow the files before it), the job skips the
// rest and does not count as completed, even when the failure is the last step.
TEST(BackgroundJobTest, AJobMadeToStopAtAFailureSkipsTheRest) {
    // Step 1 is the failing one. With three steps, Stop leaves results for steps 0 and 1 and skips
    // step 2; with two, nothing is left to skip.
    const struct {
        BackgroundJob::AtFailure atFailure;
        std::size_t steps;
        std::size_t results;
        bool completed;
    } cases[] = {
        {BackgroundJob::AtFailure::Stop, 3, 2, false},
        {BackgroundJob::AtFailure::Stop, 2, 2, false},
        {BackgroundJob::AtFailure::GoOn, 3, 3, true},
    };
    for (const auto& c : cases) {
        std::vector<BackgroundJob::Step> steps{[](std::string&) { return true; },
                                               [](std::string&) { return false; },
                                               [](std::string&) { return true; }};
        steps.resize(c.steps);
        BackgroundJob job(std::move(steps), c.atFailure);
        EXPECT_EQ(RunToTheEnd(job).size(), c.results) << c.steps;
        EXPECT_EQ(job.Completed(), c.completed) << c.steps;
    }
}

TEST(BackgroundJobTest, StopLetsTheStepInHandEndAndSkipsTheRest) {
    if (!engine::ThreadsAvailable()) GTEST_SKIP() << "the step in hand needs a lane to wait on";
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
    // Makes sure the first step is in hand; a Stop before it began could leave no result at all.
    started.get_future().wait();
    EXPECT_FALSE(job.IsDone());
    job.Stop();
    // Must follow Stop, or the worker could move on to the second step first.
    release.set_value();
    const auto results = RunToTheEnd(job);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].ok);
    EXPECT_FALSE(laterRan);
}

}  // namespace
