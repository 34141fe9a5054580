// SdlAudioBackend: the desktop AudioBackend over SDL_mixer.
//
//   engine::AudioBackend::SetCurrent(std::make_unique<engine::SdlAudioBackend>());
//
// Any number of one-shots overlap (channels are added when all are busy). The first looping
// sound (the music) streams from its encoded file through SDL_mixer's music player, so starting
// it decodes nothing up front; without a file it plays on channel 0, kept for it, and further
// loops take ordinary channels. Each other clip becomes one Mix_Chunk, made from its encoded
// file (WAV/OGG) or else from its PCM converted to the device format, and cached while the clip
// lives. Without an audio device it logs a warning and plays nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    explicit SdlAudioBackend(int frequency = 44100, int channels = 2, int chunkSize = 1024);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool isOpen() const { return open_; }
    int channelCount() const { return static_cast<int>(channelVoice_.size()); }

    VoiceId Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    float PlaybackTime(VoiceId voice) const override;
    void StopAll() override;
    // Forgets ended voices and frees the chunks of clips nobody holds any more.
    void Update(float unscaledDeltaTime) override;

private:
    struct CachedChunk {
        std::weak_ptr<AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
        std::vector<std::uint8_t> converted;  // PCM in the device format, when made from samples
    };
    struct Voice {
        int channel = -1;
        std::uint64_t startTicks = 0;
        float length = 0.0f;
        bool loop = false;
        std::shared_ptr<AudioClip> clip;  // kept while it plays so its chunk stays valid
    };
    Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip);
    Mix_Chunk* FromSamples(const AudioClip& clip, std::vector<std::uint8_t>& converted) const;
    int StartOnChannel(Mix_Chunk* chunk, bool loop);
    const Voice* Playing(VoiceId voice) const;
    // The looping clip streamed by the music player; 0 when it cannot be (the caller plays a chunk).
    VoiceId StreamMusic(const std::shared_ptr<AudioClip>& clip, float volume);
    void EndMusic();

    bool open_ = false;
    int deviceFrequency_ = 0;
    std::uint16_t deviceFormat_ = 0;
    int deviceChannels_ = 0;
    VoiceId nextVoice_ = 1;
    std::vector<VoiceId> channelVoice_;  // the voice each channel plays (or last played)
    std::unordered_map<VoiceId, Voice> voices_;
    std::unordered_map<const AudioClip*, CachedChunk> chunks_;
    Mix_Music* music_ = nullptr;  // reads the encoded file of the streamed voice's clip
    VoiceId musicVoice_ = 0;
};

}  // namespace engine
