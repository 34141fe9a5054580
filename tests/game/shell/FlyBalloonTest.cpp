/*
 * Opens the balloon window, lets simulated time pass and watches balloons appear, rise, burst and
 * vanish until the window closes itself after ten seconds. Objects are held through engine::Ref,
 * which turns false once the object is destroyed, so a test can keep one across the moment of
 * removal. The close action handed to Open counts its calls in closeCalls_. Time checks come in
 * pairs, one step ending just before the expected moment and one just after it.
 */
#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "BuiltGameFixture.h"
#include "activities/UIFlyBalloonController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/template/Template.h"
#include "resources/ResourcesManager.h"
#include "ui/UIManager.h"

namespace {

constexpr const char* kWindowPath = "UIFlyBalloon";
constexpr const char* kTemplateKey = "ui/remote/prefabs/uiflyballoon/uiflyballoon";

class FlyBalloonTest : public BuiltGameFixture {
protected:
    // Balloons are sent by random draws, so a fixed seed gives each test the same draws on every
    // run.
    FlyBalloonTest() { engine::Random::Seed(20240611); }

    void Open() {
        UIFlyBalloonController::Open([this] { ++closeCalls_; });
    }

    engine::GameObject* Emitters() const { return Window(std::string(kWindowPath) + "/BalloonEmitters"); }

    // Every balloon under every emitter point, in emitter order.
    std::vector<engine::Ref<engine::GameObject>> Balloons() const {
        std::vector<engine::Ref<engine::GameObject>> out;
        // With the window gone there are no emitters, and the result is an empty list rather than
        // a failure.
        if (engine::GameObject* emitters = Emitters())
            for (const auto& emitter : emitters->children())
                for (const auto& balloon : emitter->children()) out.emplace_back(balloon.get());
        return out;
    }

    // One count for each emitter point, in child order, so two results can be compared as whole
    // vectors to notice a change at any point.
    std::vector<int> BalloonsPerEmitter() const {
        std::vector<int> counts;
        if (engine::GameObject* emitters = Emitters())
            for (const auto& emitter : emitters->children()) counts.push_back(emitter->childCount());
        return counts;
    }

