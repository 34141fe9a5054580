/*
 * Plays music on one looping source, sounds on a throwaway source each, and voices one at a time.
 * The sources sit under AudioSourceContainer, so Init has to build it before playback works.
 * Ordinary voices queue in _voices; a holder's voice is spoken at once, and the queue waits while
 * the holder is on screen. VoicePump drives UpdateVoices, which starts the next due voice and
 * adjusts the music level. Whether a kind may play depends on its own flag here together with the
 * parent's stored switch.
 */
#include "audio/AudioManager.h"

#include <algorithm>

#include "host/GameHost.h"
#include "data/StorageManager.h"
#include "data/StorageParentData.h"
#include "data/StoragePlayData.h"
#include "engine/core/Asset.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "resources/ResourcesManager.h"
#include "engine/core/Services.h"
#include "data/Strings.h"

namespace {

constexpr const char* kMusicSourceName = "MusicSource";
constexpr const char* kVoiceFolder = "Voice/";

std::shared_ptr<StoragePlayData> PlayData() {
    auto* storage = StorageManager::Instance();
    return storage ? storage->GetStorage<StoragePlayData>() : nullptr;
}

std::shared_ptr<StorageParentData> ParentData() {
    auto* storage = StorageManager::Instance();
    return storage ? storage->GetStorage<StorageParentData>() : nullptr;
}

// Lives on the sound container: the voice queue and the music's level move every frame.
class VoicePump : public engine::Behaviour {
public:
    void Update() override { AudioManager::Instance().UpdateVoices(); }
};

std::shared_ptr<engine::AudioClip> LoadClip(const std::string& resName, bool builtin) {
    const std::string path = "Audio/" + resName;
    if (builtin) return engine::BuiltinResources::Load<engine::AudioClip>(path);
    return ResourcesManager::Instance().LoadResource<engine::AudioClip>(path, false, true);
}

}  // namespace

AudioManager& AudioManager::Instance() {
    return engine::RuntimeState<AudioManager>();
}

void AudioManager::Init() {
    _musicOpened = true;
    _soundOpened = true;
    _voiceOpened = true;
    // Init can be called again: a living container is kept. If it has gone, its sources went with
    // it, so the queue, the sound list and the holder's state start afresh too.
    if (!AudioSourceContainer) {
        engine::GameObject* container = engine::GameObject::Create("AudioSourceContainer");
        container->AddComponent<VoicePump>();
        AudioSourceContainer = container;
        _voices.Clear();
        _sounds.clear();
        _voiceSource = nullptr;
        _holder = nullptr;
        _holdersVoice = false;
    }
    if (!_musicSource) _musicSource = CreateAudioSource(kMusicSourceName);
    ApplyMusicVolume();
}

void AudioManager::ApplyMusicVolume() {
    // Remembers which ducking factor the source now carries, so UpdateVoices can tell when it has
    // changed. A music volume of 0.8 with a factor of 0.5 plays at 0.4.
    _appliedDuck = _voices.Duck();
    if (_musicSource) _musicSource->volume = GetMusicVolume() * _appliedDuck;
}

engine::AudioSource* AudioManager::CreateAudioSource(const std::string& name) {
    if (!AudioSourceContainer) return nullptr;
    engine::GameObject* obj = engine::GameObject::Create(name, AudioSourceContainer.Get());
    auto* source = obj->AddComponent<engine::AudioSource>();
    // The name alone decides looping, so a one-shot must not be given the music source's name.
    source->loop = name == kMusicSourceName;
    return source;
}

void AudioManager::PlayMusic(const std::string& resName) {
    if (!MusicOn() || !_musicSource) return;
    _musicSource->clip = LoadClip(resName, false);
    _musicSource->Play();
}

void AudioManager::StopMusic() {
    if (_musicSource) _musicSource->Stop();
}

void AudioManager::PlaySound(const std::string& resName, bool isSdkSound) {
    if (!SoundOn() || !AudioSourceContainer) return;
    engine::AudioSource* source = StartOneShot(resName, LoadClip(resName, isSdkSound));
    // A voice asked for from now on waits for this sound to end.
    if (source) _sounds.push_back({++_lastSound, source});
}

