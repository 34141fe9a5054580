// The shape-fitting activity on the built content: picking, dropping, stages and the finish.
#include <algorithm>

#include "ShapesFixture.h"
#include "activities/UISelectShapController.h"
#include "engine/core/Log.h"

namespace {

using Item = UISelectShapData::Item;

// The controller's _count starts from this number and goes down by one for each completed stage.
constexpr int kStages = 5;

class SelectShapTest : public ShapesFixture {
protected:
    // The closing test also calls this by hand, to get a fresh window for each of its cases.
    void SetUp() override {
        shap_ = OpenActivity<UISelectShapController>("UISelectShap");
        ASSERT_TRUE(shap_);
    }
    UISelectShapData& Stage() const { return *shap_->_data; }
    // Null is a normal answer here: one of the four elements has no seat, and Unmatched finds it
    // by that null.
    Item SeatOf(const Item& element) const {
        for (const Item& seat : Stage().ListShap)
            if (seat->ItemTable->ID == element->ItemTable->ID) return seat;
        return nullptr;
    }
    Item Unmatched() const {
        for (const Item& element : Stage().ListElement)
            if (!SeatOf(element)) return element;
        return nullptr;
    }
    // Every matched element onto its seat.
    void PlaceAll() {
        // Runs over a copy of the list and skips the element without a seat, so each call makes
        // three right drops and completes a stage.
        for (const Item& element : std::vector<Item>(Stage().ListElement))
            if (Item seat = SeatOf(element)) DragTo(element->ItemObj, Screen(seat->ItemObj));
    }

