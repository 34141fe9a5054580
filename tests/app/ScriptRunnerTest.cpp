/*
 * Runs scripts against a headless runtime and checks what the game saw, what was logged and which
 * status ended the run. Each turn calls BeforeFrame, which may run commands and may return the
 * exit status, then a runtime frame, then AfterFrame with the same time step. The script's input
 * goes through callbacks to the headless screen, and a PointerLog component records it from inside
 * the game's Update. The Play helpers drive this loop for most tests; the stream and queue tests
 * drive it by hand to look at the state between frames.
 */
#include "app/automation/ScriptRunner.h"

#include <deque>
#include <memory>
#include <sstream>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiModule.h"

using ::testing::HasSubstr;

namespace {

// What the game saw of the pointer, frame by frame.
struct PointerFrame {
    // down and up mark the single frame of a change, while held lasts as long as the press. A tap
    // therefore reads as down and held, then up.
    bool down;
    bool held;
    bool up;
    glm::vec2 position;
};

// Records the input as a game component sees it, one entry per Update. Both pointers are borrowed
// from the fixture and must be set before the first frame, since Update uses them unchecked.
class PointerLog : public engine::Behaviour {
public:
    std::vector<PointerFrame>* frames = nullptr;
    int* backs = nullptr;
    void Update() override {
        frames->push_back({engine::Input::GetMouseButtonDown(0), engine::Input::GetMouseButton(0),
                           engine::Input::GetMouseButtonUp(0), glm::vec2(engine::Input::mousePosition())});
        if (engine::Input::GetKeyDown(engine::KeyCode::Back)) ++*backs;
    }
};

class ScriptRunnerTest : public ::testing::Test {
protected:
    ScriptRunnerTest() {
        auto platform = std::make_unique<engine::HeadlessPlatform>(1920, 1080);
        // Kept before the platform moves into the runtime, which owns it from then on; the pointer
        // is good while runtime_ lives.
        screen_ = platform.get();
        runtime_ = std::make_unique<engine::Runtime>(std::move(platform));
        engine::RegisterUiComponents();
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->transform().SetPosition({0.0f, 0.0f, engine::Camera::kDefaultZ});
        cam->AddComponent<engine::Camera>();
        engine::GameObject* canvas = engine::GameObject::Create("Canvas", nullptr, true);
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        auto* log = engine::GameObject::Create("PointerLog")->AddComponent<PointerLog>();
        log->frames = &frames_;
        log->backs = &backs_;
    }

    // Adds a 200 by 100 button whose position counts from the middle of the canvas. All buttons
    // raise the same clicks_, so the count alone does not tell which one was hit.
    engine::GameObject* AddButton(const std::string& name, glm::vec2 canvasPosition) {
        engine::GameObject* btn =
            engine::GameObject::Create(name, engine::GameObject::FindInScene("Canvas"), true);
        btn->rectTransform()->SetSizeDelta({200.0f, 100.0f});
        btn->rectTransform()->SetAnchoredPosition(canvasPosition);
        btn->AddComponent<engine::Image>();
        btn->AddComponent<engine::Button>()->onClick.AddListener([this] { ++clicks_; });
        return btn;
    }

    // Plays the script to its end; the exit status.
    int Play(std::string_view text) {
        ParsedScript script = ParseScript(text);
        EXPECT_TRUE(script.errors.empty());
        return Play(ScriptFeed::FromCommands(std::move(script.commands)));
    }
    // Runs the feed until BeforeFrame gives a status. The status is checked before the frame runs,
    // so the ending adds no frame and frames_ holds exactly the frames the script needed.
    int Play(std::unique_ptr<ScriptFeed> feed) {
        ScriptInput input{[this](bool held, glm::vec2 at) { screen_->SetPointer(held, at); },
                          [this] { screen_->PressBack(); },
                          {},
                          [this](const std::string& name, const std::vector<std::string>& args) {
                              windowCalls_.push_back("open " + name);
                              for (const std::string& arg : args) windowCalls_.back() += " [" + arg + "]";
                              // An empty text means the window opened; any other text is the
                              // reason the step fails with.
                              return name == "UIKnown" ? std::string() : "no window " + name;
                          },
                          [this](const std::string& name) {
                              windowCalls_.push_back("close " + name);
                              return std::string();
                          },
                          {},
                          [this](int finger, bool held, glm::vec2 at) { screen_->SetFinger(finger, held, at); }};
        ScriptRunner runner(std::move(feed), std::move(input), logs_, syncOut_);
        // Lets a test play twice and count frames from zero each time. clicks_, backs_ and
        // windowCalls_ are not cleared and add up over the plays.
        frames_.clear();
        // The limit turns a script that does not end into a failed test instead of a hang.
        for (int frame = 0; frame < 10000; ++frame) {
            if (auto status = runner.BeforeFrame(*runtime_)) return *status;
            runtime_->Frame(engine::HeadlessPlatform::kFrameDelta);
            runner.AfterFrame(engine::HeadlessPlatform::kFrameDelta);
        }
        ADD_FAILURE() << "the script did not end";
        return -1;
    }

