// The sea-shape and duck activities on the built content: seats that pop up one by one, the
// swim away, the landing point, the stages and windows closed in mid-flight.
#include <algorithm>

#include "ShapesFixture.h"
#include "activities/UIDuckController.h"
#include "activities/UISelectShapSeaController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutGroup.h"

namespace {

// The two overloads let the SeatOf template below serve both activities, whose item types are
// unrelated.
int RowId(const UISelectShapSeaData::ItemData& item) {
    return item.ItemTable->ID;
}
int RowId(const UIDuckData::ItemData& item) {
    return item.ItemTable->ID;
}

// Finds the seat whose table row has the element's ID, or null if there is none. The tests use the
// result unchecked, relying on every creature and duck having its seat.
template <typename Item>
Item SeatOf(const std::vector<Item>& seats, const Item& element) {
    for (const Item& seat : seats)
        if (RowId(*seat) == RowId(*element)) return seat;
    return nullptr;
}

// Empty references and those to destroyed objects are skipped, so only living, active seats count.
int ShownCount(const std::vector<engine::Ref<engine::GameObject>>& objs) {
    return static_cast<int>(
        std::count_if(objs.begin(), objs.end(), [](const auto& o) { return o && o->activeSelf(); }));
}

// Where the object comes in drawing order: a depth-first walk of the scene, later draws over earlier.
int DrawOrder(const engine::GameObject* obj) {
    // Climbs from the object to the root and adds, at each level, one for the object itself and
    // the whole subtree of every earlier sibling. For a third child of the root whose earlier
    // siblings have no child and one child, that is 1 + 2 + 1 = 4. Two results can be compared
    // only under the same root.
    int index = 0;
    for (const engine::GameObject* o = obj; o && o->parent(); o = o->parent()) {
        const engine::GameObject* parent = o->parent();
        for (int i = 0; i < o->GetSiblingIndex(); ++i) {
            std::vector<const engine::GameObject*> stack{parent->GetChild(i)};
            // The order in which the stack is emptied does not matter, since the nodes are only
            // counted.
            while (!stack.empty()) {
                const engine::GameObject* next = stack.back();
                stack.pop_back();
                ++index;
                for (const auto& child : next->children()) stack.push_back(child.get());
            }
        }
        ++index;
    }
    return index;
}

class SeaTest : public ShapesFixture {
protected:
    // Also called by hand in the closing test, to open a second window after the first was closed.
    void SetUp() override {
        sea_ = OpenActivity<UISelectShapSeaController>("UISelectShapSea");
        ASSERT_TRUE(sea_);
    }
    // A stage change replaces the data object, so a reference from here must not be kept across
    // one.
    UISelectShapSeaData& Stage() const { return *sea_->_data; }
    void Place(const UISelectShapSeaData::Item& element) {
        DragTo(element->ItemObj, Screen(SeatOf(Stage().ListShap, element)->ItemObj));
    }
    // Drops all five creatures on their seats, which completes the stage and starts its pause.
    void PlaceAll() {
        // The seats appear at 0, 0.2, 0.4, 0.6 and 0.8 s, and the layouts are switched off by 1.05
        // s.
        host_.StepSeconds(1.1f);  // the seats stand in their cells once they have popped up
        // Runs over a copy, so the loop does not depend on the list staying unchanged while the
        // drops are handled.
        for (const auto& element : std::vector(Stage().ListElement)) Place(element);
    }
    engine::Ref<UISelectShapSeaController> sea_;
};

TEST_F(SeaTest, FiveSeatsInIdOrderPopUpAPointTwoSecondsApartThenTheLayoutsFreeze) {
    ASSERT_EQ(Stage().ListElement.size(), 5u);
    ASSERT_EQ(Stage().ListShap.size(), 5u);
    EXPECT_TRUE(std::is_sorted(Stage().ListShap.begin(), Stage().ListShap.end(),
                               [](const auto& a, const auto& b) { return RowId(*a) < RowId(*b); }));
    // One frame after the open: the first seat is up; then one more every 0.2 s.
    EXPECT_EQ(ShownCount(sea_->_listShapObj), 1);
    // Each round checks every seat and not just the number, so the seats must appear from first to
    // last without a gap.
    for (int shown = 2; shown <= 5; ++shown) {
        host_.StepSeconds(0.2f);
        EXPECT_EQ(ShownCount(sea_->_listShapObj), shown);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(sea_->_listShapObj[i]->activeSelf(), i < shown) << shown << " " << i;
    }
    // At 0.8 s the last seat has only just appeared, and the layout must still be on to give it
    // its cell. A quarter of a second later both layouts are off and the objects can be moved
    // freely.
    EXPECT_TRUE(sea_->_listShapParent[0]->GetComponent<engine::LayoutGroup>()->enabled());
    host_.StepSeconds(0.25f);
    EXPECT_FALSE(sea_->_listShapParent[0]->GetComponent<engine::LayoutGroup>()->enabled());
    EXPECT_FALSE(sea_->_listElementParent[0]->GetComponent<engine::LayoutGroup>()->enabled());
    // Side by side, left to right, clear of one another (at 1080 high a canvas unit is a pixel).
    const float seatWidth = sea_->_listShapObj[0]->rectTransform()->rect().width;
    for (int i = 1; i < 5; ++i)
        EXPECT_GT(Screen(sea_->_listShapObj[i]).x - Screen(sea_->_listShapObj[i - 1]).x, seatWidth);
}

TEST_F(SeaTest, RightDropHidesTheSeatAndTheCreatureSwimsToMoveDirTimesFifteen) {
    host_.StepSeconds(1.1f);
    auto element = Stage().ListElement[0];
    auto seat = SeatOf(Stage().ListShap, element);
    // Aims 150 pixels beside the seat, so the test covers a drop at a distance as well as the snap
    // onto the seat.
    DragTo(element->ItemObj, Screen(seat->ItemObj) - glm::vec2(0.0f, 150.0f));
    SaveScreenshot("UISelectShapSea.png");
    EXPECT_FALSE(seat->ItemObj->activeSelf());
    EXPECT_EQ(Played("Music_chapter_open"), 1);
    EXPECT_FALSE(element->ItemObj->GetComponentInChildren<engine::Animator>(true)->enabled());
    const glm::vec3 seatPos = seat->ItemObj->transform().position();
    // It swims (it is no longer where it snapped), only along X, and can't be picked meanwhile.
    host_.StepSeconds(5.0f);
    const glm::vec3 mid = element->ItemObj->transform().position();
    EXPECT_FLOAT_EQ(mid.y, seatPos.y);
    EXPECT_NE(mid.x, seatPos.x);
    host_.StepSeconds(5.1f);
    const glm::vec3 end = element->ItemObj->transform().position();
    // The goal is a world x and not a distance from the seat: a MoveDir of -1 would end at -15
    // wherever the seat stood.
    EXPECT_NEAR(end.x, element->ItemTable->MoveDir * 15.0f, 1e-3f);
    EXPECT_FLOAT_EQ(end.y, seatPos.y);
    EXPECT_TRUE(Stage().IsFinished(*element));
}

TEST_F(SeaTest, ASwimmingCreaturePassesUnderTheOutlinesStillEmpty) {
    host_.StepSeconds(1.1f);
    auto element = Stage().ListElement[0];
    Place(element);
    // Two seconds in, the creature is still on its way, so its drawing order is that of a swimmer.
    host_.StepSeconds(2.0f);
    int empty = 0;
    for (const auto& seat : Stage().ListShap) {
        // The seat just filled is hidden and does not count, which leaves four of the five.
        if (!seat->ItemObj->activeSelf()) continue;
        ++empty;
        EXPECT_LT(DrawOrder(element->ItemObj.Get()), DrawOrder(seat->ItemObj.Get())) << RowId(*seat);
    }
    EXPECT_EQ(empty, 4);
    // The creatures still to be placed, and one being dragged, stay over the outlines.
    auto next = Stage().ListElement[1];
    EXPECT_GT(DrawOrder(next->ItemObj.Get()), DrawOrder(Stage().ListShap.back()->ItemObj.Get()));
}

TEST_F(SeaTest, WrongDropReturnsSilently) {
    host_.StepSeconds(1.1f);
    auto element = Stage().ListElement[0];
    auto seat = SeatOf(Stage().ListShap, element);
    // Takes the first seat unless it is the right one, and then the second.
    auto other = Stage().ListShap[0] == seat ? Stage().ListShap[1] : Stage().ListShap[0];
    const glm::vec3 start = element->ItemObj->transform().position();
    DragTo(element->ItemObj, Screen(other->ItemObj));
    EXPECT_TRUE(SamePlace(element->ItemObj->transform().position(), start));
    EXPECT_TRUE(other->ItemObj->activeSelf());
    EXPECT_EQ(Played("Music_chapter_open"), 0);
    EXPECT_EQ(sea_->_successCount, 0);
}

TEST_F(SeaTest, FifthDropStartsANewStageAfterOnePointFiveSecondsAndTheThirdEndsWithTheBalloon) {
    PlaceAll();
    engine::Ref<engine::GameObject> swimmer = Stage().ListElement[0]->ItemObj;
    // Kept only to compare addresses; it must not be read once the stage has changed.
    const UISelectShapSeaData* first = &Stage();
    host_.StepSeconds(1.4f);
    EXPECT_EQ(&Stage(), first);
    EXPECT_TRUE(swimmer);
    // 1.4 + 0.15 = 1.55 s, just past the pause of 1.5 s.
    host_.StepSeconds(0.15f);
    EXPECT_NE(&Stage(), first);
    // The swim would have lasted ten seconds, so the stage change removed this creature in the
    // middle of it.
    EXPECT_FALSE(swimmer);
    EXPECT_EQ(sea_->_listElementParent[0]->childCount(), 5);
    // The new stage starts its pop-up again from a single seat, which is why PlaceAll waits before
    // every stage.
    EXPECT_EQ(ShownCount(sea_->_listShapObj), 1);

    PlaceAll();
    host_.StepSeconds(1.55f);
    PlaceAll();
    // Three stages of five creatures make 15 sounds.
    EXPECT_EQ(Played("Music_chapter_open"), 15);
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "已完成"), 1);
    // The finish is already logged at the last drop, and the balloon window is looked for one step
    // later.
    host_.Step();
    EXPECT_TRUE(Window("UIFlyBalloon"));
}

