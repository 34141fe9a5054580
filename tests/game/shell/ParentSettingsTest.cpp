/*
 * Checks the parents' part of the settings: the number gate in front of it, the sound switches and
 * volumes, the progress page with its daily limit, and the language. The fixture builds storage
 * and audio through StartGame() and then opens the settings; tests reach the panel through the
 * gate with OpenPanel(). Calling StartGame() again within a test plays a restart, replacing the
 * storage module and reading the preferences file anew. What the panel changed must then show in
 * the new storage, in AudioManager or in a freshly opened window.
 */
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BuiltGameFixture.h"
#include "audio/AudioManager.h"
#include "data/StorageLanguage.h"
#include "data/StorageManager.h"
#include "data/StorageParentData.h"
#include "data/StorageProgressData.h"
#include "data/StoragePlayData.h"
#include "data/Strings.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "shell/UISettingController.h"
#include "ui/UIManager.h"
#include "ui/UIAdultGateController.h"
#include "util/LocalDate.h"
#include "host/GameHost.h"

namespace {

class ParentSettingsTest : public BuiltGameFixture {
protected:
    // The storage and the audio come first, so they are ready when the settings window opens.
    ParentSettingsTest() {
        StartGame();
        UISettingController::Open();
        host_.Step();
    }
    // The storage and the audio as a start of the game makes them, from the data folder's file.
    void StartGame() {
        // On the first call storage_ is empty and there is nothing to remove. On a restart the old
        // module goes before the new one is added, so no value in its memory is carried over.
        if (storage_) GameHost::Instance().RemoveModule<StorageManager>();
        // Opens the same path again, so the storages made below start from what the file holds.
        engine::Prefs::Open(engine::Prefs::FilePath());
        storage_ = GameHost::Instance().AddModule(std::make_shared<StorageManager>());
        storage_->Init({std::make_shared<StoragePlayData>(), std::make_shared<StorageParentData>(),
                        std::make_shared<StorageProgressData>(), std::make_shared<StorageLanguage>()});
        if (auto language = storage_->GetStorage<StorageLanguage>()) Strings::Instance().SetLanguage(language->Language());
        // Runs after the storages are in place, so that the audio starts with the parents' saved
        // switches and volumes.
        AudioManager::Instance().Init();
    }
    // AudioManager is a shared instance that outlives the fixture, so it is initialised again
    // after the test body has changed its switches and volumes.
    ~ParentSettingsTest() override { AudioManager::Instance().Init(); }

    bool PanelShown() const {
        engine::GameObject* panel = Window("UISetting/ParentPanel");
        // False also when the panel is missing, or when it is active itself but sits under a
        // hidden parent.
        return panel && panel->activeInHierarchy();
    }
    UIAdultGateController* Gate() const { return Controller<UIAdultGateController>("UIAdultGate"); }
    // The key slot that shows `digit`.
    std::string KeyOf(int digit) const {
        // The keypad is shuffled, so the slot is the digit's place in KeyDigits(): with digits
        // starting 3, 7, a 7 is on Key1. The gate must be open, and a digit not found would give
        // Key10, which is no slot.
        const auto& keys = Gate()->KeyDigits();
        const int slot = int(std::find(keys.begin(), keys.end(), digit) - keys.begin());
        return "UIAdultGate/Keys/Key" + std::to_string(slot);
    }
    // A failed ASSERT leaves only this helper; the calling test goes on with the panel closed.
    void OpenPanel() {
        builtgame::PassAdultGate(host_, "UISetting/ParentGate");
        ASSERT_TRUE(PanelShown());
    }
    // Presses the slider at `fraction` of its width.
    void PressSlider(const std::string& path, float fraction) {
        engine::GameObject* slider = Window(path);
        ASSERT_NE(slider, nullptr) << path;
        // The point is measured from the slider's centre: at a width of 200 and a fraction of
        // 0.25, x is -100 + 50 = -50. A temporary child put there gives the screen position, which
        // is taken before the child is destroyed and the tap is sent.
        const float width = slider->rectTransform()->rect().width;
        auto* left = engine::GameObject::Create("Probe", slider, true);
        left->rectTransform()->SetAnchoredPosition({-width / 2 + fraction * width, 0});
        const glm::vec2 at = host_.ScreenPosOf(left);
        engine::GameObject::Destroy(left);
        host_.Tap(at);
    }

