/*
 * Checks that random input never presses the buttons that quit the game. The table test builds one
 * window with one button and asks QuitButtons about points on it and away from it. The other test
 * lets AutoplayBehaviour send random events through HostPointer, which writes them into the
 * scripted platform's state, and counts the clicks that arrive on a quit button, on its neighbour
 * and on the back key.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "autoplay/AutoplayBehaviour.h"
#include "autoplay/QuitButtons.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/testing/Host.h"
#include "engine/testing/ScriptedPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

using engine::GameObject;
using engine::testing::Host;

namespace {

GameObject* MakeRect(const std::string& name, GameObject* parent, glm::vec2 pos, glm::vec2 size) {
    GameObject* obj = GameObject::Create(name, parent, true);
    obj->rectTransform()->SetAnchoredPosition(pos);
    obj->rectTransform()->SetSizeDelta(size);
    obj->AddComponent<engine::Image>();
    return obj;
}

// The listener keeps the pointer, so the counter must live as long as the button can be clicked.
GameObject* MakeButton(const std::string& name, GameObject* parent, glm::vec2 pos, glm::vec2 size,
                       int* clicks) {
    GameObject* obj = MakeRect(name, parent, pos, size);
    obj->AddComponent<engine::Button>()->onClick.AddListener([clicks] { ++*clicks; });
    return obj;
}

// The monkey's finger on the test host's platform.
class HostPointer : public AutoPointer {
public:
    // The cast is to a reference, so a host with any other platform throws std::bad_cast here.
    explicit HostPointer(Host& host)
        : platform_(dynamic_cast<engine::testing::ScriptedPlatform&>(host.runtime().platform())) {}
    void SetPointer(bool held, glm::vec2 at) override {
        platform_.state.pointerHeld = held;
        platform_.state.pointerPosition = at;
    }
    // Presses are counted, not held as a flag, so each call adds one.
    void PressBack() override { ++platform_.state.backPresses; }

private:
    engine::testing::ScriptedPlatform& platform_;
};

// The window's name is part of the case because the button's name does not decide alone: "BtnSure"
// quits in UIExit but not in UIMain.
struct QuitCase {
    const char* name;
    const char* window;
    const char* button;
    bool onChildLabel;
    bool quits;
};

void PrintTo(const QuitCase& c, std::ostream* os) {
    *os << c.name;
}

class QuitButtonsTest : public ::testing::TestWithParam<QuitCase> {
protected:
    Host host;
    GameObject* windows = GameObject::Create("UIClone", host.canvas(), true);
};

// The label lies within its button, 100 to each side of the centre where the button has 140, so a
// press on it counts as one on the button. The button spans -360 to -80 across the window, which
// leaves the last probe, 300 to the right of the centre, clear of it. The point from AwayFrom must
// be clear in every case, whether or not the button quits.
TEST_P(QuitButtonsTest, CoverFindsOnlyTheTwoQuitButtons) {
    const QuitCase& c = GetParam();
    GameObject* window = MakeRect(c.window, windows, {0, 0}, {1000, 600});
    int clicks = 0;
    GameObject* button = MakeButton(c.button, window, {-220, -130}, {280, 120}, &clicks);
    GameObject* label = MakeRect("Text", button, {0, -40}, {200, 40});
    host.Step();
    const glm::vec2 at = host.ScreenPosOf(c.onChildLabel ? label : button);
    EXPECT_EQ(QuitButtons::Cover(at), c.quits);
    EXPECT_FALSE(QuitButtons::Cover(QuitButtons::AwayFrom(at)));
    EXPECT_FALSE(QuitButtons::Cover(host.ScreenPosOf(window) + glm::vec2(300, 200)));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, QuitButtonsTest,
    ::testing::Values(QuitCase{"ExitConfirm", "UIExit", "BtnSure", false, true},
                      QuitCase{"ExitConfirmLabel", "UIExit", "BtnSure", true, true},
                      QuitCase{"ExitCancel", "UIExit", "BtnCancel", false, false},
                      QuitCase{"ConsentDecline", "UIMsgProtection", "BtnUnAccept", false, true},
                      QuitCase{"ConsentAccept", "UIMsgProtection", "BtnAccept", false, false},
                      QuitCase{"SameNameElsewhere", "UIMain", "BtnSure", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A screen that is half quit button: the monkey presses everywhere else, never clicks it, and
// still reaches the button beside it and the back key.
TEST(MonkeyTest, NeverClicksAQuitButtonCoveringHalfTheScreen) {
    Host host;
    GameObject* windows = GameObject::Create("UIClone", host.canvas(), true);
    GameObject* exit = MakeRect("UIExit", windows, {0, 0}, {1920, 1080});
    int quits = 0, others = 0;
    // The two buttons are 960 wide and centred at -480 and 480, so together they fill the 1920 by
    // 1080 window and leave no neutral ground between them.
    MakeButton("BtnSure", exit, {-480, 0}, {960, 1080}, &quits);
    MakeButton("BtnCancel", exit, {480, 0}, {960, 1080}, &others);
    int backs = 0;
    // Counts back presses as game code would see them, through the engine's input, not by reading
    // the platform's state.
    struct BackCounter : engine::Behaviour {
        int* count = nullptr;
        void Update() override {
            if (engine::Input::GetKeyDown(engine::KeyCode::Back)) ++*count;
        }
    };
    GameObject::Create("Keys")->AddComponent<BackCounter>()->count = &backs;

    auto* monkey = GameObject::Create("Autoplay")->AddComponent<AutoplayBehaviour>();
    // The fixed seed makes the run repeatable. The 600 events have to fit into the 120 simulated
    // seconds below, which leaves 0.2 seconds for each on average.
    monkey->Configure(std::make_unique<HostPointer>(host),
                      {.monkeyEvents = 600, .autoplay = false, .seed = 9});
    host.StepSeconds(120.0f);

    EXPECT_EQ(quits, 0);
    // The lower bounds show that the monkey was active; without them a monkey that did nothing
    // would also pass the check for zero quits.
    EXPECT_GT(others, 20);
    EXPECT_GT(backs, 5);
    EXPECT_TRUE(host.runtime().QuitRequested()) << "the monkey quits once its events are sent";
}

}  // namespace
