/*
 * Plays the animal silhouette activity through simulated drags and checks the controller's data,
 * the scene objects and the sounds. Most tests open the window through the rotation, take one of
 * the three offered pictures, find its silhouette by table ID and drop it there. A right drop
 * snaps at once, but the sound, and the next three pictures after a third placement, wait for the
 * end of the resize, so the tests step the clock between drop and check. One test swaps in an
 * edited template and reseeds the generator to know the draw beforehand.
 */
#include <cmath>
#include <set>
#include <string>

#include <glm/geometric.hpp>

#include "MatchFixture.h"
#include "activities/UIAnimalShapController.h"
#include "data/TableManager.h"
#include "engine/core/Asset.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "ui/UIManager.h"

namespace {

// A placed animal takes 0.2 s to grow to its silhouette.
constexpr float kResizeSeconds = 0.2f;

using Item = UIAnimalShapData::Item;

class AnimalShapTest : public MatchFixture {
protected:
    void Open() {
        OpenThroughRotation("UIAnimalShap");
        shap_ = Window("UIAnimalShap")->GetComponent<UIAnimalShapController>();
        ASSERT_TRUE(shap_);
    }
    const std::vector<Item>& Pictures() const { return shap_->_data->ListElement; }
    // Pictures and silhouettes are separate items that share a table row, so they are matched by
    // the row's ID. Callers use the result unchecked; ask only for rows that have a silhouette.
    Item SilhouetteOf(const Item& picture) const {
        for (const auto& shap : shap_->_data->ListShap)
            if (shap->ItemTable->ID == picture->ItemTable->ID) return shap;
        return nullptr;
    }
    glm::vec2 PosOf(const Item& item) const { return DragScreenPos(item->ItemObj.Get()); }
    static glm::vec3 WorldOf(const Item& item) { return item->ItemObj->transform().position(); }
    // Drags the picture onto its silhouette and lets the resize finish.
    void Place(const Item& picture) {
        DragTo(PosOf(picture), PosOf(SilhouetteOf(picture)));
        host_.StepSeconds(kResizeSeconds + 0.05f);
    }

    // Tests false once the window is destroyed, which the test that closes it in mid-resize relies
    // on.
    engine::Ref<UIAnimalShapController> shap_;
};

TEST_F(AnimalShapTest, OpensWithThreePicturesAtTheBottomSeatsAndASilhouettePerRow) {
    Open();
    ASSERT_EQ(Pictures().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* seat = Window("UIAnimalShap/Bottom/AnimalSeatBottom_" + std::to_string(i));
        ASSERT_TRUE(Pictures()[i]->ItemObj);
        EXPECT_EQ(Pictures()[i]->ItemObj->parent(), seat);
    }
    // The silhouettes cover the whole table in table order, not just the three rows on offer, so
    // they are compared index by index.
    const auto table = TableManager::Instance().GetTable<TableAnimalShap>();
    ASSERT_EQ(shap_->_data->ListShap.size(), table->size());
    for (std::size_t i = 0; i < table->size(); ++i) {
        EXPECT_EQ(shap_->_data->ListShap[i]->ItemTable->ID, (*table)[i]->ID);
        ASSERT_TRUE(shap_->_data->ListShap[i]->ItemObj) << (*table)[i]->Shap;
        EXPECT_EQ(shap_->_data->ListShap[i]->ItemObj->name(), (*table)[i]->Shap);
    }
    for (const auto& picture : Pictures()) {
        const auto* image = picture->ItemObj->GetComponent<engine::Image>();
        ASSERT_TRUE(image && image->sprite);
        EXPECT_EQ(image->sprite->name, picture->ItemTable->Element);
    }
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "UIAnimalShap"), 0);
}

