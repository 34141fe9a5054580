/*
 * Plays script commands against the running game, frame by frame. BeforeFrame first uses up what
 * earlier commands left, namely queued input frames, a wait or a wait for an object, and only then
 * takes the next command from the feed and passes it to Execute. AfterFrame charges the elapsed
 * time to the wait that the frame was spent on, so the two must be called in pairs around each
 * frame.
 */
#include "app/automation/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "app/automation/SceneDump.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/ScreenPosition.h"

namespace {

constexpr float kNominalFrameSeconds = 1.0f / 60.0f;
// Frame times are sums of floats: a wait of 1 s at 1/60 s a frame must end after 60 frames.
constexpr float kTimeSlack = 1e-4f;

// An object already being destroyed counts as missing, for taps and expectations alike.
engine::GameObject* FindObject(const std::string& path) {
    engine::GameObject* obj = engine::GameObject::FindInScene(path);
    return obj && !obj->IsDestroying() ? obj : nullptr;
}

}  // namespace

ScriptRunner::ScriptRunner(std::unique_ptr<ScriptFeed> feed, ScriptInput input,
                           const engine::LogCapture& logs, std::ostream& syncOut)
    : feed_(std::move(feed)), input_(std::move(input)), logs_(logs), syncOut_(syncOut) {}

// No value means that the game should run a frame; a value ends the script and is the exit status.
std::optional<int> ScriptRunner::BeforeFrame(engine::Runtime& runtime) {
    for (;;) {
        // One entry is used per frame, so the press and the release of a tap are delivered in
        // different frames.
        if (!frames_.empty()) {
            const FrameInput frame = frames_.front();
            frames_.pop_front();
            // Finger 0 goes to the pointer callback, the others to the finger callback. A callback
            // that is not set is skipped, but the frame is still spent.
            if (frame.held && frame.finger == 0 && input_.setPointer) input_.setPointer(*frame.held, frame.position);
            if (frame.held && frame.finger != 0 && input_.setFinger)
                input_.setFinger(frame.finger, *frame.held, frame.position);
            if (frame.back && input_.pressBack) input_.pressBack();
            lastFrame_ = FrameKind::Input;
            return std::nullopt;
        }
        if (waitLeft_ > kTimeSlack) {
            lastFrame_ = FrameKind::Wait;
            return std::nullopt;
        }
        if (waitActive_) {
            engine::GameObject* obj = FindObject(waitActive_->path);
            if (obj && obj->activeInHierarchy()) {
                // Goes round again without spending a frame, so the next command starts at once.
                waitActive_.reset();
                continue;
            }
            // Tested after the activity check, so an object that turns active in the last allowed
            // frame still passes. With a limit of 0 an inactive object fails before any frame
            // runs.
            if (waitActive_->elapsed + kTimeSlack >= waitActive_->limit) {
                // The reset must follow, since the message is built from waitActive_.
                const int status =
                    Fail(waitActive_->command, waitActive_->path + " did not become active within " +
                                                   std::to_string(waitActive_->limit) + " s");
                waitActive_.reset();
                return status;
            }
            lastFrame_ = FrameKind::WaitActive;
            return std::nullopt;
        }
        std::optional<ScriptCommand> command = feed_->Next();
        // An empty queue is not the end: a plain frame runs and the feed is asked again before the
        // next one.
        if (!command && feed_->waiting()) {
            lastFrame_ = FrameKind::Input;
            return std::nullopt;
        }
        if (!command) {
            if (feed_->error().empty()) return 0;
            engine::Log::Error("input script: ", feed_->error());
            return kExitBadScript;
        }
        // Without a status the loop goes on, so commands that need no frames, such as several
        // expectations in a row, all run before the same frame.
        if (auto status = Execute(*command, runtime)) return status;
    }
}

// Mirrors the three checks that BeforeFrame makes before asking the feed; it does not tell whether
// the feed has more commands.
bool ScriptRunner::Idle() const {
    return frames_.empty() && waitLeft_ <= kTimeSlack && !waitActive_;
}

void ScriptRunner::AfterFrame(float deltaSeconds) {
    // Only frames spent waiting count. Input frames would otherwise shorten a wait.
    if (lastFrame_ == FrameKind::Wait) waitLeft_ -= deltaSeconds;
    if (lastFrame_ == FrameKind::WaitActive && waitActive_) waitActive_->elapsed += deltaSeconds;
}

