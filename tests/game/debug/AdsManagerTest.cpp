/*
 * Checks AdsManager against two replaceable SDKs: a fake whose state and events the test drives by
 * hand, and the simulated one, which loads over time and opens a placeholder window. A test
 * installs the SDK first and calls Init afterwards, since Init passes the key on and starts the
 * first interstitial load. From then on results come back as SDK events, and stepping the host's
 * clock lets loads, retries and window closes happen. The manager and its default key outlive a
 * test, so tests that change the key put it back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DebugFixture.h"
#include "ads/AdsManager.h"
#include "ads/SimulatedAdSdk.h"
#include "engine/core/Time.h"
#include "ui/UIManager.h"

namespace {

// An SDK whose answers and events the test sets by hand.
class FakeSdk : public AdSdk {
public:
    void SetClientSideCallbacks(bool) override {}
    std::string AdvertiserId() const override { return "fake"; }
    void ValidateIntegration() override {}
    std::string EngineVersion() const override { return "fake"; }
    void Init(const std::string& appKey) override { initKeys.push_back(appKey); }
    bool IsInterstitialReady() const override { return interstitialReady; }
    // Stores the engine time of each load, so a test can check both how many loads there were and
    // how far apart they came.
    void LoadInterstitial() override { loadTimes.push_back(engine::Time::time()); }
    void ShowInterstitial() override {}
    bool IsRewardedVideoAvailable() const override { return videoAvailable; }
    void ShowRewardedVideo() override { ++videoShows; }

    std::vector<std::string> initKeys;
    std::vector<float> loadTimes;
    bool interstitialReady = false;
    bool videoAvailable = false;
    int videoShows = 0;
};

class AdsManagerTest : public DebugFixture {
protected:
    // The manager takes ownership, so the reference is taken before the move empties the pointer.
    // It is valid only until the manager drops this SDK.
    FakeSdk& UseFake() {
        auto sdk = std::make_unique<FakeSdk>();
        FakeSdk& raw = *sdk;
        ads_.SetSdk(std::move(sdk));
        return raw;
    }
    SimulatedAdSdk& UseSimulated() {
        auto sdk = std::make_unique<SimulatedAdSdk>();
        SimulatedAdSdk& raw = *sdk;
        ads_.SetSdk(std::move(sdk));
        return raw;
    }
    // Raises the reward event directly, whether or not a video was started. The placement's
    // contents don't matter here, as tests look only at which callback runs.
    void Reward(FakeSdk& sdk) { sdk.RewardedVideoAdRewardedEvent.Invoke(AdPlacement{"p", "coin", 1}); }

    AdsManager& ads_ = AdsManager::Instance();
};

TEST_F(AdsManagerTest, AnEmptyKeyFallsBackToTheBuildsDefaultAndNoKeyRefuses) {
    struct Case {
        const char* given;
        const char* buildDefault;
        const char* used;  // null: not initialised
    };
    // The cases cover a given key that is empty, a given key that beats the default, and no key
    // from either source.
    for (const Case& c : {Case{"", "0a1b2c3d", "0a1b2c3d"}, Case{"9f8e7d6c", "0a1b2c3d", "9f8e7d6c"},
                          Case{"", "", nullptr}}) {
        // Forgets the previous case; otherwise IsInitialized could still be true from it when the
        // last case expects false.
        ads_.Reset();
        AdsManager::SetDefaultAppKey(c.buildDefault);
        FakeSdk& sdk = UseFake();
        // The second key must not turn up in initKeys, whichever case runs.
        ads_.Init(c.given, "ios-ignored");
        EXPECT_EQ(ads_.IsInitialized(), c.used != nullptr) << c.given;
        if (c.used)
            EXPECT_EQ(sdk.initKeys, std::vector<std::string>{c.used});
        else
            EXPECT_TRUE(sdk.initKeys.empty());
    }
    // The default key is static state and would otherwise carry over into later tests.
    AdsManager::SetDefaultAppKey("");
}

TEST_F(AdsManagerTest, TheBuildHasADefaultKeyOfEightHexDigitsThatInitUses) {
    const std::string key = AdsManager::BuildDefaultAppKey();
    EXPECT_EQ(key.size(), 8u);
    // npos means that no character falls outside the hex digits; either letter case passes.
    EXPECT_EQ(key.find_first_not_of("0123456789abcdefABCDEF"), std::string::npos) << key;
    AdsManager::SetDefaultAppKey(key);
    FakeSdk& sdk = UseFake();
    ads_.Init("", "");
    EXPECT_TRUE(ads_.IsInitialized());
    EXPECT_EQ(sdk.initKeys, std::vector<std::string>{key});
    AdsManager::SetDefaultAppKey("");
}

TEST_F(AdsManagerTest, EveryFailedLoadIsRetriedEightSecondsLater) {
    AdsManager::SetDefaultAppKey("0a1b2c3d");
    FakeSdk& sdk = UseFake();
    ads_.Init("", "");
    ASSERT_EQ(sdk.loadTimes.size(), 1u);  // the first load comes with Init
    const float start = sdk.loadTimes[0];
    sdk.InterstitialAdLoadFailedEvent.Invoke(AdError{1, "no fill"});
    // 7.9 s is just short of the 8 s wait, and the 0.2 s that follow bring the total to 8.1 s, so
    // the retry must fall between the two checks.
    host_.StepSeconds(7.9f);
    EXPECT_EQ(sdk.loadTimes.size(), 1u);
    host_.StepSeconds(0.2f);
    ASSERT_EQ(sdk.loadTimes.size(), 2u);
    // The tolerance allows for the retry running on the first frame after the 8 s are over, not
    // exactly on them.
    EXPECT_NEAR(sdk.loadTimes[1] - start, 8.0f, 0.05f);
    // A failed show leads to a new load after the same wait as a failed load, which makes the
    // third one.
    sdk.InterstitialAdShowFailedEvent.Invoke(AdError{2, "show failed"});
    host_.StepSeconds(8.1f);
    EXPECT_EQ(sdk.loadTimes.size(), 3u);
    // A request while one is ready only logs.
    sdk.interstitialReady = true;
    ads_.LoadInterstitialButtonClicked();
    EXPECT_EQ(sdk.loadTimes.size(), 3u);
    AdsManager::SetDefaultAppKey("");
}

TEST_F(AdsManagerTest, VideoCallbacksFollowTheLastStartedVideo) {
    FakeSdk& sdk = UseFake();
    ads_.Init("0a1b2c3d", "");
    std::vector<char> calls;
    ads_.ShowVideoAd([&] { calls.push_back('X'); });  // none available: neither stored nor called
    EXPECT_EQ(sdk.videoShows, 0);
    Reward(sdk);
    EXPECT_TRUE(calls.empty());

    sdk.videoAvailable = true;
    ads_.ShowVideoAd([&] { calls.push_back('A'); });
    Reward(sdk);
    ads_.ShowVideoAd([&] { calls.push_back('B'); });
    Reward(sdk);
    // B replaced A when the second video started; if callbacks piled up, the second reward would
    // have called A again.
    EXPECT_EQ(calls, (std::vector<char>{'A', 'B'}));
    // A failed show leaves the stored callback; a later reward still reaches it.
    sdk.RewardedVideoAdShowFailedEvent.Invoke(AdError{3, "failed"});
    EXPECT_EQ(calls.size(), 2u);
    Reward(sdk);
    EXPECT_EQ(calls, (std::vector<char>{'A', 'B', 'B'}));
}

TEST_F(AdsManagerTest, SimulatedInterstitialIsShownInGameAndReloadedAfterEveryShow) {
    SimulatedAdSdk& sdk = UseSimulated();
    // Has to be set before Init, because Init already starts the load that should fail.
    sdk.failLoads = 1;
    ads_.Init("0a1b2c3d", "");
    host_.StepSeconds(1.1f);  // the first load fails ...
    EXPECT_FALSE(sdk.IsInterstitialReady());
    host_.StepSeconds(8.0f);  // ... and the retry 8 s later loads
    // The failure comes within 1.1 s, so the retry starts by 9.1 s and its load is done by 10.2 s,
    // the time reached here.
    host_.StepSeconds(1.1f);
    ASSERT_TRUE(sdk.IsInterstitialReady());

    // Two rounds, because a single one would not show that a reload also follows a show of a
    // reloaded ad.
    for (int show = 0; show < 2; ++show) {
        ads_.ShowInterstitialAd();
        ASSERT_TRUE(Window("UIAdPlaceholder")) << show;
        EXPECT_FALSE(sdk.IsInterstitialReady());
        Tap("UIAdPlaceholder/BtnClose");
        host_.Step();
        EXPECT_FALSE(Window("UIAdPlaceholder"));
        host_.StepSeconds(1.1f);
        EXPECT_TRUE(sdk.IsInterstitialReady()) << "reloaded after show " << show;
    }
}

TEST_F(AdsManagerTest, SimulatedRewardedVideoGrantsItsRewardOnce) {
    SimulatedAdSdk& sdk = UseSimulated();
    ads_.Init("0a1b2c3d", "");
    EXPECT_FALSE(ads_.HasVideoAd());
    host_.StepSeconds(1.1f);
    ASSERT_TRUE(ads_.HasVideoAd());
    int rewards = 0;
    ads_.ShowVideoAd([&rewards] { ++rewards; });
    EXPECT_FALSE(ads_.HasVideoAd());
    ASSERT_TRUE(Window("UIAdPlaceholder"));
    // Opening the video grants nothing yet; the reward comes only after the placeholder is closed.
    EXPECT_EQ(rewards, 0);
    Tap("UIAdPlaceholder/BtnClose");
    host_.StepSeconds(2.0f);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(ads_.HasVideoAd());  // the next video loaded
    EXPECT_TRUE(sdk.clientSideCallbacks);
}

// The simulated SDK's loads, the wrapper's retry and the open placeholder's close belong to the
// SDK: once it is dropped none of them runs.
TEST_F(AdsManagerTest, ADroppedSdkTakesItsTimedStepsAndItsPlaceholderAlong) {
    SimulatedAdSdk& simulated = UseSimulated();
    simulated.failLoads = 1;
    ads_.Init("0a1b2c3d", "");
    host_.StepSeconds(1.1f);  // the interstitial failed and waits for its retry; a video loaded
    ASSERT_TRUE(ads_.HasVideoAd());
    ads_.ShowVideoAd([] { ADD_FAILURE() << "a reward from a dropped SDK"; });
    ASSERT_TRUE(Window("UIAdPlaceholder"));

    // Drops the simulated SDK, so the reference to it must not be used from here on. Its
    // placeholder window is still open at this point.
    ads_.Reset();
    FakeSdk& fake = UseFake();
    ads_.Init("0a1b2c3d", "");
    ASSERT_EQ(fake.loadTimes.size(), 1u);
    Tap("UIAdPlaceholder/BtnClose");
    // Longer than the 8 s retry wait, so a timer left over from the dropped SDK would show up as a
    // second load in the fake.
    host_.StepSeconds(9.0f);
    EXPECT_FALSE(Window("UIAdPlaceholder"));
    EXPECT_EQ(fake.loadTimes.size(), 1u);  // no retry for the SDK that failed
    EXPECT_EQ(ErrorsContaining(""), 0);
}

}  // namespace
