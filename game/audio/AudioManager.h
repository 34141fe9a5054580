// AudioManager: one looping music track and any number of overlapping one-shot sounds, each
// played by a short-lived sound object that removes itself once its clip has played.
//
//   AudioManager::Instance().Init();                 // after storage is loaded
//   AudioManager::Instance().PlayMusic("MainBgm");
//   AudioManager::Instance().PlaySound("Button");    // the clip "Audio/Button"
//   AudioManager::Instance().PlayVoice("找一找狗");    // the clip "Audio/Voice/找一找狗"
//
// Clips come from the resource manager ("Audio/" + name), or from the built-in resources for SDK
// sounds. A voice is spoken text played as a sound: the sound switch silences it, and so does a
// switch of its own. The on/off switches live for the run only; the volumes are the persisted
// play data.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace engine

namespace engine {
class Services;
}

class AudioManager {
    friend class engine::Services;  // made once per runtime

public:
    static AudioManager& Instance();

    // Switches both on, creates "AudioSourceContainer" with its looping "MusicSource".
    void Init();
    void PlayMusic(const std::string& resName);
    void StopMusic();
    void PlaySound(const std::string& resName, bool isSdkSound = false);
    // Speaks the text `key` (its clip is "Audio/Voice/" + key) at the sound volume, on a sound
    // object named "Voice:" + key; a voice still
    // speaking is cut off first, so prompts never talk over each other. A missing clip logs a
    // warning and plays nothing.
    void PlayVoice(const std::string& key);
    // On: plays the music source's current clip from its start; off: stops it.
    void SetMusic(bool state);
    // Sounds already playing go on either way.
    void SetSound(bool state);
    // Persisted; applied to the music at once.
    void SetMusicVolume(float volume);
    // Persisted; applies to sounds started afterwards.
    void SetSoundVolume(float volume);
    // The persisted volumes (1 without play data).
    float GetMusicVolume() const;
    float GetSoundVolume() const;
    bool GetMusicState() const { return _musicOpened; }
    bool GetSoundState() const { return _soundOpened; }
    // Voices already speaking go on either way.
    void SetVoice(bool state) { _voiceOpened = state; }
    bool GetVoiceState() const { return _voiceOpened; }

    // Parent of every sound object; kept across scene changes.
    engine::Ref<engine::GameObject> AudioSourceContainer;

private:
    AudioManager() = default;
    engine::AudioSource* CreateAudioSource(const std::string& name);
    // Plays `clip` on a new sound object named `name` that removes itself when the clip ends.
    engine::AudioSource* StartOneShot(const std::string& name, std::shared_ptr<engine::AudioClip> clip);

    engine::Ref<engine::AudioSource> _musicSource;
    engine::Ref<engine::GameObject> _voiceObject;
    bool _musicOpened = false;
    bool _soundOpened = false;
    bool _voiceOpened = false;
};
