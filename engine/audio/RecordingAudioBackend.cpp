/*
 * Simulates playback as a list of records in start order, against a clock that moves only in
 * Update. A record with a negative endTime is still going; Stop, StopAll and Update close it
 * through End, and later volume changes no longer reach it. Queries scan the list by voice, so a
 * voice whose record was trimmed or cleared reads as not playing.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Asset.h"

namespace engine {

RecordingAudioBackend& RecordingAudioBackend::Install() {
    auto backend = std::make_unique<RecordingAudioBackend>();
    // The reference is taken before the move; the object stays at its heap address, so it holds
    // until another backend is installed.
    auto& installed = *backend;
    AudioBackend::SetCurrent(std::move(backend));
    return installed;
}

VoiceId RecordingAudioBackend::Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
    // Refusing empty clips also keeps the divisor of fmod in PlaybackTime above zero.
    if (!clip || clip->length() <= 0.0f) return 0;
    PlayRecord play;
    play.voice = nextVoice_++;
    play.clipName = clip->name;
    play.volume = std::clamp(volume, 0.0f, 1.0f);
    play.loop = loop;
    play.startTime = now_;
    play.length = clip->length();
    plays_.push_back(play);
    if (plays_.size() > 2 * historyLimit_) TrimHistory();
    return play.voice;
}

void RecordingAudioBackend::TrimHistory() {
    std::size_t excess = plays_.size() - historyLimit_;
    // The count is captured by reference so that copies of the predicate share it. With a limit of
    // 4096, trimming starts at 8193 records and drops up to 4097 ended ones.
    std::erase_if(plays_, [&excess](const PlayRecord& play) {
        if (excess == 0 || play.endTime < 0.0) return false;
        --excess;
        return true;
    });
}

const RecordingAudioBackend::PlayRecord* RecordingAudioBackend::Find(VoiceId voice) const {
    for (const auto& play : plays_)
        if (play.voice == voice) return &play;
    return nullptr;
}

RecordingAudioBackend::PlayRecord* RecordingAudioBackend::FindPlaying(VoiceId voice) {
    for (auto& play : plays_)
        if (play.voice == voice && play.endTime < 0.0) return &play;
    return nullptr;
}

void RecordingAudioBackend::End(PlayRecord& play, double at, bool stopped) {
    play.endTime = at;
    play.stopped = stopped;
}

void RecordingAudioBackend::Stop(VoiceId voice) {
    if (auto* play = FindPlaying(voice)) End(*play, now_, true);
}

void RecordingAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (auto* play = FindPlaying(voice)) play->volume = std::clamp(volume, 0.0f, 1.0f);
}

bool RecordingAudioBackend::IsPlaying(VoiceId voice) const {
    const auto* play = Find(voice);
    return play && play->endTime < 0.0;
}

float RecordingAudioBackend::PlaybackTime(VoiceId voice) const {
    const auto* play = Find(voice);
    if (!play || play->endTime >= 0.0) return 0.0f;
    const double elapsed = now_ - play->startTime;
    // A 2 second loop started 5 seconds ago reads 1.
    return static_cast<float>(play->loop ? std::fmod(elapsed, static_cast<double>(play->length)) : elapsed);
}

void RecordingAudioBackend::StopAll() {
    for (auto& play : plays_)
        if (play.endTime < 0.0) End(play, now_, true);
}

void RecordingAudioBackend::Update(float unscaledDeltaTime) {
    now_ += std::max(0.0f, unscaledDeltaTime);
    for (auto& play : plays_) {
        const double naturalEnd = play.startTime + play.length;
        // The end is stamped where the clip ran out, not at the frame: started at 1.0 with length
        // 0.25, it ends at 1.25 even if the clock jumps to 1.3.
        if (play.endTime < 0.0 && !play.loop && naturalEnd <= now_) End(play, naturalEnd, false);
    }
}

std::vector<RecordingAudioBackend::PlayRecord> RecordingAudioBackend::Playing() const {
    std::vector<PlayRecord> out;
    for (const auto& play : plays_)
        if (play.endTime < 0.0) out.push_back(play);
    return out;
}

}  // namespace engine
