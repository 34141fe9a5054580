/*
 * Drives the audio manager against a backend that records plays, and checks sounds, music and the
 * voice queue by what was started, when and how loud. Each test asks the manager for clips, steps
 * the host's clock and then reads either the clips playing now or the whole history of plays. The
 * step times are worked out from the clip lengths the fixture writes, so a changed length changes
 * what the tests mean. The voice tests cover the order of the queue, owners that go away, ducking
 * of the music and a prompt that holds the queue.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "BundleFixture.h"
#include "audio/AudioManager.h"
#include "data/StorageManager.h"
#include "data/StorageParentData.h"
#include "data/StoragePlayData.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "host/GameHost.h"

namespace {

class AudioManagerTest : public BundleFixture {
protected:
    // The recording backend is installed in the initializer list, and the storage and bundles are
    // set up before AudioManager::Init, which comes last. The lengths matter to the tests: pop
    // lasts 0.5 s, each music clip 3 s and each voice 1 s.
    AudioManagerTest() : audio_(engine::RecordingAudioBackend::Install()) {
        storage_ = GameHost::Instance().AddModule(std::make_shared<StorageManager>());
        storage_->Init({std::make_shared<StoragePlayData>(), std::make_shared<StorageParentData>()});
        WriteBundle("audio.ab", {Sound("pop", 0.5f), Sound("bgm", 3.0f), Sound("bgm2", 3.0f)});
        WriteBundle("audio/voice.ab", {Sound("找一找狗", 1.0f), Sound("你真棒！", 1.0f)});
        AudioManager::Instance().Init();
    }
    // Turns both switches on again however the test left them, also when a failed ASSERT made it
    // return early.
    ~AudioManagerTest() override {
        AudioManager::Instance().SetSound(true);
        AudioManager::Instance().SetVoice(true);
    }

    // Tests compare this whole list, so an extra clip playing fails them as surely as a missing
    // one.
    std::vector<std::string> PlayingClips() const {
        std::vector<std::string> clips;
        for (const auto& play : audio_.Playing()) clips.push_back(play.clipName);
        return clips;
    }

    // Counts direct children of the container with exactly this name; each match adds 1. A voice's
    // object is looked for under "Voice:" and its key.
    int SoundObjects(const std::string& name) const {
        int count = 0;
        for (const auto& child : AudioManager::Instance().AudioSourceContainer->children())
            count += child->name() == name;
        return count;
    }

    engine::RecordingAudioBackend& audio_;
    std::shared_ptr<StorageManager> storage_;
};

// The three plays start at 0, 0.1 and 0.2 s and so end at 0.5, 0.6 and 0.7 s. The counts are taken
// between those ends, at 0.55, 0.65 and 0.75 s, which leaves 2, 1 and 0 objects.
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
    // plays() is the history, not what sounds now, so empty means the clip was never started.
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
    // Asked for while music is off, bgm2 is dropped and not remembered: switching on below brings
    // back bgm.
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
    // The step times are short against pop's 0.5 s, so both plays are still running; the older one
    // comes first and keeps the volume it started with.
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

// Finds the first play of the clip, or null if it was never played. The pointer leads into the
// backend's own history, so take it after the last step, when no more plays are added.
const engine::RecordingAudioBackend::PlayRecord* Record(const engine::RecordingAudioBackend& audio,
                                                        const std::string& clip) {
    for (const auto& play : audio.plays())
        if (play.clipName == clip) return &play;
    return nullptr;
}

// One queue: each voice waits for the voice before it and for the sounds started before it was
// asked for, never for a sound started later; a key already waiting is not queued twice.
TEST_F(AudioManagerTest, VoicesWaitTheirTurnAfterTheSoundsBeforeThem) {
    AudioManager::Instance().SetSoundVolume(0.6f);
    AudioManager::Instance().SetVoiceVolume(0.8f);
    AudioManager::Instance().PlaySound("pop");
    AudioManager::Instance().PlayVoice("找一找狗");
    AudioManager::Instance().PlayVoice("你真棒！");
    AudioManager::Instance().PlayVoice("你真棒！");
    host_.StepSeconds(0.3f);
    AudioManager::Instance().PlaySound("bgm");  // later than both: it delays neither
    // By now 3.3 s have passed. The voices run from 0.5 to 1.5 s and from 1.5 to 2.5 s, while bgm
    // ends only at about 3.3 s, so a voice that waited for it would miss the limits below.
    host_.StepSeconds(3.0f);
    const auto* pop = Record(audio_, "pop");
    const auto* find = Record(audio_, "找一找狗");
    const auto* praise = Record(audio_, "你真棒！");
    ASSERT_TRUE(pop && find && praise);
    // The lower limit allows for rounding only; the upper one gives the queue 0.05 s to notice
    // that the clip has ended.
    EXPECT_GE(find->startTime, pop->startTime + 0.5 - 1e-6);
    EXPECT_LT(find->startTime, pop->startTime + 0.5 + 0.05);
    EXPECT_GE(praise->startTime, find->startTime + 1.0 - 1e-6);
    EXPECT_LT(praise->startTime, find->startTime + 1.0 + 0.05);
    EXPECT_FLOAT_EQ(pop->volume, 0.6f);
    EXPECT_FLOAT_EQ(find->volume, 0.8f) << "voices have a volume of their own";
    int praises = 0;
    for (const auto& play : audio_.plays()) praises += play.clipName == "你真棒！";
    EXPECT_EQ(praises, 1);
    EXPECT_EQ(SoundObjects("Voice:找一找狗"), 0);
}

// A voice asked for by a window that is gone before its turn is never said.
TEST_F(AudioManagerTest, AQueuedVoiceOfAGoneOwnerIsDropped) {
    engine::GameObject* window = engine::GameObject::Create("Window");
    AudioManager::Instance().PlayVoice("找一找狗");
    AudioManager::Instance().PlayVoice("你真棒！", window);
    // The owner goes while its voice is still queued behind the first one, which has no owner and
    // is said as usual.
    engine::GameObject::Destroy(window);
    // Long enough for both voices of 1 s, so the second is missing because it was dropped and not
    // because its turn had yet to come.
    host_.StepSeconds(2.5f);
    EXPECT_NE(Record(audio_, "找一找狗"), nullptr);
    EXPECT_EQ(Record(audio_, "你真棒！"), nullptr);
}

// Under a voice the music is at least 12 dB lower; after it, the level comes back in small steps.
TEST_F(AudioManagerTest, MusicDucksUnderAVoiceAndComesBackSmoothly) {
    AudioManager::Instance().PlayMusic("bgm");
    AudioManager::Instance().SetMusicVolume(0.8f);
    host_.Step();
    const engine::VoiceId music = audio_.Playing()[0].voice;
    // Looks the play up by its voice id each time, since the volume changes from frame to frame
    // and the voice clip joins the list.
    auto level = [&] { return audio_.Find(music)->volume; };
    EXPECT_FLOAT_EQ(level(), 0.8f);
    AudioManager::Instance().PlayVoice("找一找狗");
    host_.StepSeconds(0.4f);
    // -12 dB is a factor of about 0.25, so from 0.8 the level has to be at or below about 0.2.
    EXPECT_LE(20.0f * std::log10(level() / 0.8f), -12.0f);
    // 0.95 s into a voice of 1 s: the music must not start to rise before the voice is over.
    host_.StepSeconds(0.55f);
    EXPECT_LE(20.0f * std::log10(level() / 0.8f), -12.0f) << "still ducked at the voice's end";
    float last = level(), largestStep = 0.0f;
    for (int frame = 0; frame < 90; ++frame) {
        host_.Step();
        // The level may stay or rise but not dip. With steps of at most 0.05, the way from 0.2 to
        // 0.8 takes at least 12 frames.
        EXPECT_GE(level(), last);
        largestStep = std::max(largestStep, level() - last);
        last = level();
    }
    EXPECT_FLOAT_EQ(level(), 0.8f);
    EXPECT_LE(largestStep, 0.05f) << "a fade, not a jump";
}

// The exit prompt's question is said at once over a voice already speaking; the game's voices
// wait while it is shown and are said when it goes, the one cut off from its start again.
TEST_F(AudioManagerTest, AHoldersVoiceCutsInAndTheQueueWaitsForTheHolder) {
    engine::GameObject* prompt = engine::GameObject::Create("Prompt");
    AudioManager::Instance().PlayVoice("找一找狗");
    host_.StepSeconds(0.3f);
    AudioManager::Instance().PlayVoiceHolding("你真棒！", prompt);
    // The same key as the voice just cut off, which is waiting to be said again, so this request
    // must not add a second turn.
    AudioManager::Instance().PlayVoice("找一找狗");
    host_.Step();
    EXPECT_EQ(PlayingClips(), std::vector<std::string>{"你真棒！"});
    // The prompt's own voice lasts 1 s; the silence after it shows that the queue waits for the
    // prompt object and not for its clip.
    host_.StepSeconds(3.0f);
    EXPECT_TRUE(PlayingClips().empty()) << "held while the prompt is shown";
    engine::GameObject::Destroy(prompt);
    host_.StepSeconds(0.1f);
    EXPECT_EQ(PlayingClips(), std::vector<std::string>{"找一找狗"});
    // Room for two voices of 1 s, so that a wrongly doubled entry would start and be counted.
    host_.StepSeconds(2.0f);
    int finds = 0;
    for (const auto& play : audio_.plays()) finds += play.clipName == "找一找狗";
    EXPECT_EQ(finds, 2) << "once cut, once again after the prompt, and not twice more";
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
        // Each switch reports its own state: with sound off and voice on nothing is said, yet the
        // voice state is still true.
        EXPECT_EQ(AudioManager::Instance().GetVoiceState(), c.voice);
        audio_.StopAll();
        // Longer than the 1 s voice, so that nothing of this case is left over when the next one
        // counts what is playing.
        host_.StepSeconds(1.1f);
    }
    AudioManager::Instance().SetSound(true);
    AudioManager::Instance().SetVoice(false);
    AudioManager::Instance().PlaySound("pop");
    EXPECT_EQ(SoundObjects("pop"), 1) << "the voice switch leaves the other sounds alone";
}

TEST_F(AudioManagerTest, AMissingVoiceWarnsAndPlaysNothing) {
    // Drops what the setup logged, so that the count below belongs to this request alone.
    host_.logs().Clear();
    AudioManager::Instance().PlayVoice("没有这句");
    host_.Step();
    EXPECT_TRUE(audio_.plays().empty());
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Warning, "no voice clip for \"没有这句\""), 1);
    EXPECT_EQ(SoundObjects("Voice:没有这句"), 0);
}

}  // namespace
