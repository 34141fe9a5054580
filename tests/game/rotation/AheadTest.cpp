// The next activity drawn ahead of its hand-over and its opening made ready meanwhile, on the real
// built content: what is drawn is what opens, and what was made ready for an activity that does
// not open leaves memory.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "BuiltGameFixture.h"
#include "activities/UIListenAndLookforController.h"
#include "core/GameManager.h"
#include "core/WindowAhead.h"
#include "data/GameTables.h"
#include "data/StorageManager.h"
#include "data/StorageParentData.h"
#include "data/StoragePlayData.h"
#include "data/StorageProgressData.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/Random.h"
#include "engine/testing/ScriptedPlatform.h"
#include "engine/template/Template.h"
#include "engine/ui/Image.h"
#include "resources/FilePathTools.h"
#include "resources/ResourcesManager.h"
#include "shell/UIMainController.h"
#include "ui/UIManager.h"
#include "ui/UiRoot.h"
#include "util/LocalDate.h"

namespace {

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

class AheadTest : public BuiltGameFixture {
protected:
    AheadTest() {
        GameTables::LoadAll();
        storage_ = GameHost::Instance().AddModule(std::make_shared<StorageManager>());
        storage_->Init({std::make_shared<StoragePlayData>(), std::make_shared<StorageParentData>(),
                        std::make_shared<StorageProgressData>()});
        games_ = GameHost::Instance().AddModule(std::make_shared<GameManager>());
        host_.Step();
    }

    std::string Activity() const {
        for (const std::string& name : GameManager::ActivityWindows())
            if (IsOpen(name)) return name;
        return {};
    }
    // The template of `activity` as the resource cache holds it, or null.
    static std::shared_ptr<engine::Asset> Cached(const std::string& activity) {
        const auto& cache = ResourcesManager::Instance().dicCacheObject;
        const auto it = cache.find(Lower(UiRoot::TemplatePathOf(activity)));
        return it == cache.end() ? nullptr : it->second.obj;
    }
    static bool BundleInMemory(const std::string& activity) {
        return ResourcesManager::Instance().AssetBundleCache().CheckAssetBundleExists(
            "ui/remote/prefabs/" + Lower(activity) + ".ab");
    }
    // The main screen open, its start button's activity made ready (at a window's pace, so its
    // first drawing is made ready too).
    // The workers run at their own speed there, so it steps until that is done (a slow machine, a
    // sanitizer build: up to 30 s) and then 40 frames more, as a window would.
    std::string MainScreenReady() {
        UIMainController::Open();
        host_.platform().paced = true;
        auto ready = [this] {
            return games_->Ahead() && games_->Ahead()->Loaded() && !host_.platform().preparedDrawing.empty();
        };
        for (int frame = 0, after = 0; frame < 7500 && after < 40; ++frame) {
            host_.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
            if (ready()) ++after;
        }
        host_.platform().paced = false;
        return games_->NextStudyModel();
    }

    std::shared_ptr<StorageManager> storage_;
    std::shared_ptr<GameManager> games_;
};

TEST_F(AheadTest, TheActivityDrawnAheadIsTheOneThatOpensAndFindsItsOpeningReady) {
    engine::Random::Seed(8);
    const std::string first = MainScreenReady();
    ASSERT_FALSE(first.empty()) << "drawn when the main screen opened";
    ASSERT_TRUE(games_->Ahead());
    EXPECT_TRUE(games_->Ahead()->Loaded());
    EXPECT_TRUE(Cached(first)) << "its template waits in the resource cache";
    EXPECT_FALSE(host_.platform().prepared.empty()) << "its pictures were handed over to upload";
    EXPECT_FALSE(host_.platform().preparedDrawing.empty()) << "its first drawing was made ready";
    Tap("UIMain/BtnStart");
    host_.Step();
    EXPECT_EQ(Activity(), first);
    EXPECT_FALSE(games_->Ahead());

    // Each reward draws the next one; the hand-over opens that one, through a whole cycle and into the next.
    std::vector<std::string> opened{first};
    for (int handOver = 0; handOver < 8; ++handOver) {
        games_->ShowFlyBalloon([] {});
        const std::string next = games_->NextStudyModel();
        ASSERT_FALSE(next.empty());
        ASSERT_TRUE(games_->Ahead());
        EXPECT_EQ(games_->Ahead()->TemplatePath(), UiRoot::TemplatePathOf(next));
        host_.StepSeconds(10.6f);
        EXPECT_TRUE(games_->Ahead()->Loaded()) << next;
        EXPECT_TRUE(Cached(next)) << next;
        games_->OpenNextStudyModel();
        host_.Step();
        EXPECT_EQ(Activity(), next);
        opened.push_back(next);
    }
    std::vector<std::string> cycle(opened.begin(), opened.begin() + 7);
    std::sort(cycle.begin(), cycle.end());
    EXPECT_EQ(std::unique(cycle.begin(), cycle.end()), cycle.end()) << "seven different ones in a cycle";
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "Asset not found"), 0);
}

