/*
 * Drives the asynchronous bundle loads of ResourcesManager against small bundles written to disk.
 * A test writes the files and their dependency entries, requests loads, then steps the host until
 * the manager's loading flag drops, collecting callbacks on the way. The tests look straight into
 * the manager's queue, its set of unfinished loaders and its request budget. That state belongs to
 * a singleton, so the fixture resets it on both sides of a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BundleFixture.h"
#include "resources/ResourcesManager.h"

namespace {

ResourcesManager& Resources() {
    return ResourcesManager::Instance();
}

class AsyncLoaderTest : public BundleFixture {
protected:
    AsyncLoaderTest() { Reset(); }
    ~AsyncLoaderTest() override { Reset(); }
    // Puts the queues, the loader cache and the budget back to an idle manager. The loader cache
    // has to go too: a finished loader left in it would answer the next test's request without
    // loading.
    static void Reset() {
        ResourcesManager& manager = Resources();
        manager._loaderCache.clear();
        manager._requestQueue.clear();
        manager._currentLoadQueue.clear();
        manager._nonCompleteLoaderSet.clear();
        manager._requestRemain = ResourcesManager::MAX_REQUEST;
        manager._isCurrentLoading = false;
    }
    // Looks in the queue of loaders still waiting for a slot; a loader that has been started or
    // has finished is not found there.
    static bool Queued(const std::string& name) {
        const auto& queue = Resources()._requestQueue;
        return std::any_of(queue.begin(), queue.end(),
                           [&](const auto& loader) { return loader->FileName() == name; });
    }
    // Steps until the loader has no more work; false when it never finishes. The files are read
    // on worker threads, so each frame leaves them a moment.
    bool FinishLoads(const std::function<void()>& everyFrame = {}) {
        // Gives up after 5000 frames of at least 1 ms each, so a load that hangs fails the test
        // after some seconds instead of blocking the run. The callback runs after each step, which
        // lets a test sample states that exist only between frames.
        for (int frame = 0; frame < 5000 && Resources()._isCurrentLoading; ++frame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            host_.Step();
            if (everyFrame) everyFrame();
        }
        return !Resources()._isCurrentLoading;
    }
};

TEST_F(AsyncLoaderTest, DependenciesAreLoadedBeforeTheirDependant) {
    WriteBundle("a.ab", {Text("x", "a")});
    WriteBundle("b.ab", {Text("x", "b")});
    WriteBundle("c.ab", {Text("x", "c")});
    SetDependencies("a.ab", {"b.ab", "c.ab"});
    SetDependencies("b.ab", {});
    SetDependencies("c.ab", {});
    std::vector<std::string> order;
    // CreateLoader hands back the cached loader for a name, so callbacks attached here sit on the
    // very loaders that a.ab will wait for. They are attached before a.ab is requested so that no
    // completion can be missed.
    for (const char* name : {"b.ab", "c.ab"})
        Resources().CreateLoader(name)->onComplete.push_back(
            [&order](AssetBundleAsyncLoader& loader) { order.push_back(loader.FileName()); });
    bool aFired = false;
    Resources().LoadAssetBundleAsync("a.ab", [&](AssetBundleAsyncLoader& loader) {
        aFired = true;
        order.push_back(loader.FileName());
        EXPECT_TRUE(loader.AssetBundle());
    });

    auto b = Resources().CreateLoader("b.ab");
    auto c = Resources().CreateLoader("c.ab");
    ASSERT_TRUE(FinishLoads([&] {
        // The dependant asks for budget only once both dependencies are done.
        if (Queued("a.ab")) {
            EXPECT_TRUE(b->IsComplete() && c->IsComplete());
        }
    }));
    EXPECT_TRUE(aFired);
    // Three entries mean that b, c and a each completed once. Only a's place at the end is fixed,
    // since b and c may finish in either order.
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order.back(), "a.ab");
    for (const char* name : {"a.ab", "b.ab", "c.ab"}) EXPECT_TRUE(InMemory(name)) << name;
    EXPECT_EQ(Resources()._requestRemain, ResourcesManager::MAX_REQUEST);
    EXPECT_EQ(Resources().CreateLoader("a.ab"), Resources().CreateLoader("a.ab"));
}

TEST_F(AsyncLoaderTest, AtMostFiftyLoadsRunAtOnce) {
    std::vector<std::string> names;
    for (int i = 0; i < 60; ++i) {
        names.push_back("many/b" + std::to_string(i) + ".ab");
        WriteBundle(names.back(), {Text("x", std::to_string(i))});
        SetDependencies(names.back(), {});
    }
    int fired = 0;
    for (const std::string& name : names)
        Resources().LoadAssetBundleAsync(name, [&fired](AssetBundleAsyncLoader&) { ++fired; });
    EXPECT_EQ(Resources()._nonCompleteLoaderSet.size(), 60u);

    host_.Step();
    // 50 start at once; a load that already finished may have let one more through.
    const int waiting = static_cast<int>(Resources()._requestQueue.size());
    // The slots in use are the budget less what remains. With no load finished yet the numbers are
    // 10 waiting, 50 running, 0 fired. If 3 finished and let 3 more through, they are 7, 50 and 3:
    // waiting plus fired is still 10, and the sum is still 60.
    const int running = ResourcesManager::MAX_REQUEST - Resources()._requestRemain;
    EXPECT_LE(waiting, 10);
    EXPECT_GE(waiting + fired, 10);
    EXPECT_EQ(waiting + running + fired, 60);
    int lowest = Resources()._requestRemain;
    // Samples the budget after each frame, because the final value alone would not show a dip
    // below zero on the way.
    ASSERT_TRUE(FinishLoads([&] { lowest = std::min(lowest, Resources()._requestRemain); }));
    EXPECT_GE(lowest, 0);
    EXPECT_EQ(fired, 60);
    EXPECT_EQ(Resources()._requestRemain, ResourcesManager::MAX_REQUEST);
    for (const std::string& name : names) EXPECT_TRUE(InMemory(name)) << name;
}

TEST_F(AsyncLoaderTest, FailedDependencyIsReportedAndTheDependantStillLoads) {
    WriteBundle("top.ab", {Text("x", "top")});
    SetDependencies("top.ab", {"missing.ab"});
    // The version file lists missing.ab but no bundle is written for it, so the failure comes from
    // reading the file and not from an unknown name.
    SetDependencies("missing.ab", {});
    std::shared_ptr<engine::AssetBundle> loaded;
    Resources().LoadAssetBundleAsync(
        "top.ab", [&loaded](AssetBundleAsyncLoader& loader) { loaded = loader.AssetBundle(); });
    ASSERT_TRUE(FinishLoads());

    EXPECT_TRUE(loaded);
    EXPECT_EQ(Resources().CreateLoader("missing.ab")->state, LoadState::State_Error);
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "### Cant load AB : missing.ab ###"), 1);
    EXPECT_FALSE(InMemory("missing.ab"));
    // A failed load has to give its slot back as well, or each failure would shrink the budget for
    // good.
    EXPECT_EQ(Resources()._requestRemain, ResourcesManager::MAX_REQUEST);

    // A finished loader answers a new request at once.
    bool again = false;
    Resources().LoadAssetBundleAsync("top.ab", [&again](AssetBundleAsyncLoader&) { again = true; });
    // No step lies between the request and this check, so the callback must have run inside
    // LoadAssetBundleAsync itself.
    EXPECT_TRUE(again);
}

}  // namespace
