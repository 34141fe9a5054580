// AudioBackend: what plays sounds. AudioSource components and the game's one-shot sounds talk to
// AudioBackend::Current(): SDL_mixer on the desktop, RecordingAudioBackend headless (the default).
//
//   auto& audio = engine::AudioBackend::Current();
//   engine::VoiceId v = audio.Play(clip, 0.8f, /*loop=*/false);
//   if (audio.IsPlaying(v)) audio.SetVolume(v, 0.2f);
//   engine::AudioBackend::SetCurrent(std::make_unique<engine::SdlAudioBackend>());
//
// The frame loop calls Current().Update(unscaledDeltaTime) once per frame. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

// Names one playing sound; 0 is "none". Ids are never reused within a run.
using VoiceId = std::uint64_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts the clip at a volume in 0..1; 0 when it cannot play (no clip, no data).
    virtual VoiceId Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Seconds into the clip (a looping voice wraps); 0 for a voice that is not playing.
    virtual float PlaybackTime(VoiceId voice) const = 0;
    virtual void StopAll() = 0;
    // Called once per frame with the unscaled frame time.
    virtual void Update(float /*unscaledDeltaTime*/) {}

    // The current runtime's backend; a RecordingAudioBackend until one is set.
    static AudioBackend& Current();
    // Installs `backend` (a RecordingAudioBackend when null) and hands back the previous one.
    static std::unique_ptr<AudioBackend> SetCurrent(std::unique_ptr<AudioBackend> backend);
};

}  // namespace engine