    std::shared_ptr<StorageManager> storage_;
};

TEST_F(ParentSettingsTest, TheGateAsksThreeNumberWordsOnAShuffledKeypad) {
    Tap("UISetting/ParentGate");
    ASSERT_TRUE(IsOpen("UIAdultGate"));
    const std::array<int, 3> task = Gate()->Task();
    // All three pairs are compared, so no digit is asked twice.
    EXPECT_NE(task[0], task[1]);
    EXPECT_NE(task[1], task[2]);
    EXPECT_NE(task[0], task[2]);
    const std::array<const char*, 10> words = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
    EXPECT_EQ(Window("UIAdultGate/Task")->GetComponent<engine::Text>()->text,
              std::string("请依次点击：") + words[task[0]] + " " + words[task[1]] + " " + words[task[2]]);
    // Works on a copy, since sorting loses the slots. The sorted digits must be 0 to 9, so every
    // digit has exactly one key.
    std::array<int, 10> sorted = Gate()->KeyDigits();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::array<int, 10>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    for (int slot = 0; slot < 10; ++slot)
        EXPECT_EQ(Window("UIAdultGate/Keys/Key" + std::to_string(slot) + "/Text")->GetComponent<engine::Text>()->text,
                  std::to_string(Gate()->KeyDigits()[slot]));
    host_.Step();
    EXPECT_TRUE(audio_->Playing().empty()) << "nothing reads the task aloud";

    // A second opening asks anew: over a few openings the task or the keypad changes.
    const std::array<int, 10> keys = Gate()->KeyDigits();
    bool changed = false;
    // One reopening could draw the same task and keypad by chance, so up to five are tried and the
    // first difference ends the loop.
    for (int i = 0; i < 5 && !changed; ++i) {
        Tap("UIAdultGate/BtnClose");
        Tap("UISetting/ParentGate");
        changed = Gate()->Task() != task || Gate()->KeyDigits() != keys;
    }
    EXPECT_TRUE(changed);
}

TEST_F(ParentSettingsTest, TheGateRefusesAWrongDigitAndAHoldAndOpensForTheRightOnes) {
    enum Step { kRight, kWrong };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool opens;
    };
    // A wrong digit is always the last step of a case, because the gate is expected to close on it
    // and would leave no keypad for another tap.
    for (const Case& c : {Case{"wrong first", {kWrong}, false}, Case{"wrong second", {kRight, kWrong}, false},
                          Case{"wrong last", {kRight, kRight, kWrong}, false},
                          Case{"only two", {kRight, kRight}, false},
                          Case{"all three", {kRight, kRight, kRight}, true}}) {
        Tap("UISetting/ParentGate");
        ASSERT_TRUE(IsOpen("UIAdultGate")) << c.name;
        const auto task = Gate()->Task();
        int at = 0;
        for (Step step : c.steps) {
            // The next digit, with 9 wrapping to 0, is never the one asked for at this place.
            const int digit = step == kRight ? task[at] : (task[at] + 1) % 10;
            Tap(KeyOf(digit));
            ++at;
        }
        host_.Step();
        EXPECT_EQ(PanelShown(), c.opens) << c.name;
        // True for "only two" alone: fewer than three digits and the last one right, so the gate
        // still waits. A wrong digit closes it, and so does the third right one, which also opens
        // the panel.
        EXPECT_EQ(IsOpen("UIAdultGate"), !c.opens && c.steps.size() < 3 && c.steps.back() == kRight) << c.name;
        // Whatever the case left open is closed, so the next one starts from the plain settings.
        if (IsOpen("UIAdultGate")) Tap("UIAdultGate/BtnClose");
        if (PanelShown()) Tap("UISetting/ParentPanel/BtnBack");
    }

    // A hold of any length, even sliding across the door, opens nothing but the keypad.
    const glm::vec2 at = ScreenPosOf("UISetting/ParentGate");
    // Three seconds in place, one more at 140 to the right, then the release there. Only the panel
    // is checked.
    host_.Press(at);
    host_.StepSeconds(3.0f);
    host_.MoveTo(at + glm::vec2(140, 0));
    host_.StepSeconds(1.0f);
    host_.Release(at + glm::vec2(140, 0));
    host_.Step();
    EXPECT_FALSE(PanelShown());
}

