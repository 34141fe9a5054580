// StorageParentData: the parents' choices, kept on the device: the music, sound and voice
// switches, the voice volume and the daily time limit (0 for none, else 10, 20 or 30 minutes).
// They win over the run's own switches (AudioManager): what a parent turned off stays off.
//
//   auto parent = StorageManager::Instance()->GetStorage<StorageParentData>();
//   parent->SetDailyMinutes(20);   // saved on the next frame
//
// An old file without the record loads with everything on and no limit. A stored limit other
// than the four choices counts as none; a volume is kept within 0 to 1.
#pragma once

#include <array>

#include "data/StorageBase.h"

class StorageParentData : public StorageBase {
public:
    static constexpr const char* ClassName = "StorageParentData";
    static constexpr std::array<int, 4> kDailyChoices = {0, 10, 20, 30};

    bool MusicOn() const { return _musicOn; }
    void SetMusicOn(bool value);
    bool SoundOn() const { return _soundOn; }
    void SetSoundOn(bool value);
    bool VoiceOn() const { return _voiceOn; }
    void SetVoiceOn(bool value);
    float VoiceVolume() const { return _voiceVolume; }
    void SetVoiceVolume(float value);
    // 0: no limit.
    int DailyMinutes() const { return _dailyMinutes; }
    void SetDailyMinutes(int value);

    std::string GetClassName() const override { return ClassName; }
    nlohmann::ordered_json ToJson() const override;
    void Populate(const nlohmann::ordered_json& json) override;

private:
    bool _musicOn = true;
    bool _soundOn = true;
    bool _voiceOn = true;
    float _voiceVolume = 1.0f;
    int _dailyMinutes = 0;
};
