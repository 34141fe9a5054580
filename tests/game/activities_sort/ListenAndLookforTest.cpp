/*
 * Plays the picture-finding window through simulated taps and stepped time, and checks what it
 * shows, says and counts. The fixture opens the window and takes its controller; the tests read
 * the controller's lists and key row to learn which picture is right, tap at that picture's screen
 * position, and step past the half-second pause to reach the next round. Sounds are judged from
 * the recording audio backend, which keeps the clip name, start time and length of a play. The
 * controller reference empties when the window is destroyed, so it has to be fetched again after a
 * reopening.
 */
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "SortFixture.h"
#include "activities/ActivityCoach.h"
#include "activities/UIListenAndLookforController.h"
#include "app/automation/SceneDump.h"
#include "data/DataManager.h"
#include "data/E_Animal.h"
#include "data/Strings.h"
#include "data/TableManager.h"
#include "engine/anim/Animation.h"
#include "engine/core/Asset.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "resources/ResourcesManager.h"
#include "shell/UISettingController.h"
#include "ui/UIManager.h"

namespace {

// A game is five rounds.
constexpr int kRounds = 5;

// The controller's _count holds the rounds still to win: it starts at kRounds and a right tap
// takes one off.
class ListenAndLookforTest : public SortFixture {
protected:
    // A frame passes between opening the window and looking up its controller, here and in Reopen.
    ListenAndLookforTest() {
        UIListenAndLookforController::Open();
        host_.Step();
        game_ = Controller<UIListenAndLookforController>("UIListenAndLookfor");
    }

    std::vector<engine::GameObject*> Pictures() const {
        std::vector<engine::GameObject*> pictures;
        // A grid being replaced can still hold children marked for destruction. Counting them
        // would give more than six pictures and break the index pairing that PictureOf relies on.
        for (const auto& child : game_->_GridObj->children())
            if (!child->IsDestroying()) pictures.push_back(child.get());
        return pictures;
    }
    // The grid lists the pictures in the order of _listTableAnimal.
    engine::GameObject* PictureOf(int id) const {
        const auto pictures = Pictures();
        // The index is bounded by both lists, so if their lengths differ the search ends with null
        // instead of reading past the shorter one.
        for (std::size_t i = 0; i < game_->_listTableAnimal.size() && i < pictures.size(); ++i)
            if (game_->_listTableAnimal[i]->ID == id) return pictures[i];
        return nullptr;
    }
    engine::GameObject* KeyPicture() const { return PictureOf(game_->_keyTable->ID); }
    engine::GameObject* AWrongPicture() const {
        // The six rows are of different kinds, so the first row with another ID than the key's is
        // a wrong answer.
        for (const auto& row : game_->_listTableAnimal)
            if (row->ID != game_->_keyTable->ID) return PictureOf(row->ID);
        return nullptr;
    }
    void Tap(const engine::GameObject* picture) { host_.Tap(ScreenPosOf(picture)); }
    void Reopen() {
        // Passing true destroys the window. The step after it lets that frame finish before a new
        // window of the same name is opened, and game_ is then pointed at the new controller.
        UIManager::Instance().CloseWindow("UIListenAndLookfor", true);
        host_.Step();
        UIListenAndLookforController::Open();
        host_.Step();
        game_ = Controller<UIListenAndLookforController>("UIListenAndLookfor");
    }

