/*
 * Runs the GM commands the way the console would, by description and input text, and checks what
 * they do to windows, developer hooks, audio, activities and ads. Refused input shows only in the
 * log, so those checks count messages by level and by part of their text. The counts run over a
 * whole test, so each expected number is a total up to that point.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DebugFixture.h"
#include "ads/AdsManager.h"
#include "audio/AudioManager.h"
#include "core/GameManager.h"
#include "debug/DevHooks.h"
#include "debug/GmCommands.h"
#include "ui/UIManager.h"
#include "host/GameHost.h"

namespace {

class GmCommandsTest : public DebugFixture {
protected:
    // Runs the command whose description starts with `des`.
    void Run(const std::string& des, const std::string& input = {}) {
        // rfind with position 0 can match only at the start, which makes this a prefix test. The
        // first match wins, so a prefix shared by two commands would run the earlier one.
        for (const DebugManager::GmData& gm : GmCommands::All())
            if (gm.Des.rfind(des, 0) == 0) return gm.Recall(input);
        ADD_FAILURE() << "no GM command " << des;
    }
    int Logged(engine::LogLevel level, const char* needle) { return host_.logs().Count(level, needle); }
};

TEST_F(GmCommandsTest, OpensAnyWindowByName) {
    Run("打开窗口", "UIExit");
    EXPECT_TRUE(Window("UIExit"));
    Run("打开学习卡片");
    EXPECT_TRUE(Window("UIStudy"));
    Run("打开窗口", "UIRateUs ftp://example.org");  // the window's own command checks its argument
    EXPECT_EQ(Logged(engine::LogLevel::Error, "is not an http, https or market address"), 1);
    Run("打开窗口", "");
    EXPECT_EQ(Logged(engine::LogLevel::Error, "give a window name"), 1);
    // A path is turned down as a name, with a different message from the one for a proper name
    // that has no window behind it.
    Run("打开窗口", "../../Settings/ConfigurationController");
    EXPECT_EQ(Logged(engine::LogLevel::Error, "is not a window name"), 1);
    Run("打开窗口", "UINoSuchWindow");
    EXPECT_EQ(Logged(engine::LogLevel::Error, "UINoSuchWindow could not be opened"), 1);
}

TEST_F(GmCommandsTest, HooksSayWhenTheyAreNotInThisBuildAndRunWhenRegistered) {
    // The address is acceptable here, so the warning can only come from the missing hook.
    Run("资源更新", "http://127.0.0.1:8000/");
    Run("特效展示");
    EXPECT_EQ(Logged(engine::LogLevel::Warning, "resource update is not available in this build"), 1);
    EXPECT_EQ(Logged(engine::LogLevel::Warning, "effects gallery is not available in this build"), 1);

    std::string server;
    bool gallery = false;
    // Both hooks hold references to locals of this test; the fixture's destructor takes them out
    // before another test could call them.
    DevHooks::SetResourceUpdate([&server](const std::string& url) { server = url; });
    DevHooks::SetGallery([&gallery] { gallery = true; });
    Run("资源更新", "ftp://example.org/");  // not an HTTP address: refused before the hook
    EXPECT_EQ(server, "");
    Run("资源更新", "http://127.0.0.1:8000/");
    Run("特效展示");
    EXPECT_EQ(server, "http://127.0.0.1:8000/");
    EXPECT_TRUE(gallery);
}

TEST_F(GmCommandsTest, SwitchesAndVolumesReachTheAudioManager) {
    AudioManager::Instance().Init();
    Run("音乐开关", "0");
    Run("音效开关", "0");
    EXPECT_FALSE(AudioManager::Instance().GetMusicState());
    EXPECT_FALSE(AudioManager::Instance().GetSoundState());
    Run("音乐开关", "1");
    EXPECT_TRUE(AudioManager::Instance().GetMusicState());
    // Neither input is forced into range: "maybe" is no switch value and 1.5 lies above the top
    // volume of 1, so each logs one error.
    Run("音乐开关", "maybe");
    Run("音效音量", "1.5");
    EXPECT_EQ(Logged(engine::LogLevel::Error, "a switch takes 1 or 0"), 1);
    EXPECT_EQ(Logged(engine::LogLevel::Error, "a volume is a number from 0 to 1"), 1);
}

TEST_F(GmCommandsTest, ActivitiesStartByNameAndFinishIntoTheBalloonReward) {
    // Run before the GameManager module exists: the command must report that no activity is
    // running, and not complain about the rotation.
    Run("完成当前活动");
    EXPECT_EQ(Logged(engine::LogLevel::Error, "the activity rotation is not running"), 0);
    EXPECT_GE(Logged(engine::LogLevel::Error, "no activity is running"), 1);

    // From here on activities can be started by window name.
    GameHost::Instance().AddModule(std::make_shared<GameManager>());
    Run("开始活动", "UIDuck");
    EXPECT_TRUE(Window("UIDuck"));
    Run("开始活动", "UINotAnActivity");
    EXPECT_EQ(Logged(engine::LogLevel::Error, "UINotAnActivity is not an activity"), 1);
    Run("完成当前活动");
    EXPECT_TRUE(Window("UIFlyBalloon"));
    // 10 s plus 0.6 s is 10.6 s, so 11 s leaves 0.4 s to spare.
    host_.StepSeconds(11.0f);  // the balloon's 10 s, then the 0.6 s hand-over
    EXPECT_FALSE(Window("UIDuck"));
    EXPECT_NE(GameHost::Instance().GetGameInterface<GameManager>()->CurrentStudyModel(), nullptr);
}

TEST_F(GmCommandsTest, ShowsSimulatedAdsOnDemand) {
    AdsManager::SetDefaultAppKey("0a1b2c3d");
    // The first run only initialises the ads, as no interstitial is loaded yet. After 1.2 s the
    // simulated load is done, and the same command shows it.
    Run("插屏广告");
    EXPECT_TRUE(AdsManager::Instance().IsInitialized());
    host_.StepSeconds(1.2f);
    Run("插屏广告");
    EXPECT_TRUE(Window("UIAdPlaceholder"));
    AdsManager::SetDefaultAppKey("");
}

}  // namespace
