/*
 * Covers the three kinds of popup: the message box, the waiting overlay and the short text hint.
 * The message box tests open the box through its static Open or through the manager, tap a child
 * by path, and watch callbacks and the manager's lookup. The overlay and hint tests let the host
 * run for set times and check what is still alive just before and just after a limit.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/CommonTools.h"
#include "ui/TextHint.h"
#include "ui/UIManager.h"
#include "ui/UIMsgBoxController.h"
#include "ui/UIWaitingController.h"

namespace {

class MsgBoxTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        InstallBuiltBundles();
    }
    UIMsgBoxController* Box() const { return UIManager::Instance().GetOpenedWindow<UIMsgBoxController>(); }
    engine::GameObject* Child(const char* path) const {
        // Gives null both for a closed box and for an unknown path, so Shown reports false and
        // TextOf reports "<no text>" in either case instead of crashing the test.
        return Box() ? Box()->gameObject()->Find(path) : nullptr;
    }
    bool Shown(const char* path) const { return Child(path) && Child(path)->activeInHierarchy(); }
    std::string TextOf(const char* path) const {
        auto* text = Child(path) ? Child(path)->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<no text>";
    }
};

}  // namespace

TEST_F(MsgBoxTest, SingleButtonBoxClosesThenCallsSure) {
    int retries = 0;
    UIMsgBoxController::Open(
        "Network connection error, please check your network connection and click 'OK' to try again", "ok",
        false, [&] { ++retries; });
    ASSERT_NE(Box(), nullptr);
    EXPECT_TRUE(Shown("Bg/BtnOKSingle"));
    EXPECT_FALSE(Shown("Bg/BtnOK"));
    EXPECT_FALSE(Shown("Bg/BtnCancel"));
    EXPECT_EQ(TextOf("Bg/TxtContent"),
              "Network connection error, please check your network connection and click 'OK' to try again");
    // The caption is read from BtnOK although that button is hidden here, because the lookup by
    // path also reaches inactive children.
    EXPECT_EQ(TextOf("Bg/BtnOK/Text"), "ok");

    engine::Ref<engine::GameObject> box = Box()->gameObject();
    TapObject(Child("Bg/BtnOKSingle"));
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(Box(), nullptr);
    host.Step();
    EXPECT_FALSE(box);
}

TEST_F(MsgBoxTest, TwoButtonBoxReportsEachChoice) {
    struct Case {
        const char* button;
        int sure;
        int close;
    };
    for (const Case& c : {Case{"Bg/BtnOK", 1, 0}, Case{"Bg/BtnCancel", 0, 1}}) {
        SCOPED_TRACE(c.button);
        int sure = 0, close = 0;
        UIMsgBoxController::Open(
            "要继续吗？", "好的", true, [&] { ++sure; }, [&] { ++close; });
        EXPECT_TRUE(Shown("Bg/BtnOK"));
        EXPECT_TRUE(Shown("Bg/BtnCancel"));
        EXPECT_FALSE(Shown("Bg/BtnOKSingle"));
        TapObject(Child(c.button));
        EXPECT_EQ(sure, c.sure);
        EXPECT_EQ(close, c.close);
        EXPECT_EQ(Box(), nullptr);
        // Lets the closed box be destroyed before the next case opens its own.
        host.Step();
    }
}

TEST_F(MsgBoxTest, CancelWithoutCallbackJustCloses) {
    UIMsgBoxController::Open("提示", "确定", true);
    TapObject(Child("Bg/BtnCancel"));
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(host.logs().Count(engine::LogLevel::Exception), 0);
}

TEST_F(MsgBoxTest, ReopeningReplacesTextsButtonsAndCallbacks) {
    int first = 0, second = 0;
    UIMsgBoxController::Open("one", "A", true, [&] { ++first; });
    UIMsgBoxController* box = Box();
    UIMsgBoxController::Open("two", "B", false, [&] { ++second; });
    // The same controller is reused, so every setting of the first call has to be overwritten. A
    // leftover callback would show up as first being 1 after the tap.
    EXPECT_EQ(Box(), box);
    EXPECT_EQ(TextOf("Bg/TxtContent"), "two");
    EXPECT_TRUE(Shown("Bg/BtnOKSingle"));
    EXPECT_FALSE(Shown("Bg/BtnCancel"));
    TapObject(Child("Bg/BtnOKSingle"));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(MsgBoxTest, CallbackThatOpensANewBoxGetsAFreshOne) {
    int retries = 0;
    std::function<void()> retry;
    // The lambda captures retry by reference so that it can hand itself to the next box; retry
    // therefore has to outlive all the boxes opened here.
    retry = [&] {
        ++retries;
        if (retries < 3) UIMsgBoxController::Open("again", "ok", false, retry);
    };
    UIMsgBoxController::Open("first", "ok", false, retry);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(Box(), nullptr) << "round " << i;
        TapObject(Child("Bg/BtnOKSingle"));
        host.Step();
    }
    // Taps one and two raise the count to 1 and 2 and open another box. The third raises it to 3,
    // fails the check for less than 3 and leaves none open.
    EXPECT_EQ(retries, 3);
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(uiClone()->childCount(), 0);
}

TEST_F(MsgBoxTest, BoxOpenedThroughOpenStaysOnBack) {
    UIMsgBoxController::Open("提示", "确定");
    // Back reports true although the box stays: the key press counts as handled even when the
    // window refuses to close.
    EXPECT_TRUE(UIManager::Instance().Back());
    EXPECT_NE(Box(), nullptr);

    // Allowed to close on back, the box goes.
    UIManager::Instance().OpenWindow("UIMsgBox", UIWindowType::PopupTip, UIWindowLayer::Notice, false,
                                     {std::string("x"), std::string("y"), false, true});
    EXPECT_TRUE(UIManager::Instance().Back());
    EXPECT_EQ(Box(), nullptr);
}

TEST_F(MsgBoxTest, WrongArgumentTypeLogsAndKeepsWhatWasSetBefore) {
    UIMsgBoxController::Open("kept", "old", true);
    UIManager::Instance().OpenWindow("UIMsgBox", UIWindowType::PopupTip, UIWindowLayer::Notice, false,
                                     {std::string("new"), 42, false});
    // The arguments are applied in order up to the first wrong one. "new" is set, 42 is no string
    // and stops the rest, so the old caption stays and so does the cancel button, despite the
    // false that follows.
    EXPECT_EQ(ErrorsContaining("通过对话框传入参数错误！"), 1);
    EXPECT_EQ(TextOf("Bg/TxtContent"), "new");
    EXPECT_EQ(TextOf("Bg/BtnOK/Text"), "old");
    EXPECT_TRUE(Shown("Bg/BtnCancel"));
}

TEST_F(UiTest, WaitingOverlayClosesAfterItsTimeoutAndCallsBackOnce) {
    int timeouts = 0;
    UIWaitingController::Popup(3.0f, false, [&] { ++timeouts; });
    auto* waiting = UIManager::Instance().GetOpenedWindow<UIWaitingController>();
    ASSERT_NE(waiting, nullptr);
    engine::Ref<engine::GameObject> spinner = waiting->gameObject()->Find("image");
    ASSERT_TRUE(spinner);

    // The limit of 3 seconds is approached from both sides: 2.9 seconds must leave the overlay up,
    // and 0.2 more, 3.1 in all, must close it.
    host.StepSeconds(2.9f);
    EXPECT_EQ(timeouts, 0);
    EXPECT_TRUE(spinner->activeInHierarchy());
    EXPECT_GT(std::abs(spinner->transform().localEulerAngles().z), 1.0f) << "the spinner turns";
    host.StepSeconds(0.2f);
    EXPECT_EQ(timeouts, 1);
    EXPECT_EQ(UIManager::Instance().GetOpenedWindow<UIWaitingController>(), nullptr);
    // A further second would reveal a timer that goes on after closing and calls back again.
    host.StepSeconds(1.0f);
    EXPECT_EQ(timeouts, 1);
    EXPECT_FALSE(spinner);
}

TEST_F(UiTest, PopupWhileShownRestartsTheTime) {
    UIWaitingController::Popup(1.0f);
    host.StepSeconds(0.8f);
    UIWaitingController::Popup(1.0f);
    // By now 1.6 seconds have passed since the first call but only 0.8 since the second, so the
    // overlay stands only if the second call restarted its time. The last 0.4 bring that to 1.2,
    // past the limit.
    host.StepSeconds(0.8f);
    EXPECT_NE(UIManager::Instance().GetOpenedWindow<UIWaitingController>(), nullptr);
    EXPECT_EQ(uiClone()->childCount(), 1);
    host.StepSeconds(0.4f);
    EXPECT_EQ(UIManager::Instance().GetOpenedWindow<UIWaitingController>(), nullptr);
}

TEST_F(UiTest, HiddenWaitingOverlayShowsNoSpinnerButStillBlocksTouches) {
    engine::GameObject* under = engine::GameObject::Create("Under", uiClone(), true);
    under->AddComponent<engine::Image>();
    int clicks = 0;
    under->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
    // A first tap proves that the button can be reached, so the missing click later is due to the
    // overlay alone.
    TapObject(under);
    ASSERT_EQ(clicks, 1);

    UIWaitingController::Popup(5.0f, true);
    host.Step();
    auto* waiting = UIManager::Instance().GetOpenedWindow<UIWaitingController>();
    ASSERT_NE(waiting, nullptr);
    EXPECT_FALSE(waiting->gameObject()->Find("image")->activeSelf());
    // An alpha of one step out of 255 is practically invisible, yet the image is still there to
    // take touches.
    EXPECT_FLOAT_EQ(waiting->gameObject()->GetComponent<engine::Image>()->color.a, 1.0f / 255.0f);
    TapObject(under);
    EXPECT_EQ(clicks, 1) << "the overlay takes the touch";
}

TEST_F(UiTest, TextHintRisesAndIsGoneAfterItsLifetime) {
    struct Case {
        int width, height;
        float move, hide;
        float expectedStep;
    };
    // With both times at zero the step depends on the screen: 0.2 in landscape, 0.006 in portrait.
    // A given move of 1.5 is used when hide is 3, but with hide at 0 the default of 0.2 comes
    // back.
    for (const Case& c : {Case{1920, 1080, 0, 0, 0.2f}, Case{1080, 1920, 0, 0, 0.006f},
                          Case{1920, 1080, 1.5f, 3, 1.5f}, Case{1920, 1080, 1.5f, 0, 0.2f}}) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " move " << c.move << " hide " << c.hide);
        host.SetScreenSize(c.width, c.height);
        host.Step();
        engine::Ref<engine::GameObject> hint = CommonTools::ShowTextHint("太棒了", c.move, c.hide, 72);
        ASSERT_TRUE(hint);
        EXPECT_EQ(hint->parent(), uiClone());
        EXPECT_FLOAT_EQ(hint->transform().localPosition().y, -50.0f);
        auto* text = hint->GetComponentInChildren<engine::Text>(true);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, "太棒了");
        EXPECT_EQ(text->fontSize, 72);
        EXPECT_FLOAT_EQ(hint->GetComponent<TextHint>()->MoveSpeed(), c.expectedStep);

        const float y0 = hint->transform().localPosition().y;
        // Dividing by 0.02 turns the hint's own clock into a number of steps. The climb is
        // compared with the steps really taken, since the frames of one second need not match a
        // fixed count.
        const float steps0 = hint->GetComponent<TextHint>()->addTime / 0.02f;
        host.StepSeconds(1.0f);
        ASSERT_TRUE(hint);
        const float steps = hint->GetComponent<TextHint>()->addTime / 0.02f - steps0;
        EXPECT_NEAR(hint->transform().localPosition().y - y0, steps * c.expectedStep, 1e-3f);
        // This makes 2.6 seconds in all, so even the case with hide at 3 has to be gone before its
        // 3 seconds are over.
        host.StepSeconds(1.6f);
        EXPECT_FALSE(hint) << "gone by 2.5 seconds";
    }
}

TEST_F(UiTest, TextHintAboveItsHeightLimitIsRemoved) {
    engine::Ref<engine::GameObject> hint = CommonTools::ShowTextHint("上去", 20.0f, 1.0f);
    // At 20 units a step of 0.02 seconds, 0.2 seconds lift the hint by about 200, from -50 to 150.
    // Step 17 reaches 290 and step 18 reaches 310, beyond the limit of 300, well within the next
    // 0.3 seconds.
    host.StepSeconds(0.2f);
    EXPECT_TRUE(hint);
    host.StepSeconds(0.3f);
    EXPECT_FALSE(hint) << "past 300 local units after 18 steps";
}
