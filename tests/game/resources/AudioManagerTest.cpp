#include <gtest/gtest.h>

#include "BundleFixture.h"
#include "audio/AudioManager.h"
#include "data/StorageManager.h"
#include "data/StoragePlayData.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "host/GameHost.h"

namespace {

class AudioManagerTest : public BundleFixture {
protected:
    AudioManagerTest() : audio_(engine::RecordingAudioBackend::Install()) {
        storage_ = GameHost::Instance().AddModule(std::make_shared<StorageManager>());
        storage_->Init({std::make_shared<StoragePlayData>()});
        WriteBundle("audio.ab", {Sound("pop", 0.5f), Sound("bgm", 3.0f), Sound("bgm2", 3.0f)});
        WriteBundle("audio/voice.ab", {Sound("找一找狗", 1.0f), Sound("你真棒！", 1.0f)});
        AudioManager::Instance().Init();
    }
    ~AudioManagerTest() override {
        AudioManager::Instance().SetSound(true);
        AudioManager::Instance().SetVoice(true);
    }

    std::vector<std::string> PlayingClips() const {
        std::vector<std::string> clips;
        for (const auto& play : audio_.Playing()) clips.push_back(play.clipName);
        return clips;
    }

    int SoundObjects(const std::string& name) const {
        int count = 0;
        for (const auto& child : AudioManager::Instance().AudioSourceContainer->children())
            count += child->name() == name;
        return count;
    }

    engine::RecordingAudioBackend& audio_;
    std::shared_ptr<StorageManager> storage_;
};

TEST_F(AudioManagerTest, OverlappingSoundsGoOneByOneAsTheirClipsEnd) {
    AudioManager::Instance().PlaySound("pop");
    host_.StepSeconds(0.1f);
    AudioManager::Instance().PlaySound("pop");
    host_.StepSeconds(0.1f);
    AudioManager::Instance().PlaySound("pop");
    EXPECT_EQ(SoundObjects("pop"), 3);
    EXPECT_EQ(audio_.Playing().size(), 3u);
    host_.StepSeconds(0.35f);
    EXPECT_EQ(SoundObjects("pop"), 2);
    host_.StepSeconds(0.1f);
    EXPECT_EQ(SoundObjects("pop"), 1);
    host_.StepSeconds(0.1f);
    EXPECT_EQ(SoundObjects("pop"), 0);
}

TEST_F(AudioManagerTest, SoundSwitchOffCreatesNothing) {
    AudioManager::Instance().SetSound(false);
    AudioManager::Instance().PlaySound("pop");
    EXPECT_EQ(SoundObjects("pop"), 0);
    EXPECT_TRUE(audio_.plays().empty());
    EXPECT_FALSE(AudioManager::Instance().GetSoundState());
    AudioManager::Instance().SetSound(true);
}

TEST_F(AudioManagerTest, MusicSwitchOffIgnoresNewMusicAndOnResumesTheOldClip) {
    AudioManager::Instance().PlayMusic("bgm");
    ASSERT_EQ(audio_.Playing().size(), 1u);
    EXPECT_TRUE(audio_.Playing()[0].loop);
    AudioManager::Instance().SetMusic(false);
    EXPECT_TRUE(audio_.Playing().empty());
    AudioManager::Instance().PlayMusic("bgm2");
    EXPECT_TRUE(audio_.Playing().empty());
    AudioManager::Instance().SetMusic(true);
    ASSERT_EQ(audio_.Playing().size(), 1u);
    EXPECT_EQ(audio_.Playing()[0].clipName, "bgm");
}

TEST_F(AudioManagerTest, SoundVolumeAppliesToLaterSoundsAndIsPersisted) {
    AudioManager::Instance().PlaySound("pop");
    AudioManager::Instance().SetSoundVolume(0.3f);
    host_.Step();
    AudioManager::Instance().PlaySound("pop");
    host_.Step();
    const auto playing = audio_.Playing();
    ASSERT_EQ(playing.size(), 2u);
    EXPECT_FLOAT_EQ(playing[0].volume, 1.0f);
    EXPECT_FLOAT_EQ(playing[1].volume, 0.3f);
    EXPECT_FLOAT_EQ(storage_->GetStorage<StoragePlayData>()->SoundVolume(), 0.3f);
}

TEST_F(AudioManagerTest, MusicVolumeAppliesAtOnceAndIsPersisted) {
    AudioManager::Instance().PlayMusic("bgm");
    AudioManager::Instance().SetMusicVolume(0.4f);
    host_.Step();
    ASSERT_EQ(audio_.Playing().size(), 1u);
    EXPECT_FLOAT_EQ(audio_.Playing()[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(storage_->GetStorage<StoragePlayData>()->MusicVolume(), 0.4f);
}

TEST_F(AudioManagerTest, VoicesSpeakAtTheSoundVolumeAndANewOneCutsTheLastOff) {
    AudioManager::Instance().SetSoundVolume(0.6f);
    AudioManager::Instance().PlayVoice("找一找狗");
    host_.StepSeconds(0.2f);
    AudioManager::Instance().PlayVoice("你真棒！");
    host_.Step();
    ASSERT_EQ(PlayingClips(), std::vector<std::string>{"你真棒！"});
    EXPECT_FLOAT_EQ(audio_.Playing()[0].volume, 0.6f);
    EXPECT_EQ(SoundObjects("Voice:你真棒！"), 1);
    EXPECT_EQ(SoundObjects("Voice:找一找狗"), 0);
    host_.StepSeconds(1.1f);
    EXPECT_EQ(SoundObjects("Voice:你真棒！"), 0);
}

TEST_F(AudioManagerTest, TheSoundSwitchAndTheVoiceSwitchEachSilenceVoices) {
    struct Case {
        bool sound, voice, speaks;
    };
    for (const Case& c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false},
                          Case{false, false, false}}) {
        AudioManager::Instance().SetSound(c.sound);
        AudioManager::Instance().SetVoice(c.voice);
        AudioManager::Instance().PlayVoice("找一找狗");
        host_.Step();
        EXPECT_EQ(audio_.Playing().size(), c.speaks ? 1u : 0u) << "sound " << c.sound << " voice " << c.voice;
        EXPECT_EQ(AudioManager::Instance().GetVoiceState(), c.voice);
        audio_.StopAll();
        host_.StepSeconds(1.1f);
    }
    AudioManager::Instance().SetSound(true);
    AudioManager::Instance().SetVoice(false);
    AudioManager::Instance().PlaySound("pop");
    EXPECT_EQ(SoundObjects("pop"), 1) << "the voice switch leaves the other sounds alone";
}

TEST_F(AudioManagerTest, AMissingVoiceWarnsAndPlaysNothing) {
    host_.logs().Clear();
    AudioManager::Instance().PlayVoice("没有这句");
    host_.Step();
    EXPECT_TRUE(audio_.plays().empty());
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Warning, "no voice clip for \"没有这句\""), 1);
    EXPECT_EQ(SoundObjects("Voice:没有这句"), 0);
}

}  // namespace
