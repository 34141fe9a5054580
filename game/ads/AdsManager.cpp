/*
 * Connects an ad SDK's events to two uses: an interstitial kept in stock and a rewarded video
 * shown on request. Init chooses the key, starts the SDK and then attaches the listeners. From
 * there the interstitial keeps itself going, as its events lead back to
 * LoadInterstitialButtonClicked, either at once or after a delay through RetryLater. The
 * _initialized flag gates loads and shows until Reset clears it.
 */
#include "ads/AdsManager.h"

#include "ads/SimulatedAdSdk.h"
#include "host/GameHost.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"

#ifndef KIDS_ADS_APP_KEY
#define KIDS_ADS_APP_KEY ""
#endif

namespace {
// A function-local static takes the built-in key on first use. The reference it returns is what
// lets SetDefaultAppKey replace the key for later calls.
std::string& DefaultKey() {
    static std::string key = KIDS_ADS_APP_KEY;
    return key;
}
}  // namespace

AdsManager& AdsManager::Instance() {
    return engine::RuntimeState<AdsManager>();
}

const char* AdsManager::BuildDefaultAppKey() {
    return KIDS_ADS_APP_KEY;
}

const std::string& AdsManager::DefaultAppKey() {
    return DefaultKey();
}
void AdsManager::SetDefaultAppKey(std::string key) {
    DefaultKey() = std::move(key);
}

// Accepted only until Init has succeeded, because the listeners are attached once, to the SDK of
// that moment. A refused SDK is destroyed on return, as this method owns it by then.
void AdsManager::SetSdk(std::unique_ptr<AdSdk> sdk) {
    if (_initialized) {
        engine::Log::Warning("AdsManager: the SDK is already initialised; keeping it");
        return;
    }
    _sdk = std::move(sdk);
}

AdSdk& AdsManager::Sdk() {
    if (!_sdk) _sdk = std::make_unique<SimulatedAdSdk>();
    return *_sdk;
}

// The listeners live in the SDK's own event members, so they go with it. Clearing _initialized
// lets Init run again and register on the next SDK.
void AdsManager::Reset() {
    _sdk.reset();
    _videoPlaySuccess = nullptr;
    _initialized = false;
}

void AdsManager::Init(const std::string& androidKey, const std::string&) {
    if (_initialized) {
        engine::Log::Warning("AdsManager.Init: already initialised");
        return;
    }
    const std::string& key = androidKey.empty() ? DefaultAppKey() : androidKey;
    if (key.empty()) {
        engine::Log::Error(
            "AdsManager.Init: no application key (none given, no KIDS_ADS_APP_KEY in this build)");
        return;
    }
    engine::Log::Info("AdsManager.Init: start");
    AdSdk& sdk = Sdk();
    sdk.SetClientSideCallbacks(true);
    engine::Log::Info("AdsManager: advertiser id ", sdk.AdvertiserId());
    sdk.ValidateIntegration();
    engine::Log::Info("AdsManager: SDK ", sdk.EngineVersion());
    engine::Log::Info("AdsManager: initialising the SDK");
    sdk.Init(key);
    // Must be set before RegistInterstitial, which ends by asking for the first load; that request
    // returns at once while the flag is false, and no interstitial would be fetched.
    _initialized = true;
    RegistInterstitial();
    RegistVideo();
}

void AdsManager::RegistInterstitial() {
    AdSdk& sdk = Sdk();
    // The outer call fixes the log text and returns the actual listener. Only the pointer to the
    // text is captured, so pass string literals, which live as long as the program.
    auto reload = [this](const char* event) {
        return [this, event] {
            engine::Log::Info("AdsManager: ", event);
            LoadInterstitialButtonClicked();
        };
    };
    auto retry = [this](const char* event) {
        return [this, event](const AdError& error) {
            engine::Log::Info("AdsManager: ", event, " code ", error.code, ": ", error.description);
            RetryLater();
        };
    };
    sdk.InterstitialAdReadyEvent.AddListener([] { engine::Log::Info("AdsManager: interstitial ready"); });
    sdk.InterstitialAdLoadFailedEvent.AddListener(retry("interstitial load failed"));
    sdk.InterstitialAdShowSucceededEvent.AddListener(reload("interstitial shown"));
    sdk.InterstitialAdShowFailedEvent.AddListener(retry("interstitial show failed"));
    sdk.InterstitialAdClickedEvent.AddListener(reload("interstitial clicked"));
    sdk.InterstitialAdOpenedEvent.AddListener(reload("interstitial opened"));
    sdk.InterstitialAdClosedEvent.AddListener(reload("interstitial closed"));
    LoadInterstitialButtonClicked();
}

