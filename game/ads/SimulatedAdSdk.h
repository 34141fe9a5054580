// SimulatedAdSdk: an ad SDK of our own for trying the ad wrapper: no network, nothing collected.
// Ads "load" after loadDelay seconds of game time (on the driver's timer); a shown ad is the
// full-screen placeholder window "UIAdPlaceholder" with a close button. A rewarded video grants
// its reward when its placeholder is closed, and the next video loads after loadDelay.
//
//   auto sdk = std::make_unique<SimulatedAdSdk>();
//   sdk->failLoads = 2;                 // the next two interstitial loads fail
//   AdsManager::Instance().SetSdk(std::move(sdk));
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ads/AdSdk.h"

class SimulatedAdSdk : public AdSdk {
public:
    static constexpr int kNoFillCode = 509;

    float loadDelay = 1.0f;
    int failLoads = 0;       // interstitial loads that fail before the next one succeeds
    int failVideoShows = 0;  // rewarded-video shows that fail

    void SetClientSideCallbacks(bool on) override { clientSideCallbacks = on; }
    std::string AdvertiserId() const override { return "00000000-0000-0000-0000-000000000000"; }
    void ValidateIntegration() override;
    std::string EngineVersion() const override { return "simulated 1.0"; }
    void Init(const std::string& appKey) override;

    bool IsInterstitialReady() const override { return _interstitialReady; }
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() const override { return _videoAvailable; }
    void ShowRewardedVideo() override;

    bool clientSideCallbacks = false;
    const std::string& appKey() const { return _appKey; }
    int loadRequests() const { return _loadRequests; }

private:
    // Runs `step` after `seconds` unless this SDK is gone by then.
    void After(float seconds, std::function<void()> step);
    void LoadVideo();
    void OnInterstitialLoaded();
    void OnVideoLoaded();
    void OnInterstitialClosed();
    void OnVideoClosed();

    std::string _appKey;
    bool _initialised = false;
    bool _interstitialReady = false;
    bool _interstitialLoading = false;
    bool _videoAvailable = false;
    int _loadRequests = 0;
};
