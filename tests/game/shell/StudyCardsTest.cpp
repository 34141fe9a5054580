/*
 * Drives the study window through its buttons and checks the card index, the picture shown, the
 * clips played and the logged errors. A test runs either on the shipped table or on a small one
 * that UseCards puts in its place before the window opens. Pictures are compared as shared
 * pointers, which relies on ResourcesManager handing out the same sprite for the same path.
 */
#include <memory>
#include <string>
#include <vector>

#include "WindowsFixture.h"
#include "activities/UIStudyController.h"
#include "data/TableManager.h"
#include "data/TableStudy.h"
#include "engine/core/Asset.h"
#include "engine/ui/Image.h"
#include "resources/ResourcesManager.h"
#include "ui/UIManager.h"

namespace {

class StudyCardsTest : public WindowsFixture {
protected:
    UIStudyController* Study() const { return UIManager::Instance().GetOpenedWindow<UIStudyController>(); }
    // Dereferences the open window without a check, so a test must have opened it first.
    std::shared_ptr<engine::Sprite> Shown() const { return Study()->ImageMain->sprite; }
    static std::shared_ptr<engine::Sprite> Picture(const std::string& name) {
        return ResourcesManager::Instance().LoadResource<engine::Sprite>("UI/Pic/UIStudy/" + name);
    }
    // The table must be registered. The reference points into it, so fetch it again after UseCards
    // instead of keeping it.
    static const TableList<TableStudy>& Rows() { return *TableManager::Instance().GetTable<TableStudy>(); }

    // Replaces the shipped table with rows of these names.
    static void UseCards(const std::vector<std::string>& names) {
        TableManager::Instance().Clear();
        TableList<TableStudy> rows;
        for (const std::string& name : names) {
            auto row = std::make_shared<TableStudy>();
            // The size is read before the row is added, so IDs run from 1: the first row gets 0 +
            // 1.
            row->ID = static_cast<int>(rows.size()) + 1;
            row->Name = name;
            row->Sound = "Music_ui_fly_zimu";
            rows.push_back(row);
        }
        TableManager::Instance().AddTable<TableStudy>(std::move(rows));
    }
};

TEST_F(StudyCardsTest, BrowsingStopsOnTheSameCardAtBothEnds) {
    UIStudyController::Open();
    ASSERT_NE(Study(), nullptr);
    ASSERT_GE(Rows().size(), 2u);
    // Without this check, a missing picture would compare equal to a missing expected one and the
    // next line would pass.
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown(), Picture(Rows().front()->Name));

    Tap("UIStudy/BtnLast");
    EXPECT_EQ(Study()->NowIndex(), 0);
    EXPECT_EQ(Shown(), Picture(Rows().front()->Name));

    Tap("UIStudy/BtnNext");
    EXPECT_EQ(Study()->NowIndex(), 1);
    EXPECT_EQ(Shown(), Picture(Rows()[1]->Name));

    const int last = static_cast<int>(Rows().size()) - 1;
    // Starting from index 1, last - 1 presses reach the end, so three more push against it. With
    // 10 rows, last is 9: 8 of the 11 presses move and 3 must change nothing.
    for (int i = 0; i < last + 2; ++i) Click("UIStudy/BtnNext");
    EXPECT_EQ(Study()->NowIndex(), last);
    EXPECT_EQ(Shown(), Picture(Rows().back()->Name));
    Tap("UIStudy/BtnLast");
    EXPECT_EQ(Study()->NowIndex(), last - 1);
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error), 0);
}

TEST_F(StudyCardsTest, EveryCardOfTheShippedTableHasItsPictureOnAFreshInstall) {
    UIStudyController::Open();
    // Each card is checked before the press that leaves it, so the final press happens on the last
    // card and moves nowhere.
    for (std::size_t i = 0; i < Rows().size(); ++i) {
        EXPECT_NE(Shown(), nullptr) << Rows()[i]->Name;
        Click("UIStudy/BtnNext");
    }
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error), 0);
}

TEST_F(StudyCardsTest, MissingPictureShowsABlankCardAndTheNextOneStillShows) {
    UseCards({"没有这张图", "香蕉"});
    UIStudyController::Open();
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "UIStudy: no picture at UI/Pic/UIStudy/没有这张图"),
              1);
    Tap("UIStudy/BtnNext");
    EXPECT_EQ(Shown(), Picture("香蕉"));
}

TEST_F(StudyCardsTest, EmptyTableLeavesTheButtonsHarmless) {
    UseCards({});
    UIStudyController::Open();
    for (const char* button : {"UIStudy/BtnLast", "UIStudy/BtnNext", "UIStudy/BtnRead"}) Tap(button);
    EXPECT_EQ(Study()->NowIndex(), 0);
    EXPECT_GE(host_.logs().Count(engine::LogLevel::Error, "the table TableStudy has no rows"), 1);
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Exception), 0);
}

TEST_F(StudyCardsTest, ReadPlaysTheSpokenNameWhenThereIsOneElseTheCardsSound) {
    // The shipped voices speak "苹果"; no voice speaks the second card's name.
    UseCards({"苹果", "没有声音的卡"});
    UIStudyController::Open();
    // Drops whatever was played while the window opened, so the list below starts with the first
    // press of the read button.
    audio_->Clear();
    Tap("UIStudy/BtnRead");
    EXPECT_EQ(PlayedClips(), std::vector<std::string>{"苹果"});
    Tap("UIStudy/BtnNext");
    Tap("UIStudy/BtnRead");
    // The record is cumulative, so the first clip is still in it. The row's sound is listed in
    // lower case, unlike its spelling in UseCards.
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"苹果", "music_ui_fly_zimu"}));
}

}  // namespace