void AdsManager::RegistVideo() {
    AdSdk& sdk = Sdk();
    auto note = [](const char* event) { return [event] { engine::Log::Info("AdsManager: ", event); }; };
    sdk.RewardedVideoAdOpenedEvent.AddListener(note("rewarded video opened"));
    sdk.RewardedVideoAdClosedEvent.AddListener(note("rewarded video closed"));
    sdk.RewardedVideoAvailabilityChangedEvent.AddListener(
        [](bool available) { engine::Log::Info("AdsManager: rewarded video available ", available); });
    sdk.RewardedVideoAdStartedEvent.AddListener(note("rewarded video started"));
    sdk.RewardedVideoAdEndedEvent.AddListener(note("rewarded video ended"));
    sdk.RewardedVideoAdRewardedEvent.AddListener([this](const AdPlacement& placement) {
        engine::Log::Info("AdsManager: reward ", placement.rewardAmount, " ", placement.rewardName);
        // The callback is kept after it runs, so a second reward event from the same video would
        // run it again. It stays until the next accepted ShowVideoAd or a Reset.
        if (_videoPlaySuccess) _videoPlaySuccess();
    });
    sdk.RewardedVideoAdShowFailedEvent.AddListener([](const AdError& error) {
        engine::Log::Info("AdsManager: rewarded video show failed code ", error.code, ": ",
                          error.description);
    });
    sdk.RewardedVideoAdClickedEvent.AddListener([](const AdPlacement& placement) {
        engine::Log::Info("AdsManager: rewarded video clicked ", placement.rewardName);
    });
}

void AdsManager::RetryLater() {
    // The retry is for the SDK that failed: one replaced or dropped (Reset) takes it along.
    GameHost::Instance().WaitForTime(
        &Sdk(), [this] { LoadInterstitialButtonClicked(); }, kRetrySeconds);
}

void AdsManager::ShowInterstitialAd() {
    engine::Log::Info("AdsManager: interstitial requested");
    if (!_initialized) {
        engine::Log::Info("AdsManager: ads are not initialised");
        return;
    }
    if (Sdk().IsInterstitialReady())
        Sdk().ShowInterstitial();
    else
        engine::Log::Info("AdsManager: no interstitial ready");
}

bool AdsManager::HasVideoAd() const {
    // Tests _sdk directly, because Sdk() is not const and would create an SDK just to answer the
    // question.
    return _initialized && _sdk && _sdk->IsRewardedVideoAvailable();
}

void AdsManager::ShowVideoAd(std::function<void()> callback) {
    engine::Log::Info("AdsManager: rewarded video requested");
    if (!HasVideoAd()) {
        engine::Log::Info("AdsManager: no rewarded video available");
        return;
    }
    // Stored before the show, so the callback is in place however soon the SDK raises its reward.
    // A request refused above leaves the earlier callback untouched.
    _videoPlaySuccess = std::move(callback);
    Sdk().ShowRewardedVideo();
}

void AdsManager::LoadInterstitialButtonClicked() {
    if (!_initialized) return;
    // One show raises several events that each ask for a load. With the simulated SDK, "opened"
    // starts the load; if it finishes before the ad is closed, the request made on closing stops
    // here.
    if (Sdk().IsInterstitialReady()) {
        engine::Log::Error("AdsManager: an interstitial is ready: ", true);
        return;
    }
    engine::Log::Info("AdsManager: loading an interstitial");
    Sdk().LoadInterstitial();
}
