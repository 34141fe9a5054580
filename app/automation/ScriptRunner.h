// ScriptRunner: plays an input script against the running game, between frames. Before each
// frame it sets the pointer for that frame (as a finger would: pressed, moved, lifted), or runs
// the commands that take no frame (dump, screenshot, expectations, sync) until one needs frames.
//
//   ScriptRunner script(std::move(feed), input, logs);
//   for (;;) {
//       if (auto status = script.BeforeFrame(runtime)) return *status;   // script over or failed
//       runtime.Frame(dt);
//       script.AfterFrame(dt);
//   }
//
// `wait` counts frame time (unscaled), so a paused game still moves on. A tap is a press on one
// frame and the release on the next; drags move through one point a frame (at 60 frames a second).
#pragma once

#include <deque>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/automation/ScriptFeed.h"
#include "engine/core/Log.h"

namespace engine {
class Runtime;
}

// What the script does to the platform.
struct ScriptInput {
    std::function<void(bool held, glm::vec2 screenPosition)> setPointer;
    std::function<void()> pressBack;
    std::function<bool(const std::string& path)> saveScreenshot;
    // The game's windows by name: empty on success, else what went wrong.
    std::function<std::string(const std::string& name, const std::vector<std::string>& args)> openWindow;
    std::function<std::string(const std::string& name)> closeWindow;
    // Why a file may not be written as a dump or a screenshot (empty: it may).
    std::function<std::string(const std::string& path)> refuseOutput;
    // Fingers 1 to 9 beside the pointer; none: the script's fingers other than 0 do nothing.
    std::function<void(int finger, bool held, glm::vec2 screenPosition)> setFinger;
};

class ScriptRunner {
public:
    static constexpr int kExitBadScript = 2;
    static constexpr int kExitStepFailed = 3;
    static constexpr float kObjectDragSeconds = 0.4f;

    // `logs` (the log since start, for dumps) and `syncOut` must outlive the runner.
    ScriptRunner(std::unique_ptr<ScriptFeed> feed, ScriptInput input, const engine::LogCapture& logs,
                 std::ostream& syncOut);

    // Nothing: run the next frame. A value: the run ends with this exit status (0 at the end of
    // the script or on `quit`, 2 for a bad line read from a stream, 3 for a failed step).
    std::optional<int> BeforeFrame(engine::Runtime& runtime);
    void AfterFrame(float deltaSeconds);
    // No frames are left to run for the commands taken so far (no input, wait or wait-active).
    bool Idle() const;

private:
    struct FrameInput {
        std::optional<bool> held;  // none: the pointer stays as it is
        glm::vec2 position{0.0f};
        bool back = false;
        int finger = 0;
    };
    struct WaitActive {
        std::string path;
        double limit = 0.0;
        double elapsed = 0.0;
        ScriptCommand command;
    };

    // A value ends the run.
    std::optional<int> Execute(const ScriptCommand& command, engine::Runtime& runtime);
    int Fail(const ScriptCommand& command, const std::string& what) const;
    std::string RefusalOfOutput(const std::string& path) const {
        return input_.refuseOutput ? input_.refuseOutput(path) : std::string();
    }
    void QueuePointer(bool held, glm::vec2 position, int finger = 0);
    void QueueDrag(glm::vec2 from, glm::vec2 to, float seconds);

    std::unique_ptr<ScriptFeed> feed_;
    ScriptInput input_;
    const engine::LogCapture& logs_;
    std::ostream& syncOut_;
    std::deque<FrameInput> frames_;
    // double: long waits subtract many small frame times without drifting
    double waitLeft_ = 0.0;
    std::optional<WaitActive> waitActive_;
    enum class FrameKind { Input, Wait, WaitActive } lastFrame_ = FrameKind::Input;
    bool held_ = false;
    glm::vec2 position_{0.0f};
    std::map<int, bool> fingerHeld_;
};
