// RecordingAudioBackend: plays nothing and remembers every sound, for headless runs and tests.
// Its clock is the unscaled time handed to Update(dt); a one-shot voice ends once its clip's
// length has passed on that clock, a looping one only when stopped. The history is bounded (a long
// automation run would grow it without end): past twice the limit, the oldest ended plays are
// dropped down to the limit; plays still going are always kept.
//
//   auto& rec = engine::RecordingAudioBackend::Install();   // the current backend from now on
//   ... run frames ...
//   for (const auto& play : rec.plays()) EXPECT_EQ(play.clipName, "click");
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class RecordingAudioBackend : public AudioBackend {
public:
    struct PlayRecord {
        VoiceId voice = 0;
        std::string clipName;
        float volume = 1.0f;  // the latest volume set on the voice
        bool loop = false;
        double startTime = 0.0;
        float length = 0.0f;    // the clip's length in seconds
        double endTime = -1.0;  // when it ended (stopped or ran out); -1 while playing
        bool stopped = false;   // ended by Stop/StopAll rather than by running out
    };

    // Makes a fresh recording backend current and returns it.
    static RecordingAudioBackend& Install();

    VoiceId Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    float PlaybackTime(VoiceId voice) const override;
    void StopAll() override;
    void Update(float unscaledDeltaTime) override;

    static constexpr std::size_t kDefaultHistoryLimit = 4096;

    double now() const { return now_; }
    void SetHistoryLimit(std::size_t limit) { historyLimit_ = limit; }
    // The plays since the start (or Clear), in order; the oldest ended ones may be gone.
    const std::vector<PlayRecord>& plays() const { return plays_; }
    std::vector<PlayRecord> Playing() const;
    const PlayRecord* Find(VoiceId voice) const;
    void Clear() { plays_.clear(); }

private:
    PlayRecord* FindPlaying(VoiceId voice);
    void End(PlayRecord& play, double at, bool stopped);
    void TrimHistory();

    double now_ = 0.0;
    VoiceId nextVoice_ = 1;
    std::vector<PlayRecord> plays_;
    std::size_t historyLimit_ = kDefaultHistoryLimit;
};

}  // namespace engine