TEST_F(SeaTest, WindowClosedWhileSeatsPopUpOrCreaturesSwimIsLeftAlone) {
    // At 0.3 s two seats are up and three are still to come, so the pop-up is cut off in the
    // middle.
    host_.StepSeconds(0.3f);
    CloseActivity("UISelectShapSea");
    host_.StepSeconds(2.0f);
    EXPECT_FALSE(sea_);

    SetUp();
    PlaceAll();  // five swimmers and the pause before the next stage
    // Half a second into the 1.5 s pause, with all five creatures still swimming.
    host_.StepSeconds(0.5f);
    CloseActivity("UISelectShapSea");
    // Outlasts both the pause and the ten-second swims, so that anything still pending would have
    // run by now.
    host_.StepSeconds(11.0f);
    EXPECT_FALSE(sea_);
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error), 0);
}

class DuckTest : public ShapesFixture {
protected:
    void SetUp() override {
        duck_ = OpenActivity<UIDuckController>("UIDuck");
        ASSERT_TRUE(duck_);
    }
    // As with the sea stage, the data object is a new one after each stage change.
    UIDuckData& Stage() const { return *duck_->_data; }
    void PlaceAll() {
        // The third seat appears at 0.4 s, and ducks are taken only after the seats have settled;
        // 0.7 s is past both.
        host_.StepSeconds(0.7f);
        for (const auto& element : std::vector(Stage().ListElement))
            DragTo(element->ItemObj, Screen(SeatOf(Stage().ListShap, element)->ItemObj));
    }
    engine::Ref<UIDuckController> duck_;
};

