#include "core/StartupUpdate.h"

#include <chrono>
#include <memory>
#include <utility>

#include "host/GameHost.h"
#include "engine/core/Log.h"
#include "resources/ConfigurationController.h"
#include "shell/UIMsgProtectionController.h"
#include "ui/UIMsgBoxController.h"
#include "update/VersionManager.h"

namespace {

// The boxes offered so far in this run.
int g_retriesOffered = 0;

}  // namespace

void StartupUpdate::Begin(std::function<void(const ResourceUpdater::Progress&)> onProgress,
                          std::function<void()> onReady) {
    g_retriesOffered = 0;
    UIMsgProtectionController::OnAccepted = nullptr;
    if (!ResourceUpdater::IsEnabled()) {
        if (onReady) onReady();
        return;
    }
    if (UIMsgProtectionController::WillAsk()) {
        // Not a request before the parent has said yes.
        engine::Log::Info("更新: waiting for the terms to be accepted");
        UIMsgProtectionController::OnAccepted = [] { Start(nullptr, nullptr); };
        if (onReady) onReady();
        return;
    }
    // Whichever comes first, the update's end or the deadline, lets the game go on; once.
    auto ready = std::make_shared<std::function<void()>>(std::move(onReady));
    auto goOn = [ready] {
        if (auto call = std::exchange(*ready, nullptr)) call();
    };
    const ConfigurationController* config = ConfigurationController::Instance();
    const double deadline = config ? config->UpdateDeadlineSeconds : 5.0;
    Start(std::move(onProgress), goOn);
    if (!*ready) return;  // it ended at once
    GameHost::Instance().StartRoutine(WaitForDeadline(deadline, ready, goOn));
}

engine::Routine StartupUpdate::WaitForDeadline(double seconds, std::shared_ptr<std::function<void()>> ready,
                                               std::function<void()> goOn) {
    // The child's time, as a clock on the wall tells it: a run whose frames go faster or slower
    // (headless, a slow device) keeps the same deadline.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (*ready && std::chrono::steady_clock::now() < until) co_await engine::NextFrame{};
    if (!*ready) co_return;
    engine::Log::Info("更新: the game goes on with the installed bundles; the update continues");
    goOn();
}

void StartupUpdate::Start(std::function<void(const ResourceUpdater::Progress&)> onProgress,
                          std::function<void()> onReady) {
    GameHost::Instance().StartRoutine(ResourceUpdater::Run(std::move(onProgress), std::move(onReady),
                                                           ResourceUpdater::Limits::FromSettings(),
                                                           &StartupUpdate::OnNetworkLost));
}

void StartupUpdate::OnNetworkLost() {
    if (g_retriesOffered >= kRetriesOffered) {
        engine::Log::Warning("更新: the server is still gone; the update waits for the next start");
        return;
    }
    ++g_retriesOffered;
    UIMsgBoxController::Open(VersionManager::NetworkErrorText, "ok", false, [] { Start(nullptr, nullptr); });
}
