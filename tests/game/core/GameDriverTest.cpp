/*
 * Checks the host's module list and the driver's timers, number scrolling and switch for UI
 * events. Test modules write their calls into a list owned by the test, so the order and the
 * number of calls are compared in one step. The driver comes from DriverFixture with an empty
 * Start, so the lists hold only what a test causes. Timed behaviour is reached by stepping the
 * host, not by waiting.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DriverFixture.h"
#include "core/GameDriver.h"
#include "engine/core/Runtime.h"
#include "host/GameHost.h"
#include "ui/NumberScroll.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/Host.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace {

// Records the calls the driver makes, in order, into a shared journal.
class JournalModule : public GameInterface {
public:
    JournalModule(std::string name, std::vector<std::string>& journal)
        : name_(std::move(name)), journal_(journal) {}
    void Awake() override { journal_.push_back(name_ + ".Awake"); }
    void Start() override { journal_.push_back(name_ + ".Start"); }
    void Update() override { journal_.push_back(name_ + ".Update"); }
    void FixedUpdate() override { journal_.push_back(name_ + ".FixedUpdate"); }
    void OnDestroy() override { journal_.push_back(name_ + ".OnDestroy"); }

private:
    std::string name_;
    // A reference, not a copy: several modules write into the same list, which is how their order
    // relative to each other shows.
    std::vector<std::string>& journal_;
};

// Differs from its base only in type, so a lookup by exact type can be told from one that also
// accepts derived classes.
class DerivedModule : public JournalModule {
public:
    using JournalModule::JournalModule;
};

// The driver's parts alone, without the start-up sequence.
class GameDriverTest : public DriverFixture {
protected:
    std::vector<std::string> journal_;
};

// The game belongs to its runtime: a new runtime is a clean game, with no module of the last one.
TEST(GameHostTest, EachRuntimeStartsACleanGame) {
    std::vector<std::string> journal;
    {
        engine::Runtime runtime;
        GameHost::Instance().AddModule(std::make_shared<JournalModule>("A", journal));
        // With no frame run before the runtime ends, this zero-delay call is still pending. If it
        // outlived its runtime, the frame further down would add "late" to the journal.
        GameHost::Instance().WaitForTime(&GameHost::Instance(), [&] { journal.push_back("late"); }, 0.0f);
        EXPECT_EQ(GameHost::Instance().Modules().size(), 1u);
    }
    engine::Runtime runtime;
    EXPECT_TRUE(GameHost::Instance().Modules().empty());
    EXPECT_EQ(GameHost::Instance().GetGameInterface<JournalModule>(), nullptr);
    runtime.Frame(0.1f);
    // The frame adds no A.Update, so the module is gone. There is no A.OnDestroy either: ending a
    // runtime drops its modules without that call.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.Awake", "A.Start"}));
}

TEST_F(GameDriverTest, AddingTheSameModuleTwiceWakesAndStartsItOnce) {
    auto module = std::make_shared<JournalModule>("A", journal_);
    EXPECT_EQ(GameHost::Instance().AddModule(module), module);
    EXPECT_EQ(GameHost::Instance().AddModule(module), module);
    // A null module is answered with null and is not added, so the list still counts one.
    EXPECT_EQ(GameHost::Instance().AddModule(std::shared_ptr<GameInterface>()), nullptr);
    EXPECT_EQ(journal_, (std::vector<std::string>{"A.Awake", "A.Start"}));
    EXPECT_EQ(GameHost::Instance().Modules().size(), 1u);
}

TEST_F(GameDriverTest, GetGameInterfaceMatchesTheExactTypeFirstAdded) {
    auto derived = GameHost::Instance().AddModule(std::make_shared<DerivedModule>("D", journal_));
    // Only the derived module is present here, and it does not answer for its base class.
    EXPECT_EQ(GameHost::Instance().GetGameInterface<JournalModule>(), nullptr);
    auto first = GameHost::Instance().AddModule(std::make_shared<JournalModule>("A", journal_));
    GameHost::Instance().AddModule(std::make_shared<JournalModule>("B", journal_));
    EXPECT_EQ(GameHost::Instance().GetGameInterface<JournalModule>(), first.get());
    EXPECT_EQ(GameHost::Instance().GetGameInterface<DerivedModule>(), derived.get());
}

TEST_F(GameDriverTest, ModulesTickInOrderAndRemoveModuleDestroysTheFirstOfItsType) {
    GameHost::Instance().AddModule(std::make_shared<JournalModule>("A", journal_));
    GameHost::Instance().AddModule(std::make_shared<DerivedModule>("D", journal_));
    GameHost::Instance().AddModule(std::make_shared<JournalModule>("B", journal_));
    // Drops the Awake and Start entries, so the comparison covers the ticks alone.
    journal_.clear();
    driver_->Update();
    driver_->FixedUpdate();
    EXPECT_EQ(journal_, (std::vector<std::string>{"A.Update", "D.Update", "B.Update", "A.FixedUpdate",
                                                  "D.FixedUpdate", "B.FixedUpdate"}));
    journal_.clear();
    // A and B are both of this exact type and D only derives from it. A was added first, so A goes
    // and the other two keep their order.
    GameHost::Instance().RemoveModule<JournalModule>();
    driver_->Update();
    EXPECT_EQ(journal_, (std::vector<std::string>{"A.OnDestroy", "D.Update", "B.Update"}));
}

TEST_F(GameDriverTest, WaitForTimeRunsAfterScaledTimeUnlessStoppedOrItsOwnerIsGone) {
    int fired = 0, stoppedFired = 0, orphanFired = 0;
    auto* window = engine::GameObject::Create("Window");
    GameHost::Instance().WaitForTime(
        driver_, [&] { ++fired; }, 1.0f);
    auto handle = GameHost::Instance().WaitForTime(
        driver_, [&] { ++stoppedFired; }, 1.0f);
    GameHost::Instance().WaitForTime(
        window, [&] { ++orphanFired; }, 1.0f);
    // An empty callback comes due too, and must pass without harm.
    GameHost::Instance().WaitForTime(driver_, {}, 0.5f);
    driver_->StopRoutine(handle);
    // At half speed 1.5 s of stepping is 0.75 s of game time, short of the 1 s delay. The later
    // 0.6 s brings it to 1.05 s, just past it.
    engine::Time::SetTimeScale(0.5f);
    host_.StepSeconds(1.5f);
    EXPECT_EQ(fired, 0);
    // The owner goes while its timer still has a quarter of a second of game time to run.
    engine::GameObject::DestroyImmediate(window);
    host_.StepSeconds(0.6f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(stoppedFired, 0);
    EXPECT_EQ(orphanFired, 0);
    engine::Time::SetTimeScale(1.0f);
}

struct ScrollCase {
    const char* start;
    double add;
    const char* end;
};

TEST_F(GameDriverTest, ScrollNumberEndsAtTheSumAndCallsBackOnce) {
    // The separators are both read and written: 1,200 and 300 give 1,500, and 999 gains one on
    // reaching 2,000. A sum of zero is shown as an empty text.
    const ScrollCase cases[] = {{"1,200", 300, "1,500"}, {"100", -100, ""}, {"999", 1001, "2,000"}};
    for (const auto& c : cases) {
        auto* text = engine::GameObject::Create("Num", host_.canvas(), true)->AddComponent<engine::Text>();
        text->text = c.start;
        int over = 0;
        ScrollNumber(text, c.add, 0.5, [&] { ++over; });
        // Halfway through the 0.5 s scroll the text must have moved. The next step ends at 0.75 s,
        // when the sum stands and the callback has run once.
        host_.StepSeconds(0.25f);
        EXPECT_NE(text->text, c.start) << c.start;
        host_.StepSeconds(0.5f);
        EXPECT_EQ(text->text, c.end) << c.start;
        EXPECT_EQ(over, 1) << c.start;
    }
}

TEST_F(GameDriverTest, ScrollNumberStopsQuietlyWhenItsTextIsDestroyed) {
    auto* obj = engine::GameObject::Create("Num", host_.canvas(), true);
    auto* text = obj->AddComponent<engine::Text>();
    text->text = "10";
    int over = 0;
    ScrollNumber(text, 5, 1.0, [&] { ++over; });
    host_.Step();
    engine::GameObject::DestroyImmediate(obj);
    // Runs past the moment the one-second scroll would have ended, so a late write or callback
    // would show.
    host_.StepSeconds(1.5f);
    EXPECT_EQ(over, 0);
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error), 0);
}

TEST_F(GameDriverTest, ForbidUIEventSwitchesTheEventSystem) {
    driver_->ForbidUIEvent(true);
    EXPECT_FALSE(host_.eventSystem()->enabled());
    driver_->ForbidUIEvent(false);
    EXPECT_TRUE(host_.eventSystem()->enabled());
    engine::GameObject::DestroyImmediate(host_.Find("EventSystem"));
    driver_->ForbidUIEvent(true);  // no target: nothing happens
}

}  // namespace
