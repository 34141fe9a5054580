// AdsManager: the game's only way to ads, a thin wrapper over an AdSdk. It keeps one
// interstitial loaded (a new load after every show, open, click or close; a retry 8 s after a
// failed load or show) and shows rewarded videos, running the caller's callback on each reward.
//
//   AdsManager::Instance().Init(androidKey, iosKey);     // once; the shipped game never does
//   AdsManager::Instance().ShowInterstitialAd();
//   if (AdsManager::Instance().HasVideoAd()) AdsManager::Instance().ShowVideoAd([] { ... });
//
// The SDK is the simulated one unless SetSdk gave another before Init. An empty key falls back
// to the build's default key (CMake KIDS_ADS_APP_KEY); with neither, Init refuses.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ads/AdSdk.h"

namespace engine {
class Services;
}

class AdsManager {
    friend class engine::Services;  // made once per runtime

public:
    static constexpr float kRetrySeconds = 8.0f;

    static AdsManager& Instance();

    void Init(const std::string& androidKey, const std::string& iosKey);
    bool IsInitialized() const { return _initialized; }

    void ShowInterstitialAd();
    bool HasVideoAd() const;
    void ShowVideoAd(std::function<void()> callback);
    void LoadInterstitialButtonClicked();

    void SetSdk(std::unique_ptr<AdSdk> sdk);
    AdSdk& Sdk();
    static const std::string& DefaultAppKey();
    // The key this build was made with (CMake KIDS_ADS_APP_KEY), whatever SetDefaultAppKey set since.
    static const char* BuildDefaultAppKey();
    static void SetDefaultAppKey(std::string key);
    // Drops the SDK and the stored callback (tests, a new run).
    void Reset();

private:
    AdsManager() = default;
    void RegistInterstitial();
    void RegistVideo();
    void RetryLater();

    std::unique_ptr<AdSdk> _sdk;
    std::function<void()> _videoPlaySuccess;
    bool _initialized = false;
};
