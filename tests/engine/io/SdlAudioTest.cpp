/*
 * Plays generated tones on the SDL backend with SDL's dummy driver, so no sound device is needed.
 * Each test has a backend of its own and follows voices by id through Play, Stop and StopAll. The
 * clips last seconds while the tests take far less, so a voice that is silent was stopped and did
 * not run out.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "IoTestSupport.h"
#include "engine/core/Asset.h"
#include "engine/backend/sdl/SdlAudio.h"

namespace {

class SdlAudioTest : public ::testing::Test {
protected:
    // Has to be set before the first backend opens SDL audio; the 1 replaces a value already in
    // the environment.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void SetUp() override {
        backend = std::make_unique<engine::SdlAudioBackend>();
        // A skip in SetUp also keeps the test body from running, so tests may use the backend
        // without checking it.
        if (!backend->isOpen()) GTEST_SKIP() << "SDL's dummy audio driver did not open";
    }
    std::unique_ptr<engine::SdlAudioBackend> backend;
};

std::shared_ptr<engine::AudioClip> WavClip(float seconds) {
    const auto wav = iotest::MakeWav(1, 22050, 16, static_cast<int>(seconds * 22050));
    return engine::AudioClip::Decode(wav.data(), wav.size(), "tone");
}

}  // namespace

TEST_F(SdlAudioTest, ManyOverlappingOneShotsGetChannelsOfTheirOwn) {
    const auto clip = WavClip(5.0f);
    std::vector<engine::VoiceId> voices;
    for (int i = 0; i < 40; ++i) voices.push_back(backend->Play(clip, 0.5f, false));
    // 40 one-shots and at least 41 channels: one more than the shots take.
    EXPECT_GE(backend->channelCount(), 41);
    for (auto voice : voices) EXPECT_TRUE(backend->IsPlaying(voice));
    backend->Stop(voices[3]);
    EXPECT_FALSE(backend->IsPlaying(voices[3]));
    EXPECT_TRUE(backend->IsPlaying(voices[4]));
    backend->StopAll();
    EXPECT_FALSE(backend->IsPlaying(voices[4]));
}

TEST_F(SdlAudioTest, ClipWithoutItsFileIsConvertedFromSamples) {
    auto clip = WavClip(5.0f);
    // With the file's bytes gone, just the decoded samples are left, and both loops have to play
    // from them.
    clip->encoded.clear();
    const engine::VoiceId music = backend->Play(clip, 1.0f, true);
    const engine::VoiceId second = backend->Play(clip, 1.0f, true);
    EXPECT_TRUE(backend->IsPlaying(music));
    EXPECT_TRUE(backend->IsPlaying(second));
    backend->SetVolume(music, 0.2f);
    backend->Stop(music);
    EXPECT_FALSE(backend->IsPlaying(music));
    EXPECT_TRUE(backend->IsPlaying(second));
}

TEST_F(SdlAudioTest, TheFirstLoopStreamsFromItsFileAndLaterLoopsPlayBesideIt) {
    const auto clip = WavClip(2.0f);
    const engine::VoiceId music = backend->Play(clip, 1.0f, true);
    const engine::VoiceId second = backend->Play(clip, 1.0f, true);
    const engine::VoiceId shot = backend->Play(clip, 1.0f, false);
    for (auto voice : {music, second, shot}) EXPECT_TRUE(backend->IsPlaying(voice)) << voice;
    backend->SetVolume(music, 0.3f);
    backend->Stop(music);
    EXPECT_FALSE(backend->IsPlaying(music));
    EXPECT_TRUE(backend->IsPlaying(second));
    // The player is free again: the next loop streams.
    const engine::VoiceId again = backend->Play(clip, 1.0f, true);
    EXPECT_TRUE(backend->IsPlaying(again));
    // An update must not take the newly started loop for a finished one.
    backend->Update(0.016f);
    EXPECT_TRUE(backend->IsPlaying(again));
    backend->StopAll();
    EXPECT_FALSE(backend->IsPlaying(again));
    EXPECT_FALSE(backend->IsPlaying(second));
}