    engine::Ref<UISelectShapController> shap_;
};

TEST_F(SelectShapTest, StageShowsFourElementsAndThreeSeatsInIdOrder) {
    ASSERT_EQ(Stage().ListElement.size(), 4u);
    ASSERT_EQ(Stage().ListShap.size(), 3u);
    EXPECT_EQ(shap_->_listElementParent[0]->childCount(), 4);
    EXPECT_EQ(shap_->_listShapParent[0]->childCount(), 3);
    EXPECT_TRUE(
        std::is_sorted(Stage().ListShap.begin(), Stage().ListShap.end(),
                       [](const Item& a, const Item& b) { return a->ItemTable->ID < b->ItemTable->ID; }));
    // Four elements for three seats leave one over, and several tests below depend on it.
    EXPECT_TRUE(Unmatched());
    // The seats stand left to right in that order, far enough apart for one drop radius each.
    for (std::size_t i = 1; i < Stage().ListShap.size(); ++i)
        EXPECT_GT(Screen(Stage().ListShap[i]->ItemObj).x - Screen(Stage().ListShap[i - 1]->ItemObj).x,
                  2 * 150.0f);
    EXPECT_FALSE(shap_->_BtnGo->activeSelf());
}

TEST_F(SelectShapTest, RightDropSnapsOntoTheSeatWithASound) {
    // Only one element has no seat, so if the first is that one, the second is sure to have a
    // seat.
    Item element = Stage().ListElement[0] == Unmatched() ? Stage().ListElement[1] : Stage().ListElement[0];
    Item seat = SeatOf(element);
    // Dropped 100 pixels beside the seat, so that the equal positions below come from the snap and
    // not from the drag.
    DragTo(element->ItemObj, Screen(seat->ItemObj) - glm::vec2(0.0f, 100.0f));
    EXPECT_TRUE(SamePlace(element->ItemObj->transform().position(), seat->ItemObj->transform().position()));
    EXPECT_EQ(Played("Music_chapter_open"), 1);
    EXPECT_TRUE(Stage().IsFinished(*element));
    EXPECT_EQ(shap_->_successCount, 1);
    SaveScreenshot("UISelectShap.png");
}

TEST_F(SelectShapTest, OfTwoElementsInReachTheEarlierInDrawOrderIsPicked) {
    Item first = Stage().ListElement[0];
    Item second = Stage().ListElement[1];
    const glm::vec2 at = Screen(first->ItemObj);
    // Puts the second element a little to the right of the first, so that one press can reach
    // both.
    second->ItemObj->transform().SetPosition(first->ItemObj->transform().position() + glm::vec3(0.4f, 0, 0));
    // The press is nearer the second one, which comes later in the list.
    const glm::vec2 press = (at + Screen(second->ItemObj)) * 0.5f + glm::vec2(10.0f, 0.0f);
    // Shows that the second element is within reach too. The press lies 10 pixels past the middle,
    // so with the two 40 pixels apart it would be 30 from the first and 10 from the second;
    // picking the nearest would choose the second.
    ASSERT_LE(glm::distance(press, Screen(second->ItemObj)), 150.0f);
    host_.Press(press);
    EXPECT_EQ(shap_->DraggedBy(0), first);
}

TEST_F(SelectShapTest, UnmatchedAndWrongDropsReturnToWhereTheyWerePicked) {
    Item blank = Unmatched();
    ASSERT_TRUE(blank);
    const glm::vec3 start = blank->ItemObj->transform().position();
    // The leftover element is tried on all three seats and must return from each to the same spot.
    for (const Item& seat : Stage().ListShap) {
        DragTo(blank->ItemObj, Screen(seat->ItemObj));
        EXPECT_TRUE(SamePlace(blank->ItemObj->transform().position(), start));
    }
    Item element = Stage().ListShap[0] == SeatOf(Stage().ListElement[0]) ? Stage().ListElement[1]
                                                                         : Stage().ListElement[0];
    // Only one element has no seat. If the choice above has hit it, the element at index 2 must
    // have one.
    if (element == blank) element = Stage().ListElement[2];
    // Three seats stand, so one that is not the element's own is always found.
    Item other = *std::find_if(Stage().ListShap.begin(), Stage().ListShap.end(),
                               [&](const Item& s) { return s != SeatOf(element); });
    const glm::vec3 elementStart = element->ItemObj->transform().position();
    DragTo(element->ItemObj, Screen(other->ItemObj));
    EXPECT_TRUE(SamePlace(element->ItemObj->transform().position(), elementStart));
    EXPECT_TRUE(Stage().ListFinished.empty());
    EXPECT_EQ(Played("Music_chapter_open"), 0);
    EXPECT_EQ(shap_->_successCount, 0);
}

TEST_F(SelectShapTest, ThirdRightDropStartsTheNextStageOneSecondLater) {
    // Kept only for comparing addresses, since the data object is replaced with the stage.
    const UISelectShapData* first = &Stage();
    engine::Ref<engine::GameObject> oldElement = Stage().ListElement[0]->ItemObj;
    PlaceAll();
    EXPECT_EQ(Played("Music_chapter_open"), 3);
    // The count drops with the third right drop, before the pause, and not when the new stage
    // appears.
    EXPECT_EQ(shap_->_count, kStages - 1);

    // During the pause the placed elements stay put; the unmatched one can still be picked.
    Item placed = *std::find_if(Stage().ListElement.begin(), Stage().ListElement.end(),
                                [&](const Item& e) { return SeatOf(e); });
    host_.Press(Screen(placed->ItemObj));
    EXPECT_FALSE(shap_->DraggedBy(0));
    host_.Release(Screen(placed->ItemObj));
    host_.Press(Screen(Unmatched()->ItemObj));
    EXPECT_EQ(shap_->DraggedBy(0), Unmatched());
    host_.Release(Screen(Unmatched()->ItemObj));

    // The presses above have used a little of the one-second pause, so this wait stops short of
    // its end. The next 0.2 s crosses it.
    host_.StepSeconds(0.85f);
    EXPECT_EQ(&Stage(), first);
    host_.StepSeconds(0.2f);
    EXPECT_NE(&Stage(), first);
    EXPECT_EQ(shap_->_successCount, 0);
    EXPECT_FALSE(oldElement);
    EXPECT_EQ(shap_->_listElementParent[0]->childCount(), 4);
    EXPECT_EQ(shap_->_listShapParent[0]->childCount(), 3);
    // Neither the presses in the pause nor the change of stage may add a sound to the three from
    // the drops.
    EXPECT_EQ(Played("Music_chapter_open"), 3);
}

TEST_F(SelectShapTest, ElementHeldWhileTheStageChangesFillsNoNewSeat) {
    Item blank = Unmatched();
    PlaceAll();
    // The leftover element is the only one that can still be picked during the pause, so it is the
    // one held across the change.
    host_.Press(Screen(blank->ItemObj));
    // Longer than the one-second pause, so the new stage appears while the finger is still down.
    host_.StepSeconds(1.1f);
    ASSERT_EQ(shap_->_count, kStages - 1);
    Item newSeat = Stage().ListShap[0];
    host_.MoveTo(Screen(newSeat->ItemObj));
    host_.Release(Screen(newSeat->ItemObj));
    // The held element belongs to the old stage. Its release over a new seat must neither fill
    // that seat nor leave a drag behind.
    EXPECT_TRUE(Stage().ListFinished.empty());
    EXPECT_FALSE(shap_->DraggedBy(0));
}

TEST_F(SelectShapTest, FifthStageShowsTheBalloonAndTheNextActivityOpensTenPointSixSecondsLater) {
    for (int stage = 0; stage < kStages; ++stage) {
        PlaceAll();
        // Waits out the pause after each stage but the last, which goes straight to the balloon.
        if (stage + 1 < kStages) host_.StepSeconds(1.05f);
    }
    EXPECT_EQ(Played("Music_chapter_open"), 15);
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "已完成"), 1);
    host_.Step();
    EXPECT_TRUE(Window("UIFlyBalloon"));
    EXPECT_TRUE(Window("UISelectShap"));

    host_.StepSeconds(10.5f);
    // The message of the rotation marks the hand-over: still absent at 10.5 s, present once at
    // 10.7 s. The window was opened without the rotation, so the count starts from zero.
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "!!!!!!!!  "), 0);
    EXPECT_TRUE(shap_);
    host_.StepSeconds(0.2f);
    // The rotation opened the next activity (it destroys only the windows it opened itself).
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "!!!!!!!!  "), 1);
}