    int closeCalls_ = 0;
};

TEST_F(FlyBalloonTest, ClosesAfterTenSecondsRunsItsActionOnceAndSendsNothingAfterwards) {
    Open();
    engine::Ref<engine::GameObject> window = Window(kWindowPath);
    ASSERT_TRUE(window);
    ASSERT_EQ(Emitters()->childCount(), 6);

    // The window is still there at 9.9 s, and 9.9 + 0.2 = 10.1 s is past its end.
    host_.StepSeconds(9.9f);
    EXPECT_EQ(closeCalls_, 0);
    EXPECT_TRUE(window);
    host_.StepSeconds(0.2f);
    EXPECT_EQ(closeCalls_, 1);
    EXPECT_FALSE(window);
    EXPECT_TRUE(UIManager::Instance().WindowNames().empty());

    // A send loop still running would draw from the game's one generator every 3 s.
    const std::mt19937 before = engine::Random::Generator();
    host_.StepSeconds(10.0f);
    EXPECT_EQ(closeCalls_, 1);
    // Comparing generators compares their whole state, so a single draw in the ten seconds after
    // closing would make them differ.
    EXPECT_TRUE(before == engine::Random::Generator());
    EXPECT_TRUE(LiveWindows().empty());
}

TEST_F(FlyBalloonTest, EachEmitterTriesAtZeroThreeSixAndNineSecondsOnly) {
    Open();
    // Taken right after opening, so balloons from the try at zero seconds belong to the starting
    // counts and give no entry in changedAt.
    std::vector<int> counts = BalloonsPerEmitter();
    std::vector<float> changedAt;  // seconds since the open
    // The loop has to end before the window closes and its counts vanish: at sixty frames a
    // second, 597 frames are 9.95 s.
    for (int frame = 1; frame < 598; ++frame) {
        host_.Step();
        std::vector<int> now = BalloonsPerEmitter();
        if (now != counts)
            changedAt.push_back(static_cast<float>(frame) * engine::testing::Host::kFrameSeconds);
        counts = now;
    }
    // Four tries, at 0, 3, 6 and 9 s, can give an emitter at most four balloons. A try may also
    // send none, so the total is only required to be above zero.
    for (int count : counts) EXPECT_LE(count, 4);
    int total = 0;
    for (int count : counts) total += count;
    EXPECT_GT(total, 0);
    for (float t : changedAt) {
        // The time since the latest multiple of three seconds. A change at 3.02 s gives about 0.02
        // and passes, one at 4.5 s gives 1.5 and fails. The added 0.001 helps when rounding puts a
        // change at 2.9999 s: it becomes 3.0009 and gives 0.0009 instead of almost 3.
        const float sinceTry = std::fmod(t + 0.001f, 3.0f);
        EXPECT_LT(sinceTry, 0.1f) << "a balloon appeared " << t << " s after the open";
    }
}

TEST_F(FlyBalloonTest, BalloonsRiseAtOnceAndStartSwayingWithinOneAndAHalfSeconds) {
    Open();
    std::vector<engine::Ref<engine::GameObject>> balloons = Balloons();
    ASSERT_FALSE(balloons.empty());
    std::vector<float> startY;
    for (const auto& b : balloons) {
        // The start height is kept by index, matching the order of balloons, for the comparison
        // after the wait. Rising must not depend on the Animator, which is still off here.
        startY.push_back(b->transform().position().y);
        EXPECT_FALSE(b->Find("BallonContainer")->GetComponent<engine::Animator>()->enabled());
        EXPECT_EQ(b->Find("BallonContainer")->childCount(), 1) << "one balloon picture in the container";
    }
    // Just over the longest wait of one and a half seconds, so the Animator of every balloon must
    // be on by now.
    host_.StepSeconds(1.55f);
    for (std::size_t i = 0; i < balloons.size(); ++i) {
        EXPECT_GT(balloons[i]->transform().position().y, startY[i]);
        EXPECT_TRUE(balloons[i]->Find("BallonContainer")->GetComponent<engine::Animator>()->enabled());
    }
}

TEST_F(FlyBalloonTest, TapBurstsTheBalloonPlaysBalloonBombAndRemovesItAfterPointFourTwoSeconds) {
    Open();
    host_.StepSeconds(2.0f);
    engine::Ref<engine::GameObject> target;
    for (const auto& b : Balloons()) {
        const glm::vec2 p = host_.ScreenPosOf(b.Get());
        // A tap needs a balloon well inside the screen, so those near the top and bottom edges are
        // passed over. The loop runs on, and the last one that fits is taken.
        if (p.y > 100.0f && p.y < 980.0f) target = b;
    }
    ASSERT_TRUE(target) << "no balloon on the screen";
    // Forgets what opening the window played, so the list below holds just the sounds of the
    // burst.
    audio_->Clear();

    host_.Press(host_.ScreenPosOf(target.Get()));
    host_.Release(host_.ScreenPosOf(target.Get()));
    ASSERT_TRUE(target);
    // The burst swaps pictures at once: the container is hidden and Bomb shown, while the balloon
    // object itself lives on until its delayed removal.
    EXPECT_FALSE(target->Find("BallonContainer")->activeSelf());
    EXPECT_TRUE(target->Find("Bomb")->activeSelf());
    EXPECT_EQ(PlayedClips(), std::vector<std::string>{"balloonbomb"});

    // 0.38 s is short of the 0.42 s removal, and 0.38 + 0.06 = 0.44 s is past it.
    host_.StepSeconds(0.38f);
    EXPECT_TRUE(target);
    host_.StepSeconds(0.06f);
    EXPECT_FALSE(target);
}

// A burst balloon keeps its button until it is removed: a second tap neither sounds again nor
// schedules a second removal.
TEST_F(FlyBalloonTest, BalloonTappedTwiceBurstsOnce) {
    Open();
    host_.StepSeconds(2.0f);
    engine::Ref<engine::GameObject> target;
    for (const auto& b : Balloons()) {
        const glm::vec2 p = host_.ScreenPosOf(b.Get());
        if (p.y > 100.0f && p.y < 900.0f) target = b;
    }
    ASSERT_TRUE(target) << "no balloon on the screen";
    audio_->Clear();

    host_.Tap(host_.ScreenPosOf(target.Get()));
    host_.StepSeconds(0.1f);
    // The balloon may have moved since the first tap, so its position is read again.
    host_.Tap(host_.ScreenPosOf(target.Get()));
    EXPECT_EQ(PlayedClips(), std::vector<std::string>{"balloonbomb"});
    ASSERT_TRUE(target);
    EXPECT_TRUE(target->Find("Bomb")->activeSelf());
    // The removal still counts from the first tap. A wait begun anew by the second tap would need
    // 0.42 s and leave the balloon alive after this 0.3 s.
    host_.StepSeconds(0.3f);
    EXPECT_FALSE(target);
}

TEST_F(FlyBalloonTest, WindowWithoutEmitterPointsStillClosesAndRunsItsActionOnce) {
    // A small window of the same shape with no emitter point, standing in for the cached one.
    engine::NullAssetResolver resolver;
    // BalloonEmitters is present but has no children, so there is nowhere to send a balloon from.
    // The parts under Prefabs keep the names the tests above look up, such as BallonContainer and
    // Bomb.
    auto bare = engine::Template::Parse(R"({"name": "UIFlyBalloon", "rect": {}, "children": [
        {"name": "Prefabs", "active": false, "rect": {}, "children": [
            {"name": "Ballons", "rect": {}, "children": [{"name": "Look", "rect": {}}]},
            {"name": "BallonsRoot", "rect": {}, "components": [{"type": "Button"}],
             "children": [{"name": "BallonContainer", "rect": {}}, {"name": "Bomb", "active": false, "rect": {}}]}]},
        {"name": "BalloonEmitters", "rect": {}}]})",
                                        resolver, "test:uiflyballoon");
    ASSERT_TRUE(bare);
    auto& cache = ResourcesManager::Instance().dicCacheObject;
    // When the key is not cached, saved is a default CacheObject whose obj is empty. The end of
    // the test uses that to choose between putting the old entry back and erasing the key.
    auto saved =
        cache.find(kTemplateKey) != cache.end() ? cache[kTemplateKey] : ResourcesManager::CacheObject{};
    // Must come before Open, which then builds the window from this template.
    ResourcesManager::Instance().AddCache(kTemplateKey, bare);

    Open();
    ASSERT_TRUE(Window(kWindowPath));
    // The close comes from the window's own ten seconds and needs no balloon to have flown.
    host_.StepSeconds(10.1f);
    EXPECT_EQ(closeCalls_, 1);
    EXPECT_TRUE(LiveWindows().empty());
    host_.StepSeconds(5.0f);
    EXPECT_EQ(closeCalls_, 1);

    if (saved.obj)
        cache[kTemplateKey] = saved;
    else
        cache.erase(kTemplateKey);
}

