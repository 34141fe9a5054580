/*
 * Runs the guide system on a small table of three guides, with the main screen's settings button
 * as the usual target. GuideShow decides from the table and from the progress in CachedGuideData
 * whether a guide may appear, and UIGameGuide is the overlay that shows it. Guide_Click completes
 * the current guide, which adds to the progress and so unlocks the next one. The table must be in
 * TableManager before OnGameResReady is called, and GuideShow is refused until then.
 */
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "WindowsFixture.h"
#include "data/TableGameGuide.h"
#include "data/TableManager.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/GuideHole.h"
#include "engine/ui/Text.h"
#include "guide/CachedGuideData.h"
#include "guide/GuideSystem.h"
#include "guide/UIGameGuideController.h"
#include "shell/UIMainController.h"
#include "ui/UIManager.h"

namespace {

class GuideTest : public WindowsFixture {
protected:
    GuideTest() {
        UIMainController::Open();
        // Guides 1 and 2 share step 10 and guide 3 is alone in step 20, so both orders can be
        // tested: within a step and from one step to the next. The offsets cover a readable one,
        // one with a bad number and none.
        UseGuides({{1, 10, "100,100", 2}, {2, 10, "abc,20", 1}, {3, 20, "", 4}});
    }

    struct Row {
        int id;
        int step;
        std::string offset;  // empty: the row gives none
        int direction;
    };
    void UseGuides(const std::vector<Row>& rows) {
        TableList<TableGameGuide> table;
        for (const Row& r : rows) {
            auto row = std::make_shared<TableGameGuide>();
            row->ID = r.id;
            row->StepId = r.step;
            if (!r.offset.empty()) row->DesOffset = r.offset;
            row->DesDirection = r.direction;
            table.push_back(row);
        }
        // The table has to be added first, since OnGameResReady is what makes the guide system
        // read it.
        TableManager::Instance().AddTable<TableGameGuide>(std::move(table));
        guides_.OnGameResReady();
    }

    // Shows guide `id` over the main screen's settings button; whether the callback said shown.
    bool Show(int id, const char* target = "UIMain/BtnSet") {
        bool shown = false;
        int calls = 0;
        // A refused guide may never call back, so shown starts as false and stays so. The comma
        // expression also counts the calls, to catch a callback that runs twice.
        guides_.GuideShow(Window(target), id, [&](bool open) { shown = open, ++calls; }, {0.0f, 0.0f});
        EXPECT_LE(calls, 1);
        return shown;
    }
    UIGameGuideController* Overlay() const {
        return UIManager::Instance().GetOpenedWindow<UIGameGuideController>();
    }
    void Complete() {
        // An empty callback is allowed. The Step afterwards lets the closed overlay leave the
        // scene.
        guides_.Guide_Click({});
        host_.Step();
    }

    // Progress is not held here but in the shared CachedGuideData, which is why a second
    // GuideSystem can carry on from it.
    GuideSystem guides_;
};

TEST_F(GuideTest, GuidesShowInTableOrderAndEachCompletedStepUnlocksTheNext) {
    EXPECT_FALSE(Show(2)) << "its predecessor in the step is not done";
    EXPECT_EQ(guides_.IsShowingGuide(), 0);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_FALSE(Show(3)) << "the step before it is not done";

    EXPECT_TRUE(Show(1));
    EXPECT_NE(Overlay(), nullptr);
    EXPECT_EQ(guides_.IsShowingGuide(), 1);
    EXPECT_FALSE(Show(1)) << "one guide at a time";

    std::vector<bool> said;
    guides_.Guide_Click([&](bool value) { said.push_back(value); });
    host_.Step();
    // The callback of a completed guide runs once, with false: no guide is open any more.
    EXPECT_EQ(said, std::vector<bool>{false});
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(CachedGuideData::Instance().ListGuideId, std::vector<int>{1});
    // Step 10 still lacks guide 2, so it is not yet listed as finished. It is added below, once
    // both of its guides are done, and that in turn unlocks guide 3.
    EXPECT_TRUE(CachedGuideData::Instance().ListBigStepId.empty());

    EXPECT_FALSE(Show(3));
    EXPECT_TRUE(Show(2));
    Complete();
    EXPECT_EQ(CachedGuideData::Instance().ListGuideId, (std::vector<int>{1, 2}));
    EXPECT_EQ(CachedGuideData::Instance().ListBigStepId, std::vector<int>{10});
    EXPECT_TRUE(guides_.IsListGuideFinished({1, 2}));
    EXPECT_FALSE(guides_.IsListGuideFinished({1, 3}));
    EXPECT_TRUE(Show(3));
}

TEST_F(GuideTest, CompletedGuidesAreNeverShownAgainAfterARestart) {
    ASSERT_TRUE(Show(1));
    Complete();
    EXPECT_NE(Stored().find(R"("StorageGuideData":{"_listBigStepId":[],"_listGuideId":[1]})"),
              std::string::npos)
        << Stored();
    EXPECT_FALSE(Show(1));

    // Empties the list in memory, so that whatever is known after the restart must have come from
    // the stored data.
    CachedGuideData::Instance().RefreshGuides({});
    Restart();
    GuideSystem next;
    next.OnGameResReady();
    bool shown = false;
    next.GuideShow(Window("UIMain/BtnSet"), 1, [&](bool open) { shown = open; }, {0.0f, 0.0f});
    EXPECT_FALSE(shown);
    EXPECT_EQ(next.IsShowingGuide(), 0);
    // Guide 2 needs guide 1 to be done, so its showing proves that the progress was read back, not
    // just that guide 1 was refused.
    next.GuideShow(Window("UIMain/BtnSet"), 2, [&](bool open) { shown = open; }, {0.0f, 0.0f});
    EXPECT_TRUE(shown);
}

TEST_F(GuideTest, MissingOrHiddenTargetsAndUnknownIdsShowNothing) {
    bool called = false;
    guides_.GuideShow(nullptr, 1, [&](bool) { called = true; }, {0.0f, 0.0f});
    // Window still finds an inactive object, so this passes a target that exists but is hidden.
    Window("UIMain/BtnSet")->SetActive(false);
    EXPECT_FALSE(Show(1));
    Window("UIMain/BtnSet")->SetActive(true);
    EXPECT_FALSE(Show(99));
    // Set by the call with a null target alone; the calls through Show have their own callback.
    EXPECT_FALSE(called);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(guides_.IsShowingGuide(), 0);
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Warning, "guide 1 has no target"), 1);
    // Nothing is stuck: the guide still shows once its target is there.
    EXPECT_TRUE(Show(1));
}

