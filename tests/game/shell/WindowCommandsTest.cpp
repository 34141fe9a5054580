/*
 * Tests opening and closing windows by name with arguments given as text, where an empty result
 * means success and other text tells why the call was refused. Refused calls must leave no window
 * and no opened address behind. The last test follows a guide from the command that starts it,
 * through a tap on its target, to the saved progress.
 */
#include <string>
#include <vector>

#include "WindowsFixture.h"
#include "guide/GuideSystem.h"
#include "shell/UIMainController.h"
#include "ui/UIManager.h"
#include "ui/WindowCommands.h"

namespace {

using WindowCommandsTest = WindowsFixture;

TEST_F(WindowCommandsTest, BadNamesAndArgumentsAreRefusedWithTheReason) {
    const struct {
        std::string name;
        std::vector<std::string> args;
        // Part of the expected message, searched for as a substring, so the wording around it is
        // free to change.
        std::string says;
    } cases[] = {
        {"UINothing", {}, "no window UINothing can be opened by name"},
        {"UIStudy", {"1"}, "UIStudy takes no argument"},
        {"UIRateUs", {"javascript:alert(1)"}, "is not an http, https or market address"},
        {"UIRateUs", {"file:///etc/passwd"}, "is not an http, https or market address"},
        {"UIRateUs", {"https://"}, "is not an http, https or market address"},
        {"UIRateUs", {"a", "b"}, "use UIRateUs [URL]"},
        {"UIGameGuide", {"x"}, "\"x\" is not a guide id"},
        {"UIGameGuide", {"1", "Canvas/UIClone/Nowhere"}, "there is no object Canvas/UIClone/Nowhere"},
        {"UIAnimation", {"4"}, "ICONS must be 1, 2 or 3"},
    };
    for (const auto& c : cases)
        EXPECT_NE(WindowCommands::Open(c.name, c.args).find(c.says), std::string::npos) << c.name;
    // Checked once after the whole list, so a refused call that got part of the way before failing
    // is noticed here.
    EXPECT_TRUE(UIManager::Instance().WindowNames().empty());
    EXPECT_TRUE(openedUrls_.empty());
    EXPECT_EQ(WindowCommands::Close("UIStudy"), "no window UIStudy is open");
}

TEST_F(WindowCommandsTest, EachWindowOpensByNameAndClosesAgain) {
    UIMainController::Open();
    for (const std::string& name : WindowCommands::Names()) {
        EXPECT_EQ(WindowCommands::Open(name, {}), "") << name;
        host_.Step();
        EXPECT_NE(Window(name), nullptr) << name;
        EXPECT_EQ(WindowCommands::Close(name), "") << name;
        host_.Step();
        EXPECT_EQ(Window(name), nullptr) << name;
    }
    // Pins down the full list in its order. The loop above would pass on an empty list, and a
    // newly added name has to be entered here too.
    EXPECT_EQ(WindowCommands::Names(),
              (std::vector<std::string>{"UIAnimation", "UIGameGuide", "UIRateUs", "UIStudy"}));
}

TEST_F(WindowCommandsTest, UsingTheGuidesTargetCompletesItOnce) {
    UIMainController::Open();
    ASSERT_EQ(WindowCommands::Open("UIGameGuide", {"1", "Canvas/UIClone/UIMain/BtnSet"}), "");
    // The result is the id of the guide on show, here the 1 passed above; after the tap, 0 stands
    // for none.
    ASSERT_EQ(GuideSystem::Shared().IsShowingGuide(), 1);
    Tap("UIMain/BtnSet");
    host_.Step();
    EXPECT_EQ(GuideSystem::Shared().IsShowingGuide(), 0);
    EXPECT_TRUE(GuideSystem::Shared().IsListGuideFinished({1}));
    EXPECT_EQ(Window("UIGameGuide"), nullptr);
    // The finished id must also reach the saved text, not just the shared object.
    EXPECT_NE(Stored().find(R"("_listGuideId":[1])"), std::string::npos);
}

}  // namespace
