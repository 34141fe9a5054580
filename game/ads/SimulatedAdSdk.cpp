/*
 * Imitates an ad SDK with timers and a placeholder window. Each ad kind has a readiness flag that
 * a delayed load sets and a show clears, and the base class's events report the changes. Videos
 * reload by themselves after closing, while interstitials wait for the caller to ask again.
 */
#include "ads/SimulatedAdSdk.h"

#include "ads/UIAdPlaceholderController.h"
#include "host/GameHost.h"
#include "engine/core/Log.h"
#include "engine/core/WeakCall.h"

void SimulatedAdSdk::ValidateIntegration() {
    engine::Log::Info("SimulatedAdSdk: integration valid (simulated, no network)");
}

void SimulatedAdSdk::Init(const std::string& appKey) {
    _appKey = appKey;
    _initialised = true;
    LoadVideo();
}

void SimulatedAdSdk::After(float seconds, std::function<void()> step) {
    GameHost::Instance().WaitForTime(this, std::move(step), seconds);
}

void SimulatedAdSdk::LoadInterstitial() {
    // Counted before the checks, so loadRequests() includes requests that are then ignored.
    ++_loadRequests;
    if (!_initialised || _interstitialReady || _interstitialLoading) return;
    _interstitialLoading = true;
    After(loadDelay, [this] { OnInterstitialLoaded(); });
}

void SimulatedAdSdk::OnInterstitialLoaded() {
    // Cleared before the events, so a listener that asks for another load from inside one is not
    // ignored as a duplicate.
    _interstitialLoading = false;
    // With failLoads at 2 and the wrapper's 8 s retry, loads end at 1 s (fails), 10 s (fails) and
    // 19 s (ready), counted from the first request.
    if (failLoads > 0) {
        --failLoads;
        InterstitialAdLoadFailedEvent.Invoke(AdError{kNoFillCode, "simulated: no fill"});
        return;
    }
    _interstitialReady = true;
    InterstitialAdReadyEvent.Invoke();
}

void SimulatedAdSdk::ShowInterstitial() {
    if (!_interstitialReady) {
        InterstitialAdShowFailedEvent.Invoke(AdError{kNoFillCode, "simulated: no interstitial loaded"});
        return;
    }
    // The ad is used up before "opened" is raised, since the wrapper answers that event by asking
    // for the next load, which is ignored while one is still ready.
    _interstitialReady = false;
    UIAdPlaceholderController::Open("插屏广告（模拟）",
                                    engine::WeakCall(this, &SimulatedAdSdk::OnInterstitialClosed));
    InterstitialAdOpenedEvent.Invoke();
    InterstitialAdShowSucceededEvent.Invoke();
}

void SimulatedAdSdk::LoadVideo() {
    After(loadDelay, [this] { OnVideoLoaded(); });
}

void SimulatedAdSdk::OnVideoLoaded() {
    if (_videoAvailable) return;
    _videoAvailable = true;
    RewardedVideoAvailabilityChangedEvent.Invoke(true);
}

void SimulatedAdSdk::ShowRewardedVideo() {
    if (!_videoAvailable || failVideoShows > 0) {
        if (failVideoShows > 0) --failVideoShows;
        RewardedVideoAdShowFailedEvent.Invoke(AdError{kNoFillCode, "simulated: no video to show"});
        return;
    }
    _videoAvailable = false;
    RewardedVideoAvailabilityChangedEvent.Invoke(false);
    UIAdPlaceholderController::Open("激励视频（模拟）",
                                    engine::WeakCall(this, &SimulatedAdSdk::OnVideoClosed));
    RewardedVideoAdOpenedEvent.Invoke();
    RewardedVideoAdStartedEvent.Invoke();
}

void SimulatedAdSdk::OnInterstitialClosed() {
    InterstitialAdClosedEvent.Invoke();
}

// The reward comes between "ended" and "closed", so a listener for the close finds it already
// granted.
void SimulatedAdSdk::OnVideoClosed() {
    RewardedVideoAdEndedEvent.Invoke();
    RewardedVideoAdRewardedEvent.Invoke(AdPlacement{"DefaultRewardedVideo", "奖励", 1});
    RewardedVideoAdClosedEvent.Invoke();
    LoadVideo();
}
