/*
 * Checks the animation that copies reward icons, flies the copies to a target, may count a number
 * up and then runs a callback. The fixture builds a stage with two icons and a counter, Fly()
 * starts a flight, and the tests advance the clock in small steps while they compare landing
 * sounds, living copies and finished_. Flights share one window, so some tests overlap two flights
 * or close the window part way to see that no copy or callback is lost or repeated.
 */
#include <string>
#include <vector>

#include "BuiltGameFixture.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UIAnimationController.h"
#include "ui/UIManager.h"

namespace {

// Icons at the bottom of the screen fly to a counter at the top right.
class RewardFlyTest : public BuiltGameFixture {
protected:
    RewardFlyTest() {
        // Seeded before the stage is built, so that random draws repeat from run to run.
        engine::Random::Seed(5);
        engine::GameObject* parent = Window("");
        stage_ = engine::GameObject::Create("Stage", parent, true);
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* icon = engine::GameObject::Create("Icon" + std::to_string(i), stage_, true);
            // Icon 0 sits at x = -200 and icon 1 at x = 200.
            icon->rectTransform()->SetAnchoredPosition({-200.0f + 400.0f * i, -400.0f});
            icons_.push_back(icon->AddComponent<engine::Image>());
        }
        counter_ = engine::GameObject::Create("Counter", stage_, true);
        counter_->rectTransform()->SetAnchoredPosition({700.0f, 400.0f});
        number_ = counter_->AddComponent<engine::Text>();
        number_->text = "100";
    }

    // Every completed flight adds one to finished_. With withNumber the counter's text goes up by
    // 50, from "100" to "150".
    UIAnimationController* Fly(std::vector<engine::Image*> sources, bool withNumber, bool hideImage = false,
                               engine::GameObject* target = nullptr) {
        engine::GameObject* window = UIAnimationController::CreateUIAnimation(
            std::move(sources), [this] { ++finished_; }, target ? target : counter_,
            {-300.0f, -100.0f, 600.0f, 300.0f}, withNumber ? number_ : nullptr, 50.0, hideImage, true);
        return window ? window->GetComponent<UIAnimationController>() : nullptr;
    }
    // Counts landings by their sound, starting from the last audio_->Clear().
    int Arrivals() const {
        int n = 0;
        for (const auto& clip : PlayedClips())
            n += clip == "Audio/AddDimond";  // built-in clips are named by their path
        return n;
    }
    // A Ref tests false once its object is destroyed, so a test can keep this list and check later
    // that the copies are gone. The name filter skips the window's other children.
    std::vector<engine::Ref<engine::GameObject>> Copies() const {
        std::vector<engine::Ref<engine::GameObject>> copies;
        for (const auto& child : Window("UIAnimation")->children())
            if (child->name().starts_with("Icon")) copies.emplace_back(child.get());
        return copies;
    }

    engine::GameObject* stage_ = nullptr;
    engine::GameObject* counter_ = nullptr;
    engine::Text* number_ = nullptr;
    std::vector<engine::Image*> icons_;
    int finished_ = 0;
};

TEST_F(RewardFlyTest, ThreeCopiesPerIconLeaveOneByOneAndTheCallbackRunsOnceAfterTheCountUp) {
    UIAnimationController* fly = Fly(icons_, true);
    ASSERT_NE(fly, nullptr);
    audio_->Clear();
    const std::vector<engine::Ref<engine::GameObject>> copies = Copies();
    // Two icons with three copies each.
    ASSERT_EQ(copies.size(), 6u);
    EXPECT_EQ(fly->FlyingCount(), 6);
    EXPECT_TRUE(fly->BgMask->activeSelf());
    const glm::vec3 start = copies.back()->transform().position();

    // Copy i leaves at i * 0.1 s and lands 0.6 s later: the last one at 1.1 s.
    host_.StepSeconds(0.45f);
    EXPECT_EQ(copies.back()->transform().position(), start) << "the last copy has not left yet";
    host_.StepSeconds(0.1f);
    EXPECT_EQ(Arrivals(), 0);
    // Now at 0.65 s: copy 0 landed at 0.6 s and copy 1 is due at 0.7 s.
    host_.StepSeconds(0.1f);
    EXPECT_EQ(Arrivals(), 1);
    // Now at 1.05 s: copies 0 to 4 landed between 0.6 s and 1.0 s, and the last is due at 1.1 s.
    host_.StepSeconds(0.4f);
    EXPECT_EQ(Arrivals(), 5);
    EXPECT_EQ(finished_, 0);
    host_.StepSeconds(0.1f);
    EXPECT_EQ(Arrivals(), 6);
    for (const auto& copy : copies) {
        // Copies that have landed stay alive on the counter until the whole flight is finished.
        ASSERT_TRUE(copy);
        EXPECT_NEAR(copy->transform().position().x, counter_->transform().position().x, 1e-3f);
        EXPECT_NEAR(copy->transform().position().y, counter_->transform().position().y, 1e-3f);
    }
    EXPECT_EQ(finished_, 0) << "the number counts up first";
    host_.StepSeconds(0.4f);
    EXPECT_EQ(number_->text, "150");
    EXPECT_EQ(finished_, 1);
    for (const auto& copy : copies) EXPECT_FALSE(copy);
    EXPECT_FALSE(fly->BgMask->activeSelf());
    EXPECT_EQ(fly->FlyingCount(), 0);
    EXPECT_NE(Window("UIAnimation"), nullptr) << "the window waits for the next reward";
    // Two idle seconds more would reveal a callback or a landing that repeats.
    host_.StepSeconds(2.0f);
    EXPECT_EQ(finished_, 1);
    EXPECT_EQ(Arrivals(), 6);
}

