// AudioManager: one looping music track and any number of overlapping one-shot sounds, each
// played by a short-lived sound object that removes itself once its clip has played.
//
//   AudioManager::Instance().Init();                 // after storage is loaded
//   AudioManager::Instance().PlayMusic("MainBgm");
//   AudioManager::Instance().PlaySound("Button");    // the clip "Audio/Button"
//
// Clips come from the resource manager ("Audio/" + name), or from the built-in resources for SDK
// sounds. The on/off switches live for the run only; the volumes are the persisted play data.
// Main thread only.
#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

class AudioManager {
public:
    static AudioManager& Instance();

    // Switches both on, creates "AudioSourceContainer" with its looping "MusicSource".
    void Init();
    void PlayMusic(const std::string& resName);
    void StopMusic();
    void PlaySound(const std::string& resName, bool isSdkSound = false);
    // On: plays the music source's current clip from its start; off: stops it.
    void SetMusic(bool state);
    // Sounds already playing go on either way.
    void SetSound(bool state);
    // Persisted; applied to the music at once.
    void SetMusicVolume(float volume);
    // Persisted; applies to sounds started afterwards.
    void SetSoundVolume(float volume);
    bool GetMusicState() const { return _musicOpened; }
    bool GetSoundState() const { return _soundOpened; }

    // Parent of every sound object; kept across scene changes.
    engine::Ref<engine::GameObject> AudioSourceContainer;

private:
    AudioManager() = default;
    engine::AudioSource* CreateAudioSource(const std::string& name);

    engine::Ref<engine::AudioSource> _musicSource;
    bool _musicOpened = false;
    bool _soundOpened = false;
};
