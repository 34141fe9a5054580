/*
 * Maps voice ids onto SDL_mixer's channels and its single music stream. Play tries the stream for
 * a loop, then falls back to a cached chunk on a channel, and records the result in voices_. Since
 * channels are reused, Playing decides whether an id still owns its channel, and the other calls
 * go through it. Voices hold their clips while chunks_ only watches them, so Update drops ended
 * voices first and then frees the chunks of clips that are gone. When the device did not open,
 * Play returns 0 and the tables stay empty.
 */
#include "engine/backend/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kMusicChannel = 0;
constexpr int kInitialChannels = 16;

int MixVolume(float volume) {
    // Maps 0..1 onto SDL_mixer's 0..128, so 0.5 gives 64; values outside the range are clamped.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

SdlAudioBackend::SdlAudioBackend(int frequency, int channels, int chunkSize) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("Audio: no audio subsystem (", SDL_GetError(), "); sounds are muted");
        return;
    }
    if (Mix_OpenAudio(frequency, AUDIO_S16SYS, channels, chunkSize) != 0) {
        Log::Warning("Audio: cannot open the audio device (", Mix_GetError(), "); sounds are muted");
        // Undoes the init above; open_ stays false, so the destructor will not do it a second
        // time.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // The device may open with a different format than asked for; FromSamples converts to what is
    // reported here.
    Mix_QuerySpec(&deviceFrequency_, &deviceFormat_, &deviceChannels_);
    Mix_AllocateChannels(kInitialChannels);
    Mix_ReserveChannels(1);  // channel 0 only plays what is asked for it: the music
    // The size of this table is the channel count, so it has to grow together with
    // Mix_AllocateChannels.
    channelVoice_.assign(kInitialChannels, 0);
    open_ = true;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (!open_) return;
    // Playback stops before the memory it reads is released: the music while its voice still holds
    // the clip, the channels before their chunks are freed, and all of it before the mixer closes.
    EndMusic();
    Mix_HaltChannel(-1);
    voices_.clear();
    for (auto& [clip, cached] : chunks_) Mix_FreeChunk(cached.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Converts the clip's PCM in place inside `converted`. The returned chunk points into that buffer
// instead of copying it, so the caller must keep the buffer as long as the chunk.
Mix_Chunk* SdlAudioBackend::FromSamples(const AudioClip& clip, std::vector<std::uint8_t>& converted) const {
    if (clip.samples.empty() || clip.channels <= 0 || clip.sampleRate <= 0) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels), clip.sampleRate,
                          deviceFormat_, static_cast<Uint8>(deviceChannels_), deviceFrequency_) < 0)
        return nullptr;
    const std::size_t bytes = clip.samples.size() * sizeof(std::int16_t);
    // SDL converts within the one buffer, so it needs room for the largest stage: 16-bit mono at
    // 22050 Hz turned into stereo at 44100 Hz takes four times the bytes.
    converted.assign(bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)), 0);
    std::memcpy(converted.data(), clip.samples.data(), bytes);
    cvt.buf = converted.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    converted.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    return Mix_QuickLoad_RAW(converted.data(), static_cast<Uint32>(converted.size()));
}

// The cache is keyed by the clip's address, which a new clip can inherit from a dead one, so a hit
// counts only if the weak pointer still leads to this very clip.
Mix_Chunk* SdlAudioBackend::ChunkFor(const std::shared_ptr<AudioClip>& clip) {
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end()) {
        if (it->second.clip.lock() == clip) return it->second.chunk;
        Mix_FreeChunk(it->second.chunk);  // a dead clip whose address was reused
        chunks_.erase(it);
    }
    // The chunks of clips gone since (none plays: a playing voice holds its clip) go with them.
    std::erase_if(chunks_, [](auto& entry) {
        if (!entry.second.clip.expired()) return false;
        Mix_FreeChunk(entry.second.chunk);
        return true;
    });
    CachedChunk cached;
    cached.clip = clip;
    if (!clip->encoded.empty()) {
        SDL_RWops* rw = SDL_RWFromConstMem(clip->encoded.data(), static_cast<int>(clip->encoded.size()));
        // The 1 hands the stream to SDL_mixer to close. The file is decoded into the chunk's own
        // memory here, and a failure falls through to the PCM samples.
        cached.chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    }
    if (!cached.chunk) cached.chunk = FromSamples(*clip, cached.converted);
    if (!cached.chunk) {
        Log::Error("Audio: cannot play clip '", clip->name, "' (", Mix_GetError(), ")");
        return nullptr;
    }
    Mix_Chunk* chunk = cached.chunk;
    // Moving the vector keeps its heap buffer, so a chunk made by FromSamples still points at
    // valid data.
    chunks_.emplace(clip.get(), std::move(cached));
    return chunk;
}

int SdlAudioBackend::StartOnChannel(Mix_Chunk* chunk, bool loop) {
    // Channel 0 is reserved, so the -1 search below never picks it; a loop takes it by number when
    // it is idle.
    if (loop && !Mix_Playing(kMusicChannel)) return Mix_PlayChannel(kMusicChannel, chunk, -1);
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        // No free channel was found, so the count doubles, for example from 16 to 32, and the
        // sound is tried once more. The result can still be negative, which Play checks.
        const int grown = channelCount() * 2;
        Mix_AllocateChannels(grown);
        channelVoice_.resize(static_cast<std::size_t>(grown), 0);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    return channel;
}

