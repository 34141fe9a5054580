/*
 * Opens the gallery window on a headless host, plays taps, drags and frames into it, and checks
 * the result. Input goes in at screen positions, and the outcome is read from the gallery and from
 * the shared DrawLine and LightingChainManager instances it draws through. Drags are followed by
 * an extra frame before positions are compared, so that the per-frame behaviours have seen the
 * final handle position.
 */
#include <string>

#include "EffectsFixture.h"
#include "effects/DrawLine.h"
#include "effects/EffectGallery.h"
#include "effects/LightingChainManager.h"
#include "effects/SceneBehaviours.h"
#include "engine/anim/LineRenderer.h"
#include "engine/ui/Text.h"

namespace {

// The base constructor has built the host and the window parent by the time Open() runs in the
// initialiser list; the Step() gives the new window its first frame before a test looks at it.
class EffectGalleryTest : public EffectsFixture {
protected:
    EffectGalleryTest() : gallery_(EffectGallery::Open()) { host_.Step(); }
    engine::GameObject* Part(const std::string& path) const { return gallery_->gameObject()->Find(path); }
    std::string TextOf(const std::string& path) const {
        return Part(path)->GetComponent<engine::Text>()->text;
    }
    // Counts simulated seconds, not real ones. It steps before it looks, so reels left stopped by
    // an earlier spin are not taken for the new result.
    bool RunUntilStopped(float seconds) {
        for (float t = 0; t < seconds; t += engine::testing::Host::kFrameSeconds) {
            host_.Step();
            if (gallery_->stoppedReels() == SlotMachine::kReelCount) return true;
        }
        return false;
    }

    EffectGallery* gallery_;
};

TEST_F(EffectGalleryTest, OpensOnTopOnceWithoutErrors) {
    ASSERT_TRUE(gallery_);
    // UIMain becomes a later sibling than the gallery, so the second Open() has to return the same
    // window and also move it back to the end of the child list.
    engine::GameObject::Create("UIMain", uiClone_, true);
    EXPECT_EQ(EffectGallery::Open(), gallery_);
    EXPECT_EQ(uiClone_->children().back().get(), gallery_->gameObject());
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error), 0);
}

TEST_F(EffectGalleryTest, TapOnACellDrawsTheSmoothedPathWithItsArrowAtTheGoal) {
    const glm::ivec2 goal{13, 10};
    host_.Tap(host_.ScreenPosOf(gallery_->CellObject(goal)));
    engine::LineRenderer* main = DrawLine::Instance().MainLine();
    engine::LineRenderer* arrow = DrawLine::Instance().ArrowLine();
    ASSERT_TRUE(main && arrow);
    const glm::vec3 goalWorld = gallery_->CellWorldPosition(goal);
    ASSERT_GE(main->positions().size(), 2u);
    // The path runs from the goal back to the start, so the front of the line is the goal.
    EXPECT_NEAR(glm::distance(main->positions().front(), goalWorld), 0.0f, 1e-4f);
    EXPECT_NEAR(
        glm::distance(main->positions().back(), gallery_->CellWorldPosition(EffectGallery::StartCell())),
        0.0f, 1e-4f);
    // The arrow has its tip in its second point, which must meet the goal end of the main line.
    EXPECT_EQ(arrow->positions()[1], main->positions().front());
    EXPECT_NE(TextOf("PathStatus").find("找到了"), std::string::npos);

    // The start cell as its own goal gives no path, and the line drawn before must vanish as well.
    EXPECT_FALSE(gallery_->SetGoal(EffectGallery::StartCell()));
    host_.Step();
    EXPECT_EQ(DrawLine::Instance().MainLine(), nullptr);
    EXPECT_NE(TextOf("PathStatus").find("没有路"), std::string::npos);
}

