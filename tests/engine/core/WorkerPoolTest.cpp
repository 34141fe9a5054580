/*
 * Checks a pool whose jobs run in slices, either on lanes (worker threads) or, with zero lanes,
 * inside Pump. A job is submitted with its work and an optional callback; the work returns Done,
 * Failed or Again, and the callback runs later, when the owning thread pumps. Wait ends a job on
 * the calling side but does not deliver its callback, so tests that look at callbacks pump
 * afterwards. Most tests repeat over the lane counts this build supports and expect the same
 * outcome for each.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/WorkerPool.h"

namespace {

using engine::Job;
using engine::JobStatus;
using engine::Slice;
using engine::WorkerPool;

// Lanes where this build has threads, and none (the jobs run in Pump), as a browser build has.
std::vector<int> LaneCounts() {
    if (engine::ThreadsAvailable()) return {0, 1, 3};
    return {0};
}

// Waiting ends the jobs, and the single Pump after it delivers their callbacks.
void PumpUntilFinished(WorkerPool& pool, const std::vector<std::shared_ptr<Job>>& jobs) {
    for (const auto& job : jobs) job->Wait();
    pool.Pump();
}

TEST(WorkerPoolTest, EachJobEndsWithItsStatusAndTextAndReportsOnThePumpingThread) {
    // A failure that leaves no text gets "failed" as its error, and an exception's what() becomes
    // the text of a Failed job.
    const struct {
        const char* name;
        Job::Work work;
        JobStatus status;
        const char* error;
    } cases[] = {
        {"done", [](std::string&) { return Slice::Done; }, JobStatus::Succeeded, ""},
        {"failed",
         [](std::string& error) {
             error = "disk full";
             return Slice::Failed;
         },
         JobStatus::Failed, "disk full"},
        {"failed without text", [](std::string&) { return Slice::Failed; }, JobStatus::Failed, "failed"},
        {"thrown", [](std::string&) -> Slice { throw std::runtime_error("bad bytes"); }, JobStatus::Failed,
         "bad bytes"},
    };
    for (int lanes : LaneCounts()) {
        WorkerPool pool(lanes);
        std::vector<std::shared_ptr<Job>> jobs;
        // Needs no lock, because the callbacks run inside Pump on this thread, as the check on the
        // thread ids confirms.
        std::vector<std::thread::id> reportedOn;
        std::vector<JobStatus> reported;
        for (const auto& c : cases)
            jobs.push_back(pool.Submit(c.work, [&](const Job& job) {
                reportedOn.push_back(std::this_thread::get_id());
                reported.push_back(job.status());
            }));
        for (const auto& job : jobs) job->Wait();
        EXPECT_TRUE(reported.empty()) << "callbacks wait for the frame, lanes " << lanes;
        pool.Pump();
        ASSERT_EQ(reported.size(), std::size(cases)) << lanes;
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            EXPECT_EQ(jobs[i]->status(), cases[i].status) << cases[i].name << ", lanes " << lanes;
            EXPECT_EQ(jobs[i]->error(), cases[i].error) << cases[i].name << ", lanes " << lanes;
            EXPECT_EQ(reportedOn[i], std::this_thread::get_id()) << cases[i].name;
        }
    }
}

TEST(WorkerPoolTest, AJobThatAsksAgainRunsItsSlicesInOrderUntilDone) {
    for (int lanes : LaneCounts()) {
        WorkerPool pool(lanes);
        // Shared between the test and the job's own copy of the lambda. The slices of one job do
        // not overlap, so the vector is used without a lock.
        auto slices = std::make_shared<std::vector<int>>();
        auto job = pool.Submit([slices](std::string&) {
            slices->push_back(static_cast<int>(slices->size()));
            // The size is tested after the push: sizes 1 to 4 ask for another slice and 5 ends the
            // job, which leaves 0 to 4.
            return slices->size() < 5 ? Slice::Again : Slice::Done;
        });
        PumpUntilFinished(pool, {job});
        EXPECT_EQ(*slices, (std::vector<int>{0, 1, 2, 3, 4})) << lanes;
        EXPECT_EQ(job->status(), JobStatus::Succeeded);
    }
}

// Without lanes, a long job goes to the back of the queue after each slice: a short one behind it
// runs second, not after the long one ends.
TEST(WorkerPoolTest, WithoutLanesPumpRunsSlicesInTurnSoALongJobHoldsBackNoOther) {
    WorkerPool pool(0);
    std::vector<char> order;
    int longSlices = 0;
    auto longJob = pool.Submit([&](std::string&) {
        order.push_back('L');
        return ++longSlices < 3 ? Slice::Again : Slice::Done;
    });
    auto shortJob = pool.Submit([&](std::string&) {
        order.push_back('S');
        return Slice::Done;
    });
    EXPECT_TRUE(order.empty()) << "nothing runs before the frame pumps";
    while (!longJob->finished()) pool.Pump();
    // The queue starts as long, short. After its first slice the long job goes behind the short
    // one, which then runs and ends, leaving the long job's last two slices.
    EXPECT_EQ(order, (std::vector<char>{'L', 'S', 'L', 'L'}));
    EXPECT_EQ(shortJob->status(), JobStatus::Succeeded);
}

TEST(WorkerPoolTest, WaitRunsAQueuedJobOnTheCaller) {
    WorkerPool pool(0);
    std::thread::id ranOn;
    auto job = pool.Submit([&](std::string&) {
        ranOn = std::this_thread::get_id();
        return Slice::Done;
    });
    // There are no lanes and no Pump, so this call is the one place where the job can run.
    job->Wait();
    EXPECT_EQ(job->status(), JobStatus::Succeeded);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(WorkerPoolTest, ACancelledOrOrphanedJobNeverRunsAndEndsCancelled) {
    bool ran = false;
    auto work = [&](std::string&) {
        ran = true;
        return Slice::Done;
    };
    // Lives outside the block so that the job outlasts its pool.
    std::shared_ptr<Job> orphan;
    {
        WorkerPool pool(0);
        // Starts with a value other than the expected one, so a callback that was not delivered
        // would be noticed.
        JobStatus reported = JobStatus::Queued;
        auto cancelled = pool.Submit(work, [&](const Job& job) { reported = job.status(); });
        cancelled->Cancel();
        cancelled->Wait();
        pool.Pump();
        EXPECT_EQ(cancelled->status(), JobStatus::Cancelled);
        EXPECT_EQ(reported, JobStatus::Cancelled) << "a cancel is reported like any other end";
        orphan = pool.Submit(work);
    }
    // The pool is gone, and its destruction has ended the queued job as cancelled. Wait must
    // return here and not look for a lane or run the work.
    orphan->Wait();
    EXPECT_EQ(orphan->status(), JobStatus::Cancelled);
    EXPECT_FALSE(ran);
}

TEST(WorkerPoolTest, NoMoreJobsRunAtOnceThanThePoolHasLanes) {
    if (!engine::ThreadsAvailable()) GTEST_SKIP() << "a build without threads has no lanes";
    for (int lanes : {1, 3}) {
        WorkerPool pool(lanes);
        std::atomic<int> running = 0;
        std::atomic<int> most = 0;
        std::atomic<bool> release = false;
        std::vector<std::shared_ptr<Job>> jobs;
        // Eight jobs are more than either lane count, so some have to stay queued while the lanes
        // are busy.
        for (int i = 0; i < 8; ++i)
            jobs.push_back(pool.Submit([&](std::string&) {
                const int now = ++running;
                // Raises the maximum without a lock. A failed exchange reloads seen: with now at 2
                // and seen at 1, if another job stores 3 first, seen becomes 3 and the loop ends
                // without lowering it.
                for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
                }
                while (!release) std::this_thread::yield();
                --running;
                return Slice::Done;
            }));
        while (most < lanes) std::this_thread::yield();
        // Set once the maximum has reached the lane count. Until then the running jobs spin, which
        // keeps the lanes occupied together.
        release = true;
        // Polled, not waited: Wait would run a queued job on this thread, beside the lanes.
        for (const auto& job : jobs)
            while (!job->finished()) std::this_thread::yield();
        EXPECT_EQ(most, lanes);
    }
}

// A frame that may wait ends every job queued before it, however many slices it takes: a headless
// run sees each result on the same frame on every machine.
TEST(WorkerPoolTest, PumpThatFinishesQueuedJobsEndsAndReportsEveryOne) {
    for (int lanes : LaneCounts()) {
        WorkerPool pool(lanes);
        int reported = 0;
        std::vector<std::shared_ptr<Job>> jobs;
        // Each job counts its own slices in its lambda and needs 20 of them, so the one Pump below
        // has to see 120 slices through and then deliver six callbacks.
        for (int i = 0; i < 6; ++i)
            jobs.push_back(pool.Submit(
                [slices = 0](std::string&) mutable { return ++slices < 20 ? Slice::Again : Slice::Done; },
                [&](const Job&) { ++reported; }));
        pool.Pump(true);
        for (const auto& job : jobs) EXPECT_EQ(job->status(), JobStatus::Succeeded) << lanes;
        EXPECT_EQ(reported, 6) << lanes;
    }
}

// Nor does a job end sooner on an idle machine: once a frame has waited, what the next submits
// starts only at the following Pump (or on a caller that waits for it), so a result is never seen
// one frame early.
TEST(WorkerPoolTest, AfterAWaitingPumpAJobStartsOnlyAtTheNextPump) {
    for (int lanes : LaneCounts()) {
        WorkerPool pool(lanes);
        // Nothing is queued yet; this call just puts the pool into the state where new jobs are
        // held until the next Pump.
        pool.Pump(true);
        std::atomic<int> ran = 0;
        auto held = pool.Submit([&](std::string&) {
            ++ran;
            return Slice::Done;
        });
        // Gives a lane ample time to pick the job up if it were not held.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(ran, 0) << lanes;
        EXPECT_EQ(held->status(), JobStatus::Queued) << lanes;
        pool.Pump(true);
        EXPECT_EQ(held->status(), JobStatus::Succeeded) << lanes;

        auto waited = pool.Submit([&](std::string&) {
            ++ran;
            return Slice::Done;
        });
        waited->Wait();  // runs on the caller
        EXPECT_EQ(waited->status(), JobStatus::Succeeded) << lanes;
        // One run from the held job and one from the waited job, which did not need a Pump.
        EXPECT_EQ(ran, 2) << lanes;
    }
}

TEST(WorkerPoolTest, TheRuntimesFrameHandsBackItsPoolsResults) {
    engine::Runtime runtime;
    int reported = 0;
    // Current gives the pool that belongs to the live runtime, so the runtime has to be built
    // first.
    auto job = WorkerPool::Current().Submit([](std::string&) { return Slice::Done; },
                                            [&](const Job&) { ++reported; });
    job->Wait();
    EXPECT_EQ(reported, 0);
    // The frame pumps the pool itself. The job had already ended in Wait, yet its callback was
    // held back until here.
    runtime.Frame(1.0f / 60.0f);
    EXPECT_EQ(reported, 1);
}

}  // namespace
