// StartupUpdate: the start-up update as the child meets it. The loading window asks for it once the
// installed bundles are checked; the game goes on (`onReady`) when the update has ended or when its
// deadline ("UpdateDeadlineSeconds" of the clock on the wall) has passed, whichever comes first, and the update
// then carries on behind the game. Before the parent has accepted the terms nothing is asked of the
// server: the update waits for the acceptance and runs behind the main screen. When the server
// stops answering part-way, the message box offers to try again (a few times a run).
//
//   StartupUpdate::Begin(engine::WeakCall(this, &UILoadingController::ShowUpdateProgress),
//                        engine::WeakCall(this, &UILoadingController::FinishLoading));
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Routine.h"

#include "update/ResourceUpdater.h"

class StartupUpdate {
public:
    // The boxes offered in one run, after which the game only logs.
    static constexpr int kRetriesOffered = 3;

    static void Begin(std::function<void(const ResourceUpdater::Progress&)> onProgress,
                      std::function<void()> onReady);

private:
    // The update itself, in the background; `onReady` (when set) once it ends.
    static void Start(std::function<void(const ResourceUpdater::Progress&)> onProgress,
                      std::function<void()> onReady);
    static void OnNetworkLost();
    static engine::Routine WaitForDeadline(double seconds, std::shared_ptr<std::function<void()>> ready,
                                           std::function<void()> goOn);
};