// Listen-and-look-for's first round is drawn with it, so the six pictures it opens with are
// decoded and handed over ahead, not on its opening frame.
TEST_F(AheadTest, ListenAndLookforOpensWithTheRoundWhosePicturesWereDecodedAhead) {
    engine::Random::Seed(8);
    MainScreenReady();
    Tap("UIMain/BtnStart");
    host_.Step();
    for (int handOver = 0; handOver < 7 && Activity() != "UIListenAndLookfor"; ++handOver) {
        games_->ShowFlyBalloon([] {});
        host_.platform().prepared.clear();
        host_.StepSeconds(10.6f);
        games_->OpenNextStudyModel();
        host_.Step();
    }
    ASSERT_EQ(Activity(), "UIListenAndLookfor") << "drawn within a cycle";
    const auto* game = Controller<UIListenAndLookforController>("UIListenAndLookfor");
    ASSERT_TRUE(game);
    ASSERT_EQ(game->_listTableAnimal.size(), 6u);
    const auto& prepared = host_.platform().prepared;
    int shown = 0;
    for (const auto& child : game->_GridObj->children()) {
        const engine::GameObject* element = child->Find("Element");
        const auto* image = element ? element->GetComponent<engine::Image>() : nullptr;
        ASSERT_TRUE(image && image->sprite && image->sprite->texture);
        EXPECT_NE(std::find(prepared.begin(), prepared.end(), image->sprite->texture->name), prepared.end())
            << image->sprite->texture->name << " was decoded on the opening frame";
        ++shown;
    }
    EXPECT_EQ(shown, 6);
}

// The child's own choice and the rest screen both come instead of the drawn activity: what was
// made ready for it goes, its template and bundle leave memory.
TEST_F(AheadTest, WhatWasMadeReadyIsLetGoWhenSomethingElseComes) {
    for (const bool rest : {false, true}) {
        SCOPED_TRACE(rest ? "the rest screen" : "the child's choice");
        const std::string drawn = MainScreenReady();
        ASSERT_FALSE(drawn.empty());
        ASSERT_TRUE(BundleInMemory(drawn));
        std::weak_ptr<engine::Asset> look = Cached(drawn);
        ASSERT_FALSE(look.expired());

        if (rest) {
            Tap("UIMain/BtnStart");  // the drawn one opens; the next is drawn at its reward
            host_.Step();
            games_->ShowFlyBalloon([] {});
            const std::string next = games_->NextStudyModel();
            host_.StepSeconds(10.6f);
            ASSERT_TRUE(BundleInMemory(next));
            look = Cached(next);
            ASSERT_FALSE(look.expired());
            storage_->GetStorage<StorageParentData>()->SetDailyMinutes(10);
            storage_->GetStorage<StorageProgressData>()->AddSeconds(LocalDate::Today(), 10 * 60);
            games_->OpenNextStudyModel();
            host_.Step();
            EXPECT_TRUE(IsOpen("UIRest"));
            EXPECT_FALSE(BundleInMemory(next));
        } else {
            const std::string other = drawn == "UIDuck" ? "UIMatchColor" : "UIDuck";
            Tap("UIMain/Picker/" + other);
            host_.Step();
            EXPECT_EQ(Activity(), other);
            EXPECT_TRUE(games_->NextStudyModel().empty()) << "the choice stands in for the draw";
            EXPECT_FALSE(BundleInMemory(drawn));
        }
        EXPECT_FALSE(games_->Ahead());
        host_.Step();
        EXPECT_TRUE(look.expired()) << "the prepared template is freed";
    }
}

// A bundle found damaged ahead is left to the opening, which reports it on its frame as it does
// without the look-ahead; nothing breaks before.
TEST_F(AheadTest, ADamagedBundleFoundAheadIsReportedByTheOpening) {
    engine::Random::Seed(8);
    UIMainController::Open();
    const std::string drawn = games_->NextStudyModel();
    ASSERT_FALSE(drawn.empty());
    {
        std::ofstream garble(FilePathTools::GetBundleLoadPath("ui/remote/prefabs/" + Lower(drawn) + ".ab"),
                             std::ios::binary | std::ios::trunc);
        garble << "not a bundle";
    }
    host_.StepSeconds(1.0f);
    EXPECT_TRUE(IsOpen("UIMain"));
    EXPECT_FALSE(BundleInMemory(drawn));
    EXPECT_EQ(ErrorsContaining("Create ui fail"), 0) << "nothing is opened ahead";
    Tap("UIMain/BtnStart");
    host_.Step();
    EXPECT_EQ(ErrorsContaining("Create ui fail: " + drawn), 1);
    EXPECT_EQ(Activity(), "");
}

}  // namespace
