#include <algorithm>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "shell/UIMainController.h"
#include "ui/UIManager.h"

namespace {

using Names = std::vector<std::string>;

bool Contains(const Names& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

class MainScreenTest : public ShellFixture {
protected:
    MainScreenTest() {
        UIMainController::Open();
        host_.Step();
    }
};

TEST_F(MainScreenTest, OpeningPlaysTheMainMusicLooping) {
    ASSERT_FALSE(audio_->plays().empty());
    EXPECT_EQ(audio_->plays().front().clipName, "mainbgm");
    EXPECT_TRUE(audio_->plays().front().loop);
}

TEST_F(MainScreenTest, StartPlaysItsSoundAndRemovesTheMainScreen) {
    Tap("UIMain/BtnStart");
    EXPECT_TRUE(Contains(PlayedClips(), "start"));
    EXPECT_FALSE(Contains(UIManager::Instance().WindowNames(), "UIMain"));
    host_.Step();
    EXPECT_FALSE(Contains(WindowObjects(), "UIMain"));
}

TEST_F(MainScreenTest, SettingsButtonPlaysBubbleAndOpensSettingsAbove) {
    Tap("UIMain/BtnSet");
    EXPECT_TRUE(Contains(PlayedClips(), "bubble"));
    EXPECT_EQ(WindowObjects(), (Names{"UIMain", "UISetting"}));
}

struct DocumentCase {
    const char* button;
    const char* window;
};

class SettingsDocumentTest : public MainScreenTest, public ::testing::WithParamInterface<DocumentCase> {};

TEST_P(SettingsDocumentTest, DocumentArrowShowsTheSettingsAgainAsTheyWere) {
    Tap("UIMain/BtnSet");
    Tap(std::string("UISetting/") + GetParam().button);
    EXPECT_EQ(WindowObjects(), (Names{"UIMain", "UISetting", GetParam().window}));

    Tap(std::string(GetParam().window) + "/Title/BtnArrow");
    host_.Step();
    EXPECT_EQ(WindowObjects(), (Names{"UIMain", "UISetting"}));
    ASSERT_NE(Window("UISetting"), nullptr);
    EXPECT_TRUE(Window("UISetting")->activeSelf());

    // Still the top window and still answering: its close button removes it.
    Tap("UISetting/BtnExit");
    host_.Step();
    EXPECT_EQ(WindowObjects(), Names{"UIMain"});
    EXPECT_EQ(UIManager::Instance().WindowNames(), Names{"UIMain"});
}

INSTANTIATE_TEST_SUITE_P(Documents, SettingsDocumentTest,
                         ::testing::Values(DocumentCase{"BtnPP", "UIPrivacyPolicy"},
                                           DocumentCase{"BtnUA", "UIUserAgreement"}),
                         [](const auto& info) { return std::string(info.param.button); });

}  // namespace
