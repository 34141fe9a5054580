/*
 * Plays the farm-or-wild sorting activity through simulated presses and checks what the
 * controller, the scene, the sounds and the logs show. One animal at a time is on offer in
 * _dragItem; a right drop sends it flying to a landing point under its area, and the next is
 * offered when it lands. Helpers that read the offered animal therefore need the flight to be
 * over. The parameterised suites share the same opened window and vary one thing each: the kind,
 * the drop point, the missing content, the moment of closing or the screen width.
 */
#include <algorithm>
#include <set>
#include <string>

#include <glm/geometric.hpp>

#include "SortFixture.h"
#include "activities/UIFarmOrWildController.h"
#include "data/TableManager.h"
#include "ui/UIManager.h"

namespace {

// The window opens in the constructor, so the parameterised suites derived from this class start
// with it open and need no set-up of their own.
class FarmOrWildTest : public SortFixture {
protected:
    FarmOrWildTest() {
        UIFarmOrWildController::Open();
        host_.Step();
        game_ = Controller<UIFarmOrWildController>("UIFarmOrWild");
    }

    // Null when nothing is on offer, which is how the full run sees that the last animal is done.
    engine::GameObject* Offered() const {
        const auto& item = game_->_dragItem;
        return item && item->ItemIamge ? item->ItemIamge->gameObject() : nullptr;
    }
    // Has no null check, unlike Offered(), so call it only while an animal is on offer.
    const TableFarmOrWild& OfferedRow() const { return *game_->_dragItem->ItemTableFarmOrWild; }
    engine::GameObject* AreaOf(const std::string& kind) const {
        return kind == "Farm" ? game_->_Farm.Get() : game_->_Wild.Get();
    }
    glm::vec2 HomeOfOffered() const { return ScreenPosOf(AreaOf(OfferedRow().Kind)); }

    // Drags the offered animal until its picture rests at `picture`, then lets go at `release`.
    void DragOfferedTo(glm::vec2 picture, glm::vec2 release) {
        // The press has to land on the picture before the move, or there is nothing to drag. The
        // release point is separate so that tests can tell the picture's place from the pointer's.
        host_.Press(ScreenPosOf(Offered()));
        host_.MoveTo(picture);
        host_.Release(release);
    }
    void SortOffered() {
        DragOfferedTo(HomeOfOffered(), HomeOfOffered());
        // Outlasts the flight of a fifth of a second, so the next animal is on offer on return.
        host_.StepSeconds(0.25f);
    }
    // Sorts other animals away until one of the wanted kind comes up. This raises _successCount,
    // so callers must read their starting count afterwards. The guard ends the loop after 12
    // animals if the kind never turns up.
    void OfferKind(const std::string& kind) {
        for (int guard = 0; guard < 12 && OfferedRow().Kind != kind; ++guard) SortOffered();
        ASSERT_EQ(OfferedRow().Kind, kind);
    }
    int TableSize() const {
        return static_cast<int>(TableManager::Instance().GetTable<TableFarmOrWild>()->size());
    }