TEST_F(AnimalShapTest, RightDropTakesTheRowsFinishedScaleWithinTwoTenthsOfASecond) {
    Open();
    // The scale has to differ clearly from 1, or the check in mid-resize could not tell start from
    // end. With a finished scale of 0.8, a value near 0.9 is about 0.1 away from both.
    Item picture;
    for (const auto& p : Pictures())
        if (std::abs(p->ItemTable->FinishedScale - 1.0f) > 0.05f) picture = p;
    ASSERT_TRUE(picture) << "the seed offers only pictures of scale 1";
    const float finished = picture->ItemTable->FinishedScale;

    DragTo(PosOf(picture), PosOf(SilhouetteOf(picture)));
    const glm::vec3 landed = picture->ItemObj->transform().position();
    EXPECT_TRUE(Near(landed, SilhouetteOf(picture)->ItemObj->transform().position()));
    host_.StepSeconds(0.1f);
    const float halfway = picture->ItemObj->transform().localScale().x;
    EXPECT_GT(std::abs(halfway - 1.0f), 0.01f);
    EXPECT_GT(std::abs(halfway - finished), 0.01f);
    EXPECT_EQ(Played("Music_shuffle"), 0);

    // The two waits add up to the full 0.2 s plus one frame of a sixtieth, so rounding cannot
    // leave the resize a step short.
    host_.StepSeconds(0.1f + 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(picture->ItemObj->transform().localScale().x, finished);
    EXPECT_FLOAT_EQ(picture->ItemObj->transform().localScale().y, finished);
    // The resize leaves the picture where it snapped.
    EXPECT_LT(glm::distance(picture->ItemObj->transform().position(), landed), 1e-4f);
    EXPECT_EQ(Played("Music_shuffle"), 1);
}

TEST_F(AnimalShapTest, DropOnAnotherAnimalsSilhouetteReturnsThePictureSilently) {
    Open();
    const Item picture = Pictures()[0];
    const Item other = SilhouetteOf(Pictures()[2]);
    const glm::vec3 start = picture->ItemObj->transform().position();
    DragTo(PosOf(picture), PosOf(other));
    EXPECT_TRUE(Near(picture->ItemObj->transform().position(), start));
    EXPECT_EQ(shap_->_successCount, 0);
    // Longer than a resize, so a drop taken by mistake would have played its sound by now.
    host_.StepSeconds(0.5f);
    EXPECT_EQ(Played("Music_shuffle"), 0);
}

TEST_F(AnimalShapTest, PlacedPictureCannotBePickedAgain) {
    Open();
    const Item picture = Pictures()[0];
    DragTo(PosOf(picture), PosOf(SilhouetteOf(picture)));
    // Still inside its resize: already finished.
    host_.Press(PosOf(picture));
    EXPECT_EQ(shap_->DraggedBy(0), nullptr);
    host_.Release(PosOf(picture));
}

// Each resize counts the placement it was started for. The second and third drops of a stage
// land within one resize of each other: only the third offers the next three pictures.
TEST_F(AnimalShapTest, TwoDropsWithinOneResizeOfferTheNextStageOnce) {
    Open();
    const std::size_t poolBefore = shap_->_pool.size();
    const std::vector<Item> offered = Pictures();
    // The first placement runs to its end, so only the second and third resizes overlap.
    Place(offered[0]);
    DragTo(PosOf(offered[1]), PosOf(SilhouetteOf(offered[1])));
    DragTo(PosOf(offered[2]), PosOf(SilhouetteOf(offered[2])));
    host_.StepSeconds(kResizeSeconds + 0.1f);

    // One draw takes three rows out of the pool. If both overlapping resizes saw the stage as
    // complete, a second draw would take three more.
    EXPECT_EQ(shap_->_pool.size(), poolBefore - 3);
    ASSERT_EQ(Pictures().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(shap_->_data->IsFinished(*Pictures()[i]));
        // The picture placed from this seat and the one offered now.
        EXPECT_EQ(Window("UIAnimalShap/Bottom/AnimalSeatBottom_" + std::to_string(i))->childCount(), 2);
    }
    EXPECT_EQ(Played("Music_shuffle"), 3);
}

TEST_F(AnimalShapTest, NinePlacementsOfDistinctRowsInThreeStagesThenTheBalloon) {
    Open();
    std::set<int> played;
    std::vector<Item> placed;
    for (int stage = 0; stage < 3; ++stage) {
        const std::vector<Item> offered = Pictures();
        ASSERT_EQ(offered.size(), 3u);
        for (const auto& picture : offered) {
            // The set outlives the stages, so insert fails on a row that was offered in an earlier
            // stage as well as on a repeat within one.
            EXPECT_TRUE(played.insert(picture->ItemTable->ID).second);
            Place(picture);
            placed.push_back(picture);
        }
        if (stage < 2) {
            // The next three are offered as soon as the third resize ends, at the bottom seats.
            ASSERT_NE(Pictures()[0], offered[0]);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(Pictures()[i]->ItemObj->parent(),
                          Window("UIAnimalShap/Bottom/AnimalSeatBottom_" + std::to_string(i)));
            EXPECT_EQ(Window("UIFlyBalloon"), nullptr);
        }
    }
    EXPECT_EQ(shap_->_successCount, 9);
    // These three rows are still undrawn: the third stage ends in the balloon, not in a fourth
    // draw, which would have used them up.
    EXPECT_EQ(shap_->_pool.size(), 3u);
    // Every placed picture stays at its silhouette, at its row's scale.
    for (const auto& picture : placed) {
        EXPECT_TRUE(Near(picture->ItemObj->transform().position(),
                         SilhouetteOf(picture)->ItemObj->transform().position()));
        EXPECT_FLOAT_EQ(picture->ItemObj->transform().localScale().x, picture->ItemTable->FinishedScale);
    }
    EXPECT_EQ(ErrorsContaining("已完成"), 1);
    EXPECT_EQ(Played("Music_shuffle"), 9);
    EXPECT_TRUE(Window("UIFlyBalloon"));

    // The reference is taken while the window exists, so that it can show the moment of
    // destruction below.
    engine::Ref<engine::GameObject> window = Window("UIAnimalShap");
    // Together the two waits bracket the closing between 10.5 s and 10.7 s after the last Place
    // returned. Place has itself stepped 0.25 s past the drop, so that is 10.75 s to 10.95 s after
    // it.
    host_.StepSeconds(10.5f);
    EXPECT_TRUE(window);
    host_.StepSeconds(0.2f);
    EXPECT_FALSE(window);
    EXPECT_EQ(ErrorsContaining("!!!!!!!!"), 2);
}

TEST_F(AnimalShapTest, MissingSilhouetteSendsThePictureBackWithAnError) {
    // Find the rows the window will offer, then drop the first one's silhouette from the template.
    const std::uint32_t seed = 77;
    // The same seed gives the same draw. The probe draws from a full table list to learn the first
    // row, then the generator is seeded again right before the window opens. This holds only while
    // the controller draws in the same way and nothing takes a random number in between; the check
    // on the first picture's row catches a mismatch.
    engine::Random::Seed(seed);
    UIAnimalShapData probe;
    auto pool = UIAnimalShapData::GetTableList();
    probe.Draw(pool, 3, UIAnimalShapData::kNoBlank, false);
    const std::string missing = probe.ListElement[0]->ItemTable->Shap;
    nlohmann::json tree = SourceTemplate("UIAnimalShap");
    for (auto& child : tree["children"])
        if (child["name"] == "AnimalSeatUp") {
            auto& shadows = child["children"];
            shadows.erase(std::remove_if(shadows.begin(), shadows.end(),
                                         [&](const nlohmann::json& n) { return n["name"] == missing; }),
                          shadows.end());
        }
    // Must come before the window opens, since the silhouettes are looked up in the tree it is
    // built from.
    UseTemplate("UIAnimalShap", tree);
    engine::Random::Seed(seed);
    UIAnimalShapController::Open();
    shap_ = Window("UIAnimalShap")->GetComponent<UIAnimalShapController>();
    ASSERT_TRUE(shap_);
    ASSERT_EQ(Pictures()[0]->ItemTable->Shap, missing);
    EXPECT_EQ(ErrorsContaining(missing), 1);

    const Item orphan = Pictures()[0];
    const glm::vec3 start = orphan->ItemObj->transform().position();
    // There is no silhouette object to aim at, so the drop goes to a fixed point on the screen.
    // The missing silhouette is reported once at opening and once more, in other words, at this
    // drop.
    DragTo(PosOf(orphan), glm::vec2(960.0f, 700.0f));
    EXPECT_TRUE(Near(orphan->ItemObj->transform().position(), start));
    EXPECT_EQ(ErrorsContaining("has no seat"), 1);
    EXPECT_EQ(shap_->_successCount, 0);

    // The others still play.
    Place(Pictures()[1]);
    EXPECT_EQ(shap_->_successCount, 1);
}

// The window goes while a resize is still pending. Stepping 1 s runs well past the 0.2 s at which
// it would have ended, and the missing sound shows that its ending was not carried out.
TEST_F(AnimalShapTest, WindowDestroyedDuringTheResizeIsLeftAlone) {
    Open();
    const Item picture = Pictures()[0];
    DragTo(PosOf(picture), PosOf(SilhouetteOf(picture)));
    UIManager::Instance().CloseWindow("UIAnimalShap", true);
    host_.StepSeconds(1.0f);
    EXPECT_FALSE(shap_);
    EXPECT_EQ(Played("Music_shuffle"), 0);
}

TEST_F(AnimalShapTest, ScreenshotInMidPlay) {
    Open();
    Place(Pictures()[0]);
    const Item held = Pictures()[2];
    host_.Press(PosOf(held));
    host_.MoveTo(PosOf(held) + glm::vec2(-60.0f, 150.0f));
    host_.Step();
    SaveScreenshots("UIAnimalShap");
    // Released only after the pictures are saved, so they show one placed animal and one still in
    // the hand.
    host_.Release(PosOf(held));
}

}  // namespace
