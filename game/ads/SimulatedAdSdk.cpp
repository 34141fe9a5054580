#include "ads/SimulatedAdSdk.h"

#include "ads/UIAdPlaceholderController.h"
#include "core/GameDriver.h"
#include "engine/core/Log.h"

SimulatedAdSdk::SimulatedAdSdk() : _self(std::make_shared<SimulatedAdSdk*>(this)) {}

void SimulatedAdSdk::ValidateIntegration() {
    engine::Log::Info("SimulatedAdSdk: integration valid (simulated, no network)");
}

void SimulatedAdSdk::Init(const std::string& appKey) {
    _appKey = appKey;
    _initialised = true;
    LoadVideo();
}

void SimulatedAdSdk::After(float seconds, std::function<void(SimulatedAdSdk&)> step) {
    if (!GameDriver::Instance) {
        engine::Log::Error("SimulatedAdSdk: no driver to wait on");
        return;
    }
    GameDriver::Instance->WaitForTime(
        GameDriver::Instance,
        [weak = std::weak_ptr<SimulatedAdSdk*>(_self), step = std::move(step)] {
            if (auto self = weak.lock()) step(**self);
        },
        seconds);
}

void SimulatedAdSdk::LoadInterstitial() {
    ++_loadRequests;
    if (!_initialised || _interstitialReady || _interstitialLoading) return;
    _interstitialLoading = true;
    After(loadDelay, [](SimulatedAdSdk& sdk) {
        sdk._interstitialLoading = false;
        if (sdk.failLoads > 0) {
            --sdk.failLoads;
            sdk.InterstitialAdLoadFailedEvent.Invoke(AdError{kNoFillCode, "simulated: no fill"});
            return;
        }
        sdk._interstitialReady = true;
        sdk.InterstitialAdReadyEvent.Invoke();
    });
}

void SimulatedAdSdk::ShowInterstitial() {
    if (!_interstitialReady) {
        InterstitialAdShowFailedEvent.Invoke(AdError{kNoFillCode, "simulated: no interstitial loaded"});
        return;
    }
    _interstitialReady = false;
    UIAdPlaceholderController::Open("插屏广告（模拟）", [weak = std::weak_ptr<SimulatedAdSdk*>(_self)] {
        if (auto self = weak.lock()) (*self)->InterstitialAdClosedEvent.Invoke();
    });
    InterstitialAdOpenedEvent.Invoke();
    InterstitialAdShowSucceededEvent.Invoke();
}

void SimulatedAdSdk::LoadVideo() {
    After(loadDelay, [](SimulatedAdSdk& sdk) {
        if (sdk._videoAvailable) return;
        sdk._videoAvailable = true;
        sdk.RewardedVideoAvailabilityChangedEvent.Invoke(true);
    });
}

void SimulatedAdSdk::ShowRewardedVideo() {
    if (!_videoAvailable || failVideoShows > 0) {
        if (failVideoShows > 0) --failVideoShows;
        RewardedVideoAdShowFailedEvent.Invoke(AdError{kNoFillCode, "simulated: no video to show"});
        return;
    }
    _videoAvailable = false;
    RewardedVideoAvailabilityChangedEvent.Invoke(false);
    UIAdPlaceholderController::Open("激励视频（模拟）", [weak = std::weak_ptr<SimulatedAdSdk*>(_self)] {
        auto self = weak.lock();
        if (!self) return;
        SimulatedAdSdk& sdk = **self;
        sdk.RewardedVideoAdEndedEvent.Invoke();
        sdk.RewardedVideoAdRewardedEvent.Invoke(AdPlacement{"DefaultRewardedVideo", "奖励", 1});
        sdk.RewardedVideoAdClosedEvent.Invoke();
        sdk.LoadVideo();
    });
    RewardedVideoAdOpenedEvent.Invoke();
    RewardedVideoAdStartedEvent.Invoke();
}
