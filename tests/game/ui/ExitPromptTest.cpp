/*
 * Drives the exit prompt through the window manager and by taps on its two buttons, covering
 * stacking, closing and quitting. Each test opens the prompt through its static Open, looks it up
 * again by type, and reads the outcome either from the lookup giving null or from the runtime's
 * quit flag.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/core/Runtime.h"
#include "shell/UIExitController.h"
#include "ui/UIManager.h"

namespace {

class ExitPromptTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        InstallBuiltBundles();
    }
    UIExitController* Prompt() const { return UIManager::Instance().GetOpenedWindow<UIExitController>(); }
};

}  // namespace

TEST_F(ExitPromptTest, OpensAboveEarlierWindowsAndOnlyOnce) {
    UIManager::Instance().OpenWindowSDK("UITestMain", UIWindowType::Normal, UIWindowLayer::None);
    UIExitController::Open();
    // The second call must find the open prompt, so the parent ends with two children, not three.
    UIExitController::Open();
    ASSERT_NE(Prompt(), nullptr);
    EXPECT_EQ(uiClone()->childCount(), 2);
    EXPECT_EQ(uiClone()->GetChild(1), Prompt()->gameObject());
    EXPECT_EQ(Prompt()->m_WindowType, UIWindowType::PopupTip);
    EXPECT_EQ(Prompt()->uiWindowLayer, UIWindowLayer::Notice);
    EXPECT_TRUE(Prompt()->BtnCancel);
    EXPECT_TRUE(Prompt()->BtnSure);
}

TEST_F(ExitPromptTest, CancelClosesAndTheNextOpenIsFresh) {
    UIExitController::Open();
    // The reference outlives the prompt: it tests false once the destroyed object is really gone,
    // which takes one more frame after the tap.
    engine::Ref<engine::GameObject> first = Prompt()->gameObject();
    TapObject(first->Find("BtnCancel"));
    EXPECT_EQ(Prompt(), nullptr);
    EXPECT_FALSE(host.runtime().QuitRequested());
    host.Step();
    EXPECT_FALSE(first);

    UIExitController::Open();
    ASSERT_NE(Prompt(), nullptr);
    EXPECT_NE(Prompt()->gameObject(), nullptr);
    TapObject(Prompt()->gameObject()->Find("BtnCancel"));
    EXPECT_EQ(Prompt(), nullptr) << "the fresh prompt wired its buttons again";
}

TEST_F(ExitPromptTest, ConfirmQuitsTheApplication) {
    UIExitController::Open();
    TapObject(Prompt()->gameObject()->Find("BtnSure"));
    EXPECT_TRUE(host.runtime().QuitRequested());
}
