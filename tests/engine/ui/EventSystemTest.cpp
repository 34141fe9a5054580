/*
 * Plays presses, moves and releases into a simulated host and checks which button listeners run
 * and how far scrolled content moves. The shared fixture holds the host and its canvas; a test
 * builds rects and buttons under that canvas, asks the host for their screen positions, sends
 * pointer input there and then compares click counters. The counters are plain ints in the test
 * body, incremented through a pointer by the listeners MakeButton adds, so they must outlive the
 * taps. Two parameter tables cover stacking order and sequences of two fingers.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "UiTestObjects.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Host.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GuideHole.h"
#include "engine/ui/ScrollRect.h"

using engine::GameObject;
using engine::testing::Host;
using uitest::MakeButton;
using uitest::MakeRect;

namespace {

class EventSystemTest : public ::testing::Test {
protected:
    // A 400x400 view that scrolls a 400x1200 content up and down, its top at the view's top.
    engine::ScrollRect* MakeScrollView(GameObject*& view, GameObject*& content) {
        view = MakeRect("View", canvas, {0, 0}, {400, 400});
        // The content gets no image here, so this is the view's one graphic until a test adds
        // another.
        view->AddComponent<engine::Image>();
        auto* scroll = view->AddComponent<engine::ScrollRect>();
        scroll->horizontal = false;
        content = MakeRect("Content", view, {0, 0}, {400, 1200});
        // With anchor and pivot both at the top centre, anchoredPosition.y reads directly as the
        // distance scrolled: 0 at the top and 1200 - 400 = 800 at the end. The drag tests below
        // compare against these numbers.
        content->rectTransform()->SetAnchorMin({0.5f, 1});
        content->rectTransform()->SetAnchorMax({0.5f, 1});
        content->rectTransform()->SetPivot({0.5f, 1});
        scroll->content = content;
        return scroll;
    }

    Host host;
    // Must stay declared after host: members are initialised in declaration order and this
    // initialiser calls into it.
    GameObject* canvas = host.canvas();
};

TEST_F(EventSystemTest, PressOnOneButtonReleasedOnAnotherClicksNothing) {
    int a = 0, b = 0;
    auto* btnA = MakeButton("A", canvas, {-400, 0}, {200, 200}, &a);
    auto* btnB = MakeButton("B", canvas, {400, 0}, {200, 200}, &b);
    // The buttons span x -500..-300 and 300..500, so press and release land on different objects.
    host.Press(host.ScreenPosOf(btnA->gameObject()));
    host.Release(host.ScreenPosOf(btnB->gameObject()));
    host.Step();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    // A complete tap on B then counts, which shows that B was clickable and that the mismatched
    // pair left no state behind to block it.
    host.Tap(host.ScreenPosOf(btnB->gameObject()));
    EXPECT_EQ(b, 1);
}

TEST_F(EventSystemTest, ReleaseBackOverThePressedButtonStillClicks) {
    int a = 0;
    auto* btn = MakeButton("A", canvas, {0, 0}, {300, 300}, &a);
    glm::vec2 p = host.ScreenPosOf(btn->gameObject());
    host.Press(p);
    // The button reaches 150 units from its centre, so a move of 500 px leaves it. The click
    // depends on where the pointer is released, not on the path it took there.
    host.MoveTo(p + glm::vec2(500, 0));
    host.Release(p);
    EXPECT_EQ(a, 1);
}

struct TopMostCase {
    const char* name;
    bool upperHasOverrideCanvas;  // the earlier sibling gets a higher sorting order
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const TopMostCase& c, std::ostream* os) { *os << c.name; }

class TopMostTest : public EventSystemTest, public ::testing::WithParamInterface<TopMostCase> {};

TEST_P(TopMostTest, ClickReachesTopMostButtonOnly) {
    int first = 0, second = 0;
    auto* a = MakeButton("First", canvas, {0, 0}, {300, 300}, &first);
    MakeButton("Second", canvas, {50, 0}, {300, 300}, &second);
    if (GetParam().upperHasOverrideCanvas) {
        auto* c = a->gameObject()->AddComponent<engine::Canvas>();
        c->overrideSorting = true;
        c->sortingOrder = 10;
    }
    // First spans x -150..150 and Second -100..200, so x = 20 lies inside both and the stacking
    // order alone decides which one gets the click. The counter of the other button must stay at
    // 0, since a click is not passed on to what lies below.
    host.Tap(host.ScreenPosOf(a->gameObject()) + glm::vec2(20, 0));
    if (GetParam().upperHasOverrideCanvas) {
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 0);
    } else {
        EXPECT_EQ(first, 0);
        EXPECT_EQ(second, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Order, TopMostTest,
                         ::testing::Values(TopMostCase{"LaterSiblingOnTop", false},
                                           TopMostCase{"HigherSortingOrderOnTop", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventSystemTest, ImageWithoutRaycastTargetLetsClickThrough) {
    int under = 0;
    MakeButton("Under", canvas, {0, 0}, {300, 300}, &under);
    auto* cover = MakeRect("Cover", canvas, {0, 0}, {400, 400});
    cover->AddComponent<engine::Image>()->raycastTarget = false;
    host.Tap(host.ScreenPosOf(cover));
    EXPECT_EQ(under, 1);
    // Turning the flag back on for the same rect proves that the cover really lies over the
    // button: the second tap is absorbed and the count stays at 1.
    cover->GetComponent<engine::Image>()->raycastTarget = true;
    host.Tap(host.ScreenPosOf(cover));
    EXPECT_EQ(under, 1);
}

TEST_F(EventSystemTest, NonInteractableButtonTakesThePressButRunsNothing) {
    int under = 0, top = 0;
    MakeButton("Under", canvas, {0, 0}, {300, 300}, &under);
    auto* btn = MakeButton("Top", canvas, {0, 0}, {300, 300}, &top);
    // The disabled button still catches the pointer, so neither its own counter nor that of the
    // button hidden below it may change.
    btn->SetInteractable(false);
    host.Tap(host.ScreenPosOf(btn->gameObject()));
    EXPECT_EQ(top, 0);
    EXPECT_EQ(under, 0);
}

TEST_F(EventSystemTest, ClickOnChildImageReachesParentButton) {
    int clicks = 0;
    auto* btn = MakeButton("Btn", canvas, {0, 0}, {300, 300}, &clicks);
    // The label has an image but no button and covers the tapped point, so it is the object hit;
    // the click has to travel up to the parent to be counted.
    auto* label = MakeRect("Label", btn->gameObject(), {0, 0}, {100, 100});
    label->AddComponent<engine::Image>();
    host.Tap(host.ScreenPosOf(label));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, DisabledEventSystemBlocksEveryClick) {
    int clicks = 0;
    auto* btn = MakeButton("Btn", canvas, {0, 0}, {300, 300}, &clicks);
    glm::vec2 p = host.ScreenPosOf(btn->gameObject());
    GameObject* es = host.Find("EventSystem");

    es->GetComponent<engine::EventSystem>()->SetEnabled(false);
    host.Tap(p);
    EXPECT_EQ(clicks, 0);
    // The component is enabled again before its object is deactivated, so each blocked tap has
    // just one switch off. The last tap, with both on, shows that the button worked all along.
    es->GetComponent<engine::EventSystem>()->SetEnabled(true);
    es->SetActive(false);
    host.Tap(p);
    EXPECT_EQ(clicks, 0);
    es->SetActive(true);
    host.Tap(p);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, PressStartedWhileDisabledDoesNotClickAfterEnabling) {
    int clicks = 0;
    auto* btn = MakeButton("Btn", canvas, {0, 0}, {300, 300}, &clicks);
    auto* es = host.eventSystem();
    es->SetEnabled(false);
    host.Press(host.ScreenPosOf(btn->gameObject()));
    // Enabling between press and release leaves a release with no recorded press to pair with, so
    // no click may result.
    es->SetEnabled(true);
    host.Release(host.ScreenPosOf(btn->gameObject()));
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, ListenersAccumulateAndRemoveAllClearsThem) {
    std::vector<int> calls;
    // A null counter makes MakeButton add no listener of its own, so the vector records just the
    // two added here, in the order they were added.
    auto* btn = MakeButton("Btn", canvas, {0, 0}, {300, 300}, nullptr);
    btn->onClick.AddListener([&calls] { calls.push_back(1); });
    btn->onClick.AddListener([&calls] { calls.push_back(2); });
    host.Tap(host.ScreenPosOf(btn->gameObject()));
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    btn->onClick.RemoveAllListeners();
    host.Tap(host.ScreenPosOf(btn->gameObject()));
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(EventSystemTest, ListenerThatDestroysItsButtonIsSafe) {
    int clicks = 0;
    auto* btn = MakeButton("Btn", canvas, {0, 0}, {300, 300}, &clicks);
    GameObject* obj = btn->gameObject();
    // This listener runs after the counting one, so clicks is already 1 when the object goes away.
    // The button is destroyed while its own onClick is being invoked, and the tap has to finish
    // without it. The pointer is captured by value because the lambda needs it after this setup.
    btn->onClick.AddListener([obj] { GameObject::DestroyImmediate(obj); });
    host.Tap(host.ScreenPosOf(obj));
    EXPECT_EQ(clicks, 1);
    // obj dangles by now, so the check looks the button up by path instead of using the pointer.
    EXPECT_EQ(host.Find("Canvas/Btn"), nullptr);
}

TEST_F(EventSystemTest, GuideHoleLetsClicksThroughTheHoleOnly) {
    int target = 0, other = 0;
    auto* btn = MakeButton("Target", canvas, {-300, 0}, {200, 200}, &target);
    auto* otherBtn = MakeButton("Other", canvas, {300, 0}, {200, 200}, &other);
    auto* dim = GameObject::Create("Dim", canvas, true);
    // Anchors at opposite corners with a zero size delta stretch the dim layer over the whole
    // canvas, so it covers both buttons.
    dim->rectTransform()->SetAnchorMin({0, 0});
    dim->rectTransform()->SetAnchorMax({1, 1});
    dim->rectTransform()->SetSizeDelta({0, 0});
    auto* hole = dim->AddComponent<engine::GuideHole>();
    hole->target = btn->gameObject();

    host.Tap(host.ScreenPosOf(otherBtn->gameObject()));
    host.Tap(host.ScreenPosOf(btn->gameObject()));
    EXPECT_EQ(other, 0);
    EXPECT_EQ(target, 1);

    // The tap hits the middle of the target, which is inside the hole for either shape.
    hole->shape = engine::GuideHole::Shape::Circle;
    host.Tap(host.ScreenPosOf(btn->gameObject()));
    EXPECT_EQ(target, 2);
}

TEST_F(EventSystemTest, DragMovesScrollContentAndCancelsTheClickUnderIt) {
    GameObject* view = nullptr;
    GameObject* content = nullptr;
    auto* scroll = MakeScrollView(view, content);
    int clicks = 0;
    auto* item = MakeButton("Item", content, {0, 0}, {300, 150}, &clicks)->gameObject()->rectTransform();
    // Replaces the placement given to MakeButton: y is now measured from the content's top edge,
    // so -200 is half of the view's 400 and the drag starts on this button.
    item->SetAnchorMin({0.5f, 1});
    item->SetAnchorMax({0.5f, 1});
    item->SetAnchoredPosition({0, -200});  // at the view's centre
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1.0f);

    // 1080 px screen = 1080 canvas units: dragging up 300 px moves the content up 300 units.
    glm::vec2 start = host.ScreenPosOf(view);
    host.Drag(start, start + glm::vec2(0, 300), 0.25f);
    // The item moves up together with the pointer, so the pointer is still over it on release. The
    // click is lost because of the drag, not because the release missed.
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content->rectTransform()->anchoredPosition().y, 300.0f, 0.5f);
    // The scroll range is 1200 - 400 = 800 and 1 means the top, so 300 units give 1 - 300 / 800 =
    // 0.625.
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.625f, 0.001f);

    // Clamped: the bottom edge of the content never rises above the view's.
    host.Drag(start, start + glm::vec2(0, 2000), 0.25f);
    // The second drag starts from 300, so unclamped it would end at 2300; it stops at the full
    // range of 800.
    EXPECT_NEAR(content->rectTransform()->anchoredPosition().y, 800.0f, 0.5f);
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.0f, 0.001f);
}

// Two fingers: each press is its own, so a resting finger neither blocks nor clicks the other's
// button, and a lift ends only that finger's press.
struct FingerStep {
    int finger;
    char action;  // 'p' press, 'm' move, 'r' release
    char where;   // 'A', 'B' the buttons, '-' empty canvas
};

struct TwoFingerCase {
    const char* name;
    // Played in list order; the order in which the fingers overlap is what distinguishes the
    // cases.
    std::vector<FingerStep> steps;
    int clicksA;
    int clicksB;
};

void PrintTo(const TwoFingerCase& c, std::ostream* out) {
    *out << c.name;
}

class TwoFingerTest : public EventSystemTest, public ::testing::WithParamInterface<TwoFingerCase> {};

TEST_P(TwoFingerTest, EachFingerClicksOnItsOwn) {
    int a = 0, b = 0;
    auto* btnA = MakeButton("A", canvas, {-400, 0}, {200, 200}, &a);
    auto* btnB = MakeButton("B", canvas, {400, 0}, {200, 200}, &b);
    auto at = [&](char where) {
        if (where == 'A') return host.ScreenPosOf(btnA->gameObject());
        if (where == 'B') return host.ScreenPosOf(btnB->gameObject());
        // The 200-unit buttons sit at mid-height of the 1080 px screen, covering y 440..640, so y
        // = 100 misses both.
        return glm::vec2(960.0f, 100.0f);
    };
    for (const FingerStep& step : GetParam().steps) {
        if (step.action == 'p') host.Press(step.finger, at(step.where));
        if (step.action == 'm') host.MoveTo(step.finger, at(step.where));
        if (step.action == 'r') host.Release(step.finger, at(step.where));
    }
    EXPECT_EQ(a, GetParam().clicksA);
    EXPECT_EQ(b, GetParam().clicksB);
}

// In the last case both fingers press A. Finger 1 lifts over empty canvas and clicks nothing, then
// finger 0 lifts on A and clicks it, giving 1 and 0. The case names become part of the test names,
// so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Fingers, TwoFingerTest,
    ::testing::Values(
        TwoFingerCase{"SecondFingerTapsWhileFirstRests", {{0, 'p', '-'}, {1, 'p', 'B'}, {1, 'r', 'B'}}, 0, 1},
        TwoFingerCase{"FirstFingerTapsWhileSecondRests", {{1, 'p', '-'}, {0, 'p', 'A'}, {0, 'r', 'A'}}, 1, 0},
        TwoFingerCase{"BothHoldTheirButtonsAndLiftInTurn",
                      {{0, 'p', 'A'}, {1, 'p', 'B'}, {0, 'r', 'A'}, {1, 'r', 'B'}},
                      1,
                      1},
        TwoFingerCase{"RestingFingerLiftedElsewhereClicksNothing",
                      {{0, 'p', '-'}, {1, 'p', 'B'}, {0, 'r', '-'}, {1, 'm', '-'}, {1, 'r', '-'}},
                      0,
                      0},
        TwoFingerCase{"ALiftEndsOnlyItsOwnPress", {{0, 'p', 'A'}, {1, 'p', 'A'}, {1, 'r', '-'}, {0, 'r', 'A'}}, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventSystemTest, ASecondFingerDoesNotDragWhatTheFirstDrags) {
    GameObject* view = nullptr;
    GameObject* content = nullptr;
    MakeScrollView(view, content);
    const glm::vec2 start = host.ScreenPosOf(view);
    host.Press(0, start);
    host.MoveTo(0, start + glm::vec2(0, 100));
    // Finger 0 is already dragging at this point. Finger 1 then moves 150 inside the same view and
    // lifts first, yet the content must stay at the 100 units of finger 0.
    host.Press(1, start + glm::vec2(50, 0));
    host.MoveTo(1, start + glm::vec2(50, 150));
    host.Release(1, start + glm::vec2(50, 150));
    host.Release(0, start + glm::vec2(0, 100));
    EXPECT_NEAR(content->rectTransform()->anchoredPosition().y, 100.0f, 0.5f);
}

}  // namespace
