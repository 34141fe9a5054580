// StoragePlayData: the persisted play settings: a game step counter, the music and sound switches
// and their volumes. Volumes are kept within 0 to 1, whatever was stored or set.
//
//   auto play = StorageManager::Instance()->GetStorage<StoragePlayData>();
//   play->SetMusicVolume(0.5f);   // saved on the next frame
//
// Every setter raises the storage manager's save flag, also when the value is unchanged.
#pragma once

#include "data/StorageBase.h"

class StoragePlayData : public StorageBase {
public:
    static constexpr const char* ClassName = "StoragePlayData";

    int GameStep() const { return _gameStep; }
    void SetGameStep(int value);
    bool MusicState() const { return _musicState; }
    void SetMusicState(bool value);
    bool SoundState() const { return _soundState; }
    void SetSoundState(bool value);
    float MusicVolume() const { return _musicVolume; }
    void SetMusicVolume(float value);
    float SoundVolume() const { return _soundVolume; }
    void SetSoundVolume(float value);

    std::string GetClassName() const override { return ClassName; }
    nlohmann::ordered_json ToJson() const override;
    void Populate(const nlohmann::ordered_json& json) override;

private:
    int _gameStep = 0;
    bool _musicState = true;
    bool _soundState = true;
    float _musicVolume = 1.0f;
    float _soundVolume = 1.0f;
};
