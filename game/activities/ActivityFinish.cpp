/*
 * Chains the end of an activity: a log line, the balloon, then a wait on the driver before the
 * caller's continuation. GameManager shows the balloon and opens the next activity when it can be
 * found; otherwise the balloon window is opened directly and OpenNext only logs.
 */
#include "activities/ActivityFinish.h"

#include <memory>
#include <utility>

#include "activities/UIFlyBalloonController.h"
#include "core/GameDriver.h"
#include "core/GameManager.h"
#include "engine/core/Log.h"

namespace {
GameManager* Games() {
    return GameDriver::Instance ? GameDriver::Instance->GetGameInterface<GameManager>() : nullptr;
}
}  // namespace

void ActivityFinish::Start(engine::Ref<engine::Object> owner, std::function<void()> goOn) {
    engine::Log::Error("已完成");
    auto onClose = [owner, goOn = std::move(goOn)] {
        // Looked up again when the balloon closes: without a driver by then, goOn is dropped.
        if (!GameDriver::Instance) return;
        GameDriver::Instance->WaitForTime(owner, goOn, GameManager::TIME_WAIT_TO_OPEN_NEXT);
    };
    if (GameManager* games = Games())
        games->ShowFlyBalloon(std::move(onClose));
    else
        UIFlyBalloonController::Open(std::move(onClose));  // the rotation is not running (tests, tools)
}

void ActivityFinish::OpenNext() {
    if (GameManager* games = Games())
        games->OpenNextStudyModel();
    else
        engine::Log::Error("GameManager is not running: no next activity");
}