    // A Ref tests false once its object is destroyed, which the tests use to see that the window
    // has gone; a raw pointer would dangle.
    engine::Ref<UIListenAndLookforController> game_;
};

TEST_F(ListenAndLookforTest, EveryRoundShowsSixKindsAndTheTitleNamesTheOneToFind) {
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(Pictures().size(), 6u);
        ASSERT_EQ(game_->_listTableAnimal.size(), 6u);
        // Six rows giving a set of six prove that no kind repeats, and a key count of exactly one
        // proves that the kind asked for is on the screen.
        std::set<int> kinds;
        int keys = 0;
        for (const auto& row : game_->_listTableAnimal) {
            kinds.insert(row->AnimalType);
            keys += row->AnimalType == game_->_keyTable->AnimalType ? 1 : 0;
        }
        EXPECT_EQ(kinds.size(), 6u);
        EXPECT_EQ(keys, 1);
        EXPECT_EQ(game_->_ElementName->text,
                  DataManager::Instance().GetAnimalNameByType(game_->_keyTable->AnimalType));
        for (engine::GameObject* picture : Pictures())
            EXPECT_NE(picture->Find("Element")->GetComponent<engine::Image>()->sprite, nullptr);
        // The fifth round is checked but not tapped, since a fifth right tap would end the game.
        // The 0.6 s step runs past the half-second pause, so the next pass sees the new grid.
        if (round + 1 < kRounds) {
            Tap(KeyPicture());
            host_.StepSeconds(0.6f);
        }
    }
}

// The pictures of a kind live in the folder named after the kind ("Giraffa" for 7).
TEST_F(ListenAndLookforTest, LoadsEachPictureFromItsKindsFolder) {
    for (const auto& row : *TableManager::Instance().GetTable<TableAnimal>()) {
        // CreateItem adds its picture at the end of the grid, so back() is the one just made. The
        // grid grows past its six pictures here, which this test does not mind.
        game_->CreateItem(row);
        EXPECT_NE(Pictures().back()->Find("Element")->GetComponent<engine::Image>()->sprite, nullptr)
            << row->Res2D;
    }
    EXPECT_EQ(ErrorsContaining("Asset not found"), 0);
}

TEST_F(ListenAndLookforTest, RightPictureDoubleTappedCountsOnce) {
    engine::GameObject* key = KeyPicture();
    Tap(key);
    // The first tap takes the click listener off the picture, so the second finds nothing to call:
    // _count goes from 5 to 4 and not to 3.
    Tap(key);
    EXPECT_EQ(Played("Music_ui_fly_zimu"), 1);
    EXPECT_EQ(game_->_count, kRounds - 1);
    EXPECT_TRUE(key->Find("Element")->GetComponent<engine::Animation>()->isPlaying());
    EXPECT_EQ(key->GetComponent<engine::Button>()->onClick.listenerCount(), 0);
}

// A wrong picture only wobbles, with the soft try-again sound.
TEST_F(ListenAndLookforTest, WrongPictureWobblesAndChangesNothingElse) {
    // These are object pointers, so the equality check further down means that the very same
    // pictures stayed, not merely six alike.
    const auto before = Pictures();
    const int keyId = game_->_keyTable->ID;
    engine::GameObject* wrong = AWrongPicture();
    const glm::quat rest = wrong->transform().localRotation();
    audio_->Clear();
    Tap(wrong);
    host_.StepSeconds(0.1f);
    // The current rotation times the inverse of the resting one is the turn away from rest. At 0.1
    // s the wobble is under way, and 0.02 radians is a little over one degree.
    EXPECT_GT(glm::angle(wrong->transform().localRotation() * glm::inverse(rest)), 0.02f);
    // This tap comes while the picture is still tilted by the first wobble. A wobble that took the
    // current tilt as its resting pose would leave the picture crooked and fail the check after
    // one second.
    Tap(wrong);
    host_.StepSeconds(1.0f);
    EXPECT_LT(glm::angle(wrong->transform().localRotation() * glm::inverse(rest)), 1e-4f);
    // The record was emptied before the first tap, so a total of two leaves no room for any sound
    // but the two try-again ones.
    ASSERT_EQ(audio_->plays().size(), 2u);
    EXPECT_EQ(Played(ActivityCoach::kTryAgainSound), 2);
    EXPECT_EQ(game_->_count, kRounds);
    EXPECT_EQ(Pictures(), before);
    EXPECT_EQ(game_->_keyTable->ID, keyId);
    EXPECT_FALSE(wrong->Find("Element")->GetComponent<engine::Animation>()->isPlaying());
    EXPECT_EQ(wrong->GetComponent<engine::Button>()->onClick.listenerCount(), 1);
}

