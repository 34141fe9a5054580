// AdSdk: what the ad wrapper (AdsManager) needs from an ad-mediation SDK: initialisation with
// an application key, one interstitial and rewarded videos, and their events. The only
// implementation here is SimulatedAdSdk; a build that ships a real SDK adapts it to this.
//
//   sdk.InterstitialAdReadyEvent.AddListener([] { ... });
//   sdk.Init("1a2b3c4d");
//   if (sdk.IsInterstitialReady()) sdk.ShowInterstitial();
//
// Events are raised on the main thread. An SDK is an engine object so that the timed steps taken
// for it (its own loads, the wrapper's retries) can name it as their owner and end with it.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/UiEvent.h"

struct AdError {
    int code = 0;
    std::string description;
};

struct AdPlacement {
    std::string name;
    std::string rewardName;
    int rewardAmount = 0;
};

class AdSdk : public engine::Object {
public:
    virtual ~AdSdk() = default;

    virtual void SetClientSideCallbacks(bool on) = 0;
    virtual std::string AdvertiserId() const = 0;
    virtual void ValidateIntegration() = 0;
    virtual std::string EngineVersion() const = 0;
    virtual void Init(const std::string& appKey) = 0;

    virtual bool IsInterstitialReady() const = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial() = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;

    engine::UiEvent<> InterstitialAdReadyEvent;
    engine::UiEvent<const AdError&> InterstitialAdLoadFailedEvent;
    engine::UiEvent<> InterstitialAdShowSucceededEvent;
    engine::UiEvent<const AdError&> InterstitialAdShowFailedEvent;
    engine::UiEvent<> InterstitialAdClickedEvent;
    engine::UiEvent<> InterstitialAdOpenedEvent;
    engine::UiEvent<> InterstitialAdClosedEvent;

    engine::UiEvent<bool> RewardedVideoAvailabilityChangedEvent;
    engine::UiEvent<> RewardedVideoAdOpenedEvent;
    engine::UiEvent<> RewardedVideoAdStartedEvent;
    engine::UiEvent<> RewardedVideoAdEndedEvent;
    engine::UiEvent<> RewardedVideoAdClosedEvent;
    engine::UiEvent<const AdPlacement&> RewardedVideoAdRewardedEvent;
    engine::UiEvent<const AdError&> RewardedVideoAdShowFailedEvent;
    engine::UiEvent<const AdPlacement&> RewardedVideoAdClickedEvent;
};