TEST_F(GuideTest, GuideShowBeforeTheTableIsReadIsRefused) {
    // The fixture has already loaded the table, but this system never got its own OnGameResReady,
    // and that is what counts.
    GuideSystem early;
    bool called = false;
    early.GuideShow(Window("UIMain/BtnSet"), 1, [&](bool) { called = true; }, {0.0f, 0.0f});
    EXPECT_FALSE(called);
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "before the guide table was read"), 1);
}

struct PlaceCase {
    int id;
    glm::vec2 offset;
    std::vector<bool> arrows;  // Arrow1 .. Arrow4
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << "guide row " << c.id; }

class GuidePlaceTest : public GuideTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(GuidePlaceTest, HoleLiesOverTheTargetAndTheDialogueAtTheRowsOffset) {
    const bool second = GetParam().id == 2;
    // Sets the progress each row needs without playing the earlier guides: guide 2 needs guide 1
    // done, guide 3 needs guides 1 and 2 and the finished step 10.
    CachedGuideData::Instance().RefreshGuides(second ? std::vector<int>{1} : std::vector<int>{1, 2});
    CachedGuideData::Instance().RefreshData(second ? std::vector<int>{} : std::vector<int>{10});
    ASSERT_TRUE(Show(GetParam().id));
    host_.Step();
    UIGameGuideController* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    engine::GameObject* target = Window("UIMain/BtnSet");
    EXPECT_EQ(overlay->Hole->rectTransform()->sizeDelta(), target->rectTransform()->rect().size());
    // Hole and target have different parents, so they are compared by world position. The dialogue
    // is measured from the hole in local units, the units of the table's offset.
    const glm::vec3 hole = overlay->Hole->transform().position(), at = target->transform().position();
    EXPECT_NEAR(hole.x, at.x, 1e-4f);
    EXPECT_NEAR(hole.y, at.y, 1e-4f);
    const glm::vec3 dialogue =
        overlay->Dialogue->transform().localPosition() - overlay->Hole->transform().localPosition();
    EXPECT_NEAR(dialogue.x, GetParam().offset.x, 1e-3f);
    EXPECT_NEAR(dialogue.y, GetParam().offset.y, 1e-3f);
    EXPECT_EQ(overlay->DialogueTxt->text, "哈哈，请点击这里");
    // The text object is renamed to the id of the guide it shows.
    EXPECT_EQ(overlay->DialogueTxt->gameObject()->name(), std::to_string(GetParam().id));
    std::vector<bool> arrows;
    for (const auto& arrow : overlay->ArrowGroup->children()) arrows.push_back(arrow->activeSelf());
    EXPECT_EQ(arrows, GetParam().arrows);
}

// Row 2 has the offset "abc,20": the unreadable part counts as 0, giving {0, 20}, and direction 1
// shows Arrow1. Row 3 has no offset and gets {100, 100}, and direction 4 shows Arrow4.
INSTANTIATE_TEST_SUITE_P(Rows, GuidePlaceTest,
                         ::testing::Values(PlaceCase{2, {0, 20}, {true, false, false, false}},
                                           PlaceCase{3, {100, 100}, {false, false, false, true}}),
                         [](const auto& info) { return "Guide" + std::to_string(info.param.id); });

TEST_F(GuideTest, OnlyTheHoleLetsPressesThroughAndCloseAppearsAfterTwoSeconds) {
    ASSERT_TRUE(Show(1));
    host_.Step();
    engine::GameObject* close = Window("UIGameGuide/BtnClose");
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->activeSelf());
    EXPECT_NE(Window("UIGameGuide/Hole/HoleImage")->GetComponent<engine::GuideHole>(), nullptr);

    Tap("UIMain/BtnStart");  // under the dim: nothing happens
    host_.Step();
    EXPECT_NE(Window("UIMain"), nullptr);
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "no GameManager"), 0);

    Tap("UIMain/BtnSet");  // in the hole: the settings open
    host_.Step();
    EXPECT_NE(Window("UISetting"), nullptr);

    // The time runs from the showing of the guide: 1.8 s and the few frames before it stay under
    // two seconds, and 0.3 s more goes past them.
    host_.StepSeconds(1.8f);
    EXPECT_FALSE(close->activeSelf());
    host_.StepSeconds(0.3f);
    EXPECT_TRUE(close->activeSelf());
    Tap("UIGameGuide/BtnClose");
    host_.Step();
    EXPECT_EQ(Overlay(), nullptr);
    // Closing is not completing: the guide still counts as showing until it is used.
    EXPECT_EQ(guides_.IsShowingGuide(), 1);
    EXPECT_TRUE(CachedGuideData::Instance().ListGuideId.empty());
}

}  // namespace