// Closing the activity at any of its pauses leaves nothing that reaches it later (run under asan).
TEST_F(SelectShapTest, WindowClosedDuringItsPausesIsLeftAlone) {
    struct Case {
        const char* what;
        int stagesBeforeClose;  // completed stages
        float secondsAfter;     // from the last right drop to the close
    } cases[] = {{"stage pause", 1, 0.5f}, {"balloon", 5, 3.0f}, {"hand-over", 5, 10.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int stage = 0; stage < c.stagesBeforeClose; ++stage) {
            PlaceAll();
            // No wait after the last stage, so that secondsAfter is counted from its final drop.
            // The three cases fall into the one-second pause, the balloon and the last moments
            // before the hand-over at about 10.6 s.
            if (stage + 1 < c.stagesBeforeClose) host_.StepSeconds(1.05f);
        }
        host_.StepSeconds(c.secondsAfter);
        // Makes sure that the window is still open at this moment, so that closing it really cuts
        // the pause short.
        ASSERT_TRUE(shap_);
        CloseActivity("UISelectShap");
        // Longer than any of the pauses, so a step still waiting would have run before the checks.
        host_.StepSeconds(12.0f);
        EXPECT_FALSE(shap_);
        EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "!!!!!!!!  "), 0);
        // Ends this case and opens a new window for the next one. The last SetUp is matched by the
        // TearDown that the test framework calls itself.
        TearDown();
        SetUp();
    }
}

}  // namespace
