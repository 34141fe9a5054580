#include "audio/AudioManager.h"

#include "host/GameHost.h"
#include "data/StorageManager.h"
#include "data/StoragePlayData.h"
#include "engine/core/Asset.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "resources/ResourcesManager.h"
#include "engine/core/Services.h"

namespace {

constexpr const char* kMusicSourceName = "MusicSource";
constexpr const char* kVoiceFolder = "Voice/";

std::shared_ptr<StoragePlayData> PlayData() {
    auto* storage = StorageManager::Instance();
    return storage ? storage->GetStorage<StoragePlayData>() : nullptr;
}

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
    if (!AudioSourceContainer) {
        engine::GameObject* container = engine::GameObject::Create("AudioSourceContainer");
        AudioSourceContainer = container;
    }
    if (!_musicSource) _musicSource = CreateAudioSource(kMusicSourceName);
    auto data = PlayData();
    if (_musicSource && data) _musicSource->volume = data->MusicVolume();
}

engine::AudioSource* AudioManager::CreateAudioSource(const std::string& name) {
    if (!AudioSourceContainer) return nullptr;
    engine::GameObject* obj = engine::GameObject::Create(name, AudioSourceContainer.Get());
    auto* source = obj->AddComponent<engine::AudioSource>();
    source->loop = name == kMusicSourceName;
    return source;
}

void AudioManager::PlayMusic(const std::string& resName) {
    if (!_musicOpened || !_musicSource) return;
    _musicSource->clip = LoadClip(resName, false);
    _musicSource->Play();
}

void AudioManager::StopMusic() {
    if (_musicSource) _musicSource->Stop();
}

void AudioManager::PlaySound(const std::string& resName, bool isSdkSound) {
    if (!_soundOpened || !AudioSourceContainer) return;
    StartOneShot(resName, LoadClip(resName, isSdkSound));
}

void AudioManager::PlayVoice(const std::string& key) {
    if (!_soundOpened || !_voiceOpened || !AudioSourceContainer) return;
    auto clip = LoadClip(std::string(kVoiceFolder) + key, false);
    if (!clip) {
        engine::Log::Warning("AudioManager: no voice clip for \"", key, "\"");
        return;
    }
    if (_voiceObject) engine::GameObject::Destroy(_voiceObject.Get());
    if (engine::AudioSource* source = StartOneShot("Voice:" + key, std::move(clip)))
        _voiceObject = source->gameObject();
}

engine::AudioSource* AudioManager::StartOneShot(const std::string& name, std::shared_ptr<engine::AudioClip> clip) {
    engine::AudioSource* source = CreateAudioSource(name);
    if (!source) return nullptr;
    auto data = PlayData();
    source->volume = data ? data->SoundVolume() : 1.0f;
    source->clip = std::move(clip);
    source->Play();
    const float length = source->clip ? source->clip->length() : 0.0f;
    engine::GameObject* obj = source->gameObject();
    GameHost::Instance().WaitForTime(
        obj, [obj] { engine::GameObject::Destroy(obj); }, length);
    return source;
}

void AudioManager::SetMusic(bool state) {
    _musicOpened = state;
    if (!_musicSource) return;
    if (state)
        _musicSource->Play();
    else
        _musicSource->Stop();
}

void AudioManager::SetSound(bool state) {
    _soundOpened = state;
}

void AudioManager::SetMusicVolume(float volume) {
    if (auto data = PlayData()) data->SetMusicVolume(volume);
    if (_musicSource) _musicSource->volume = volume;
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