// The current language's clip of `key`: named by the key itself (a picture name, a default
// language's text), else by the default language's text of a shown translation.
std::shared_ptr<engine::AudioClip> LoadVoice(const std::string& key) {
    const Strings& strings = Strings::Instance();
    const std::string folder = std::string(kVoiceFolder) + strings.VoiceFolder();
    if (auto clip = LoadClip(folder + key, false)) return clip;
    const std::string zh = strings.KeyOf(key);
    // When KeyOf returns the key itself, the first load has already tried that name and a second
    // try would be pointless.
    return zh == key ? nullptr : LoadClip(folder + zh, false);
}

std::string AudioManager::VoiceFolder() {
    std::string folder = "Audio/" + std::string(kVoiceFolder) + Strings::Instance().VoiceFolder();
    folder.pop_back();  // the trailing "/"
    return folder;
}

void AudioManager::PlayVoice(const std::string& key, const engine::Object* owner) {
    if (!VoiceOn() || !AudioSourceContainer) return;
    auto clip = LoadVoice(key);
    if (!clip) {
        engine::Log::Warning("AudioManager: no voice clip for \"", key, "\"");
        return;
    }
    // Tagged with the number of the newest sound so far, which ties the voice to the sounds
    // started before it and not to later ones.
    _voices.Add({key, std::move(clip), const_cast<engine::Object*>(owner), owner != nullptr, _lastSound});
    StartDueVoice();
}

void AudioManager::PlayVoiceHolding(const std::string& key, engine::GameObject* holder) {
    // Set before the checks, so a prompt holds back the queue even when voices are off or its clip
    // is missing.
    _holder = holder;
    if (!VoiceOn() || !AudioSourceContainer) return;
    auto clip = LoadVoice(key);
    if (!clip) {
        engine::Log::Warning("AudioManager: no voice clip for \"", key, "\"");
        return;
    }
    // Only an ordinary voice that is cut short goes to PutBack; an earlier holder's voice is
    // simply replaced. This comes before Speak, which reports the new voice to the queue.
    if (Speaking() && !_holdersVoice) _voices.PutBack();
    // Bypasses the queue and carries sound number 0, so it does not wait for playing sounds.
    _holdersVoice = Speak({key, std::move(clip), holder, true, 0});
}

bool AudioManager::Held() const {
    return _holder && !_holder->IsDestroying() && _holder->activeInHierarchy();
}

bool AudioManager::Speaking() const {
    return _voiceSource && _voiceSource->isPlaying();
}

bool AudioManager::Speak(const VoiceQueue::Voice& voice) {
    // Destroying the previous source is what keeps two voices from overlapping.
    if (_voiceSource) engine::GameObject::Destroy(_voiceSource->gameObject());
    _voiceSource = StartOneShot("Voice:" + voice.key, voice.clip);
    // StartOneShot has applied the sound volume; voices have their own, kept with the parent's
    // settings.
    if (_voiceSource) _voiceSource->volume = GetVoiceVolume();
    _voices.Started(voice);
    return static_cast<bool>(_voiceSource);
}

// Sounds are appended with rising numbers, so after the finished ones are removed the front is the
// oldest. If 4, 5 and 6 were started and 4 has ended, this returns 5; with none playing it returns
// 0.
std::uint64_t AudioManager::OldestSoundPlaying() {
    std::erase_if(_sounds, [](const PlayingSound& s) { return !s.source || !s.source->isPlaying(); });
    return _sounds.empty() ? 0 : _sounds.front().number;
}

void AudioManager::StartDueVoice() {
    if (!AudioSourceContainer) return;
    // The prompt's question ends with the prompt.
    if (_holdersVoice && !Held()) {
        if (_voiceSource) engine::GameObject::Destroy(_voiceSource->gameObject());
        _voiceSource = nullptr;
    }
    if (!Speaking()) {
        // Nothing is speaking, so the mark is dropped; otherwise the next ordinary voice would be
        // taken for the holder's and cut off when no holder is on screen.
        _holdersVoice = false;
        _voices.Ended();
    }
    if (!VoiceOn()) {
        // Switching voices off discards those waiting, so they do not all come out when it is
        // switched on again. One already playing is left to finish.
        if (_voices.Waiting() > 0) _voices.Clear();
        return;
    }
    // Held() counts as busy as well, so the queue stays quiet while a prompt is on screen, even
    // after its question has been spoken.
    if (auto due = _voices.TakeDue(Speaking() || Held(), OldestSoundPlaying())) Speak(*due);
}

