/*
 * Plays the colour-matching activity through simulated touches: each picture offered at the seat
 * is dragged into the basket whose table row has the same ID, while a windmill carries the baskets
 * round. Tests start with Open, and most then call PlaceOffered, which drops the right picture and
 * waits out its flight, or DragStill, which stops time for the length of a drag. Three landings
 * end a stage, and five stages lead to the balloon and the next activity. Positions are read again
 * whenever they are needed, because the wheel moves the baskets with every fixed step.
 */
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "MatchFixture.h"
#include "activities/UIMatchColorController.h"
#include "engine/core/Asset.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "ui/UIManager.h"

namespace {

// A picture flies into its basket in 0.15 s; the windmill turns once in 40 s (0.18 degrees a fixed step).
constexpr float kFlySeconds = 0.15f;
// One turn in 40 s is 9 degrees a second, so 0.18 degrees belongs to a fixed step of 0.02 s.
constexpr float kWheelStepDegrees = 0.18f;

using Item = UIMatchColorData::Item;

// The turn about z of a rotation that has no other part, in degrees.
float TurnDegrees(const glm::quat& q) {
    // A pure turn about z by an angle a has z = sin(a/2) and w = cos(a/2), so atan2 gives half the
    // angle. With z = w = 0.7071 it yields 45, doubled to 90 degrees.
    return glm::degrees(2.0f * std::atan2(q.z, q.w));
}

// A missing object, a missing Image and an Image without a sprite all give an empty name, so a
// comparison with a real sprite name fails instead of crashing.
std::string SpriteName(const engine::GameObject* obj) {
    const auto* image = obj ? obj->GetComponent<engine::Image>() : nullptr;
    return image && image->sprite ? image->sprite->name : std::string();
}

class MatchColorTest : public MatchFixture {
protected:
    // Returns void because the ASSERT_ macros can only leave a void function. The window is opened
    // through the rotation so that the hand-over after the fifth stage destroys it, which the
    // finish test checks.
    void Open() {
        OpenThroughRotation("UIMatchColor");
        match_ = Window("UIMatchColor")->GetComponent<UIMatchColorController>();
        ASSERT_TRUE(match_);
    }
    // Goes through the controller at each call, so after a stage change the tests see the lists of
    // the stage now in play.
    UIMatchColorData& Stage() const { return *match_->_data; }
    // Picture and basket belong together when their table rows share an ID. Null means no such
    // basket; callers use the result unchecked, so they rely on the offered picture having one.
    Item BasketFor(const Item& boy) const {
        for (const auto& basket : Stage().ListShap)
            if (basket->ItemTable->ID == boy->ItemTable->ID) return basket;
        return nullptr;
    }
    // Gives the first basket in ListShap with a different ID: the second one if the picture
    // belongs to the first, otherwise the first.
    Item OtherBasket(const Item& boy) const {
        for (const auto& basket : Stage().ListShap)
            if (basket->ItemTable->ID != boy->ItemTable->ID) return basket;
        return nullptr;
    }
    glm::vec2 PosOf(const Item& item) const { return DragScreenPos(item->ItemObj.Get()); }
    glm::vec2 WheelCentre() const { return DragScreenPos(Window("UIMatchColor/Windmill/Wheel")); }
    engine::GameObject* Container(const Item& basket) const { return basket->ItemObj->Find("BoyContainer"); }
    // The offered picture into its basket, and the flight over.
    void PlaceOffered() {
        const Item boy = match_->_offered;
        DragTo(PosOf(boy), PosOf(BasketFor(boy)));
        // The picture becomes a child of the container at the drop, before it has flown there, so
        // this holds at the start of the flight already.
        ASSERT_EQ(boy->ItemObj->parent(), Container(BasketFor(boy)));
        // 0.15 s of flight plus 0.05 s of margin: 0.2 s after the drop the landing has been
        // handled, and within a stage the next picture is on offer.
        host_.StepSeconds(kFlySeconds + 0.05f);
    }
    // Drags with the wheel held still, so a radius is tested against a basket that does not move.
    void DragStill(glm::vec2 from, glm::vec2 to) {
        // The time scale is shared by the whole engine. It has to return to 1 after the drag, or
        // the wheel and the flights would stay frozen for the rest of the test.
        engine::Time::SetTimeScale(0.0f);
        DragTo(from, to);
        engine::Time::SetTimeScale(1.0f);
    }

