// The child's own choice on the main screen, the progress the rotation counts, and the parents'
// daily time limit with its rest screen, on a scripted clock.
#include <algorithm>
#include <chrono>
#include <set>

#include <gtest/gtest.h>

#include "BuiltGameFixture.h"
#include "core/GameManager.h"
#include "data/StorageManager.h"
#include "data/StorageParentData.h"
#include "data/StoragePlayData.h"
#include "data/StorageProgressData.h"
#include "engine/core/Prefs.h"
#include "host/GameHost.h"
#include "shell/UIMainController.h"
#include "ui/UIAdultGateController.h"
#include "ui/UIManager.h"
#include "util/LocalDate.h"

namespace {

using namespace std::chrono_literals;

class ChoiceAndRestTest : public BuiltGameFixture {
protected:
    ChoiceAndRestTest() {
        builtgame::InjectActivityStandIns();
        storage_ = GameHost::Instance().AddModule(std::make_shared<StorageManager>());
        storage_->Init({std::make_shared<StoragePlayData>(), std::make_shared<StorageParentData>(),
                        std::make_shared<StorageProgressData>()});
        games_ = GameHost::Instance().AddModule(std::make_shared<GameManager>());
        LocalDate::SetClock([this] { return now_; });
        host_.Step();
    }
    // The installed clock reads now_ through this, so it is taken out before the fixture goes;
    // left in place it would be called on a dead object.
    ~ChoiceAndRestTest() override { LocalDate::SetClock({}); }

    // Gives the first open window among the activity names, or an empty string when none is open,
    // which is how the tests show that nothing is being played.
    std::string Activity() const {
        for (const std::string& name : GameManager::ActivityWindows())
            if (IsOpen(name)) return name;
        return {};
    }
    // What an activity does at its end: the reward, then the hand-over.
    void FinishActivity() {
        games_->ShowFlyBalloon([] {});
        // Half a second past the ten-second reward, so that it is over before the next activity is
        // asked for.
        host_.StepSeconds(10.5f);
        games_->OpenNextStudyModel();
        host_.Step();
    }
    std::shared_ptr<StorageProgressData> Progress() { return storage_->GetStorage<StorageProgressData>(); }