// Five right taps; half a second after each of the first four a new grid; after the fifth the
// reward at once and no new round.
TEST_F(ListenAndLookforTest, FiveRoundsThenTheRewardAtOnce) {
    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE(round);
        const auto before = Pictures();
        // During the pause the other pictures still take taps, and do nothing.
        Tap(KeyPicture());
        // The old round's rows and key stay in place until the pause ends, so a wrong picture can
        // still be picked out here.
        Tap(AWrongPicture());
        // Round 1 leaves 4 and round 5 leaves 0; the wrong tap during the pause must not change
        // the count.
        EXPECT_EQ(game_->_count, kRounds - round);
        if (round < kRounds) {
            EXPECT_FALSE(IsOpen("UIFlyBalloon"));
            // The two steps stand on either side of the pause: at 0.4 s the old pictures are still
            // there, at 0.5 s the new ones have replaced them.
            host_.StepSeconds(0.4f);
            EXPECT_EQ(Pictures(), before);
            host_.StepSeconds(0.1f);
            EXPECT_NE(Pictures(), before);
            EXPECT_EQ(Pictures().size(), 6u);
        } else {
            EXPECT_TRUE(IsOpen("UIFlyBalloon"));
            EXPECT_EQ(ErrorsContaining("已完成"), 1);
            host_.StepSeconds(1.0f);
            // A full second is twice the pause, so a sixth round would have replaced the pictures
            // by now.
            EXPECT_EQ(Pictures(), before);
        }
    }
    EXPECT_EQ(Played("Music_ui_fly_zimu"), kRounds);
}

// The voice of each round is in the dump's list of sounds playing, on the voice's own source;
// windows are played until every kind has been asked for.
TEST_F(ListenAndLookforTest, EachRoundSpeaksFindAndItsKind) {
    std::set<int> asked;
    // The kinds are drawn at random, so the number of windows needed is not fixed. Forty windows
    // of four rounds give at most 160 questions; if a kind is still missing then, the last check
    // fails.
    for (int window = 0; window < 40 && asked.size() < static_cast<std::size_t>(kE_AnimalCount); ++window) {
        // Only four of the five rounds are played, so the reward never opens and the window can be
        // reopened straight away.
        for (int round = 0; round + 1 < kRounds; ++round) {
            SCOPED_TRACE(testing::Message() << "window " << window << " round " << round);
            const std::string voice =
                "找一找" + DataManager::Instance().GetAnimalNameByType(game_->_keyTable->AnimalType);
            // Said once the sounds before it have ended: the last round's success and its "对了".
            nlohmann::json sounds;
            // The dump is kept outside the lambda so that a failure prints the sounds of the last
            // look.
            auto speaking = [&] {
                sounds = DumpScene(host_.runtime(), host_.logs().Messages())["sounds"];
                return std::any_of(sounds.begin(), sounds.end(), [&](const auto& sound) {
                    return sound["clip"] == voice && sound["source"] == "AudioSourceContainer/Voice:" + voice;
                });
            };
            // Looks before each step and waits at most 60 steps of 0.1 s, six seconds in all,
            // because the question is held back until earlier sounds have ended.
            for (int wait = 0; wait < 60 && !speaking(); ++wait) host_.StepSeconds(0.1f);
            EXPECT_TRUE(speaking()) << sounds.dump();
            // The kind has to be noted before the tap, since the key row changes when the pause
            // ends.
            asked.insert(game_->_keyTable->AnimalType);
            Tap(KeyPicture());
            host_.StepSeconds(0.55f);
        }
        Reopen();
        ASSERT_TRUE(game_);
    }
    EXPECT_EQ(asked.size(), static_cast<std::size_t>(kE_AnimalCount));
}

TEST_F(ListenAndLookforTest, EveryKindHasItsVoice) {
    // Loads the clips directly, kind by kind from 0 to kE_AnimalCount - 1, so a missing one is
    // found whatever the random rounds happen to ask.
    for (int kind = 0; kind < kE_AnimalCount; ++kind) {
        const std::string voice = "找一找" + DataManager::Instance().GetAnimalNameByType(kind);
        EXPECT_NE(ResourcesManager::Instance().LoadResource<engine::AudioClip>("Audio/Voice/" + voice),
                  nullptr)
            << voice;
    }
}

