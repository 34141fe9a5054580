/*
 * Opens the consent flow with different values of the Prefs flag IsShowPrivacy and presses the
 * popup's buttons by path. Results are read from three places: the flag itself, the window names
 * UIManager keeps, and the live windows in the scene. The two lists are compared separately
 * because UIManager's list is checked straight after a tap, while the live list is often read
 * after a Step. Both list windows from bottom to top, so their order is part of what is expected.
 */
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "BuiltGameFixture.h"
#include "engine/core/Prefs.h"
#include "engine/core/Runtime.h"
#include "shell/UIMsgProtectionController.h"
#include "ui/UIManager.h"

namespace {

using Names = std::vector<std::string>;

struct StoredFlagCase {
    const char* label;
    // nullopt leaves the key unwritten, which is a different start from any stored number.
    std::optional<int> stored;
    Names windows;
};
void PrintTo(const StoredFlagCase& c, std::ostream* os) {
    *os << c.label;
}

class ConsentFlowTest : public BuiltGameFixture, public ::testing::WithParamInterface<StoredFlagCase> {};

TEST_P(ConsentFlowTest, StoredFlagDecidesBetweenMainScreenAndConsentPopup) {
    if (GetParam().stored) engine::Prefs::SetInt("IsShowPrivacy", *GetParam().stored);
    UIMsgProtectionController::Open();
    host_.Step();
    EXPECT_EQ(UIManager::Instance().WindowNames(), GetParam().windows);
    EXPECT_EQ(LiveWindows(), GetParam().windows);
}

INSTANTIATE_TEST_SUITE_P(Flag, ConsentFlowTest,
                         ::testing::Values(StoredFlagCase{"Accepted", 1, {"UIMain"}},
                                           StoredFlagCase{"OtherValue", 2, {"UIMsgProtection"}},
                                           StoredFlagCase{"Absent", std::nullopt, {"UIMsgProtection"}}),
                         [](const auto& info) { return std::string(info.param.label); });

class ConsentPopupTest : public BuiltGameFixture {
protected:
    // Any value but 1 brings up the popup. The 2 also differs from the 0 that GetInt falls back
    // to, so a test can tell an untouched flag from a missing one.
    ConsentPopupTest() {
        engine::Prefs::SetInt("IsShowPrivacy", 2);
        UIMsgProtectionController::Open();
        host_.Step();
    }
};

TEST_F(ConsentPopupTest, AcceptStoresOneThenShowsTheMainScreen) {
    Tap("UIMsgProtection/BtnAccept");
    EXPECT_EQ(engine::Prefs::GetInt("IsShowPrivacy", 0), 1);
    EXPECT_EQ(UIManager::Instance().WindowNames(), Names{"UIMain"});
    host_.Step();
    EXPECT_EQ(LiveWindows(), Names{"UIMain"});
    EXPECT_FALSE(host_.runtime().QuitRequested());
}

TEST_F(ConsentPopupTest, DeclineQuitsAndStoresNothing) {
    Tap("UIMsgProtection/BtnUnAccept");
    EXPECT_TRUE(host_.runtime().QuitRequested());
    EXPECT_EQ(engine::Prefs::GetInt("IsShowPrivacy", 0), 2);
    EXPECT_EQ(UIManager::Instance().WindowNames(), Names{"UIMsgProtection"});
}

TEST_F(ConsentPopupTest, OpeningTheUserAgreementTwiceGivesOneWindowAboveThePopup) {
    Tap("UIMsgProtection/Content/BtnUA");
    // The first tap has put the agreement over the popup, so the second goes to the button
    // directly instead of through the pointer.
    Click("UIMsgProtection/Content/BtnUA");
    host_.Step();
    EXPECT_EQ(UIManager::Instance().WindowNames(), (Names{"UIMsgProtection", "UIUserAgreement"}));
    EXPECT_EQ(LiveWindows(), (Names{"UIMsgProtection", "UIUserAgreement"}));

    Tap("UIUserAgreement/Title/BtnArrow");
    host_.Step();
    EXPECT_EQ(LiveWindows(), Names{"UIMsgProtection"});
}

TEST_F(ConsentPopupTest, AcceptingWithThePolicyOpenLeavesItAboveTheMainScreenUntilItsArrow) {
    Tap("UIMsgProtection/Content/BtnPP");
    ASSERT_NE(Window("UIPrivacyPolicy"), nullptr);
    // The policy covers the popup, so its accept button is reached directly.
    Click("UIMsgProtection/BtnAccept");
    host_.Step();
    EXPECT_EQ(engine::Prefs::GetInt("IsShowPrivacy", 0), 1);
    // The main screen opens after the policy yet lies below it.
    EXPECT_EQ(LiveWindows(), (Names{"UIMain", "UIPrivacyPolicy"}));

    Tap("UIPrivacyPolicy/Title/BtnArrow");
    host_.Step();
    EXPECT_EQ(LiveWindows(), Names{"UIMain"});
    EXPECT_EQ(UIManager::Instance().WindowNames(), Names{"UIMain"});
}

}  // namespace