TEST_F(DuckTest, ThreeSeatsInIdOrderPopUpAPointTwoSecondsApart) {
    ASSERT_EQ(Stage().ListElement.size(), 3u);
    ASSERT_EQ(Stage().ListShap.size(), 3u);
    EXPECT_TRUE(std::is_sorted(Stage().ListShap.begin(), Stage().ListShap.end(),
                               [](const auto& a, const auto& b) { return RowId(*a) < RowId(*b); }));
    // The first seat is already up when the window has opened, so two waits of 0.2 s are enough to
    // show all three.
    EXPECT_EQ(ShownCount(duck_->_listShapObj), 1);
    host_.StepSeconds(0.2f);
    EXPECT_EQ(ShownCount(duck_->_listShapObj), 2);
    host_.StepSeconds(0.2f);
    EXPECT_EQ(ShownCount(duck_->_listShapObj), 3);
}

TEST_F(DuckTest, RightDropStopsBothIdlesAndLandsTheDuckOnTheSeatPoint) {
    host_.StepSeconds(1.3f);  // both idles have moved their pictures off their origins
    auto duck = Stage().ListElement[0];
    auto seat = SeatOf(Stage().ListShap, duck);
    engine::GameObject* duckSprite = duck->ItemObj->Find("ElementSprite");
    engine::GameObject* seatSprite = seat->ItemObj->Find("ShapSprite");
    // The idle must really have moved the seat's picture, or finding it back at zero below would
    // prove nothing.
    ASSERT_NE(seatSprite->transform().localPosition(), glm::vec3(0.0f));
    DragTo(duck->ItemObj, Screen(seat->ItemObj) + glm::vec2(0.0f, 150.0f));
    EXPECT_FALSE(duck->ItemObj->GetComponentInChildren<engine::Animator>(true)->enabled());
    EXPECT_FALSE(seat->ItemObj->GetComponentInChildren<engine::Animator>(true)->enabled());
    EXPECT_EQ(duckSprite->transform().localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(seatSprite->transform().localPosition(), glm::vec3(0.0f));
    // Read after the drop, because this point hangs under ShapSprite and shifts when the picture
    // is put back to its origin.
    const glm::vec3 landing = seat->ItemObj->Find("ShapSprite/Seat")->transform().position();
    EXPECT_TRUE(SamePlace(duck->ItemObj->transform().position(), landing));
    // The landing point is not the seat's own origin, so a duck snapped to the seat itself would
    // fail the check above.
    EXPECT_FALSE(SamePlace(landing, seat->ItemObj->transform().position()));
    // Unlike a sea seat, the duck's seat stays visible after the drop.
    EXPECT_TRUE(seat->ItemObj->activeSelf());
    EXPECT_EQ(Played("Music_chapter_open"), 1);
    // Thirty steps on, neither a layout nor an idle may have moved the landed duck.
    host_.Step(30);
    EXPECT_TRUE(SamePlace(duck->ItemObj->transform().position(), landing));
    SaveScreenshot("UIDuck.png");
}

TEST_F(DuckTest, SeatWithoutItsPointSendsTheDuckBackWithAnError) {
    host_.StepSeconds(0.7f);
    auto duck = Stage().ListElement[0];
    auto seat = SeatOf(Stage().ListShap, duck);
    const glm::vec3 start = duck->ItemObj->transform().position();
    // Removed at once, so the drop right after it already finds the seat without its landing
    // point.
    engine::GameObject::DestroyImmediate(seat->ItemObj->Find("ShapSprite/Seat"));
    DragTo(duck->ItemObj, Screen(seat->ItemObj));
    EXPECT_TRUE(SamePlace(duck->ItemObj->transform().position(), start));
    // The failed landing must not count towards the stage, since the duck is back in its place and
    // can be dragged again.
    EXPECT_EQ(duck_->_successCount, 0);
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "no ShapSprite/Seat"), 1);
}