// In English the title reads "Find the" and the kind's English name, and the voices are the English
// clips of the same names: the question, and after a right tap its answer.
TEST_F(ListenAndLookforTest, InEnglishTheTitleAndTheVoicesAreEnglish) {
    // The language is chosen first and the window reopened after it, so the title is built with
    // the new language in force.
    UISettingController::ChooseLanguage("en");
    Reopen();
    ASSERT_TRUE(game_);
    // The name stays Chinese even in English play: it is the key for the map below and part of the
    // clip names. Only the title's text is translated.
    const std::string kind = DataManager::Instance().GetAnimalNameByType(game_->_keyTable->AnimalType);
    EXPECT_EQ(game_->FindObj<engine::Text>("Title/TitleContent/Ask")->text, "Find the ");
    const std::map<std::string, std::string> english = {{"狗", "dog"}, {"猫", "cat"}, {"鸟", "bird"},
                                                        {"驴", "donkey"}, {"鸭子", "duck"}, {"大象", "elephant"},
                                                        {"鱼", "fish"}, {"长颈鹿", "giraffe"}, {"狮子", "lion"},
                                                        {"猴子", "monkey"}, {"熊猫", "panda"}, {"兔子", "rabbit"}};
    EXPECT_EQ(game_->_ElementName->text, english.at(kind));

    // Marks the end of the record after the reopening, so a question spoken by the first, Chinese
    // window cannot be taken for the English one.
    const std::size_t before = audio_->plays().size();
    host_.StepSeconds(4.0f);
    Tap(KeyPicture());
    host_.StepSeconds(4.0f);
    // Gives -1 for a clip that cannot be loaded, a length that no recorded play can match.
    auto lengthOf = [](const std::string& path) {
        auto clip = ResourcesManager::Instance().LoadResource<engine::AudioClip>(path);
        return clip ? clip->length() : -1.0f;
    };
    // The clips have the same name in both languages, so the name cannot tell them apart. The
    // length does: it must equal that of the clip in the en folder and differ from the Chinese
    // one.
    for (const std::string& voice : {"找一找" + kind, "对了，是" + kind}) {
        const auto heard = std::find_if(audio_->plays().begin() + static_cast<long>(before), audio_->plays().end(),
                                        [&](const auto& play) { return play.clipName == voice; });
        ASSERT_NE(heard, audio_->plays().end()) << voice;
        EXPECT_FLOAT_EQ(heard->length, lengthOf("Audio/Voice/en/" + voice)) << voice << " is the English clip";
        EXPECT_NE(heard->length, lengthOf("Audio/Voice/" + voice)) << voice;
    }
}

// A right tap: its sound, then "对了，是" and the kind, then the next round's question; one after
// the other, never two at once.
TEST_F(ListenAndLookforTest, ARightTapIsNamedThenTheNextQuestionFollows) {
    // Lets the opening question finish, so the plays recorded from here on are those the tap
    // brings about.
    host_.StepSeconds(4.0f);
    const std::string kind = DataManager::Instance().GetAnimalNameByType(game_->_keyTable->AnimalType);
    const std::size_t before = audio_->plays().size();
    Tap(KeyPicture());
    // After 0.6 s the pause is over and the key row is already that of the next round, so the next
    // question's name can be worked out before it is spoken.
    host_.StepSeconds(0.6f);
    const std::string next = "找一找" + DataManager::Instance().GetAnimalNameByType(game_->_keyTable->AnimalType);
    host_.StepSeconds(6.0f);
    std::vector<engine::RecordingAudioBackend::PlayRecord> heard(audio_->plays().begin() + static_cast<long>(before),
                                                              audio_->plays().end());
    std::vector<std::string> clips;
    for (const auto& play : heard) clips.push_back(play.clipName);
    EXPECT_EQ(clips, (std::vector<std::string>{"music_ui_fly_zimu", "对了，是" + kind, next}));
    // A clip that starts at 5.0 s and lasts 0.8 s allows the next one to start at 5.8 s at the
    // earliest.
    for (std::size_t i = 1; i < heard.size(); ++i)
        EXPECT_GE(heard[i].startTime, heard[i - 1].startTime + heard[i - 1].length) << clips[i];
}