TEST_F(ParentSettingsTest, TheParentsSwitchesSilenceTheirKindAndWinOverTheRunsSwitches) {
    AudioManager& audio = AudioManager::Instance();
    // Music is running before the switches are touched, so turning it off has to stop a clip that
    // already plays, not just refuse new ones.
    audio.PlayMusic("MainBgm");
    OpenPanel();
    for (const char* path : {"UISetting/ParentPanel/Music/Switch", "UISetting/ParentPanel/Sound/Switch",
                             "UISetting/ParentPanel/Voice/Switch"}) {
        auto* toggle = Window(path)->GetComponent<engine::Toggle>();
        EXPECT_TRUE(toggle->isOn()) << path;
        Tap(path);
        EXPECT_FALSE(toggle->isOn()) << path;
    }
    EXPECT_TRUE(audio_->Playing().empty()) << "the music stopped";

    // The game's own calls turn the run's switches on: the parents' choice still wins.
    audio.SetMusic(true);
    audio.SetSound(true);
    audio.SetVoice(true);
    audio.PlayMusic("MainBgm");
    audio.PlaySound("Button");
    audio.PlayVoice("你真棒！");
    host_.Step();
    EXPECT_TRUE(audio_->Playing().empty());

    // A voice needs two parents' switches: with Voice on and Sound off it stays silent, and only
    // after Sound is on as well does it play.
    Tap("UISetting/ParentPanel/Voice/Switch");
    audio.PlayVoice("你真棒！");
    host_.Step();
    EXPECT_TRUE(audio_->Playing().empty()) << "voices are sounds: the sound switch is still off";
    Tap("UISetting/ParentPanel/Sound/Switch");
    audio.PlayVoice("你真棒！");
    host_.Step();
    // The music switch is still off, so the voice is the only clip that can be playing.
    ASSERT_EQ(audio_->Playing().size(), 1u);
    EXPECT_EQ(audio_->Playing()[0].clipName, "你真棒！");

    // The run's switch off silences its kind while the parents' is on.
    audio.SetSound(false);
    audio.PlaySound("Button");
    host_.Step();
    EXPECT_EQ(Played("Button"), 0);
}

TEST_F(ParentSettingsTest, TheParentsSwitchesAndVoiceVolumeSurviveARestart) {
    OpenPanel();
    // Sound is left on, so the checks after the restart can tell the three switches apart.
    Tap("UISetting/ParentPanel/Music/Switch");
    Tap("UISetting/ParentPanel/Voice/Switch");
    PressSlider("UISetting/ParentPanel/Voice/Volume", 0.4f);
    host_.Step();
    // The window is closed before the restart, so the panel read later belongs to a newly opened
    // one and takes its state from what was saved.
    UIManager::Instance().CloseWindow("UISetting", true);
    host_.Step();

    StartGame();
    AudioManager& audio = AudioManager::Instance();
    using Kind = AudioManager::Kind;
    EXPECT_FALSE(audio.GetParentSwitch(Kind::Music));
    EXPECT_TRUE(audio.GetParentSwitch(Kind::Sound));
    EXPECT_FALSE(audio.GetParentSwitch(Kind::Voice));
    // The tolerance allows for the slider having been set by a press at a screen position rather
    // than by an exact number.
    EXPECT_NEAR(audio.GetVoiceVolume(), 0.4f, 0.02f);
    audio.PlayMusic("MainBgm");
    host_.Step();
    EXPECT_TRUE(audio_->Playing().empty()) << "the music stays off after the restart";

    UISettingController::Open();
    host_.Step();
    OpenPanel();
    EXPECT_FALSE(Window("UISetting/ParentPanel/Music/Switch")->GetComponent<engine::Toggle>()->isOn());
    EXPECT_TRUE(Window("UISetting/ParentPanel/Sound/Switch")->GetComponent<engine::Toggle>()->isOn());
    EXPECT_FALSE(Window("UISetting/ParentPanel/Voice/Switch")->GetComponent<engine::Toggle>()->isOn());
    EXPECT_NEAR(Window("UISetting/ParentPanel/Voice/Volume")->GetComponent<engine::Slider>()->value(), 0.4f, 0.02f);

    // Voices play at their own volume, not the sound volume.
    Tap("UISetting/ParentPanel/Voice/Switch");
    // A sound volume far from 0.4 makes it plain which of the two volumes the voice uses.
    audio.SetSoundVolume(0.9f);
    audio.PlayVoice("你真棒！");
    host_.Step();
    ASSERT_EQ(audio_->Playing().size(), 1u);
    EXPECT_NEAR(audio_->Playing()[0].volume, 0.4f, 0.02f);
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
    // The clip started before the slider moved, so a volume applied only at the start of a clip
    // would fail here.
    EXPECT_NEAR(audio_->Playing()[0].volume, 0.25f, 0.02f) << "the music follows at once";
    AudioManager::Instance().PlaySound("Button");
    host_.Step();
    // The sound was started last, after the music, so it is at the back of the list.
    EXPECT_NEAR(audio_->Playing().back().volume, 0.6f, 0.02f);

    // Saved with the play data: a new run reads the same volumes, and the panel shows them.
    StoragePlayData reread;
    // Fills a separate object from the saved JSON, under the class name's entry, so the values
    // come from the preferences and not from the running storage.
    reread.Populate(nlohmann::ordered_json::parse(
        engine::Prefs::GetString(StorageManager::storageKey))[StoragePlayData::ClassName]);
    EXPECT_NEAR(reread.MusicVolume(), 0.25f, 0.02f);
    EXPECT_NEAR(reread.SoundVolume(), 0.6f, 0.02f);
    Tap("UISetting/ParentPanel/BtnBack");
    OpenPanel();
    EXPECT_NEAR(Window("UISetting/ParentPanel/Music/Volume")->GetComponent<engine::Slider>()->value(), 0.25f,
                0.02f);
}

