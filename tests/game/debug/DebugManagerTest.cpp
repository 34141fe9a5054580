/*
 * Checks the log store of DebugManager: capture starts with Init, messages get ids from 0 in the
 * order they arrive, and a filter by type returns a map keyed by those ids. Tests write through
 * engine::Log and read back by id or by type. They count on beginning with an empty store and with
 * ids at 0, although the manager is a singleton.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "debug/DebugManager.h"
#include "engine/core/Log.h"
#include "engine/testing/Host.h"

namespace {

// The store on its own: no window parent, so Init finds no console and only captures.
class DebugManagerTest : public ::testing::Test {
protected:

    // The map iterates by ascending key, so the result is sorted by id, which is also the order of
    // capture.
    static std::vector<int> Ids(const std::map<int, DebugManager::LogData>& logs) {
        std::vector<int> ids;
        for (const auto& [id, log] : logs) ids.push_back(id);
        return ids;
    }

    engine::testing::Host host_;
    DebugManager& debug_ = DebugManager::Instance();
};

TEST_F(DebugManagerTest, NothingIsCapturedBeforeInit) {
    engine::Log::Error("before");
    EXPECT_EQ(debug_.LogCount(), 0u);
    debug_.Init();
    engine::Log::Info("after");
    EXPECT_EQ(debug_.LogCount(), 1u);
    // The message logged before Init is lost, not held back, so the first one after it gets id 0.
    EXPECT_EQ(debug_.GetLog(0)->Message, "after");
}

TEST_F(DebugManagerTest, IdsCountOnAcrossAClear) {
    debug_.Init();
    engine::Log::Info("a");
    engine::Log::Warning("b");
    engine::Log::Write(engine::LogLevel::Error, "c", "at Stage.Next\nat Stage.Drop");
    const auto all = debug_.DicGetLogByType({LogType::Log, LogType::Warning, LogType::Error});
    EXPECT_EQ(Ids(all), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(all.at(2).StackTrace, "at Stage.Next\nat Stage.Drop");
    EXPECT_EQ(all.at(2).logType, LogType::Error);

    debug_.ClearAllLog();
    engine::Log::Info("d");
    EXPECT_EQ(debug_.LogCount(), 1u);
    // Clearing removes ids 0 to 2 but does not restart the count, so the next message is 3. An id
    // remembered from before a clear therefore finds nothing instead of a different message.
    ASSERT_TRUE(debug_.GetLog(3));
    EXPECT_EQ(debug_.GetLog(3)->Message, "d");
    EXPECT_FALSE(debug_.GetLog(0));
    EXPECT_FALSE(debug_.GetLog(4));
}

TEST_F(DebugManagerTest, FilterByTypeKeepsCaptureOrderAndIds) {
    debug_.Init();
    engine::Log::Warning("w0");
    engine::Log::Info("i1");
    engine::Log::Warning("w2");
    engine::Log::Exception("x3");
    engine::Log::Warning("w4");
    const auto warnings = debug_.DicGetLogByType({LogType::Warning});
    EXPECT_EQ(Ids(warnings), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(warnings.at(4).Message, "w4");
    // An empty set of types selects nothing; it does not mean "no filter".
    EXPECT_TRUE(debug_.DicGetLogByType({}).empty());
    EXPECT_EQ(Ids(debug_.DicGetLogByType({LogType::Exception})), (std::vector<int>{3}));
    EXPECT_EQ(debug_.LogCount(), 5u);  // filtering leaves the store as it was
}

TEST_F(DebugManagerTest, MessagesFromManyThreadsAreEachStoredOnceWithoutGaps) {
    debug_.Init();
    constexpr int kThreads = 4;
    constexpr int kEach = 400;
    {
        // The jthreads join when this block ends, so all writing is over before the store is read.
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([t] {
                for (int i = 0; i < kEach; ++i) engine::Log::Info("t", t, "-", i);
            });
    }
    const auto all = debug_.DicGetLogByType({LogType::Log});
    ASSERT_EQ(all.size(), static_cast<std::size_t>(kThreads * kEach));
    std::set<std::string> texts;
    int expected = 0;
    for (const auto& [id, log] : all) {
        // Ids come up in ascending order, so comparing them with a running count from 0 to 1599
        // exposes a gap.
        EXPECT_EQ(id, expected++);
        EXPECT_EQ(log.LogId, id);
        texts.insert(log.Message);
    }
    // Each text is unique to its thread and step, so a message stored twice in place of another
    // would leave fewer than 4 * 400 = 1600 texts.
    EXPECT_EQ(texts.size(), static_cast<std::size_t>(kThreads * kEach));
    EXPECT_TRUE(texts.count("t3-399"));
}

}  // namespace