// The grids lay out until the last seat has popped up: a duck landed before then was counted
// and then pulled back into the tray, its seat empty for good. It is not picked until then.
TEST_F(DuckTest, DuckDroppedWhileTheSeatsPopUpIsNotTakenAndCanLandOnceTheyStand) {
    // Between two moments: the third seat appeared at 0.4 s, but the seats have not settled yet.
    // The two assertions make sure that the drop falls into this gap.
    host_.StepSeconds(0.45f);
    ASSERT_EQ(ShownCount(duck_->_listShapObj), 3);
    ASSERT_FALSE(duck_->Settled());
    auto duck = Stage().ListElement[0];
    auto seat = SeatOf(Stage().ListShap, duck);
    DragTo(duck->ItemObj, Screen(seat->ItemObj));
    host_.StepSeconds(0.5f);
    ASSERT_TRUE(duck_->Settled());
    EXPECT_FALSE(Stage().IsFinished(*duck));
    EXPECT_EQ(duck_->_successCount, 0);
    // The same drag again, now that the seats stand. It shows that the refused one left the duck
    // free to be picked.
    DragTo(duck->ItemObj, Screen(seat->ItemObj));
    // Gives a layout still at work the time to pull the duck back, which the position check below
    // would notice.
    host_.Step(30);
    EXPECT_TRUE(Stage().IsFinished(*duck));
    const glm::vec3 landing = seat->ItemObj->Find("ShapSprite/Seat")->transform().position();
    EXPECT_TRUE(SamePlace(duck->ItemObj->transform().position(), landing));
}

TEST_F(DuckTest, ThreeStagesOfThreeThenTheBalloonAndAClosedWindowIsLeftAlone) {
    PlaceAll();
    const UIDuckData* first = &Stage();
    host_.StepSeconds(1.4f);
    EXPECT_EQ(&Stage(), first);
    // 1.55 s after the last drop, just past the pause, the old data object has been replaced.
    host_.StepSeconds(0.15f);
    EXPECT_NE(&Stage(), first);
    EXPECT_EQ(duck_->_listElementParent[0]->childCount(), 3);
    PlaceAll();
    host_.StepSeconds(1.55f);
    PlaceAll();
    // Three stages of three ducks make nine sounds.
    EXPECT_EQ(Played("Music_chapter_open"), 9);
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "已完成"), 1);
    host_.Step();
    EXPECT_TRUE(Window("UIFlyBalloon"));
    // Closed while the balloon is showing. The message of the rotation must then stay at zero, so
    // a closed activity does not hand over to the next one.
    CloseActivity("UIDuck");
    host_.StepSeconds(11.0f);
    EXPECT_FALSE(duck_);
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "!!!!!!!!  "), 0);
}

}  // namespace