TEST_F(ParentSettingsTest, ThePageShowsWhatWasPlayedAndKeepsTheChosenLimit) {
    auto progress = storage_->GetStorage<StorageProgressData>();
    for (int i = 0; i < 3; ++i) progress->CountFinished("UIDuck");
    // 620 seconds must show as 10 minutes. Day6 is today and Day4 two days ago, so the 300 seconds
    // below appear there as 5.
    progress->AddSeconds(LocalDate::Today(), 10 * 60 + 20);
    progress->AddSeconds(LocalDate::DaysBefore(2), 5 * 60);
    OpenPanel();
    auto text = [this](const std::string& path) {
        return Window("UISetting/ParentPanel/" + path)->GetComponent<engine::Text>()->text;
    };
    auto barHeight = [this](int day) {
        return Window("UISetting/ParentPanel/Chart/Day" + std::to_string(day) + "/Bar")->rectTransform()->sizeDelta().y;
    };
    EXPECT_EQ(text("Progress/UIDuck/Count"), "3次");
    EXPECT_EQ(text("Progress/UIMatchColor/Count"), "0次");
    // Heights follow the whole minutes shown: 5 against 10 gives 75 against 150. Taken from the
    // seconds, 300 against 620 would give about 72.6 against 150.
    const struct {
        int day;
        const char* minutes;
        float height;
    } days[] = {{6, "10", 150.0f}, {5, "0", 0.0f}, {4, "5", 75.0f}, {0, "0", 0.0f}};
    for (const auto& d : days) {
        EXPECT_EQ(text("Chart/Day" + std::to_string(d.day) + "/Value"), d.minutes) << d.day;
        EXPECT_FLOAT_EQ(barHeight(d.day), d.height) << d.day;
    }
    EXPECT_EQ(text("Chart/Day6/Date"), LocalDate::Today().substr(5));
    EXPECT_EQ(text("Limit/0/Text"), "不限");
    EXPECT_EQ(text("Limit/30/Text"), "30分钟");

    Tap("UISetting/ParentPanel/Limit/20");
    host_.Step();
    UIManager::Instance().CloseWindow("UISetting", true);
    host_.Step();
    StartGame();
    // `progress` belongs to the storage before the restart, so both values are asked of the new
    // storage_.
    EXPECT_EQ(storage_->GetStorage<StorageParentData>()->DailyMinutes(), 20) << "kept over a restart";
    EXPECT_EQ(storage_->GetStorage<StorageProgressData>()->Of("UIDuck").finished, 3);
}

// The parents' language: the open windows change at once, it is kept for the next start, and
// Chinese comes back byte for byte.
TEST_F(ParentSettingsTest, TheLanguageChangesTheOpenWindowsAtOnceAndIsKept) {
    OpenPanel();
    auto text = [&](const std::string& path) { return Window(path)->GetComponent<engine::Text>()->text; };
    Tap("UISetting/ParentPanel/Language/BtnEn");
    // Read straight after the tap, from the window and panel that were already open, so their
    // texts must change without a reopening.
    EXPECT_EQ(text("UISetting/Title/Text"), "Settings");
    EXPECT_EQ(text("UISetting/ParentPanel/Title"), "For parents");
    EXPECT_EQ(text("UISetting/ParentPanel/Limit/0/Text"), "No limit");
    host_.Step();

    StartGame();
    EXPECT_EQ(Strings::Instance().Language(), "en");
    // The old window is closed first, so the title checked next comes from one opened after the
    // restart.
    UIManager::Instance().CloseWindow("UISetting", true);
    host_.Step();
    UISettingController::Open();
    host_.Step();
    EXPECT_EQ(text("UISetting/Title/Text"), "Settings") << "a window opened after the start";

    OpenPanel();
    Tap("UISetting/ParentPanel/Language/BtnZh");
    EXPECT_EQ(text("UISetting/Title/Text"), "设置");
    EXPECT_EQ(text("UISetting/ParentPanel/Title"), "家长设置");
    EXPECT_EQ(text("UISetting/ParentPanel/Limit/0/Text"), "不限");
}

}  // namespace