TEST_F(EffectGalleryTest, SpinStopsEveryReelOnItsEntry) {
    gallery_->Spin({9, 0, 4, 7, 2});
    ASSERT_TRUE(RunUntilStopped(20.0f));
    const std::array<int, 5> targets{9, 0, 4, 7, 2};
    // Each target is an index into ReelEntries(), one per reel: the first reel has to stop on
    // entry 9, the second on entry 0.
    for (int k = 0; k < SlotMachine::kReelCount; ++k)
        EXPECT_EQ(
            gallery_->machine().GetSlot(k)->GetCenterCardId(),
            EffectGallery::ReelEntries()[static_cast<std::size_t>(targets[static_cast<std::size_t>(k)])]);
    EXPECT_NE(TextOf("ReelStatus").find("停在"), std::string::npos);

    host_.Tap(host_.ScreenPosOf(Part("BtnSpin")));
    EXPECT_EQ(gallery_->stoppedReels(), 0);
    EXPECT_NE(gallery_->machine().GetSlot(0)->state(), SlotMachineSlot::State::Stop);
}

TEST_F(EffectGalleryTest, DraggedHandlesCarryTheBoltTheFollowerAndTheHider) {
    engine::GameObject* a = Part("HandleA");
    engine::GameObject* b = Part("HandleB");
    engine::GameObject* hider = Part("Hider");
    host_.Drag(host_.ScreenPosOf(b), host_.ScreenPosOf(b) + glm::vec2(150, 100), 0.2f);
    host_.Step();
    EXPECT_NEAR(glm::distance(Part("Follower")->transform().position(), b->transform().position()), 0.0f,
                1e-4f);

    host_.Drag(host_.ScreenPosOf(a), host_.ScreenPosOf(hider), 0.3f);
    host_.Step();
    EXPECT_FALSE(hider->activeSelf());
    LightingChain* bolt = LightingChainManager::Instance().Find(gallery_->lightningId());
    ASSERT_TRUE(bolt);
    // A bolt is bent only between its ends, so the first and last points must sit on the two
    // handles.
    EXPECT_NEAR(glm::distance(bolt->lines()[0]->positions().front(), a->transform().position()), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(bolt->lines()[0]->positions().back(), b->transform().position()), 0.0f, 1e-4f);

    host_.Drag(host_.ScreenPosOf(a), host_.ScreenPosOf(a) + glm::vec2(-400, 250), 0.3f);
    host_.Step();
    EXPECT_TRUE(hider->activeSelf());  // back once the handle has gone

    engine::GameObject* wheel = Part("Wheel");
    host_.Drag(host_.ScreenPosOf(wheel), host_.ScreenPosOf(wheel) + glm::vec2(-120, 0), 0.1f);
    EXPECT_GT(wheel->GetComponent<Wheel>()->speed, 5.0f);
}

TEST_F(EffectGalleryTest, CloseTakesTheBoltAlong) {
    // Read before the tap, because the window is gone afterwards.
    const int bolt = gallery_->lightningId();
    ASSERT_TRUE(LightingChainManager::Instance().Find(bolt));
    host_.Tap(host_.ScreenPosOf(Part("BtnClose")));
    host_.Step();
    EXPECT_EQ(uiClone_->Find(EffectGallery::kName), nullptr);
    EXPECT_EQ(LightingChainManager::Instance().Find(bolt), nullptr);
    // The manager has already dropped the id; the bolt's object gets one more frame to leave the
    // container.
    host_.Step();
    EXPECT_EQ(LightingChainManager::Instance().container()->childCount(), 0);
}

TEST_F(EffectGalleryTest, Screenshots) {
    gallery_->SetGoal({13, 10});
    gallery_->Spin({3, 1, 4, 1, 5});
    host_.StepSeconds(1.0f);
    SaveScreenshot("EffectGallery.png");
    ASSERT_TRUE(RunUntilStopped(20.0f));
    // A short wait after the last reel stops, so the second picture shows the settled window.
    host_.StepSeconds(0.4f);
    SaveScreenshot("EffectGallery_stopped.png");
}

}  // namespace
