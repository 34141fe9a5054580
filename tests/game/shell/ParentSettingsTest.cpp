#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "BuiltGameFixture.h"
#include "audio/AudioManager.h"
#include "data/StorageManager.h"
#include "data/StoragePlayData.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "shell/UISettingController.h"
#include "host/GameHost.h"

namespace {

class ParentSettingsTest : public BuiltGameFixture {
protected:
    ParentSettingsTest() {
        storage_ = GameHost::Instance().AddModule(std::make_shared<StorageManager>());
        storage_->Init({std::make_shared<StoragePlayData>()});
        AudioManager::Instance().Init();
        UISettingController::Open();
        host_.Step();
    }
    ~ParentSettingsTest() override { AudioManager::Instance().Init(); }

    bool PanelShown() const {
        engine::GameObject* panel = Window("UISetting/ParentPanel");
        return panel && panel->activeInHierarchy();
    }
    // Holds the gate down for `seconds`, then lets go.
    void HoldGate(float seconds) {
        const glm::vec2 at = ScreenPosOf("UISetting/ParentGate");
        host_.Press(at);
        if (seconds > 0) host_.StepSeconds(seconds);
        host_.Release(at);
    }
    void OpenPanel() {
        HoldGate(2.1f);
        ASSERT_TRUE(PanelShown());
    }
    // Presses the slider at `fraction` of its width.
    void PressSlider(const std::string& path, float fraction) {
        engine::GameObject* slider = Window(path);
        ASSERT_NE(slider, nullptr) << path;
        const float width = slider->rectTransform()->rect().width;
        auto* left = engine::GameObject::Create("Probe", slider, true);
        left->rectTransform()->SetAnchoredPosition({-width / 2 + fraction * width, 0});
        const glm::vec2 at = host_.ScreenPosOf(left);
        engine::GameObject::Destroy(left);
        host_.Tap(at);
    }

    std::shared_ptr<StorageManager> storage_;
};

TEST_F(ParentSettingsTest, TheGateOpensOnlyAfterATwoSecondHold) {
    EXPECT_FALSE(PanelShown());
    host_.Tap(ScreenPosOf("UISetting/ParentGate"));
    EXPECT_FALSE(PanelShown()) << "a tap";
    HoldGate(1.7f);
    EXPECT_FALSE(PanelShown()) << "a press let go before two seconds";
    EXPECT_FLOAT_EQ(Window("UISetting/ParentGate/Fill")->GetComponent<engine::Image>()->fillAmount, 0.0f);

    // Two short holds never add up to one long one.
    HoldGate(1.2f);
    HoldGate(1.2f);
    EXPECT_FALSE(PanelShown());

    const glm::vec2 at = ScreenPosOf("UISetting/ParentGate");
    host_.Press(at);
    host_.StepSeconds(1.0f);
    EXPECT_NEAR(Window("UISetting/ParentGate/Fill")->GetComponent<engine::Image>()->fillAmount, 0.5f, 0.05f);
    EXPECT_FALSE(PanelShown());
    host_.StepSeconds(1.1f);
    EXPECT_TRUE(PanelShown()) << "opens while still held, at two seconds";
    host_.Release(at);

    Tap("UISetting/ParentPanel/BtnBack");
    EXPECT_FALSE(PanelShown());
}

TEST_F(ParentSettingsTest, SwitchesTurnMusicSoundsAndVoicesOffAndOnForTheRun) {
    AudioManager::Instance().PlayMusic("MainBgm");
    OpenPanel();
    struct Case {
        const char* path;
        std::function<bool()> state;
    };
    for (const Case& c :
         {Case{"UISetting/ParentPanel/Music/Switch", [] { return AudioManager::Instance().GetMusicState(); }},
          Case{"UISetting/ParentPanel/Sound/Switch", [] { return AudioManager::Instance().GetSoundState(); }},
          Case{"UISetting/ParentPanel/Voice/Switch",
               [] { return AudioManager::Instance().GetVoiceState(); }}}) {
        auto* toggle = Window(c.path)->GetComponent<engine::Toggle>();
        EXPECT_TRUE(toggle->isOn()) << c.path;
        Tap(c.path);
        EXPECT_FALSE(c.state()) << c.path;
        EXPECT_FALSE(toggle->isOn()) << c.path;
    }
    EXPECT_TRUE(audio_->Playing().empty()) << "the music stopped";
    AudioManager::Instance().PlaySound("Button");
    AudioManager::Instance().PlayVoice("你真棒！");
    EXPECT_TRUE(audio_->Playing().empty());

    Tap("UISetting/ParentPanel/Voice/Switch");
    AudioManager::Instance().PlayVoice("你真棒！");
    EXPECT_TRUE(audio_->Playing().empty()) << "voices are sounds: the sound switch is still off";
    Tap("UISetting/ParentPanel/Sound/Switch");
    AudioManager::Instance().PlayVoice("你真棒！");
    host_.Step();
    ASSERT_EQ(audio_->Playing().size(), 1u);
    EXPECT_EQ(audio_->Playing()[0].clipName, "你真棒！");

    // The panel shows the switches as they are when it opens again.
    AudioManager::Instance().SetMusic(true);
    Tap("UISetting/ParentPanel/BtnBack");
    OpenPanel();
    EXPECT_TRUE(Window("UISetting/ParentPanel/Music/Switch")->GetComponent<engine::Toggle>()->isOn());
}

TEST_F(ParentSettingsTest, VolumeSlidersSetTheVolumesAndTheyAreKept) {
    AudioManager::Instance().PlayMusic("MainBgm");
    OpenPanel();
    PressSlider("UISetting/ParentPanel/Music/Volume", 0.25f);
    PressSlider("UISetting/ParentPanel/Sound/Volume", 0.6f);
    host_.Step();
    EXPECT_NEAR(AudioManager::Instance().GetMusicVolume(), 0.25f, 0.02f);
    EXPECT_NEAR(AudioManager::Instance().GetSoundVolume(), 0.6f, 0.02f);
    ASSERT_EQ(audio_->Playing().size(), 1u);
    EXPECT_NEAR(audio_->Playing()[0].volume, 0.25f, 0.02f) << "the music follows at once";
    AudioManager::Instance().PlaySound("Button");
    host_.Step();
    EXPECT_NEAR(audio_->Playing().back().volume, 0.6f, 0.02f);

    // Saved with the play data: a new run reads the same volumes, and the panel shows them.
    StoragePlayData reread;
    reread.Populate(nlohmann::ordered_json::parse(
        engine::Prefs::GetString(StorageManager::storageKey))[StoragePlayData::ClassName]);
    EXPECT_NEAR(reread.MusicVolume(), 0.25f, 0.02f);
    EXPECT_NEAR(reread.SoundVolume(), 0.6f, 0.02f);
    Tap("UISetting/ParentPanel/BtnBack");
    OpenPanel();
    EXPECT_NEAR(Window("UISetting/ParentPanel/Music/Volume")->GetComponent<engine::Slider>()->value(), 0.25f,
                0.02f);
}

}  // namespace
