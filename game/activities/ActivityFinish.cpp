/*
 * Plays the end of an activity: the balloon reward first, then a wait, then the activity's own
 * go-on callback. The reward and the step to the next activity both go through the running
 * rotation, and each has a path for when there is none.
 */
#include "activities/ActivityFinish.h"

#include <memory>
#include <utility>

#include "activities/UIFlyBalloonController.h"
#include "host/GameHost.h"
#include "activities/ActivityRotation.h"
#include "engine/core/Log.h"

void ActivityFinish::Start(engine::Ref<engine::Object> owner, std::function<void()> goOn) {
    engine::Log::Error("已完成");
    // The wait is started by the closing of the reward, so time spent in the reward window doesn't
    // count towards it.
    auto onClose = [owner, goOn = std::move(goOn)] {
        GameHost::Instance().WaitForTime(owner, goOn, ActivityRotation::TIME_WAIT_TO_OPEN_NEXT);
    };
    if (ActivityRotation* games = ActivityRotation::Running())
        games->ShowFlyBalloon(std::move(onClose));
    else
        UIFlyBalloonController::Open(std::move(onClose));  // the rotation is not running (tests, tools)
}

void ActivityFinish::OpenNext() {
    if (ActivityRotation* games = ActivityRotation::Running())
        games->OpenNextStudyModel();
    else
        engine::Log::Error("the rotation is not running: no next activity");
}
