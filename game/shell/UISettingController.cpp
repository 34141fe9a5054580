/*
 * Runs the settings screen and, behind the adult gate, the parents' panel with its sound, limit
 * and language controls. PrivateAwake wires everything once; ShowParentPanel copies the current
 * values into the widgets each time the panel opens. From then on changes flow the other way, from
 * a widget's listener straight to the audio manager, the strings or the stored records, so this
 * class keeps no copy of a setting.
 */
#include "shell/UISettingController.h"

#include <functional>

#include "audio/AudioManager.h"
#include "data/StorageLanguage.h"
#include "data/StorageManager.h"
#include "data/Strings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "shell/ParentPage.h"
#include "shell/UIPrivacyPolicyController.h"
#include "shell/UIUserAgreementController.h"
#include "ui/ParentalGate.h"
#include "ui/UIManager.h"

namespace {

// These paths are used twice, for wiring in PrivateAwake and for refreshing in ShowParentPanel, so
// both always reach the same widget.
constexpr const char* kParentPanel = "ParentPanel";
constexpr const char* kMusicSwitch = "ParentPanel/Music/Switch";
constexpr const char* kSoundSwitch = "ParentPanel/Sound/Switch";
constexpr const char* kVoiceSwitch = "ParentPanel/Voice/Switch";
constexpr const char* kMusicVolume = "ParentPanel/Music/Volume";
constexpr const char* kSoundVolume = "ParentPanel/Sound/Volume";
constexpr const char* kVoiceVolume = "ParentPanel/Voice/Volume";
// Each button's path with the language code it selects; the same code is compared with the current
// language to shade the button.
constexpr std::pair<const char*, const char*> kLanguageButtons[] = {{"ParentPanel/Language/BtnZh", "zh"},
                                                                    {"ParentPanel/Language/BtnEn", "en"}};

}  // namespace

void UISettingController::Open() {
    UIManager::Instance().OpenWindow("UISetting", UIWindowType::Normal, UIWindowLayer::None);
}

void UISettingController::PrivateAwake() {
    BindEvent("BtnPP", nullptr, [](engine::Ref<engine::GameObject>) { UIPrivacyPolicyController::Open(); });
    BindEvent("BtnUA", nullptr, [](engine::Ref<engine::GameObject>) { UIUserAgreementController::Open(); });
    BindEvent("BtnExit", nullptr, [this](engine::Ref<engine::GameObject>) { CloseWindowWithinUIMgr(true); });

    _parentPanel = FindObj("ParentPanel");
    // Hidden from the start, so the gate is the way in. The wiring below looks up widgets inside
    // the inactive panel, so FindObj has to reach inactive objects.
    if (_parentPanel) _parentPanel->SetActive(false);
    if (auto* gate = FindObj<ParentalGate>("ParentGate")) {
        gate->onOpened.AddListener([this] { ShowParentPanel(true); });
    }
    BindEvent("ParentPanel/BtnBack", nullptr,
              [this](engine::Ref<engine::GameObject>) { ShowParentPanel(false); });

    // A path without a toggle is skipped, and the rest of the panel still works.
    auto bindSwitch = [this](const char* path, std::function<void(bool)> apply) {
        if (auto* toggle = FindObj<engine::Toggle>(path))
            toggle->onValueChanged.AddListener(std::move(apply));
    };
    using Kind = AudioManager::Kind;
    bindSwitch(kMusicSwitch, [](bool on) { AudioManager::Instance().SetParentSwitch(Kind::Music, on); });
    bindSwitch(kSoundSwitch, [](bool on) { AudioManager::Instance().SetParentSwitch(Kind::Sound, on); });
    bindSwitch(kVoiceSwitch, [](bool on) { AudioManager::Instance().SetParentSwitch(Kind::Voice, on); });
    auto bindVolume = [this](const char* path, std::function<void(float)> apply) {
        if (auto* slider = FindObj<engine::Slider>(path))
            slider->onValueChanged.AddListener(std::move(apply));
    };
    bindVolume(kMusicVolume, [](float v) { AudioManager::Instance().SetMusicVolume(v); });
    bindVolume(kSoundVolume, [](float v) { AudioManager::Instance().SetSoundVolume(v); });
    bindVolume(kVoiceVolume, [](float v) { AudioManager::Instance().SetVoiceVolume(v); });
    // Bound once here, while ParentPage::Show runs again at each opening to draw the current
    // values.
    ParentPage::BindLimit(*this, kParentPanel);
    for (const auto& [path, language] : kLanguageButtons)
        // Copied by name: the browser build's clang cannot capture a structured binding.
        BindEvent(path, nullptr, [this, language = language](engine::Ref<engine::GameObject>) {
            // The language must change first: the button shades and the panel's labels drawn next
            // both read it from Strings.
            ChooseLanguage(language);
            ShowLanguage();
            ParentPage::Show(*this, kParentPanel);  // its labels are made of words and numbers
        });
}

// When Strings refuses the language, nothing is stored and no window is relabelled, so the record
// never names a language that could not be set. Without a record the choice still applies to this
// run.
void UISettingController::ChooseLanguage(const std::string& language) {
    if (!Strings::Instance().SetLanguage(language)) return;
    if (StorageManager* storage = StorageManager::Instance())
        if (auto record = storage->GetStorage<StorageLanguage>()) record->SetLanguage(language);
    UIManager::Instance().Localize();
}

// With "zh" current, its button is drawn at shade 1.0 and the "en" button at 0.55. Only the colour
// darkens; alpha stays 1, so the faded button does not become see-through.
void UISettingController::ShowLanguage() {
    for (const auto& [path, language] : kLanguageButtons)
        if (auto* image = FindObj<engine::Image>(path)) {
            const float shade = language == Strings::Instance().Language() ? 1.0f : 0.55f;
            image->color = {shade, shade, shade, 1.0f};
        }
}

// Opening reads all values anew, since they may have changed since the last time; hiding only
// switches the panel off.
void UISettingController::ShowParentPanel(bool show) {
    if (!_parentPanel) return;
    if (show) {
        AudioManager& audio = AudioManager::Instance();
        auto showSwitch = [this](const char* path, bool on) {
            // Set without notifying, because the listener from PrivateAwake would otherwise take
            // this refresh for a parent's tap and write the value back.
            if (auto* toggle = FindObj<engine::Toggle>(path)) toggle->SetIsOnWithoutNotify(on);
        };
        using Kind = AudioManager::Kind;
        showSwitch(kMusicSwitch, audio.GetParentSwitch(Kind::Music));
        showSwitch(kSoundSwitch, audio.GetParentSwitch(Kind::Sound));
        showSwitch(kVoiceSwitch, audio.GetParentSwitch(Kind::Voice));
        auto showVolume = [this](const char* path, float volume) {
            // Silent for the same reason as the switches: showing a volume must not set it.
            if (auto* slider = FindObj<engine::Slider>(path)) slider->SetValueWithoutNotify(volume);
        };
        showVolume(kMusicVolume, audio.GetMusicVolume());
        showVolume(kSoundVolume, audio.GetSoundVolume());
        showVolume(kVoiceVolume, audio.GetVoiceVolume());
        ParentPage::Show(*this, kParentPanel);
    }
    if (show) ShowLanguage();
    // Activated last, so the panel appears with its values already filled in.
    _parentPanel->SetActive(show);
}