    engine::Ref<UIFarmOrWildController> game_;
};

TEST_F(FarmOrWildTest, OpensWithOneAnimalAtTheSeatAndGoHidden) {
    ASSERT_TRUE(game_);
    ASSERT_NE(Offered(), nullptr);
    EXPECT_EQ(Offered()->parent(), game_->_AnimalSeat.Get());
    EXPECT_EQ(game_->_AnimalSeat->childCount(), 1);
    // The animal on offer has already left the list of waiting IDs, hence one fewer than the table
    // has.
    EXPECT_EQ(static_cast<int>(game_->_listAnimalId.size()), TableSize() - 1);
    EXPECT_NE(game_->_dragItem->ItemIamge->sprite, nullptr) << OfferedRow().Res2D;
    EXPECT_FALSE(Window("UIFarmOrWild/BtnGo")->activeSelf());
}

// Let go 250 pixels from the area with the pointer far away: still accepted.
TEST_F(FarmOrWildTest, PointerFarFromTheAreaDoesNotMatter) {
    const glm::vec2 home = HomeOfOffered();
    DragOfferedTo(home - glm::vec2(0.0f, 250.0f), home - glm::vec2(0.0f, 500.0f));
    // Checked without waiting for the flight: the count goes up at the drop, not at the landing.
    EXPECT_EQ(game_->_successCount, 1);
}

struct BothInReachCase {
    const char* kind;
    bool accepted;
};

class BothAreasInReachTest : public FarmOrWildTest, public ::testing::WithParamInterface<BothInReachCase> {};

TEST_P(BothAreasInReachTest, OnlyTheFarmIsConsidered) {
    OfferKind(GetParam().kind);
    // Read after OfferKind, which may have sorted some animals already.
    const int sorted = game_->_successCount;
    // The wild area moved up against the farm: a drop between them is in reach of both.
    game_->_Wild->transform().SetPosition(game_->_Farm->transform().position() + glm::vec3(2.0f, 0.0f, 0.0f));
    // The midpoint is equally far from both areas, so distance can't be what decides.
    const glm::vec2 between = (ScreenPosOf(game_->_Farm.Get()) + ScreenPosOf(game_->_Wild.Get())) * 0.5f;

    DragOfferedTo(between, between);
    EXPECT_EQ(game_->_successCount, sorted + (GetParam().accepted ? 1 : 0));
    if (!GetParam().accepted) {
        // The refused animal is back at its seat as soon as the drop is handled; no time is
        // stepped first.
        EXPECT_EQ(Offered()->transform().localPosition(), glm::vec3(0.0f));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, BothAreasInReachTest,
                         ::testing::Values(BothInReachCase{"Farm", true}, BothInReachCase{"Wild", false}),
                         [](const auto& info) { return std::string(info.param.kind); });

TEST_F(FarmOrWildTest, RightDropFliesToItsPlaceWithinAFifthOfASecond) {
    engine::GameObject* animal = Offered();
    const std::string kind = OfferedRow().Kind;
    // The landing point is a child of the area, named after the animal's Res2D.
    engine::GameObject* place = AreaOf(kind)->Find(OfferedRow().Res2D);
    ASSERT_NE(place, nullptr);
    DragOfferedTo(HomeOfOffered(), HomeOfOffered());

    // Mid-flight the animal can't be picked again. Frames are 1/60 s: 12 of them after the
    // drop make the fifth of a second.
    host_.Step(6);
    host_.Press(ScreenPosOf(animal));
    EXPECT_FALSE(game_->_draging);
    // The hint sound belongs to the landing: none has played in mid-flight, and one has by the
    // twelfth frame.
    EXPECT_EQ(Played("Music_spider_hint"), 0);
    // Proves the press above really came in mid-flight and not after the landing.
    EXPECT_GT(glm::distance(animal->transform().position(), place->transform().position()), 0.1f);

    host_.Release(ScreenPosOf(animal));
    host_.Step(4);
    EXPECT_LT(glm::distance(animal->transform().position(), place->transform().position()), 1e-3f);
    EXPECT_FLOAT_EQ(animal->transform().localScale().x, 0.5f);
    // A landed animal stays a child of the seat although it is shown at its area. The seat's child
    // count therefore grows with each animal, which the full run checks.
    EXPECT_EQ(animal->parent(), game_->_AnimalSeat.Get());
    EXPECT_EQ(Played("Music_spider_hint"), 1);
    ASSERT_NE(Offered(), nullptr);
    EXPECT_NE(Offered(), animal);
    EXPECT_EQ(Offered()->transform().localPosition(), glm::vec3(0.0f));

    // The landed animal stays put and can't be picked.
    host_.Press(ScreenPosOf(animal));
    host_.MoveTo(ScreenPosOf(animal) + glm::vec2(0.0f, 100.0f));
    EXPECT_LT(glm::distance(animal->transform().position(), place->transform().position()), 1e-3f);
    host_.Release(ScreenPosOf(animal));
}

struct WrongDropCase {
    const char* name;
    bool otherArea;
};

class WrongDropTest : public FarmOrWildTest, public ::testing::WithParamInterface<WrongDropCase> {};

TEST_P(WrongDropTest, ReturnsToTheOriginOfItsSeat) {
    // Where the template left the picture does not matter: it goes to the seat's own origin.
    Offered()->transform().SetLocalPosition({30.0f, 40.0f, 0.0f});
    const int id = OfferedRow().ID;
    // Either the area of the other kind or a point away from both areas.
    const glm::vec2 target = GetParam().otherArea
                                 ? ScreenPosOf(AreaOf(OfferedRow().Kind == "Farm" ? "Wild" : "Farm"))
                                 : glm::vec2(960.0f, 1000.0f);
    DragOfferedTo(target, target);
    host_.StepSeconds(0.3f);
    EXPECT_EQ(Offered()->transform().localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(OfferedRow().ID, id);
    EXPECT_EQ(game_->_successCount, 0);
    EXPECT_TRUE(game_->_listFinishedAnimalId.empty());
    // Empty altogether: a wrong drop makes no sound of any kind here.
    EXPECT_TRUE(audio_->plays().empty());
    // Still offered: it can be sorted now.
    SortOffered();
    EXPECT_EQ(game_->_successCount, 1);
}

INSTANTIATE_TEST_SUITE_P(Drops, WrongDropTest,
                         ::testing::Values(WrongDropCase{"OnTheOtherArea", true},
                                           WrongDropCase{"AwayFromBoth", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FarmOrWildTest, SortsEveryAnimalOnceThenTheRewardAndTheNextActivity) {
    // Multisets, since a plain set would hide an animal that was offered twice.
    std::multiset<int> offered;
    const int rows = TableSize();
    for (int i = 0; i < rows; ++i) {
        ASSERT_NE(Offered(), nullptr) << "animal " << i;
        offered.insert(OfferedRow().ID);
        EXPECT_FALSE(IsOpen("UIFlyBalloon")) << "animal " << i;
        DragOfferedTo(HomeOfOffered(), HomeOfOffered());
        // Just the length of the flight, so each animal has landed and the next is on offer when
        // the loop goes round.
        host_.StepSeconds(0.2f);
    }
    std::multiset<int> table;
    for (const auto& row : *TableManager::Instance().GetTable<TableFarmOrWild>()) table.insert(row->ID);
    EXPECT_EQ(offered, table);
    EXPECT_EQ(Offered(), nullptr);
    // Sorted animals are kept under the seat, so all of them are still there at the end.
    EXPECT_EQ(game_->_AnimalSeat->childCount(), rows);
    EXPECT_EQ(Played("Music_spider_hint"), rows);
    EXPECT_EQ(ErrorsContaining("已完成"), 1);
    EXPECT_TRUE(IsOpen("UIFlyBalloon"));

    // The balloon's ten seconds, then 0.6 s later the rotation opens the next activity.
    host_.StepSeconds(10.4f);
    EXPECT_EQ(ErrorsContaining("!!!!!!!!"), 0);
    host_.StepSeconds(0.4f);
    EXPECT_EQ(ErrorsContaining("!!!!!!!!"), 1);
}

struct MissingCase {
    const char* name;
    bool area;  // else the landing point
};

class MissingContentTest : public FarmOrWildTest, public ::testing::WithParamInterface<MissingCase> {};

// A template without the area or the landing point is a content error: the animal goes back.
TEST_P(MissingContentTest, SendsTheAnimalBackWithAnError) {
    // Read before the area is destroyed, because afterwards there is nothing left to take the
    // position from.
    const glm::vec2 home = HomeOfOffered();
    engine::GameObject* area = AreaOf(OfferedRow().Kind);
    // Destroyed at once, so that the drop below already finds it gone.
    engine::GameObject::DestroyImmediate(GetParam().area ? area : area->Find(OfferedRow().Res2D));
    const int id = OfferedRow().ID;
    DragOfferedTo(home, home);
    host_.StepSeconds(0.3f);
    EXPECT_EQ(OfferedRow().ID, id);
    EXPECT_EQ(Offered()->transform().localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(game_->_successCount, 0);
    EXPECT_GE(ErrorsContaining("UIFarmOrWild"), 1);
}

INSTANTIATE_TEST_SUITE_P(Content, MissingContentTest,
                         ::testing::Values(MissingCase{"Area", true}, MissingCase{"LandingPoint", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each row closes the window while something different is pending: the flight, the balloon, or the
// wait between the balloon's end at 10 s and the hand-over at 10.6 s.
struct DestroyCase {
    const char* name;
    bool lastAnimal;      // destroyed during the balloon's ten seconds, else mid-flight
    float secondsBefore;  // after the drop
};

class DestroyedWindowTest : public FarmOrWildTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyedWindowTest, LeavesNothingThatTouchesIt) {
    // Sorts all but one, so that the drop below is the one that finishes the activity.
    if (GetParam().lastAnimal)
        while (static_cast<int>(game_->_listFinishedAnimalId.size()) < TableSize() - 1) SortOffered();
    DragOfferedTo(HomeOfOffered(), HomeOfOffered());
    host_.StepSeconds(GetParam().secondsBefore);
    // Counted just before closing. In the mid-flight case the landing sound has not played yet,
    // and it must not play later.
    const int hints = Played("Music_spider_hint");

    UIManager::Instance().CloseWindow("UIFarmOrWild", true);
    // Longer than any wait the activity starts, so a leftover callback would have run by now.
    host_.StepSeconds(12.0f);
    EXPECT_FALSE(game_);
    EXPECT_EQ(Played("Music_spider_hint"), hints);
    EXPECT_EQ(ErrorsContaining("!!!!!!!!"), 0);
}

INSTANTIATE_TEST_SUITE_P(Moments, DestroyedWindowTest,
                         ::testing::Values(DestroyCase{"MidFlight", false, 0.05f},
                                           DestroyCase{"DuringTheReward", true, 5.0f},
                                           DestroyCase{"DuringTheHandOver", true, 10.3f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ShotCase {
    const char* file;
    int width;
    const char* name;
};

class FarmOrWildScreenshotTest : public FarmOrWildTest, public ::testing::WithParamInterface<ShotCase> {};

// Pictures for people to look at; the test only checks that one was written.
TEST_P(FarmOrWildScreenshotTest, SavesAPictureMidPlay) {
    // With a height of 1080, the widths 1920, 1440 and 2520 give 16:9, 4:3 and 21:9.
    host_.SetScreenSize(GetParam().width, 1080);
    host_.Step();
    SortOffered();
    SortOffered();
    SortOffered();
    const glm::vec2 from = ScreenPosOf(Offered());
    host_.Press(from);
    host_.MoveTo(from + glm::vec2(-120.0f, 180.0f));
    // Taken while the pointer is still down, so the picture shows three sorted animals and a
    // fourth being dragged.
    SaveScreenshot(GetParam().file);
    host_.Release(from);
}

INSTANTIATE_TEST_SUITE_P(Screens, FarmOrWildScreenshotTest,
                         ::testing::Values(ShotCase{"UIFarmOrWild.png", 1920, "Wide"},
                                           ShotCase{"UIFarmOrWild_4x3.png", 1440, "FourByThree"},
                                           ShotCase{"UIFarmOrWild_21x9.png", 2520, "UltraWide"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