std::optional<int> ScriptRunner::Execute(const ScriptCommand& command, engine::Runtime& runtime) {
    switch (command.verb) {
        case ScriptVerb::Wait:
            waitLeft_ = command.seconds;
            return std::nullopt;
        case ScriptVerb::Tap:
            QueuePointer(true, command.from, command.finger);
            QueuePointer(false, command.from, command.finger);
            return std::nullopt;
        case ScriptVerb::Press:
            QueuePointer(true, command.from, command.finger);
            return std::nullopt;
        case ScriptVerb::Move:
            // A move repeats the held state as of the last queued frame, so it neither presses nor
            // releases.
            QueuePointer(command.finger == 0 ? held_ : fingerHeld_[command.finger], command.from, command.finger);
            return std::nullopt;
        case ScriptVerb::Release:
            QueuePointer(false, command.from, command.finger);
            return std::nullopt;
        case ScriptVerb::Drag:
            QueueDrag(command.from, command.to, command.seconds);
            return std::nullopt;
        case ScriptVerb::TapObject: {
            engine::GameObject* obj = FindObject(command.target);
            if (!obj) return Fail(command, "there is no object " + command.target + " to tap");
            // The position is taken once, now. Press and release use the same point even if the
            // object moves between them.
            const glm::vec2 at = engine::ScreenPosition(*obj);
            QueuePointer(true, at);
            QueuePointer(false, at);
            return std::nullopt;
        }
        case ScriptVerb::DragObject: {
            engine::GameObject* from = FindObject(command.target);
            engine::GameObject* to = FindObject(command.destination);
            if (!from) return Fail(command, "there is no object " + command.target + " to drag");
            if (!to) return Fail(command, "there is no object " + command.destination + " to drag onto");
            // For this verb `from` is the offset: a destination at (400, 300) with DX DY of 0 -50
            // ends the drag at (400, 250).
            QueueDrag(engine::ScreenPosition(*from), engine::ScreenPosition(*to) + command.from,
                      kObjectDragSeconds);
            return std::nullopt;
        }
        case ScriptVerb::KeyBack:
            // With no held value, BeforeFrame leaves pointer and fingers alone and only sends the
            // back key.
            frames_.push_back({std::nullopt, position_, true});
            return std::nullopt;
        case ScriptVerb::Dump:
            if (const std::string refusal = RefusalOfOutput(command.target); !refusal.empty())
                return Fail(command, refusal);
            if (!WriteSceneDump(command.target, runtime, logs_.Messages()))
                return Fail(command, "the dump could not be written");
            return std::nullopt;
        case ScriptVerb::Screenshot:
            if (const std::string refusal = RefusalOfOutput(command.target); !refusal.empty())
                return Fail(command, refusal);
            if (!input_.saveScreenshot || !input_.saveScreenshot(command.target))
                return Fail(command, "the screenshot could not be written");
            return std::nullopt;
        case ScriptVerb::ExpectActive: {
            engine::GameObject* obj = FindObject(command.target);
            if (!obj) return Fail(command, command.target + " is missing");
            // An object that is active itself but not in the hierarchy must have an inactive
            // ancestor; the message tells the two cases apart.
            if (!obj->activeInHierarchy())
                return Fail(command, command.target + (obj->activeSelf() ? " is under an inactive parent"
                                                                         : " is inactive"));
            return std::nullopt;
        }
        case ScriptVerb::ExpectInactive: {
            engine::GameObject* obj = FindObject(command.target);
            // A missing object does not pass as inactive; expect-missing covers that case.
            if (!obj) return Fail(command, command.target + " is missing");
            if (obj->activeInHierarchy()) return Fail(command, command.target + " is active");
            return std::nullopt;
        }
        case ScriptVerb::ExpectMissing:
            if (FindObject(command.target)) return Fail(command, command.target + " exists");
            return std::nullopt;
        case ScriptVerb::WaitActive:
            // Keeps a copy of the command, because a timeout is reported in a later frame, when
            // the reference passed in here is no longer valid.
            waitActive_ = WaitActive{command.target, command.seconds, 0.0f, command};
            return std::nullopt;
        case ScriptVerb::OpenWindow: {
            if (!input_.openWindow) return Fail(command, "this run opens no window by name");
            // The callback returns its error as text; empty means success.
            const std::string error = input_.openWindow(command.target, command.args);
            if (!error.empty()) return Fail(command, error);
            return std::nullopt;
        }
        case ScriptVerb::CloseWindow: {
            if (!input_.closeWindow) return Fail(command, "this run closes no window by name");
            const std::string error = input_.closeWindow(command.target);
            if (!error.empty()) return Fail(command, error);
            return std::nullopt;
        }
        case ScriptVerb::Sync:
            // Runs only once earlier input and waits are used up, so the token tells a reader that
            // those steps are done. The flush makes it visible at once.
            syncOut_ << command.target << '\n' << std::flush;
            return std::nullopt;
        case ScriptVerb::Quit:
            return 0;
    }
    return std::nullopt;
}

// Returns the status instead of ending anything itself; callers must pass it on for the script to
// stop.
int ScriptRunner::Fail(const ScriptCommand& command, const std::string& what) const {
    engine::Log::Error("input script line ", command.line, " (", command.text, ") failed: ", what);
    return kExitStepFailed;
}

// Adds one frame. The held flags are updated on queueing, not on playing, so a later Move in the
// script sees the state at the queue's end.
void ScriptRunner::QueuePointer(bool held, glm::vec2 position, int finger) {
    frames_.push_back({held, position, false, finger});
    if (finger != 0) {
        fingerHeld_[finger] = held;
        return;
    }
    held_ = held;
    position_ = position;
}

void ScriptRunner::QueueDrag(glm::vec2 from, glm::vec2 to, float seconds) {
    QueuePointer(true, from);
    // 0.5 s gives 30 steps, hence 32 frames with the press and the release. At least one step is
    // kept, so a drag of 0 s still moves to its end before letting go. The count assumes 60 frames
    // a second; at another rate the drag takes a different time.
    const int steps = std::max(1, static_cast<int>(std::lround(seconds / kNominalFrameSeconds)));
    for (int i = 1; i <= steps; ++i)
        QueuePointer(true, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    QueuePointer(false, to);
}