    // Turns false once the controller is destroyed, which is how the tests on closed windows see
    // that it is gone.
    engine::Ref<UIMatchColorController> match_;
};

TEST_F(MatchColorTest, OpensWithOnePictureAtTheSeatAndThreeBasketsInIdOrder) {
    Open();
    ASSERT_TRUE(match_->_offered);
    EXPECT_EQ(match_->_offered->ItemObj->parent(), Window("UIMatchColor/BoySeat"));
    EXPECT_EQ(Window("UIMatchColor/BoySeat")->childCount(), 1);
    EXPECT_EQ(SpriteName(match_->_offered->ItemObj.Get()), match_->_offered->ItemTable->Boy + "_child");
    // Three pictures belong to a stage; with one on the seat, two are left waiting.
    EXPECT_EQ(Stage().Waiting().size(), 2u);

    ASSERT_EQ(Stage().ListShap.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const Item& basket = Stage().ListShap[i];
        if (i > 0) {
            EXPECT_LT(Stage().ListShap[i - 1]->ItemTable->ID, basket->ItemTable->ID);
        }
        EXPECT_EQ(basket->ItemObj->parent(),
                  Window("UIMatchColor/Windmill/Wheel/Basket_" + std::to_string(i)));
        EXPECT_EQ(SpriteName(basket->ItemObj.Get()), basket->ItemTable->Basket + "_up");
        EXPECT_EQ(SpriteName(basket->ItemObj->Find("Basket_bg")), basket->ItemTable->Basket);
    }
    EXPECT_FALSE(Window("UIMatchColor/BtnGo")->activeSelf());
}

// The basket's earlier place must miss and its present place must hit, so a position remembered
// from an earlier moment would fail this test.
TEST_F(MatchColorTest, DropIsMeasuredAgainstWhereTheBasketIsNow) {
    Open();
    const Item boy = match_->_offered;
    const Item basket = BasketFor(boy);
    const glm::vec2 then = PosOf(basket);
    // Seven seconds turn the wheel by about 63 degrees. The assertion on the distance makes sure
    // that the old place is well clear of the basket before the miss is tried.
    host_.StepSeconds(7.0f);
    const glm::vec2 now = PosOf(basket);
    ASSERT_GT(glm::distance(then, now), 280.0f);

    // The miss comes first because it leaves the picture on the seat for the second drag; a hit
    // would take it away.
    DragStill(PosOf(boy), then);
    EXPECT_EQ(boy->ItemObj->parent(), Window("UIMatchColor/BoySeat"));
    DragStill(PosOf(boy), now);
    EXPECT_EQ(boy->ItemObj->parent(), Container(basket));
}

TEST_F(MatchColorTest, WheelTurnsInFixedStepsAndCarriesTheBasketsUpright) {
    Open();
    engine::GameObject* wheel = Window("UIMatchColor/Windmill/Wheel");
    // A picture has to be in a basket before the measurements start, so that its ride can be
    // checked as well.
    PlaceOffered();
    const Item rider = Stage().ListFinished[0];
    const glm::vec2 centre = WheelCentre();
    const auto angleOf = [&](glm::vec2 p) {
        return glm::degrees(std::atan2(p.y - centre.y, p.x - centre.x));
    };

    const float wheelBefore = TurnDegrees(wheel->transform().localRotation());
    const float fixedBefore = engine::Time::fixedTime();
    std::vector<glm::vec2> before;
    for (const auto& basket : Stage().ListShap) before.push_back(PosOf(basket));
    // The picture's place in its container's own coordinates. It must be the same after the turn,
    // although both have moved in the world.
    const glm::vec3 riderOffset = Container(rider)->transform().InverseTransformPoint(
        Stage().ListFinished[0]->ItemObj->Find("BoyContainer")->GetChild(0)->transform().position());

    host_.StepSeconds(1.0f);
    // Counts the fixed steps that really ran instead of assuming 50. Rounding removes the float
    // error of the division; 50 steps would mean a turn of 9 degrees.
    const int steps = static_cast<int>(
        std::lround((engine::Time::fixedTime() - fixedBefore) / engine::Time::fixedDeltaTime()));
    ASSERT_GT(steps, 40);
    const float turned = steps * kWheelStepDegrees;
    EXPECT_NEAR(TurnDegrees(wheel->transform().localRotation()) - wheelBefore, turned, 1e-3f);
    for (std::size_t i = 0; i < Stage().ListShap.size(); ++i) {
        const Item& basket = Stage().ListShap[i];
        const glm::vec2 after = PosOf(basket);
        // Same distance from the hub and the same angle gained as the wheel: the basket moves on a
        // circle, while its own world rotation stays at zero.
        EXPECT_NEAR(glm::distance(after, centre), glm::distance(before[i], centre), 0.01f);
        EXPECT_NEAR(angleOf(after) - angleOf(before[i]), turned, 1e-2f);
        EXPECT_NEAR(TurnDegrees(basket->ItemObj->transform().rotation()), 0.0f, 1e-3f);
    }
    // The placed picture rides in its basket, upright.
    engine::GameObject* placed = Container(rider)->GetChild(0);
    EXPECT_TRUE(Near(Container(rider)->transform().InverseTransformPoint(placed->transform().position()),
                     riderOffset));
    EXPECT_NEAR(TurnDegrees(placed->transform().rotation()), 0.0f, 1e-3f);
}

TEST_F(MatchColorTest, DropOnABasketOfAnotherColourReturnsThePictureSilently) {
    Open();
    const Item boy = match_->_offered;
    const glm::vec3 start = boy->ItemObj->transform().position();
    DragStill(PosOf(boy), PosOf(OtherBasket(boy)));
    EXPECT_EQ(boy->ItemObj->parent(), Window("UIMatchColor/BoySeat"));
    EXPECT_TRUE(Near(boy->ItemObj->transform().position(), start));
    EXPECT_EQ(match_->_successCount, 0);
    // Longer than a flight, so a landing sound started by the wrong drop would have been heard by
    // now.
    host_.StepSeconds(0.5f);
    EXPECT_EQ(Played("Music_used_hint"), 0);
}

TEST_F(MatchColorTest, FlyingPictureCannotBePickedAndLandsInItsBasketWithinTheFlight) {
    Open();
    const Item boy = match_->_offered;
    const Item basket = BasketFor(boy);
    // Dropped 150 pixels to the side, the picture is still accepted and has a way to fly, so the
    // press below meets it in the air.
    DragTo(PosOf(boy), PosOf(basket) + glm::vec2(150.0f, 0.0f));
    ASSERT_EQ(boy->ItemObj->parent(), Container(basket));
    host_.Press(PosOf(boy));
    EXPECT_EQ(match_->DraggedBy(0), nullptr);
    host_.Release(PosOf(boy));
    EXPECT_EQ(Played("Music_used_hint"), 0);
    // The next picture is offered at the landing, not at the drop, so the flying one is still the
    // offered one here.
    EXPECT_EQ(match_->_offered, boy);

    host_.StepSeconds(kFlySeconds);
    // It lands where the container stood at the drop; the wheel has turned a few steps since.
    EXPECT_LT(glm::distance(PosOf(boy), DragScreenPos(Container(basket))), 12.0f);
    EXPECT_FLOAT_EQ(boy->ItemObj->transform().localScale().x, 1.0f);
    EXPECT_EQ(Played("Music_used_hint"), 1);
    ASSERT_NE(match_->_offered, boy);
    EXPECT_EQ(match_->_offered->ItemObj->parent(), Window("UIMatchColor/BoySeat"));
}

TEST_F(MatchColorTest, ThirdLandingEndsTheStageAndNewBasketsComeOneAndAHalfSecondsLater) {
    Open();
    std::vector<engine::Ref<engine::GameObject>> oldBaskets, oldBoys;
    // These references do not keep their objects alive; they turn false when the stage change
    // destroys them.
    for (const auto& basket : Stage().ListShap) oldBaskets.emplace_back(basket->ItemObj);
    for (int i = 0; i < 3; ++i) {
        oldBoys.emplace_back(match_->_offered->ItemObj);
        PlaceOffered();
    }
    EXPECT_EQ(Played("Music_used_hint"), 3);
    // During the pause nothing can be picked: the last picture's basket is filled.
    host_.Press(PosOf(match_->_offered));
    // After the third landing _offered still points to the last picture, which now lies in its
    // basket.
    EXPECT_EQ(match_->DraggedBy(0), nullptr);
    host_.Release(PosOf(match_->_offered));

    // The two waits below add up to 1.4 s, about 12.6 degrees of turn, hence the limit of 10 at
    // the end.
    const float wheelBefore = TurnDegrees(Window("UIMatchColor/Windmill/Wheel")->transform().localRotation());
    // With the 0.2 s already spent in the last PlaceOffered this is about 1.4 s after the drop,
    // just before the change; the next 0.2 s goes past it.
    host_.StepSeconds(1.2f);
    for (const auto& basket : oldBaskets) EXPECT_TRUE(basket);
    host_.StepSeconds(0.2f);
    for (const auto& basket : oldBaskets) EXPECT_FALSE(basket);
    for (const auto& boy : oldBoys) EXPECT_FALSE(boy);
    ASSERT_EQ(Stage().ListShap.size(), 3u);
    for (const auto& basket : Stage().ListShap) EXPECT_TRUE(basket->ItemObj);
    EXPECT_TRUE(Stage().ListFinished.empty());
    EXPECT_EQ(match_->_offered->ItemObj->parent(), Window("UIMatchColor/BoySeat"));
    // The count runs down from five, so one finished stage leaves four.
    EXPECT_EQ(match_->_count, 4);
    // The wheel never stops for a stage change.
    EXPECT_GT(TurnDegrees(Window("UIMatchColor/Windmill/Wheel")->transform().localRotation()) - wheelBefore,
              10.0f);
}

TEST_F(MatchColorTest, FifthStageOpensTheBalloonThenTheNextActivity) {
    Open();
    for (int stage = 0; stage < 5; ++stage) {
        for (int i = 0; i < 3; ++i) PlaceOffered();
        if (stage < 4) {
            EXPECT_EQ(Window("UIFlyBalloon"), nullptr);
            // Waits out the pause between stages. The fifth stage has no such wait, as the balloon
            // is there right after its last landing.
            host_.StepSeconds(1.5f);
        }
    }
    EXPECT_EQ(ErrorsContaining("已完成"), 1);
    EXPECT_TRUE(Window("UIFlyBalloon"));
    EXPECT_EQ(Played("Music_used_hint"), 15);

    engine::Ref<engine::GameObject> window = Window("UIMatchColor");
    host_.StepSeconds(10.3f);
    EXPECT_TRUE(window);
    host_.StepSeconds(0.4f);
    EXPECT_FALSE(window);
    // One message comes from the rotation call that opened this window, the other from the
    // hand-over to the next activity.
    EXPECT_EQ(ErrorsContaining("!!!!!!!!"), 2);
}

TEST_F(MatchColorTest, WindowDestroyedMidFlightIsLeftAlone) {
    Open();
    const Item boy = match_->_offered;
    // Uses DragTo and not PlaceOffered, which would wait until the flight is over.
    DragTo(PosOf(boy), PosOf(BasketFor(boy)));
    UIManager::Instance().CloseWindow("UIMatchColor", true);
    host_.StepSeconds(1.0f);
    EXPECT_FALSE(match_);
    EXPECT_EQ(Played("Music_used_hint"), 0);
}

TEST_F(MatchColorTest, WindowDestroyedDuringTheStagePauseIsLeftAlone) {
    Open();
    for (int i = 0; i < 3; ++i) PlaceOffered();
    UIManager::Instance().CloseWindow("UIMatchColor", true);
    // Longer than the 1.5 s pause, so a stage change still pending would run into the destroyed
    // window here.
    host_.StepSeconds(2.0f);
    EXPECT_FALSE(match_);
    EXPECT_EQ(LiveWindows().size(), 0u);
}

TEST_F(MatchColorTest, ScreenshotInMidPlay) {
    Open();
    PlaceOffered();
    host_.StepSeconds(2.0f);
    const Item boy = match_->_offered;
    host_.Press(PosOf(boy));
    host_.MoveTo(PosOf(boy) + glm::vec2(260.0f, 140.0f));
    // One step lets the drag follow the finger before the pictures are taken; the release comes
    // after them, so they show the picture held.
    host_.Step();
    SaveScreenshots("UIMatchColor");
    host_.Release(PosOf(boy));
}

}  // namespace
