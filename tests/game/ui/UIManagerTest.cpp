/*
 * Pins down how the window manager opens, reuses, stacks, hides and destroys windows, and how a
 * window binds its buttons. The tests use the small probe windows of the shared fixture, whose
 * counters and recorded names show which life cycle calls took place. Results are read from three
 * places that can disagree: the manager's list of names, the children of the window parent and the
 * log. Destroyed objects leave only with a host step, while the manager's list changes at once.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "audio/AudioManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "ui/UIManager.h"
#include "ui/UIWaitingController.h"
#include "ui/UiRoot.h"

using ::testing::ElementsAre;

namespace {

UIManager& Mgr() {
    return UIManager::Instance();
}

// The window comes back as its base type, or null when opening fails, so tests that need the
// probe's records cast it and check the result first.
UIWindow* OpenBuiltin(std::string_view name, UIWindowLayer layer, UIWindowArgs args = {}) {
    return Mgr().OpenWindowSDK(name, UIWindowType::Normal, layer, false, args);
}

}  // namespace

TEST_F(UiTest, ReopeningAnOpenWindowReusesItAndHandsOverTheNewArguments) {
    auto* first =
        dynamic_cast<UITestProbeController*>(OpenBuiltin("UITestProbe", UIWindowLayer::Notice, {1}));
    ASSERT_NE(first, nullptr);
    auto* second = dynamic_cast<UITestProbeController*>(OpenBuiltin("UITestProbe", UIWindowLayer::None, {2}));

    EXPECT_EQ(second, first);
    EXPECT_EQ(uiClone()->childCount(), 1);
    // One awake against two opens shows that the window was reused and only told of its new
    // arguments.
    EXPECT_EQ(UITestProbeController::awakeCount, 1);
    EXPECT_EQ(first->openCount, 2);
    ASSERT_EQ(first->lastArgs.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(first->lastArgs[0]), 2);
    EXPECT_EQ(first->uiWindowLayer, UIWindowLayer::Notice) << "the layer of its creation stays";
}

TEST_F(UiTest, WindowsStandInLayerOrderThenCreationOrder) {
    OpenBuiltin("UITestMain", UIWindowLayer::None);
    OpenBuiltin("UITestPopup", UIWindowLayer::Notice);
    OpenBuiltin("UITestSetting", UIWindowLayer::None);
    EXPECT_THAT(SiblingNames(), ElementsAre("UITestMain", "UITestSetting", "UITestPopup"));

    // A reopened window does not rise above a newer one of its layer, and keeps its first layer.
    OpenBuiltin("UITestMain", UIWindowLayer::Log);
    // Asking for the Log layer would put UITestMain elsewhere if the layer were taken anew, so the
    // unchanged order proves that it is ignored on reopening.
    EXPECT_THAT(SiblingNames(), ElementsAre("UITestMain", "UITestSetting", "UITestPopup"));

    // Hidden windows are stacked too.
    Mgr().CloseWindow("UITestPopup");
    OpenBuiltin("UITestSetting", UIWindowLayer::None);
    EXPECT_THAT(SiblingNames(), ElementsAre("UITestMain", "UITestSetting", "UITestPopup"));
}

TEST_F(UiTest, PrivateAwakeSeesNoNameAndOnOpenWindowSeesTheNameAsOpened) {
    auto* probe = dynamic_cast<UITestProbeController*>(OpenBuiltin("Sub/UITestProbe", UIWindowLayer::None));
    ASSERT_NE(probe, nullptr) << "Sub/UITestProbe attaches UITestProbeController";
    EXPECT_EQ(UITestProbeController::nameInAwake, "");
    EXPECT_EQ(probe->nameInOpen, "Sub/UITestProbe");
    // The manager files a window under the full name it was opened with, folder included. The
    // short name finds nothing, although the controller class is chosen by the last part of the
    // name.
    EXPECT_EQ(Mgr().GetUIWindow<UITestProbeController>("Sub/UITestProbe"), probe);
    EXPECT_EQ(Mgr().GetUIWindow<UITestProbeController>("UITestProbe"), nullptr);
}

TEST_F(UiTest, RemoteWindowNameWithFolderLoadsItsTemplateByTheFolderRule) {
    EXPECT_EQ(Mgr().OpenWindow("Sub/UIFoo"), nullptr);
    // The whole lower-case name appears twice, once as the bundle's folder and once as the asset
    // within it: Sub/UIFoo gives sub/uifoo/sub/uifoo below the prefab folder.
    EXPECT_TRUE(host.logs().Contains("ui/remote/prefabs/sub/uifoo/sub/uifoo"));
    EXPECT_EQ(ErrorsContaining("Create ui fail: Sub/UIFoo"), 1);
    EXPECT_TRUE(Mgr().WindowNames().empty());
    EXPECT_EQ(uiClone()->childCount(), 0);
}

TEST_F(UiTest, ControllerThatIsNoWindowGivesNullAndLeavesTheClone) {
    EXPECT_EQ(OpenBuiltin("UITestNotAWindow", UIWindowLayer::None), nullptr);
    EXPECT_EQ(ErrorsContaining(
                  "Cant find UIWindow: UITestNotAWindowController, check the name or remove any outter "
                  "namespace."),
              1);
    EXPECT_EQ(ErrorsContaining("Create ui fail: UITestNotAWindow"), 1);
    // The instantiated template stays under the parent even though no window is registered for it,
    // so the child count and the name list differ.
    EXPECT_EQ(uiClone()->childCount(), 1);
    EXPECT_TRUE(Mgr().WindowNames().empty());
}

TEST_F(UiTest, CloseHidesOrDestroysAndOnlyDestroyLeavesTheList) {
    // Closing a name that was never opened is no error; it only returns false.
    EXPECT_FALSE(Mgr().CloseWindow("UITestProbe"));

    UIWindow* probe = OpenBuiltin("UITestProbe", UIWindowLayer::None);
    engine::Ref<engine::GameObject> obj = probe->gameObject();
    EXPECT_TRUE(Mgr().CloseWindow("UITestProbe", false));
    EXPECT_FALSE(obj->activeSelf());
    EXPECT_THAT(Mgr().WindowNames(), ElementsAre("UITestProbe"));

    // The hidden window is shown again rather than rebuilt, hence the same pointer and still a
    // single awake.
    EXPECT_EQ(OpenBuiltin("UITestProbe", UIWindowLayer::None), probe);
    EXPECT_TRUE(obj->activeSelf());
    EXPECT_EQ(UITestProbeController::awakeCount, 1);

    EXPECT_TRUE(Mgr().CloseWindow("UITestProbe", true));
    // The name leaves the list at once, while the object itself lives until the next step.
    EXPECT_TRUE(Mgr().WindowNames().empty());
    host.Step();
    EXPECT_FALSE(obj);

    OpenBuiltin("UITestProbe", UIWindowLayer::None);
    EXPECT_EQ(UITestProbeController::awakeCount, 2) << "a fresh window after a destroy";
}

TEST_F(UiTest, WindowDestroyedBehindTheManagerIsReportedOnReopen) {
    UIWindow* probe = OpenBuiltin("UITestProbe", UIWindowLayer::None);
    // Destroying the object directly leaves the manager's entry in place. Reopening then meets a
    // dead window, logs it and returns null, until a close with destroy clears the entry and frees
    // the name.
    engine::GameObject::Destroy(probe->gameObject());
    host.Step();

    EXPECT_EQ(OpenBuiltin("UITestProbe", UIWindowLayer::None), nullptr);
    EXPECT_TRUE(host.logs().Contains("UI已被销毁:UITestProbe"));
    EXPECT_EQ(uiClone()->childCount(), 0) << "no second window is made";
    EXPECT_TRUE(Mgr().CloseWindow("UITestProbe", true));
    EXPECT_TRUE(Mgr().WindowNames().empty());
}

TEST_F(UiTest, GetOpenedWindowFindsAHiddenWindowByItsControllerName) {
    EXPECT_EQ(Mgr().GetOpenedWindow<UITestProbeController>(), nullptr);
    UIWindow* probe = OpenBuiltin("UITestProbe", UIWindowLayer::None);
    Mgr().CloseWindow("UITestProbe", false);
    EXPECT_EQ(Mgr().GetOpenedWindow<UITestProbeController>(), probe);
    // The lookup by type rests on this rule: the window name is the class name without its
    // "Controller" ending. A window opened under a folder name would not match it.
    EXPECT_EQ(UIManager::WindowNameOf(typeid(UIWaitingController)), "UIWaiting");
}

TEST_F(UiTest, BackSkipsFixedWindowsAndClosesTheOldestOther) {
    EXPECT_FALSE(Mgr().Back());
    Mgr().OpenWindowSDK("UITestMain", UIWindowType::Fixed, UIWindowLayer::None);
    // With only a fixed window open there is nothing to close, so Back returns false as it does
    // for an empty list.
    EXPECT_FALSE(Mgr().Back());
    Mgr().OpenWindowSDK("UITestPopup", UIWindowType::PopupTip, UIWindowLayer::Notice);
    Mgr().OpenWindowSDK("UITestSetting", UIWindowType::Normal, UIWindowLayer::None);

    // The fixed UITestMain is the oldest but is passed over, so UITestPopup goes next.
    // UITestSetting was opened later and stays.
    EXPECT_TRUE(Mgr().Back());
    EXPECT_THAT(Mgr().WindowNames(), ElementsAre("UITestMain", "UITestSetting"));
}

TEST_F(UiTest, BindEventRunsTheActionThenPlaysTheSound) {
    AudioManager::Instance().Init();
    UIWindow* probe = OpenBuiltin("UITestProbe", UIWindowLayer::None);
    const auto buttonSounds = [] {
        // Counts live sound objects by name and leaves out those already marked for destruction,
        // which remain children until the frame ends.
        int n = 0;
        for (const auto& child : AudioManager::Instance().AudioSourceContainer->children())
            n += child->name() == "Button" && !child->IsDestroying();
        return n;
    };
    const int soundsBefore = buttonSounds();
    std::vector<std::string> seen;
    engine::GameObject* btn = probe->BindEvent(
        "Btn", nullptr,
        [&](engine::Ref<engine::GameObject> obj) {
            seen.push_back(obj ? obj->name() : "null");
            EXPECT_EQ(buttonSounds(), soundsBefore) << "the sound starts after the action";
        },
        "Button");
    // This binding names no sound, so a tap runs both actions but adds just one sound object.
    probe->BindEvent("Btn", nullptr, [&](engine::Ref<engine::GameObject>) { seen.push_back("second"); });
    ASSERT_NE(btn, nullptr);

    TapObject(btn);
    EXPECT_THAT(seen, ElementsAre("Btn", "second")) << "listeners accumulate";
    EXPECT_EQ(buttonSounds(), soundsBefore + 1);
}

TEST_F(UiTest, BindEventOnAMissingChildLogsAndReturnsNull) {
    UIWindow* probe = OpenBuiltin("UITestProbe", UIWindowLayer::None);
    EXPECT_EQ(probe->BindEvent("Nope/Btn"), nullptr);
    // The message holds a full-width space, written as an escape because it looks like a plain one
    // in the source, followed by the window name and the path asked for.
    EXPECT_EQ(ErrorsContaining("未找到\u3000UITestProbe/Nope/Btn"), 1);

    // A child without a button is returned and left alone.
    engine::GameObject* plain = probe->BindEvent("Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetComponent<engine::Button>(), nullptr);
    EXPECT_EQ(probe->FindObj<engine::Button>("Btn"),
              probe->gameObject()->Find("Btn")->GetComponent<engine::Button>());
}

TEST_F(UiTest, CanvasOrderStepsByTenAndOffsetsEveryCanvasBelow) {
    // A root of its own starts its count at 10, whatever the shared root has handed out before.
    UiRoot root;
    EXPECT_EQ(root.CanvasOrder(), 10);
    engine::GameObject* popup = engine::GameObject::Create("Popup", uiClone(), true);
    auto* top = popup->AddComponent<engine::Canvas>();
    engine::GameObject* inner = engine::GameObject::Create("Inner", popup, true);
    inner->SetActive(false);
    auto* nested = inner->AddComponent<engine::Canvas>();
    nested->sortingOrder = 5;

    // The current order is added to each canvas and then raised by 10: the outer one goes from 0
    // to 10, the nested one from 5 to 15, which keeps their distance.
    root.SetCanvasOrder(*popup);
    EXPECT_EQ(root.CanvasOrder(), 20);
    EXPECT_EQ(top->sortingOrder, 10);
    EXPECT_EQ(nested->sortingOrder, 15) << "inactive canvases are offset too";
    root.SetCanvasOrder(*popup);
    EXPECT_EQ(root.CanvasOrder(), 30);
    // The second call adds 20 to the 10 already there. Orders are added and not assigned, so
    // repeated calls push the same popup ever higher.
    EXPECT_EQ(top->sortingOrder, 30);
}
