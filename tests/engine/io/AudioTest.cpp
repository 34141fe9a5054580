/*
 * Plays clips on the recording backend, directly or through an AudioSource, and reads back the
 * plays it kept. Voices age by the seconds given to rec.Update, so start times, ends and loop
 * positions are plain sums of those steps. Plays are looked up by voice id or by index, in the
 * order of the Play calls.
 */
#include <gtest/gtest.h>

#include "engine/core/Asset.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Runtime.h"

namespace {

// At one channel and 1000 Hz, 0.5 seconds becomes 500 zero samples; 0 seconds leaves the clip
// without samples.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->channels = 1;
    clip->sampleRate = 1000;
    clip->samples.assign(static_cast<std::size_t>(seconds * 1000.0f), 0);
    return clip;
}

class AudioTest : public ::testing::Test {
protected:
    engine::Runtime runtime_;  // the backend is the runtime's own
    // Members are initialised in the order declared, so Install runs when runtime_ already exists.
    engine::RecordingAudioBackend& rec = engine::RecordingAudioBackend::Install();
};

}  // namespace

TEST_F(AudioTest, RecordingBackendSeesOverlappingPlaysWithVolumesAndLengths) {
    const auto pop = Clip("pop", 0.5f);
    const auto music = Clip("music", 2.0f);
    const engine::VoiceId first = rec.Play(pop, 0.8f, false);
    rec.Update(0.2f);
    const engine::VoiceId second = rec.Play(pop, 0.3f, false);
    const engine::VoiceId loop = rec.Play(music, 1.0f, true);
    EXPECT_EQ(rec.Playing().size(), 3u);

    rec.Update(0.4f);  // t = 0.6: the first pop ended at 0.5
    EXPECT_FALSE(rec.IsPlaying(first));
    EXPECT_TRUE(rec.IsPlaying(second));
    EXPECT_NEAR(rec.Find(first)->endTime, 0.5, 1e-6);
    // A voice that runs to its end keeps stopped false; the flag tells a cut-off by Stop from a
    // natural end.
    EXPECT_FALSE(rec.Find(first)->stopped);

    rec.Update(3.0f);  // t = 3.6: the loop, started at 0.2, has wrapped once
    EXPECT_TRUE(rec.IsPlaying(loop));
    // 3.6 - 0.2 = 3.4 s since the start, less one length of 2.0 gives 1.4.
    EXPECT_NEAR(rec.PlaybackTime(loop), 1.4f, 1e-4f);
    rec.Stop(loop);
    EXPECT_TRUE(rec.Find(loop)->stopped);

    ASSERT_EQ(rec.plays().size(), 3u);
    const auto& plays = rec.plays();
    EXPECT_EQ(plays[0].clipName, "pop");
    EXPECT_FLOAT_EQ(plays[0].volume, 0.8f);
    EXPECT_FLOAT_EQ(plays[1].volume, 0.3f);
    EXPECT_NEAR(plays[1].startTime, 0.2, 1e-6);
    EXPECT_FLOAT_EQ(plays[1].length, 0.5f);
    EXPECT_TRUE(plays[2].loop);
    // The second pop ended at 0.2 + 0.5 = 0.7 and the loop was stopped.
    EXPECT_TRUE(rec.Playing().empty());
}

TEST_F(AudioTest, RecordingBackendKeepsABoundedHistoryAndEveryPlayStillGoing) {
    rec.SetHistoryLimit(10);
    const engine::VoiceId music = rec.Play(Clip("music", 5.0f), 1.0f, true);
    for (int i = 0; i < 1000; ++i) {
        // A click lasts 0.01 s and the step is 0.02 s, so each one is over before the next and may
        // leave the history.
        rec.Play(Clip("click", 0.01f), 1.0f, false);
        rec.Update(0.02f);
    }
    const engine::VoiceId last = rec.Play(Clip("voice", 1.0f), 1.0f, false);
    EXPECT_LE(rec.plays().size(), 20u);
    EXPECT_TRUE(rec.IsPlaying(music));
    EXPECT_TRUE(rec.IsPlaying(last));
    EXPECT_EQ(rec.plays().back().clipName, "voice");
}

TEST_F(AudioTest, EmptyOrMissingClipsDoNotPlay) {
    // A play that does not start gives voice 0 and leaves no record.
    EXPECT_EQ(rec.Play(nullptr, 1.0f, false), 0u);
    EXPECT_EQ(rec.Play(Clip("silence", 0.0f), 1.0f, false), 0u);
    EXPECT_TRUE(rec.plays().empty());
}

TEST_F(AudioTest, AudioSourcePlaysOneShotsBesideItsClipAndFollowsVolumeAndMute) {
    engine::AudioSource source;
    source.clip = Clip("music", 2.0f);
    source.loop = true;
    source.volume = 0.5f;
    source.Play();
    source.PlayOneShot(Clip("click", 0.1f), 0.5f);
    ASSERT_EQ(rec.Playing().size(), 2u);
    // A one-shot's scale is multiplied by the source's volume: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(rec.plays()[1].volume, 0.25f);
    EXPECT_TRUE(source.isPlaying());

    source.mute = true;
    source.Update();
    EXPECT_FLOAT_EQ(rec.plays()[0].volume, 0.0f);
    EXPECT_FLOAT_EQ(rec.plays()[1].volume, 0.0f);

    rec.Update(0.5f);
    EXPECT_NEAR(source.time(), 0.5f, 1e-5f);
    source.Play();  // restarts: the old voice stops, a new one begins
    EXPECT_TRUE(rec.plays()[0].stopped);
    // The 0.1 s click ended within the 0.5 s step, so just the new music voice is left.
    EXPECT_EQ(rec.Playing().size(), 1u);

    source.OnDisable();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(rec.Playing().empty());
}

TEST_F(AudioTest, CopiedSourceDoesNotStopTheOriginalsSounds) {
    engine::AudioSource source;
    source.clip = Clip("music", 2.0f);
    source.Play();
    auto copy = source.Clone();
    auto* copied = dynamic_cast<engine::AudioSource*>(copy.get());
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->clip, source.clip);
    // The copy shares the clip but not the voice, so its Stop has nothing of the original's to
    // end.
    EXPECT_FALSE(copied->isPlaying());
    copied->Stop();
    EXPECT_TRUE(source.isPlaying());
}
