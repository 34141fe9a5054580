#include "audio/AudioManager.h"

#include "core/GameDriver.h"
#include "data/StorageManager.h"
#include "data/StoragePlayData.h"
#include "engine/assets/Asset.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "resources/ResourcesManager.h"

namespace {

constexpr const char* kMusicSourceName = "MusicSource";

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
    static AudioManager* instance = new AudioManager();
    return *instance;
}

void AudioManager::Init() {
    _musicOpened = true;
    _soundOpened = true;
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
    if (!_soundOpened) return;
    engine::AudioSource* source = CreateAudioSource(resName);
    if (!source) return;
    auto data = PlayData();
    source->volume = data ? data->SoundVolume() : 1.0f;
    source->clip = LoadClip(resName, isSdkSound);
    source->Play();
    if (GameDriver::Instance) {
        const float length = source->clip ? source->clip->length() : 0.0f;
        engine::GameObject* obj = source->gameObject();
        GameDriver::Instance->WaitForTime(
            obj, [obj] { engine::GameObject::Destroy(obj); }, length);
    }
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

void AudioManager::SetSoundVolume(float volume) {
    if (auto data = PlayData()) data->SetSoundVolume(volume);
}
