// AudioSource: a behaviour that plays clips through AudioBackend::Current().
//
//   auto* source = obj->AddComponent<engine::AudioSource>();
//   source->clip = clip;  source->loop = true;  source->Play();
//   source->PlayOneShot(click, 0.5f);      // overlaps whatever plays; scaled by `volume`
//   source->volume = 0.3f;                 // applied to its playing sounds in its next Update
//
// Play() restarts the source's clip; one-shots play on their own voices beside it. isPlaying()
// is true while the clip started by Play() or any one-shot of this source sounds. Disabling or
// destroying the source stops all its sounds; with playOnAwake (false by default) the clip
// starts each time the source is enabled. Template properties: volume, loop, mute, playOnAwake.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;

    AudioSource() = default;
    AudioSource(const AudioSource& other);
    AudioSource& operator=(const AudioSource&) = delete;

    void Play();
    void Stop();
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    bool isPlaying() const;
    // Seconds into the clip started by Play(); 0 when it is not playing.
    float time() const;

    std::unique_ptr<Component> Clone() const override;
    bool ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) override;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    float EffectiveVolume() const { return mute ? 0.0f : volume; }
    void ForgetEnded();
    void StopEverything();

    VoiceId voice_ = 0;
    std::vector<OneShot> oneShots_;
    float appliedVolume_ = 1.0f;
};

}  // namespace engine