TEST_F(ListenAndLookforTest, TappingTheTitleSpeaksItAgain) {
    const std::string voice =
        "找一找" + DataManager::Instance().GetAnimalNameByType(game_->_keyTable->AnimalType);
    host_.StepSeconds(4.0f);
    EXPECT_EQ(Played(voice), 1);
    Tap(game_->FindObj("Title"));
    EXPECT_EQ(Played(voice), 2);
    // Lets the repeated question end before the speaker is tapped, so the third play is the
    // speaker's doing.
    host_.StepSeconds(4.0f);
    Tap(game_->_coach.Speaker());
    EXPECT_EQ(Played(voice), 3) << "and so does the speaker beside it";
    EXPECT_EQ(game_->_count, kRounds);
}

// After 12 s without a right tap a hand comes down onto the right picture, twice, then rests.
TEST_F(ListenAndLookforTest, HintTapsTheRightPictureAfterTwelveQuietSecondsNotBefore) {
    const std::string question =
        "找一找" + DataManager::Instance().GetAnimalNameByType(game_->_keyTable->AnimalType);
    Tap(AWrongPicture());
    // 11.8 s and then 0.4 s more make 12.2 s, which puts the two looks on either side of the
    // twelve-second limit.
    host_.StepSeconds(11.8f);
    EXPECT_FALSE(game_->_coach.HintShowing());
    EXPECT_EQ(Played(question), 1);
    host_.StepSeconds(0.4f);
    ASSERT_TRUE(game_->_coach.HintShowing());
    EXPECT_EQ(Played(question), 2) << "the hand comes with the question said again";
    // By now the hand has come down; its screen position must lie within two pixels of the right
    // picture's.
    host_.StepSeconds(0.9f);
    EXPECT_LT(glm::distance(ScreenPosOf(game_->_coach.Hand()), ScreenPosOf(KeyPicture())), 2.0f);
    EXPECT_NE(game_->_coach.Hand()->GetComponent<engine::Image>()->sprite, nullptr);
    SaveScreenshot("UIListenAndLookfor_hint.png");
    host_.StepSeconds(2.0f);
    EXPECT_FALSE(game_->_coach.HintShowing());
    // The hint only shows the way: the hand's taps are not counted as answers.
    EXPECT_EQ(game_->_count, kRounds);
    // A right tap starts the quiet spell over.
    host_.StepSeconds(6.0f);
    Tap(KeyPicture());
    // 17.5 s have passed since the hint went away but only 11.5 s since the right tap, so a quiet
    // spell that had not been restarted would show the hand here.
    host_.StepSeconds(11.5f);
    EXPECT_FALSE(game_->_coach.HintShowing());
    EXPECT_EQ(game_->_coach.StagesDone(), 1);
}

TEST_F(ListenAndLookforTest, WindowDestroyedDuringTheRoundPauseIsSafe) {
    // The tap leaves the next round due in half a second. The window is destroyed before that, and
    // the one-second step runs past the due time, so a callback still reaching for the window
    // would leave an error naming it.
    Tap(KeyPicture());
    UIManager::Instance().CloseWindow("UIListenAndLookfor", true);
    host_.StepSeconds(1.0f);
    EXPECT_FALSE(game_);
    EXPECT_EQ(ErrorsContaining("UIListenAndLookfor"), 0);
}

TEST_F(ListenAndLookforTest, ScreenshotMidPlay) {
    Tap(KeyPicture());
    host_.StepSeconds(0.6f);
    Tap(KeyPicture());
    // Catches the second round's right picture in the middle of its animation, before the pause
    // ends and the grid is replaced.
    host_.StepSeconds(0.15f);
    SaveScreenshot("UIListenAndLookfor.png");
}

}  // namespace
