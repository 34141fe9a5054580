/*
 * Drives the main screen and the settings by taps on window paths, and reads the outcome from the
 * played clips and the open windows. MainScreenTest opens the main screen; the fixtures derived
 * from it add the activity rotation or a document case. Window checks use two sources, the names
 * UIManager lists and the windows that are live, and where both are read they must agree.
 */
#include <algorithm>
#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "BuiltGameFixture.h"
#include "core/GameManager.h"
#include "engine/core/AssetResolver.h"
#include "shell/UIMainController.h"
#include "ui/UIManager.h"
#include "host/GameHost.h"

namespace {

using Names = std::vector<std::string>;

bool Contains(const Names& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

class MainScreenTest : public BuiltGameFixture {
protected:
    MainScreenTest() {
        UIMainController::Open();
        host_.Step();
    }
};

TEST_F(MainScreenTest, OpeningPlaysTheMainMusicLooping) {
    // Stops the test here, since front() on an empty list is undefined.
    ASSERT_FALSE(audio_->plays().empty());
    EXPECT_EQ(audio_->plays().front().clipName, "mainbgm");
    EXPECT_TRUE(audio_->plays().front().loop);
}

// The rotation only needs a window of each activity's name.
class MainScreenStartTest : public MainScreenTest {
protected:
    // The base constructor has already opened the main screen, so the rotation joins while that
    // screen is showing.
    MainScreenStartTest() {
        builtgame::InjectActivityStandIns();
        rotation_ = GameHost::Instance().AddModule(std::make_shared<GameManager>());
    }

    std::shared_ptr<GameManager> rotation_;
};

TEST_F(MainScreenStartTest, StartPlaysItsSoundOpensOneActivityAndRemovesTheMainScreen) {
    Tap("UIMain/BtnStart");
    EXPECT_TRUE(Contains(PlayedClips(), "start"));
    const Names windows = UIManager::Instance().WindowNames();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_TRUE(Contains(rotation_->ListUiWindow(), windows.front()));
    // The manager's list is read first; a frame later the live windows must match it, so nothing
    // of the main screen is left.
    host_.Step();
    EXPECT_EQ(LiveWindows(), windows);
}

TEST_F(MainScreenTest, SettingsButtonPlaysBubbleAndOpensSettingsAbove) {
    Tap("UIMain/BtnSet");
    EXPECT_TRUE(Contains(PlayedClips(), "bubble"));
    EXPECT_EQ(LiveWindows(), (Names{"UIMain", "UISetting"}));
}

struct DocumentCase {
    const char* button;
    const char* window;
};
// GoogleTest finds this overload through the namespace of DocumentCase, so it must stay beside the
// type; failure messages then show the names instead of raw bytes.
void PrintTo(const DocumentCase& c, std::ostream* os) {
    *os << c.button << " opens " << c.window;
}

class SettingsDocumentTest : public MainScreenTest, public ::testing::WithParamInterface<DocumentCase> {};

TEST_P(SettingsDocumentTest, DocumentArrowShowsTheSettingsAgainAsTheyWere) {
    Tap("UIMain/BtnSet");
    Tap(std::string("UISetting/") + GetParam().button);
    EXPECT_EQ(LiveWindows(), (Names{"UIMain", "UISetting", GetParam().window}));

    Tap(std::string(GetParam().window) + "/Title/BtnArrow");
    host_.Step();
    EXPECT_EQ(LiveWindows(), (Names{"UIMain", "UISetting"}));
    ASSERT_NE(Window("UISetting"), nullptr);
    EXPECT_TRUE(Window("UISetting")->activeSelf());

    // Still the top window and still answering: its close button removes it.
    Tap("UISetting/BtnExit");
    host_.Step();
    EXPECT_EQ(LiveWindows(), Names{"UIMain"});
    EXPECT_EQ(UIManager::Instance().WindowNames(), Names{"UIMain"});
}

// The button's name becomes the end of the test's name, so it must be unique among the cases and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Documents, SettingsDocumentTest,
                         ::testing::Values(DocumentCase{"BtnPP", "UIPrivacyPolicy"},
                                           DocumentCase{"BtnUA", "UIUserAgreement"}),
                         [](const auto& info) { return std::string(info.param.button); });

}  // namespace
