/*
 * Tests the in-game debug console: its tabs, sliding menu, frame rate, device facts, log list and
 * command page. Open stores the commands, starts the debug manager, which brings up the window,
 * and presses the show button. Tests then act through clicks and toggles and read the result from
 * the object tree by path. Log items come from the debug manager's store, so messages are logged
 * first and frames stepped before the list is read. The last test draws each page to a picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DebugFixture.h"
#include "FixedDevice.h"
#include "Screenshots.h"
#include "debug/DebugManager.h"
#include "debug/UIDebugController.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/UIManager.h"

namespace {

// Both prefixes end in a slash so that a test can append the name of a child.
constexpr const char* kConsole = "UIDebug/DebugPage/DataPage/ConsolePage/";
constexpr const char* kMenu = "UIDebug/DebugPage/SideBar/Content/Tabs/Viewport/MenuContent/";

class UIDebugTest : public DebugFixture {
protected:
    // The command list is set before Init, so it is in place when the console opens. A test that
    // calls this a second time must first reset the manager and close the window.
    void Open(std::vector<DebugManager::GmData> gm = {}) {
        DebugManager::Instance().SetListGmData(std::move(gm));
        DebugManager::Instance().Init();
        console_ = UIManager::Instance().GetOpenedWindow<UIDebugController>();
        // A failed ASSERT leaves only this helper, not the calling test, so console_ may still be
        // null afterwards.
        ASSERT_NE(console_, nullptr);
        host_.Step();
        Click("UIDebug/BtnShow");
    }

    void SetToggle(const char* name, bool on) {
        engine::GameObject* obj = Window(std::string(kConsole) + "ToggleGroup/" + name);
        ASSERT_NE(obj, nullptr);
        obj->GetComponent<engine::Toggle>()->SetIsOn(on);
    }

    // The texts of the log items in view, from the top.
    std::vector<std::string> ListedTexts() {
        host_.Step(2);  // a fixed step places the items
        std::vector<std::pair<float, std::string>> items;
        for (const auto& item : Window(std::string(kConsole) + "SVLog/Viewport/Content")->children())
            if (item->activeSelf() && !item->IsDestroying())
                items.emplace_back(-item->transform().localPosition().y,
                                   item->GetChild(1)->GetComponent<engine::Text>()->text);
        std::sort(items.begin(), items.end());
        std::vector<std::string> texts;
        for (auto& [y, text] : items) texts.push_back(text);
        return texts;
    }

    std::string TextAt(const std::string& path) { return Window(path)->GetComponent<engine::Text>()->text; }

    // Null until Open has run.
    UIDebugController* console_ = nullptr;
};

// The rate is frames divided by seconds. 121 frames in 2 s give "60.50", while 1 frame in 2 s
// gives ".50" with no zero before the point.
TEST(UIDebugFps, RateHasTwoDecimalsAndNoForcedLeadingZero) {
    struct Case {
        int frames;
        float seconds;
        const char* text;
    };
    for (const Case& c : {Case{60, 1.0f, "FPS 60.00"}, Case{1, 2.0f, "FPS .50"}, Case{59, 1.0f, "FPS 59.00"},
                          Case{121, 2.0f, "FPS 60.50"}})
        EXPECT_EQ(UIDebugController::FpsText(c.frames, c.seconds), c.text);
}

TEST_F(UIDebugTest, OpensOnTheLogLayerAndCountsFramesEverySecond) {
    Open();
    EXPECT_EQ(console_->uiWindowLayer, UIWindowLayer::Log);
    EXPECT_EQ(console_->m_WindowType, UIWindowType::PopupTip);
    // Just over one second, so the counter has passed its first update and shows the 60 frames it
    // counted.
    host_.StepSeconds(1.05f);
    EXPECT_EQ(TextAt("UIDebug/TextFps"), "FPS 60.00");
}

TEST_F(UIDebugTest, MenuSlidesThePanelAndTwoPressesReturnIt) {
    Open();
    engine::GameObject* panel = Window("UIDebug/DebugPage");
    ASSERT_FLOAT_EQ(panel->transform().localPosition().x, 0.0f);
    Click("UIDebug/DebugPage/TopBar/BtnMenu");
    // The menu button moves the panel 185 to the right, and the second press takes back exactly
    // that amount.
    EXPECT_FLOAT_EQ(panel->transform().localPosition().x, 185.0f);
    Click("UIDebug/DebugPage/TopBar/BtnMenu");
    EXPECT_FLOAT_EQ(panel->transform().localPosition().x, 0.0f);
}

TEST_F(UIDebugTest, TabsShowTheirPageAndHighlightTheirButton) {
    Open();
    EXPECT_TRUE(Window("UIDebug/DebugPage/DataPage/ConsolePage")->activeSelf());
    Click(std::string(kMenu) + "MenuGmPage");
    // The three pages other than the chosen one; only one page may be active at a time.
    for (const char* page : {"SystemPage", "ConsolePage", "ProfilerPage"})
        EXPECT_FALSE(Window(std::string("UIDebug/DebugPage/DataPage/") + page)->activeSelf()) << page;
    EXPECT_TRUE(Window("UIDebug/DebugPage/DataPage/GmPage")->activeSelf());
    // The selected tab is darker, 131 of 255 against 200. Only the red channel is compared.
    const float on = 131.0f / 255.0f;
    const float off = 200.0f / 255.0f;
    EXPECT_FLOAT_EQ(Window(std::string(kMenu) + "MenuGmPage/BG")->GetComponent<engine::Image>()->color.r, on);
    EXPECT_FLOAT_EQ(Window(std::string(kMenu) + "MenuConsolePage/BG")->GetComponent<engine::Image>()->color.r,
                    off);
    Click("UIDebug/DebugPage/TopBar/BtnClose");
    // Closing hides the panel but keeps the window, so the show button must come back or the
    // console could not be opened again.
    EXPECT_FALSE(Window("UIDebug/DebugPage")->activeSelf());
    EXPECT_TRUE(Window("UIDebug/BtnShow")->activeSelf());
}

TEST_F(UIDebugTest, SystemPageShowsTheDeviceFactsAndWholeMegabytes) {
    // Set before the console opens, so the expected texts do not depend on the machine that runs
    // the test.
    engine::Device::SetCurrent(std::make_unique<FixedDevice>());
    Open();
    Click(std::string(kMenu) + "MenuSystemPage");
    const std::string page = "UIDebug/DebugPage/DataPage/SystemPage/";
    EXPECT_EQ(TextAt(page + "DeviceUniqueIdentifier/DeviceUniqueIdentifierValue"), "4f1c0a9e");
    EXPECT_EQ(TextAt(page + "DeviceName/DeviceNameValue"), "desk-7");
    EXPECT_EQ(TextAt(page + "SystemMemorySize/SystemMemorySizeValue"), "15934 MB");
}

// Real values differ from machine to machine, so this only asks that they are present and that the
// memory size is positive.
TEST_F(UIDebugTest, DesktopDeviceFactsAreReadable) {
    const engine::DesktopDevice desktop;
    EXPECT_FALSE(desktop.UniqueIdentifier().empty());
    EXPECT_FALSE(desktop.DeviceName().empty());
    EXPECT_GT(desktop.SystemMemorySizeMB(), 0);
}

TEST_F(UIDebugTest, FiltersListOnlySelectedTypesAndRebuildFromTheStore) {
    Open();
    host_.Step();
    EXPECT_TRUE(ListedTexts().empty());  // no toggle is on at first
    SetToggle("ToggleError", true);
    engine::Log::Error("e1");
    engine::Log::Warning("w1");
    engine::Log::Exception("x1");
    engine::Log::Error("e2");
    // The error toggle covers exceptions as well, which is why x1 is listed while w1 is not.
    EXPECT_EQ(ListedTexts(), (std::vector<std::string>{"e1", "x1", "e2"}));
    SetToggle("ToggleWarning", true);
    // w1 was logged while its toggle was off, yet it appears in its place between e1 and x1. The
    // list is therefore rebuilt from the store and not just extended.
    EXPECT_EQ(ListedTexts(), (std::vector<std::string>{"e1", "w1", "x1", "e2"}));
    SetToggle("ToggleError", false);
    // Switching errors off takes the exception x1 away too.
    EXPECT_EQ(ListedTexts(), (std::vector<std::string>{"w1"}));
}

TEST_F(UIDebugTest, ItemsAreColouredBySeverityAndShowTheirStackTraceWhenClicked) {
    Open();
    SetToggle("ToggleCommon", true);
    SetToggle("ToggleError", true);
    engine::Log::Info("plain");
    engine::Log::Write(engine::LogLevel::Error, "broken", "at Duck.Seat");
    // Called for its frame steps only, so that the items exist before they are searched; the
    // result is not needed.
    ListedTexts();
    engine::GameObject* content = Window(std::string(kConsole) + "SVLog/Viewport/Content");
    engine::GameObject* broken = nullptr;
    // The item is found by its message, because its position and id depend on what else was
    // logged.
    for (const auto& item : content->children())
        if (item->activeSelf() && item->GetChild(1)->GetComponent<engine::Text>()->text == "broken")
            broken = item.get();
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->GetChild(2)->GetComponent<engine::Image>()->color, glm::vec4(1, 0, 0, 1));
    broken->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(TextAt(std::string(kConsole) + "SVStackTrace/Viewport/Content/StackTraceTxt"), "at Duck.Seat");
    // The clicked item also shows its selection mark.
    EXPECT_TRUE(broken->Find("SelectSign")->activeSelf());
    // Warning and exception colours are checked on the function itself, with no need for items of
    // those types.
    EXPECT_EQ(UIDebugController::ColorOf(LogType::Warning), glm::vec4(1, 0.92156863f, 0.015686275f, 1));
    EXPECT_EQ(UIDebugController::ColorOf(LogType::Exception), glm::vec4(1, 0, 1, 1));
}

TEST_F(UIDebugTest, ClearingKeepsTheNumberingGoing) {
    Open();
    SetToggle("ToggleCommon", true);
    engine::Log::Info("one");
    engine::Log::Info("two");
    host_.Step();
    // The button empties the store as well as the list on screen.
    Click(std::string(kConsole) + "BtnClear");
    EXPECT_EQ(DebugManager::Instance().LogCount(), 0u);
    engine::Log::Info("three");
    EXPECT_EQ(ListedTexts(), (std::vector<std::string>{"three"}));
    const auto stored = DebugManager::Instance().DicGetLogByType({LogType::Log});
    ASSERT_EQ(stored.size(), 1u);
    // "one" and "two" took at least ids 0 and 1, so "three" has 2 or more. It is a lower bound
    // because other captured messages may have come first.
    EXPECT_GE(stored.begin()->first, 2);
    // An item's object is named after its log id, so the path proves that the new item uses the
    // continued number.
    EXPECT_TRUE(
        Window(std::string(kConsole) + "SVLog/Viewport/Content/" + std::to_string(stored.begin()->first)));
}

TEST_F(UIDebugTest, GmPageHasOneLinePerCommandRunWithItsInput) {
    Open();
    EXPECT_EQ(Window("UIDebug/DebugPage/DataPage/GmPage/SVGmItem/Viewport/Content")->childCount(), 0);
    // The console was opened with no commands, so the manager is reset and the window closed
    // before Open can build one with three.
    DebugManager::Instance().Reset();
    UIManager::Instance().CloseWindow("UIDebug", true);
    host_.Step();

    // Declared before Open because the callbacks capture it by reference.
    std::vector<std::string> ran;
    Open({{"first", [&ran](const std::string& text) { ran.push_back("first:" + text); }},
          {"no callback", {}},
          {"third", [&ran](const std::string& text) { ran.push_back("third:" + text); }}});
    engine::GameObject* lines = Window("UIDebug/DebugPage/DataPage/GmPage/SVGmItem/Viewport/Content");
    // A command without a callback still gets its own line.
    ASSERT_EQ(lines->childCount(), 3);
    EXPECT_EQ(lines->GetChild(1)->Find("Des")->GetComponent<engine::Text>()->text, "no callback");
    lines->GetChild(2)->Find("InputField")->GetComponent<engine::InputField>()->SetText("UIStudy");
    // Every button is pressed, including the second, whose empty callback must be skipped without
    // calling it.
    for (int i = 0; i < 3; ++i)
        lines->GetChild(i)->Find("BtnDo")->GetComponent<engine::Button>()->onClick.Invoke();
    // The first command gets an empty text because its input field was left alone; the third gets
    // what was typed into its own line.
    EXPECT_EQ(ran, (std::vector<std::string>{"first:", "third:UIStudy"}));
}

// Pictures of the four pages for people to look at, each drawn the fast way as the plain way draws it.
TEST_F(UIDebugTest, ScreenshotsOfTheFourPages) {
    // Fixed device facts keep the system page the same on every machine.
    engine::Device::SetCurrent(std::make_unique<FixedDevice>());
    Open({{"打开窗口 (窗口名)", [](const std::string&) {}}, {"完成当前活动", [](const std::string&) {}}});
    SetToggle("ToggleCommon", true);
    SetToggle("ToggleWarning", true);
    SetToggle("ToggleError", true);
    engine::Log::Info("!!! start InitModule");
    engine::Log::Warning("音量超出范围");
    engine::Log::Write(engine::LogLevel::Error, "已完成", "at ActivityFinish.Start");
    // More than a second, so the frame rate text has been filled in before the pictures are taken.
    host_.StepSeconds(1.1f);
    // Clicks the error item so that the console picture also shows a stack trace.
    for (const auto& item : Window(std::string(kConsole) + "SVLog/Viewport/Content")->children())
        if (item->activeSelf() && item->GetChild(1)->GetComponent<engine::Text>()->text == "已完成")
            item->GetComponent<engine::Button>()->onClick.Invoke();
    // KIDS_BUILD_DIR is a macro that has to be defined when this file is compiled.
    const std::filesystem::path dir = std::filesystem::path(KIDS_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    for (const char* page : {"MenuSystemPage", "MenuConsolePage", "MenuGmPage", "MenuProfilerPage"}) {
        Click(std::string(kMenu) + page);
        Click("UIDebug/DebugPage/TopBar/BtnMenu");  // the tab slid the panel: slide it back
        host_.Step(3);
        // substr(4) cuts off "Menu", so "MenuGmPage" is saved as UIDebug_GmPage.png.
        EXPECT_TRUE(
            SaveCheckedScreenshot(dir / ("UIDebug_" + std::string(page).substr(4) + ".png"), 1920, 1080));
    }
}

}  // namespace