    // Declared before runtime_, so it is built first and outlives it.
    engine::LogCapture logs_;
    std::ostringstream syncOut_;
    engine::HeadlessPlatform* screen_ = nullptr;
    std::unique_ptr<engine::Runtime> runtime_;
    std::vector<PointerFrame> frames_;
    int backs_ = 0;
    int clicks_ = 0;
    std::vector<std::string> windowCalls_;
};

TEST_F(ScriptRunnerTest, TapIsPressOnOneFrameAndReleaseOnTheNext) {
    EXPECT_EQ(Play("tap 100 200"), 0);
    ASSERT_EQ(frames_.size(), 2u);
    EXPECT_TRUE(frames_[0].down && frames_[0].held && !frames_[0].up);
    EXPECT_TRUE(!frames_[1].held && frames_[1].up);
    EXPECT_EQ(frames_[0].position, glm::vec2(100, 200));
}

TEST_F(ScriptRunnerTest, TapObjectClicksTheButtonWhereTheCameraShowsIt) {
    AddButton("Btn", {400.0f, -200.0f});
    AddButton("Other", {-400.0f, 200.0f});
    // The same object twice: the first tap must be released before the second begins, or the two
    // would merge into one click.
    EXPECT_EQ(Play("tap-object Canvas/Btn\ntap-object Canvas/Btn"), 0);
    EXPECT_EQ(clicks_, 2);
    // The canvas middle is (960, 540) on this screen, so the button lies at (1360, 340). This
    // check is what rules out Other.
    EXPECT_EQ(frames_[0].position, glm::vec2(960 + 400, 540 - 200));
}

TEST_F(ScriptRunnerTest, DragPassesThroughIntermediatePointsWhileHeld) {
    EXPECT_EQ(Play("drag 0 0 600 300 0.1"), 0);
    // press, six moves (0.1 s at 60 frames a second), release
    ASSERT_EQ(frames_.size(), 8u);
    EXPECT_TRUE(frames_[0].down);
    for (std::size_t i = 1; i <= 6; ++i) {
        EXPECT_TRUE(frames_[i].held && !frames_[i].down) << i;
        // Even steps: 600 pixels over six moves are 100 a frame, and the last move already reaches
        // the end.
        EXPECT_NEAR(frames_[i].position.x, 100.0f * static_cast<float>(i), 0.01f) << i;
    }
    EXPECT_TRUE(frames_[7].up);
    EXPECT_EQ(frames_[7].position, glm::vec2(600, 300));
}

TEST_F(ScriptRunnerTest, DragObjectEndsOnTheSecondObjectPlusTheOffset) {
    AddButton("From", {-300.0f, 0.0f});
    AddButton("To", {300.0f, 100.0f});
    EXPECT_EQ(Play("drag-object Canvas/From Canvas/To 10 -20"), 0);
    // 0.4 s would be 24 frames at 60 a second; the lower bound leaves room for a small change.
    ASSERT_GE(frames_.size(), 20u);  // a finger's 0.4 s, not a jump
    EXPECT_EQ(frames_.front().position, glm::vec2(960 - 300, 540));
    // The end is the middle of To plus the offset: 960 + 300 + 10 = 1270 across and 540 + 100 - 20
    // = 620 up.
    EXPECT_EQ(frames_.back().position, glm::vec2(960 + 300 + 10, 540 + 100 - 20));
    EXPECT_TRUE(frames_.back().up);
}

TEST_F(ScriptRunnerTest, MoveKeepsThePointerHeldBetweenPressAndRelease) {
    EXPECT_EQ(Play("press 10 10\nmove 50 60\nrelease 70 80"), 0);
    ASSERT_EQ(frames_.size(), 3u);
    EXPECT_TRUE(frames_[1].held);
    EXPECT_EQ(frames_[1].position, glm::vec2(50, 60));
    EXPECT_TRUE(frames_[2].up);
}

// A second finger presses a button while the pointer rests elsewhere, and its move stays held.
TEST_F(ScriptRunnerTest, AFingerBesideTheRestingPointerClicksAButton) {
    AddButton("Btn", {400.0f, -200.0f});
    // The button's middle is at 960 + 400 = 1360 and 540 - 200 = 340. The lines ending in 1 use
    // finger 1; the first and last use finger 0, the pointer. Each line takes one frame, five in
    // all.
    EXPECT_EQ(Play("press 100 100\npress 1360 340 1\nmove 1365 340 1\nrelease 1365 340 1\nrelease 100 100"), 0);
    EXPECT_EQ(clicks_, 1);
    ASSERT_EQ(frames_.size(), 5u);
    // Finger 1 must not move or release the mouse pointer, which stays held at its own place until
    // the last line.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(frames_[i].held && frames_[i].position == glm::vec2(100, 100)) << i;
    EXPECT_TRUE(frames_[4].up);
}

TEST_F(ScriptRunnerTest, WaitRunsFramesForItsSeconds) {
    EXPECT_EQ(Play("wait 1"), 0);
    EXPECT_EQ(frames_.size(), 60u);
    // A wait of no length ends before any frame runs, and frames_ was emptied by the second Play.
    EXPECT_EQ(Play("wait 0"), 0);
    EXPECT_EQ(frames_.size(), 0u);
}

TEST_F(ScriptRunnerTest, KeyBackReachesTheGameOnce) {
    // The wait adds frames after the key, in which a key that stayed down or repeated would be
    // counted again.
    EXPECT_EQ(Play("key back\nwait 0.1"), 0);
    EXPECT_EQ(backs_, 1);
}

// A script, the status it must end with and, for a failure, a part of the one error it must log.
struct Expectation {
    const char* script;
    int status;
    const char* says;  // in the error log when it fails
};

void PrintTo(const Expectation& c, std::ostream* os) {
    *os << '"' << c.script << '"';
}

// ScriptRunnerTest already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class Expectations : public ScriptRunnerTest, public ::testing::WithParamInterface<Expectation> {};

TEST_P(Expectations, PassOrEndTheRunWithStatus3NamingTheLine) {
    // Child's own flag stays on while its parent is off, so the table can tell "is inactive" from
    // "under an inactive parent".
    engine::GameObject* hidden =
        engine::GameObject::Create("Hidden", engine::GameObject::FindInScene("Canvas"), true);
    engine::GameObject::Create("Child", hidden, true);
    hidden->SetActive(false);
    const Expectation& c = GetParam();
    EXPECT_EQ(Play(c.script), c.status);
    if (c.status == 0) {
        EXPECT_EQ(logs_.Count(engine::LogLevel::Error), 0);
    } else {
        // Exactly one matching error is wanted; the last message is printed to show what was
        // logged instead.
        EXPECT_EQ(logs_.Count(engine::LogLevel::Error, c.says), 1) << logs_.Messages().back().text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Expectations,
    ::testing::Values(
        Expectation{"expect-active Canvas\nexpect-active \"Main Camera\"\nexpect-missing Canvas/Nope", 0, ""},
        Expectation{"expect-inactive Canvas/Hidden\nexpect-inactive Canvas/Hidden/Child", 0, ""},
        Expectation{"wait 0.1\nexpect-active Canvas/Nope\nquit", 3,
                    "line 2 (expect-active Canvas/Nope) failed"},
        Expectation{"expect-active Canvas/Hidden/Child", 3, "under an inactive parent"},
        Expectation{"expect-active Canvas/Hidden", 3, "Canvas/Hidden is inactive"},
        Expectation{"# first\n\nexpect-missing Canvas", 3,
                    "line 3 (expect-missing Canvas) failed: Canvas exists"},
        Expectation{"expect-inactive Canvas", 3, "Canvas is active"},
        Expectation{"tap-object Canvas/Nope", 3, "no object Canvas/Nope to tap"},
        Expectation{"drag-object Canvas Canvas/Nope", 3, "no object Canvas/Nope to drag onto"},
        Expectation{"wait-active Canvas/Hidden 0.5", 3, "did not become active within"}));

TEST_F(ScriptRunnerTest, WaitActiveStopsWaitingWhenTheObjectShowsUp) {
    engine::GameObject* later =
        engine::GameObject::Create("Later", engine::GameObject::FindInScene("Canvas"), true);
    later->SetActive(false);
    // The object shows up half a second in.
    struct Shower : engine::Behaviour {
        // Tested before use in Update, since the object it refers to may be gone by then.
        engine::Ref<engine::GameObject> target;
        int frames = 0;
        void Update() override {
            if (++frames == 30 && target) target->SetActive(true);
        }
    };
    engine::GameObject::Create("Shower")->AddComponent<Shower>()->target = later;
    EXPECT_EQ(Play("wait-active Canvas/Later 5"), 0);
    // The object is switched on in the 30th Update and the next BeforeFrame sees it, so the script
    // ends after 30 frames, far short of the 300 that 5 s would take.
    EXPECT_EQ(frames_.size(), 30u);
}

TEST_F(ScriptRunnerTest, WindowCommandsReachTheGameAndAFailureEndsTheScript) {
    // The third line fails, so the sync after it must not run; the empty syncOut_ below proves
    // that.
    EXPECT_EQ(Play("open-window UIKnown 3 \"two words\"\nclose-window UIKnown\nopen-window UINope\nsync no"),
              ScriptRunner::kExitStepFailed);
    EXPECT_EQ(windowCalls_,
              (std::vector<std::string>{"open UIKnown [3] [two words]", "close UIKnown", "open UINope"}));
    EXPECT_EQ(logs_.Count(engine::LogLevel::Error, "line 3 (open-window UINope) failed: no window UINope"), 1);
    EXPECT_EQ(syncOut_.str(), "");
}

TEST_F(ScriptRunnerTest, QuitEndsTheScriptThere) {
    // Status 0 shows that the line after quit was not run, since it would have failed with 3.
    EXPECT_EQ(Play("quit\nexpect-active Canvas/Nope"), 0);
}

TEST_F(ScriptRunnerTest, StreamIsReadOnlyWhenTheGameIsReadyForTheNextCommand) {
    std::istringstream stream("wait 0.5\nsync first\nexpect-missing Canvas/Nope\nsync second\n");
    ScriptInput input{[this](bool held, glm::vec2 at) { screen_->SetPointer(held, at); }, {}, {}, {}, {}, {}, {}};
    ScriptRunner runner(ScriptFeed::FromStream(stream), std::move(input), logs_, syncOut_);
    ASSERT_FALSE(runner.BeforeFrame(*runtime_).has_value());
    // The wait is running: nothing after it is read yet.
    EXPECT_EQ(stream.tellg(), std::streampos(9));
    EXPECT_EQ(syncOut_.str(), "");
    // Starts at 1 for the frame run by hand just below.
    int frames = 1;
    runtime_->Frame(engine::HeadlessPlatform::kFrameDelta);
    runner.AfterFrame(engine::HeadlessPlatform::kFrameDelta);
    std::optional<int> status;
    while (!(status = runner.BeforeFrame(*runtime_))) {
        runtime_->Frame(engine::HeadlessPlatform::kFrameDelta);
        runner.AfterFrame(engine::HeadlessPlatform::kFrameDelta);
        ++frames;
    }
    EXPECT_EQ(*status, 0);
    // The wait alone takes time: 0.5 s at 60 frames a second. Both syncs and the check run within
    // the last BeforeFrame, which then meets the end of the stream and gives 0.
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(syncOut_.str(), "first\nsecond\n");
}

// The browser's page hands lines in while the game runs: an empty queue is no end of the script.
TEST_F(ScriptRunnerTest, QueueRunsLinesAddedLaterAndWaitsWhileEmpty) {
    // Shared between the test, which adds lines, and the feed, which takes them.
    auto queue = std::make_shared<std::deque<ScriptCommand>>();
    ScriptRunner runner(ScriptFeed::FromQueue(queue), ScriptInput{}, logs_, syncOut_);
    // Unlike Play, this runs the frame even when a status has been returned, and hands the status
    // on afterwards.
    auto frame = [&] {
        const std::optional<int> status = runner.BeforeFrame(*runtime_);
        runtime_->Frame(engine::HeadlessPlatform::kFrameDelta);
        runner.AfterFrame(engine::HeadlessPlatform::kFrameDelta);
        return status;
    };
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(frame().has_value());
    EXPECT_TRUE(runner.Idle());
    for (const char* line : {"wait 0.1", "sync after-wait"}) queue->push_back(*ParseScriptLine(line, 1).command);
    int frames = 0;
    while (syncOut_.str().empty()) {
        ASSERT_FALSE(frame().has_value());
        // Bounds the loop in case the sync text does not arrive.
        ASSERT_LT(++frames, 100);
    }
    EXPECT_EQ(frames, 7);  // six frames of the wait, then the one the sync came before
    EXPECT_TRUE(runner.Idle());
    EXPECT_TRUE(queue->empty());
    EXPECT_EQ(syncOut_.str(), "after-wait\n");
    queue->push_back(*ParseScriptLine("quit", 2).command);
    // An empty queue keeps the runner waiting, so here quit is what ends the run.
    EXPECT_EQ(frame(), std::optional<int>(0));
}

TEST_F(ScriptRunnerTest, BadStreamLineEndsTheRunWithStatus2) {
    std::istringstream stream("expect-active Canvas\ntap 1\nquit\n");
    ScriptRunner runner(ScriptFeed::FromStream(stream), ScriptInput{}, logs_, syncOut_);
    // A stream is parsed line by line as it is read: the first line passes, and the bad second one
    // is met in the same call, before any frame has run.
    EXPECT_EQ(runner.BeforeFrame(*runtime_), std::optional<int>(ScriptRunner::kExitBadScript));
    EXPECT_EQ(logs_.Count(engine::LogLevel::Error, "line 2 (tap 1)"), 1);
}

}  // namespace