namespace {
// The channel number of the voice the music player streams.
constexpr int kStreamed = -2;
}  // namespace

VoiceId SdlAudioBackend::StreamMusic(const std::shared_ptr<AudioClip>& clip, float volume) {
    // There is one music stream, so a second loop gets 0 while the first is playing and Play gives
    // it a chunk instead.
    if (clip->encoded.empty() || (musicVoice_ != 0 && IsPlaying(musicVoice_))) return 0;
    EndMusic();
    SDL_RWops* rw = SDL_RWFromConstMem(clip->encoded.data(), static_cast<int>(clip->encoded.size()));
    music_ = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!music_ || Mix_PlayMusic(music_, -1) != 0) {
        EndMusic();
        return 0;
    }
    Mix_VolumeMusic(MixVolume(volume));
    musicVoice_ = nextVoice_++;
    // Storing the clip here keeps its encoded bytes alive, which the music player goes on reading
    // as it streams.
    voices_[musicVoice_] = Voice{kStreamed, SDL_GetTicks64(), clip->length(), true, clip};
    return musicVoice_;
}

// Halts before freeing and clears both fields, so calling it again does nothing. The entry in
// voices_ is left to the caller and must go only afterwards, because it may hold the last
// reference to the bytes being streamed.
void SdlAudioBackend::EndMusic() {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
    musicVoice_ = 0;
}

VoiceId SdlAudioBackend::Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
    if (!open_ || !clip) return 0;
    // SDL takes the buffer size as an int, so larger files are not streamed.
    if (loop && clip->encoded.size() <= static_cast<std::size_t>(INT32_MAX))
        if (const VoiceId streamed = StreamMusic(clip, volume)) return streamed;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    const int channel = StartOnChannel(chunk, loop);
    if (channel < 0 || channel >= channelCount()) {
        Log::Warning("Audio: no channel for clip '", clip->name, "' (", Mix_GetError(), ")");
        return 0;
    }
    Mix_Volume(channel, MixVolume(volume));
    const VoiceId id = nextVoice_++;
    // Taking over the channel also marks its previous voice as ended for Playing.
    channelVoice_[static_cast<std::size_t>(channel)] = id;
    voices_[id] = Voice{channel, SDL_GetTicks64(), clip->length(), loop, clip};
    return id;
}

// Returns the voice's entry only while it really sounds. If voice 5 ended on channel 3 and voice 9
// now plays there, Mix_Playing(3) is true, but the channel's owner is 9, so 5 yields null.
const SdlAudioBackend::Voice* SdlAudioBackend::Playing(VoiceId voice) const {
    const auto it = voices_.find(voice);
    if (it == voices_.end()) return nullptr;
    const int channel = it->second.channel;
    if (channel == kStreamed) return voice == musicVoice_ && Mix_PlayingMusic() ? &it->second : nullptr;
    if (channelVoice_[static_cast<std::size_t>(channel)] != voice || !Mix_Playing(channel)) return nullptr;
    return &it->second;
}

void SdlAudioBackend::Stop(VoiceId voice) {
    if (voice != 0 && voice == musicVoice_)
        EndMusic();
    else if (const Voice* playing = Playing(voice))
        Mix_HaltChannel(playing->channel);
    // Erased last, since this can release the clip that the music or channel was reading until it
    // was halted above.
    voices_.erase(voice);
}

void SdlAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (const Voice* playing = Playing(voice)) {
        if (playing->channel == kStreamed)
            Mix_VolumeMusic(MixVolume(volume));
        else
            Mix_Volume(playing->channel, MixVolume(volume));
    }
}

bool SdlAudioBackend::IsPlaying(VoiceId voice) const {
    return Playing(voice) != nullptr;
}

float SdlAudioBackend::PlaybackTime(VoiceId voice) const {
    const Voice* playing = Playing(voice);
    if (!playing) return 0.0f;
    const float elapsed = static_cast<float>(SDL_GetTicks64() - playing->startTicks) / 1000.0f;
    // Time is measured by the wall clock since the start: 7.5 seconds into a 3 second loop reads
    // 1.5. Without looping it is capped at the clip's length.
    if (playing->loop && playing->length > 0.0f) return std::fmod(elapsed, playing->length);
    return std::min(elapsed, playing->length);
}

void SdlAudioBackend::StopAll() {
    EndMusic();
    if (open_) Mix_HaltChannel(-1);
    voices_.clear();
}

void SdlAudioBackend::Update(float) {
    // Music that stopped by itself is freed before the loop below drops its voice, and with it
    // perhaps the clip it reads.
    if (musicVoice_ != 0 && !IsPlaying(musicVoice_)) EndMusic();
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (Playing(it->first))
            ++it;
        else
            it = voices_.erase(it);
    }
    // Runs after the voices are pruned, so a clip held only by a voice that just ended loses its
    // chunk in the same call.
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (it->second.clip.expired()) {
            Mix_FreeChunk(it->second.chunk);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