// The window goes while a balloon still waits for its animation to start, or for its removal
// after a pop: those delayed steps run on the driver and must find nothing.
struct EarlyDestroyCase {
    const char* label;
    // Chooses which delayed step is pending when the window goes: false leaves the start of the
    // animation, true adds the removal after a burst.
    bool popFirst;
};
void PrintTo(const EarlyDestroyCase& c, std::ostream* os) {
    *os << c.label;
}

class FlyBalloonEarlyDestroyTest : public FlyBalloonTest,
                                   public ::testing::WithParamInterface<EarlyDestroyCase> {};

TEST_P(FlyBalloonEarlyDestroyTest, DelayedStepsAfterTheWindowIsGoneTouchNothing) {
    Open();
    std::vector<engine::Ref<engine::GameObject>> balloons = Balloons();
    ASSERT_FALSE(balloons.empty());
    // Path() starts at the canvas, while Click expects a path that starts at the window, so the
    // leading "Canvas/UIClone/" is cut off.
    if (GetParam().popFirst) Click(balloons.front()->Path().substr(std::string("Canvas/UIClone/").size()));
    host_.Step();

    UIManager::Instance().CloseWindow(kWindowPath, true);
    host_.Step();
    // The balloons are children of the window and go with it, which leaves the pending steps
    // without their objects.
    for (const auto& b : balloons) EXPECT_FALSE(b);

    // Long enough to pass the removal at 0.42 s, the animation start within 1.5 s and the next try
    // at 3 s. The close action stays uncalled because the window was closed from outside and did
    // not run out its time.
    host_.StepSeconds(3.5f);
    EXPECT_EQ(closeCalls_, 0);
    EXPECT_TRUE(LiveWindows().empty());
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Exception), 0);
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Delays, FlyBalloonEarlyDestroyTest,
                         ::testing::Values(EarlyDestroyCase{"BeforeAnimationStart", false},
                                           EarlyDestroyCase{"BeforePopRemoval", true}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
