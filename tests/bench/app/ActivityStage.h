// ActivityStage: one headless game on the real built content, set up with the test support's steps
// as the activity test fixtures are (packaged bundles in a fresh download folder, every table
// loaded as the loading window loads them, the start scene with a quiet driver and the rotation
// module, recorded audio), on which one activity at a time is opened and left idle.
//
//   ActivityStage stage;                         // needs the `content` target built
//   if (stage.Open("UIDuck")) stage.runtime().Frame(engine::testing::Host::kFrameSeconds);
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/testing/Host.h"

class ActivityStage {
public:
    // The reward window, timed with the activities.
    static constexpr const char* kReward = "UIFlyBalloon";
    // The rotation's seven activities (GameManager::ActivityWindows), then the reward.
    static std::vector<std::string> Windows();

    ActivityStage();
    ~ActivityStage();
    ActivityStage(const ActivityStage&) = delete;
    ActivityStage& operator=(const ActivityStage&) = delete;

    // False when the built content could not be copied into the data folder.
    bool ready() const { return ready_; }
    // Closes the open activity and opens `window`, then runs `settleSeconds` of frames so that its
    // entrance tweens are over; false when the window is not there afterwards.
    bool Open(std::string_view window, float settleSeconds = 2.0f);
    // The open activity still stands (an idle activity must not close itself).
    bool IsOpen() const;
    const std::string& current() const { return current_; }

    engine::Runtime& runtime() const { return host_.runtime(); }
    engine::testing::Host& host() { return host_; }

private:
    engine::testing::Host host_;
    std::string current_;
    bool ready_ = false;
};