    std::chrono::system_clock::time_point now_ = std::chrono::system_clock::now();
    std::shared_ptr<StorageManager> storage_;
    std::shared_ptr<GameManager> games_;
};

TEST_F(ChoiceAndRestTest, APickerTapOpensItsActivityAndTheRotationGoesOnFromThere) {
    UIMainController::Open();
    host_.Step();
    Tap("UIMain/Picker/UIDuck");
    host_.Step();
    EXPECT_EQ(Activity(), "UIDuck");
    EXPECT_FALSE(IsOpen("UIMain"));
    EXPECT_EQ(Played("Start"), 1);

    std::set<std::string> after;
    // The chosen activity and these six turns make one cycle of seven. A repeat would leave the
    // set smaller than six.
    for (int i = 0; i < 6; ++i) {
        FinishActivity();
        after.insert(Activity());
    }
    EXPECT_EQ(after.size(), 6u) << "six others, each once";
    EXPECT_FALSE(after.count("UIDuck")) << "the chosen one counts as played in this cycle";

    EXPECT_EQ(Progress()->Of("UIDuck").started, 1);
    EXPECT_EQ(Progress()->Of("UIDuck").finished, 1);
    for (const std::string& name : after) EXPECT_EQ(Progress()->Of(name).started, 1) << name;
    EXPECT_GT(Progress()->SecondsOn(LocalDate::Today()), 60.0f) << "seven rewards of ten seconds";
}

TEST_F(ChoiceAndRestTest, PickerButtonsAreTheSevenActivities) {
    UIMainController::Open();
    host_.Step();
    std::set<std::string> buttons;
    // Takes the names of all direct children, so anything else added under the picker fails the
    // comparison too, button or not.
    for (const auto& child : Window("UIMain/Picker")->children()) buttons.insert(child->name());
    EXPECT_EQ(buttons, (std::set<std::string>{"UIListenAndLookfor", "UISelectShap", "UIFarmOrWild", "UIAnimalShap",
                                              "UIMatchColor", "UISelectShapSea", "UIDuck"}));
}

TEST_F(ChoiceAndRestTest, TheRestScreenComesAfterTheRewardOnceTheMinutesAreUsedAndOnlyTheGateClosesIt) {
    storage_->GetStorage<StorageParentData>()->SetDailyMinutes(10);
    games_->OpenNextStudyModel();
    host_.Step();
    const std::string first = Activity();
    ASSERT_FALSE(first.empty());
    // 9 * 60 + 58 is 598 of the 600 seconds allowed, so the three seconds stepped next pass the
    // limit while the first activity is still on screen.
    Progress()->AddSeconds(LocalDate::Today(), 9 * 60 + 58);
    host_.StepSeconds(3.0f);
    EXPECT_TRUE(games_->RestDue());
    EXPECT_EQ(Activity(), first) << "the activity on screen is played to its end";

    FinishActivity();
    EXPECT_TRUE(IsOpen("UIRest"));
    EXPECT_EQ(Activity(), "") << "no activity behind the rest screen";
    host_.StepSeconds(2.0f);
    EXPECT_EQ(Played("休息一下吧"), 1) << "the rest screen speaks its line";

    // Neither the rotation, nor the back key, nor a wrong digit at the gate closes it.
    games_->OpenNextStudyModel();
    host_.Step();
    // The call reports true although no activity appears, so its result alone does not tell that a
    // window opened.
    EXPECT_TRUE(games_->OpenStudyModel("UIDuck"));
    host_.Step();
    host_.PressBack();
    // Clears UIExit away, so that it cannot cover the rest screen's gate button for the tap below.
    UIManager::Instance().CloseWindow("UIExit", true);
    host_.Step();
    Tap("UIRest/ParentGate");
    auto* gate = Controller<UIAdultGateController>("UIAdultGate");
    ASSERT_NE(gate, nullptr);
    const auto& keys = gate->KeyDigits();
    // One more than the first digit asked for, modulo ten: 3 gives 4, and 9 wraps to 0.
    const int wrong = (gate->Task()[0] + 1) % 10;
    // Keys are named by their position, not by their digit, so the position is looked up first: if
    // 4 stands at index 7, Key7 is tapped.
    Tap("UIAdultGate/Keys/Key" + std::to_string(std::find(keys.begin(), keys.end(), wrong) - keys.begin()));
    host_.StepSeconds(5.0f);
    EXPECT_TRUE(IsOpen("UIRest"));
    EXPECT_EQ(Activity(), "");

    builtgame::PassAdultGate(host_, "UIRest/ParentGate");
    EXPECT_FALSE(IsOpen("UIRest"));
    EXPECT_TRUE(IsOpen("UIMain"));
    // The clock is still on the same day, so an activity opening here shows that the gate granted
    // more time and did not merely close a window.
    games_->OpenNextStudyModel();
    host_.Step();
    EXPECT_NE(Activity(), "") << "a parent allowed more for today";
}

TEST_F(ChoiceAndRestTest, TheNextDayClosesTheRestScreenAndNoLimitMeansNoRest) {
    storage_->GetStorage<StorageParentData>()->SetDailyMinutes(20);
    // Uses up the allowance exactly, 1200 seconds for 20 minutes, so the rotation shows the rest
    // screen where an activity would come.
    Progress()->AddSeconds(LocalDate::Today(), 20 * 60);
    games_->OpenNextStudyModel();
    host_.Step();
    EXPECT_TRUE(IsOpen("UIRest"));

    // Only the date changes here. Nobody passes the gate, so the closing has to come from the two
    // frames that follow.
    now_ += 24h;
    host_.Step();
    host_.Step();
    EXPECT_FALSE(IsOpen("UIRest"));
    EXPECT_TRUE(IsOpen("UIMain"));
    EXPECT_FALSE(games_->RestDue()) << "a new day, a new allowance";

    // An hour used on the new day is not over the limit at 0 minutes, but is over it at 30, and
    // RestDue tells so without a frame in between.
    Progress()->AddSeconds(LocalDate::Today(), 60 * 60);
    storage_->GetStorage<StorageParentData>()->SetDailyMinutes(0);
    EXPECT_FALSE(games_->RestDue());
    storage_->GetStorage<StorageParentData>()->SetDailyMinutes(30);
    EXPECT_TRUE(games_->RestDue());
}

}  // namespace
