/*
 * Turns the source's settings into voices on the current backend and keeps their ids: voice_ for
 * the main clip, oneShots_ for the overlapping ones. Volume changes are not sent at once; Update
 * compares the effective volume with appliedVolume_ and passes on a difference. Disabling and
 * destroying both end in StopEverything, which may run twice because it leaves no ids behind.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace engine {

// A copy plays nothing yet: voices belong to the source that started them.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      clip(other.clip),
      volume(other.volume),
      loop(other.loop),
      mute(other.mute),
      playOnAwake(other.playOnAwake) {}

std::unique_ptr<Component> AudioSource::Clone() const {
    return std::make_unique<AudioSource>(*this);
}

void AudioSource::Play() {
    auto& backend = AudioBackend::Current();
    if (voice_) backend.Stop(voice_);
    // Without a clip the old sound still stops and voice_ becomes 0, meaning none.
    voice_ = clip ? backend.Play(clip, EffectiveVolume(), loop) : 0;
    appliedVolume_ = EffectiveVolume();
}

void AudioSource::Stop() {
    if (voice_) AudioBackend::Current().Stop(voice_);
    voice_ = 0;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    // Dropping ended voices here keeps the list short even when many one-shots start between two
    // updates.
    ForgetEnded();
    const VoiceId voice = AudioBackend::Current().Play(oneShot, EffectiveVolume() * volumeScale, false);
    // The scale is kept so that Update can work out this voice's volume again. A 0 from the
    // backend means nothing started, so there is nothing to track.
    if (voice) oneShots_.push_back({voice, volumeScale});
}

bool AudioSource::isPlaying() const {
    const auto& backend = AudioBackend::Current();
    if (voice_ && backend.IsPlaying(voice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&](const OneShot& shot) { return backend.IsPlaying(shot.voice); });
}

float AudioSource::time() const {
    return voice_ ? AudioBackend::Current().PlaybackTime(voice_) : 0.0f;
}

void AudioSource::ForgetEnded() {
    const auto& backend = AudioBackend::Current();
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [&](const OneShot& shot) { return !backend.IsPlaying(shot.voice); }),
                    oneShots_.end());
}

void AudioSource::StopEverything() {
    auto& backend = AudioBackend::Current();
    if (voice_) backend.Stop(voice_);
    for (const auto& shot : oneShots_) backend.Stop(shot.voice);
    voice_ = 0;
    oneShots_.clear();
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::Update() {
    ForgetEnded();
    const float target = EffectiveVolume();
    // Exact comparison works because appliedVolume_ is a copy of an earlier result, not a separate
    // calculation.
    if (target == appliedVolume_) return;
    auto& backend = AudioBackend::Current();
    if (voice_) backend.SetVolume(voice_, target);
    // Each one-shot keeps its own proportion: a target of 0.5 with a scale of 0.4 gives 0.2.
    for (const auto& shot : oneShots_) backend.SetVolume(shot.voice, target * shot.scale);
    appliedVolume_ = target;
}

void AudioSource::OnDisable() {
    StopEverything();
}

void AudioSource::OnDestroy() {
    StopEverything();
}

// A known key with a value of the wrong type returns false, just like an unknown key, and leaves
// the field as it was. Volume is clamped, so 1.5 is stored as 1.
bool AudioSource::ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver&) {
    if (key == "volume" && value.is_number()) {
        volume = std::clamp(value.get<float>(), 0.0f, 1.0f);
    } else if (key == "loop" && value.is_boolean()) {
        loop = value.get<bool>();
    } else if (key == "mute" && value.is_boolean()) {
        mute = value.get<bool>();
    } else if (key == "playOnAwake" && value.is_boolean()) {
        playOnAwake = value.get<bool>();
    } else {
        return false;
    }
    return true;
}

}  // namespace engine