void AudioManager::UpdateVoices() {
    // Runs before StepDuck, so a voice started in this frame already counts as speaking. Unscaled
    // time keeps the ducking moving when game time is slowed or stopped.
    StartDueVoice();
    _voices.StepDuck(Speaking(), engine::Time::unscaledDeltaTime());
    if (_voices.Duck() != _appliedDuck) ApplyMusicVolume();
}

engine::AudioSource* AudioManager::StartOneShot(const std::string& name, std::shared_ptr<engine::AudioClip> clip) {
    engine::AudioSource* source = CreateAudioSource(name);
    if (!source) return nullptr;
    auto data = PlayData();
    source->volume = data ? data->SoundVolume() : 1.0f;
    source->clip = std::move(clip);
    source->Play();
    // Read from the source, as the parameter was moved from above. A missing clip gives length 0,
    // so its silent object is scheduled for removal without delay.
    const float length = source->clip ? source->clip->length() : 0.0f;
    engine::GameObject* obj = source->gameObject();
    // The object owns its own timer: if Speak destroys it early, the step is dropped with it and
    // the captured raw pointer is not used.
    GameHost::Instance().WaitForTime(
        obj, [obj] { engine::GameObject::Destroy(obj); }, length);
    return source;
}

void AudioManager::SetMusic(bool state) {
    // Stored even without a source, because PlayMusic consults it later through MusicOn().
    _musicOpened = state;
    if (!_musicSource) return;
    if (MusicOn())
        _musicSource->Play();
    else
        _musicSource->Stop();
}

void AudioManager::SetSound(bool state) {
    _soundOpened = state;
}

void AudioManager::SetMusicVolume(float volume) {
    if (auto data = PlayData()) data->SetMusicVolume(volume);
    // Keeps the current ducking, so moving the volume while a voice speaks does not bring the
    // music back to full level over it.
    if (_musicSource) _musicSource->volume = volume * _appliedDuck;
}

float AudioManager::GetMusicVolume() const {
    auto data = PlayData();
    return data ? data->MusicVolume() : 1.0f;
}

float AudioManager::GetSoundVolume() const {
    auto data = PlayData();
    return data ? data->SoundVolume() : 1.0f;
}

void AudioManager::SetSoundVolume(float volume) {
    if (auto data = PlayData()) data->SetSoundVolume(volume);
}

void AudioManager::SetVoiceVolume(float volume) {
    if (auto data = ParentData()) data->SetVoiceVolume(volume);
}

float AudioManager::GetVoiceVolume() const {
    auto data = ParentData();
    return data ? data->VoiceVolume() : 1.0f;
}

void AudioManager::SetParentSwitch(Kind kind, bool on) {
    auto data = ParentData();
    if (!data) return;
    switch (kind) {
    case Kind::Music:
        data->SetMusicOn(on);
        // Passes the flag back unchanged just to make SetMusic check MusicOn() again and start or
        // stop the source. Sounds and voices need no such step, as their switches are read when
        // one is about to play.
        SetMusic(_musicOpened);
        break;
    case Kind::Sound: data->SetSoundOn(on); break;
    case Kind::Voice: data->SetVoiceOn(on); break;
    }
}

bool AudioManager::GetParentSwitch(Kind kind) const {
    auto data = ParentData();
    // Without stored settings the parent's switches count as on, so only the manager's own flags
    // can silence playback.
    if (!data) return true;
    switch (kind) {
    case Kind::Music: return data->MusicOn();
    case Kind::Sound: return data->SoundOn();
    case Kind::Voice: return data->VoiceOn();
    }
    return true;
}

bool AudioManager::MusicOn() const {
    return _musicOpened && GetParentSwitch(Kind::Music);
}

bool AudioManager::SoundOn() const {
    return _soundOpened && GetParentSwitch(Kind::Sound);
}

// Voices are sounds: the sound switches silence them too.
bool AudioManager::VoiceOn() const {
    return SoundOn() && _voiceOpened && GetParentSwitch(Kind::Voice);
}