TEST_F(RewardFlyTest, ParticlesOnlyCopiesStayInvisibleAndLeaveTogether) {
    Fly(icons_, false, true);
    audio_->Clear();
    for (const auto& copy : Copies()) EXPECT_EQ(copy->GetComponent<engine::Image>()->color.a, 0.0f);
    // With hideImage there is no stagger: no copy has landed at 0.68 s and all six have at 0.73 s.
    host_.StepSeconds(0.68f);
    EXPECT_EQ(Arrivals(), 0);
    host_.StepSeconds(0.05f);
    EXPECT_EQ(Arrivals(), 6);
    host_.Step();
    EXPECT_EQ(finished_, 1) << "without a number the callback follows the last arrival";
}

TEST_F(RewardFlyTest, NoCopiesFinishAtOnceAndNoTargetFliesNothing) {
    Fly({}, true);
    // An empty source list runs the callback inside the call, before a frame has passed.
    EXPECT_EQ(finished_, 1);

    // Calls the window directly, because Fly() would replace a null target with counter_.
    UIAnimationController* fly =
        UIAnimationController::CreateUIAnimation(
            icons_, [this] { ++finished_; }, nullptr, {0, 0, 10, 10}, nullptr, 0.0, false, false)
            ->GetComponent<UIAnimationController>();
    host_.StepSeconds(2.0f);
    // Without a target the copies wait and still count as flying. The 1 in finished_ comes from
    // the empty call above.
    EXPECT_EQ(fly->FlyingCount(), 6);
    EXPECT_EQ(finished_, 1);
    // A later call with a target takes the waiting copies along; each callback runs once.
    Fly({icons_[0]}, false);
    // Six waiting copies plus three of the new icon.
    EXPECT_EQ(fly->FlyingCount(), 9);
    host_.StepSeconds(2.0f);
    // One callback each from the empty call, the waiting flight and this last one.
    EXPECT_EQ(finished_, 3);
    EXPECT_EQ(fly->FlyingCount(), 0);
}

TEST_F(RewardFlyTest, ACallWhileFlyingLandsEveryCopyOnceAndRunsBothCallbacksOnce) {
    Fly(icons_, false);
    // At 0.3 s copies 4 and 5 have not left yet while earlier ones are in the air, so the second
    // call meets both states.
    host_.StepSeconds(0.3f);
    audio_->Clear();
    Fly({icons_[1]}, false);
    host_.StepSeconds(2.0f);
    // Six copies from the first call and three from the second.
    EXPECT_EQ(Arrivals(), 9);
    EXPECT_EQ(finished_, 2);
}

TEST_F(RewardFlyTest, ClosingTheWindowMidFlightLeavesNothingBehind) {
    Fly(icons_, true);
    host_.StepSeconds(0.65f);  // one copy landed, the others in the air
    const std::vector<engine::Ref<engine::GameObject>> copies = Copies();
    UIManager::Instance().CloseWindow("UIAnimation", true);
    host_.Step();
    for (const auto& copy : copies) EXPECT_FALSE(copy);
    // Runs well past 1.1 s, when the last copy would have landed, so that a timer surviving the
    // window would show itself.
    host_.StepSeconds(2.0f);
    EXPECT_EQ(finished_, 0);
    EXPECT_EQ(number_->text, "100");
    EXPECT_TRUE(UIManager::Instance().WindowNames().empty());
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Exception), 0);

    // The number's own count-up outlives the window when it has begun.
    Fly(icons_, true);
    // At 1.15 s all six copies have landed and the count-up is under way. Closing now drops the
    // callback, yet the text still reaches 150.
    host_.StepSeconds(1.15f);
    UIManager::Instance().CloseWindow("UIAnimation", true);
    host_.StepSeconds(1.0f);
    EXPECT_EQ(finished_, 0);
    EXPECT_EQ(number_->text, "150");
}

}  // namespace
