// AudioManager: one looping music track and any number of overlapping one-shot sounds, each
// played by a short-lived sound object that removes itself once its clip has played, and one
// queue of spoken voices.
//
//   AudioManager::Instance().Init();                 // after storage is loaded
//   AudioManager::Instance().PlayMusic("MainBgm");
//   AudioManager::Instance().PlaySound("Button");    // the clip "Audio/Button"
//   AudioManager::Instance().PlayVoice("找一找狗", this);  // the clip "Audio/Voice/找一找狗", when due
//
// Clips come from the resource manager ("Audio/" + name), or from the built-in resources for SDK
// sounds. A voice is spoken text played as a sound: the sound switch silences it, and so does a
// switch of its own. Voices never talk over each other nor over a sound: each waits for the voice
// before it and for every sound started before it was asked for; while one speaks, the music is
// lowered (VoiceQueue.h). The on/off switches of the run live in memory; the parents' switches, the
// voice volume and the music and sound volumes are persisted.
// Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "audio/VoiceQueue.h"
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
    // Queues the voice `key` (its clip is "Audio/Voice/" + key), said at the sound volume on a
    // sound object named "Voice:" + key once the sounds before it have ended; dropped unsaid when
    // `owner` is gone by then. A key already waiting or speaking is not queued twice. A missing
    // clip logs a warning and plays nothing.
    void PlayVoice(const std::string& key, const engine::Object* owner = nullptr);
    // The resource folder the current language's voice clips are in ("Audio/Voice", "Audio/Voice/en"):
    // one bundle, which an activity's first frame would otherwise read whole.
    static std::string VoiceFolder();
    // Says `key` at once for `holder` (the exit prompt's question): a game voice speaking is cut
    // and said again later. The queued voices wait while `holder` is shown, and the question stops
    // when it goes.
    void PlayVoiceHolding(const std::string& key, engine::GameObject* holder);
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
    // The voice volume, persisted with the parents' choices; applies to voices started afterwards.
    void SetVoiceVolume(float volume);
    float GetVoiceVolume() const;

    // The parents' switches, persisted and restored at every start (StorageParentData). They win
    // over the run's switches above: a kind is heard only when both let it.
    enum class Kind { Music, Sound, Voice };
    void SetParentSwitch(Kind kind, bool on);
    bool GetParentSwitch(Kind kind) const;

    // Parent of every sound object; kept across scene changes.
    engine::Ref<engine::GameObject> AudioSourceContainer;

    // Called every frame by the container: starts the voice that is due, moves the music's level.
    void UpdateVoices();
    const VoiceQueue& Voices() const { return _voices; }

private:
    AudioManager() = default;
    engine::AudioSource* CreateAudioSource(const std::string& name);
    // Plays `clip` on a new sound object named `name` that removes itself when the clip ends.
    engine::AudioSource* StartOneShot(const std::string& name, std::shared_ptr<engine::AudioClip> clip);

    void ApplyMusicVolume();
    // The run's switch and the parent's both on.
    bool MusicOn() const;
    bool SoundOn() const;
    bool VoiceOn() const;
    void StartDueVoice();
    // Whether the queued voices wait: the holder is still shown.
    bool Held() const;
    bool Speaking() const;
    // Starts `voice` on a sound object; false when nothing could play.
    bool Speak(const VoiceQueue::Voice& voice);
    // The number of the oldest one-shot sound still playing; 0 when none plays.
    std::uint64_t OldestSoundPlaying();

    struct PlayingSound {
        std::uint64_t number = 0;
        engine::Ref<engine::AudioSource> source;
    };

    engine::Ref<engine::AudioSource> _musicSource;
    engine::Ref<engine::AudioSource> _voiceSource;
    VoiceQueue _voices;
    // The one-shot sounds started, numbered in order, until they end.
    std::deque<PlayingSound> _sounds;
    std::uint64_t _lastSound = 0;
    engine::Ref<engine::GameObject> _holder;
    // The voice speaking is the holder's own.
    bool _holdersVoice = false;
    float _appliedDuck = 1.0f;
    bool _musicOpened = false;
    bool _soundOpened = false;
    bool _voiceOpened = false;
};
