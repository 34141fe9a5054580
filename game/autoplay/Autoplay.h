// Autoplay: plays the game as a child who always knows the answer, through the pointer alone:
// accepts the consent popup, closes any prompt or page in the way, presses start, and in every
// activity makes the right move its strategy names, at a child's pace; during the balloon reward
// it may pop a balloon or two. It reads the game's state and never calls a handler.
//
//   Autoplay play(pointer, {.cycles = 2, .seed = 7});
//   co_await play.Run();          // a routine on some host behaviour
//   if (play.failed()) ...        // an activity (or the way to one) made no progress in time
//
// Each finish is logged ("autoplay: UIDuck finished at 123.4 s"), and NoteScreen, called once a frame,
// logs the frame from which each activity, the reward or the main screen is on screen
// ("autoplay: UIDuck on screen from frame 7410 at 123.4 s"), so that frame times can be split by
// screen. With `cycles` set, Run ends once
// every activity has been finished that many times (a rotation is all seven) and the next activity
// has opened. After someone else played part of a rotation, that takes more than 7 x cycles plays.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "autoplay/ActivityStrategy.h"
#include "autoplay/AutoPointer.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "ui/UIWindow.h"

class Autoplay {
public:
    struct Settings {
        int cycles = 0;  // 0: play on for ever
        std::uint32_t seed = 1;
        // Longer than any activity with its reward; past it the run counts as stuck.
        float stuckSeconds = 120.0f;
    };

    Autoplay(AutoPointer& pointer, Settings settings);

    engine::Routine Run();
    bool failed() const { return _failed; }
    // Rotations done: the fewest times any one activity was finished.
    int rotations() const;
    // Logs a change of what is on screen (the reward, an activity, the main screen, other).
    void NoteScreen();

private:
    engine::Routine Step();
    engine::Routine PlayActivity();
    engine::Routine PlayMove(AutoMove move);
    engine::Routine TapObject(engine::Ref<engine::GameObject> obj);
    engine::Routine BalloonStep(engine::Ref<UIWindow> balloon);
    engine::Routine Pause(float minSeconds, float maxSeconds);

    void TrackActivity();
    void MarkFinished();
    bool Stuck();
    float Uniform(float min, float max);

    AutoPointer& _pointer;
    Settings _settings;
    std::mt19937 _rng;

    engine::Ref<UIWindow> _activity;
    std::string _activityName;
    std::unique_ptr<ActivityStrategy> _strategy;
    bool _activityDone = false;
    std::map<std::string, int, std::less<>> _finished;
    double _lastProgress = 0.0;
    double _lastFinishAt = 0.0;
    bool _failed = false;

    std::string _onScreen;

    engine::Ref<UIWindow> _balloon;
    int _popsLeft = 0;
    double _nextPopAt = 0.0;
};
