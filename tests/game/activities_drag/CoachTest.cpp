// What the six drag-and-drop activities do for a child who cannot read: the spoken instruction,
// the answer to a wrong drop, the hint after a quiet spell and the stage dots.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <vector>
#include <ostream>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "DragFixture.h"
#include "activities/ActivityCoach.h"
#include "activities/ActivityDrag.h"
#include "activities/SeatActivityBase.h"
#include "activities/UIFarmOrWildController.h"
#include "audio/AudioManager.h"
#include "data/TableAnimalShap.h"
#include "data/TableDuck.h"
#include "data/TableFarmOrWild.h"
#include "data/TableManager.h"
#include "data/TableMathColor.h"
#include "data/TableShap.h"
#include "data/TableShapSea.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/anim/Animation.h"
#include "engine/core/Asset.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"

namespace {

struct CoachRow {
    const char* window;
    const char* instruction;  // its title, spoken on open
    int stages;
};

const CoachRow kRows[] = {
    {"UISelectShap", "把图形放进它的影子里", 5},
    {"UISelectShapSea", "帮小鱼找到家", 3},
    {"UIAnimalShap", "把小动物放进影子里", 3},
    {"UIDuck", "送它们回家", 3},
    {"UIMatchColor", "把小朋友送进同色篮子", 5},
    {"UIFarmOrWild", "把小动物送回家", 12},
};

void PrintTo(const CoachRow& row, std::ostream* out) {
    *out << row.window;
}

class CoachTest : public DragFixture, public ::testing::WithParamInterface<CoachRow> {
protected:
    const ActivityCoach& Coach() const {
        if (auto* seats = dynamic_cast<SeatActivityBase*>(Activity())) return seats->_coach;
        return dynamic_cast<UIFarmOrWildController&>(*Activity())._coach;
    }
    // Bundled clips carry their asset name, in lower case.
    int Plays(std::string_view clip) const {
        std::string lower(clip);
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return static_cast<int>(std::count_if(audio_->plays().begin(), audio_->plays().end(),
                                              [&](const auto& play) { return play.clipName == lower; }));
    }
    // Lands the first piece that has a seat; false when none is offered yet.
    bool PlaceOne() {
        const Pair pair = FindPair();
        if (!pair.piece) return false;
        DragTo(pair.piece, ScreenPos(pair.seat));
        host_.StepSeconds(0.3f);
        return true;
    }
    bool HandShown() const { return Coach().Hand() && Coach().Hand()->activeInHierarchy(); }
    glm::vec2 HandPos() const { return ScreenPos(Coach().Hand()); }
    // Seconds since the window opened (Open runs 1.2 s).
    void StepTo(float& clock, float seconds) {
        host_.StepSeconds(seconds - clock);
        clock = seconds;
    }
};

TEST_P(CoachTest, OpensSpeakingItsInstructionWithADotPerStageNoneDone) {
    Open(GetParam().window);
    EXPECT_EQ(Plays(GetParam().instruction), 1);
    const engine::GameObject* dots = Coach().Dots();
    ASSERT_NE(dots, nullptr);
    EXPECT_EQ(dots->parent(), Activity()->gameObject());
    ASSERT_EQ(dots->childCount(), GetParam().stages);
    const auto toDo = engine::BuiltinResources::Load<engine::Sprite>("UI/RateUs/star_empty");
    ASSERT_NE(toDo, nullptr);
    for (int i = 0; i < dots->childCount(); ++i)
        EXPECT_EQ(dots->GetChild(i)->GetComponent<engine::Image>()->sprite, toDo) << i;
}

TEST_P(CoachTest, SoundOrVoiceSwitchedOffSpeaksNothing) {
    for (const bool soundOff : {true, false}) {
        SCOPED_TRACE(soundOff ? "sound off" : "voices off");
        audio_->Clear();
        if (soundOff)
            AudioManager::Instance().SetSound(false);
        else
            AudioManager::Instance().SetVoice(false);
        Open(GetParam().window);
        EXPECT_TRUE(audio_->plays().empty());
        AudioManager::Instance().SetSound(true);
        AudioManager::Instance().SetVoice(true);
        Close();
    }
}

TEST_P(CoachTest, WrongDropGoesBackThenWobblesWithTheTryAgainSoundAndATouchDoesNot) {
    Open(GetParam().window);
    const Pair pair = FindPair();
    ASSERT_TRUE(pair.piece);
    ASSERT_FALSE(pair.otherSeats.empty());
    // The other seat farthest from the right one: out of the drop radius of the right one.
    const auto far = *std::max_element(pair.otherSeats.begin(), pair.otherSeats.end(), [&](auto& a, auto& b) {
        return glm::distance(ScreenPos(a), ScreenPos(pair.seat)) <
               glm::distance(ScreenPos(b), ScreenPos(pair.seat));
    });
    const glm::vec2 start = ScreenPos(pair.piece);
    const glm::quat rest = pair.piece->transform().localRotation();
    // A touch that leaves the piece within 40 px (at 1080 high) of where it lay is no wrong move.
    DragTo(pair.piece, start + glm::vec2(ActivityDrag::ScreenPixels(38.0f), 0.0f));
    EXPECT_EQ(Plays(ActivityCoach::kTryAgainSound), 0);
    DragTo(pair.piece, ScreenPos(far));
    EXPECT_FALSE(Counted(pair.piece));
    EXPECT_LT(glm::distance(ScreenPos(pair.piece), start), 0.5f);
    EXPECT_EQ(Plays(ActivityCoach::kTryAgainSound), 1);
    host_.StepSeconds(0.1f);
    // More than a piece's own sway (the farm animal's) turns it in a tenth of a second.
    EXPECT_GT(glm::angle(pair.piece->transform().localRotation() * glm::inverse(rest)), 0.07f)
        << "it wobbles";
    host_.StepSeconds(0.45f);  // the wobble's length
    EXPECT_FALSE(engine::Tween::IsTweening(pair.piece.Get()));
    if (!pair.piece->GetComponent<engine::Animation>()) {
        EXPECT_LT(glm::angle(pair.piece->transform().localRotation() * glm::inverse(rest)), 1e-4f);
    }
    EXPECT_LT(glm::distance(ScreenPos(pair.piece), start), 0.5f);
}

// Opened at 0 s: no hand before 12 s; then it goes from a right piece to its seat twice and rests.
TEST_P(CoachTest, HintAppearsAfterTwelveQuietSecondsNotBeforeThenRests) {
    Open(GetParam().window);
    float clock = 1.2f;
    StepTo(clock, 11.8f);
    EXPECT_FALSE(HandShown());
    StepTo(clock, 12.1f);
    ASSERT_TRUE(HandShown());
    EXPECT_EQ(Coach().Hand()->parent(), Activity()->gameObject());
    const Pair pair = FindPair();
    ASSERT_TRUE(pair.piece);
    EXPECT_LT(glm::distance(HandPos(), ScreenPos(pair.piece)),
              glm::distance(HandPos(), ScreenPos(pair.seat)));
    StepTo(clock, 13.2f);
    // Pressing on the seat (for the farm, on the animal's place in its area).
    const glm::vec2 pressed = HandPos();
    EXPECT_LT(glm::distance(pressed, ScreenPos(pair.seat)), glm::distance(pressed, ScreenPos(pair.piece)));
    if (!dynamic_cast<UIFarmOrWildController*>(Activity())) {
        EXPECT_LT(glm::distance(pressed, ScreenPos(pair.seat)), 2.0f);
    }
    StepTo(clock, 13.6f);
    EXPECT_LT(glm::distance(HandPos(), ScreenPos(pair.piece)), glm::distance(HandPos(), ScreenPos(pair.seat)))
        << "the second pass starts over";
    StepTo(clock, 15.2f);
    EXPECT_FALSE(HandShown()) << "it rests after two passes";
    EXPECT_FALSE(Counted(pair.piece)) << "the hand moves nothing";
}

TEST_P(CoachTest, RightMoveRestartsTheQuietSpell) {
    Open(GetParam().window);
    float clock = 1.2f;
    StepTo(clock, 8.0f);
    ASSERT_TRUE(PlaceOne());
    const float placedAt = clock + 0.3f;
    clock = placedAt;
    StepTo(clock, placedAt + 11.6f);
    EXPECT_FALSE(HandShown());
    StepTo(clock, placedAt + 12.4f);
    EXPECT_TRUE(HandShown());
}

TEST_P(CoachTest, DotsFillAsStagesAreDone) {
    Open(GetParam().window);
    for (int placed = 0; Coach().StagesDone() == 0 && placed < 8; ++placed) {
        if (!PlaceOne()) host_.StepSeconds(0.5f);
    }
    ASSERT_EQ(Coach().StagesDone(), 1);
    const auto done = engine::BuiltinResources::Load<engine::Sprite>("UI/RateUs/star_full");
    EXPECT_EQ(Coach().Dots()->GetChild(0)->GetComponent<engine::Image>()->sprite, done);
    EXPECT_NE(Coach().Dots()->GetChild(1)->GetComponent<engine::Image>()->sprite, done);
}

// Seconds a voice record and a sound record overlap; 0 when one ends before the other starts.
double Overlap(const engine::RecordingAudioBackend::PlayRecord& a, const engine::RecordingAudioBackend::PlayRecord& b) {
    const double aEnd = a.startTime + a.length, bEnd = b.startTime + b.length;
    return std::max(0.0, std::min(aEnd, bEnd) - std::max(a.startTime, b.startTime));
}

// What a right drop names, by the row of the piece: its picture's name (farm or wild: then where
// it lives), as the voice list calls the clips.
std::vector<std::string> NamesOf(std::string_view window, int rowId) {
    auto& tables = TableManager::Instance();
    if (window == "UISelectShap") return {tables.GetTableById<TableShap>(rowId)->Element};
    if (window == "UISelectShapSea") return {tables.GetTableById<TableShapSea>(rowId)->Element};
    if (window == "UIAnimalShap") return {tables.GetTableById<TableAnimalShap>(rowId)->Element};
    if (window == "UIDuck") return {tables.GetTableById<TableDuck>(rowId)->Element};
    if (window == "UIMatchColor") return {tables.GetTableById<TableMathColor>(rowId)->Boy};
    const auto farm = tables.GetTableById<TableFarmOrWild>(rowId);
    return {farm->Res2D, farm->Kind == "Farm" ? "农场" : "野外"};
}

// A right drop names what was placed, after its sound has ended, and the names follow each other.
TEST_P(CoachTest, ARightDropIsNamedAfterItsSound) {
    Open(GetParam().window);
    host_.StepSeconds(5.0f);  // the instruction has been said
    const Pair pair = FindPair();
    ASSERT_TRUE(pair.piece);
    int rowId = 0;
    if (auto* seats = dynamic_cast<SeatActivityBase*>(Activity())) {
        for (const auto& view : seats->Pieces())
            if (view.obj == pair.piece) rowId = view.rowId;
    } else {
        rowId = dynamic_cast<UIFarmOrWildController&>(*Activity())._dragItem->ItemTableFarmOrWild->ID;
    }
    const std::vector<std::string> names = NamesOf(GetParam().window, rowId);
    const std::size_t before = audio_->plays().size();
    DragTo(pair.piece, ScreenPos(pair.seat));
    host_.StepSeconds(4.0f);
    ASSERT_TRUE(Counted(pair.piece));
    std::vector<engine::RecordingAudioBackend::PlayRecord> sounds, voices;
    for (std::size_t i = before; i < audio_->plays().size(); ++i) {
        const auto& play = audio_->plays()[i];
        const bool voice = std::find(names.begin(), names.end(), play.clipName) != names.end();
        (voice ? voices : sounds).push_back(play);
    }
    ASSERT_EQ(voices.size(), names.size());
    ASSERT_FALSE(sounds.empty()) << "the right sound";
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(voices[i].clipName, names[i]);
        for (const auto& sound : sounds) EXPECT_EQ(Overlap(voices[i], sound), 0.0) << names[i] << " over " << sound.clipName;
        if (i > 0) {
            EXPECT_EQ(Overlap(voices[i], voices[i - 1]), 0.0) << names[i];
        }
    }
}

// The hand comes with the instruction said again.
TEST_P(CoachTest, TheHintSaysTheInstructionWithTheHand) {
    Open(GetParam().window);
    float clock = 1.2f;
    StepTo(clock, 11.8f);
    EXPECT_EQ(Plays(GetParam().instruction), 1);
    StepTo(clock, 12.3f);
    ASSERT_TRUE(HandShown());
    EXPECT_EQ(Plays(GetParam().instruction), 2);
}

// Beside the title, a speaker big enough for a small finger says the instruction again.
TEST_P(CoachTest, TheSpeakerBesideTheTitleSaysTheInstructionAgain) {
    Open(GetParam().window);
    host_.StepSeconds(5.0f);
    engine::GameObject* speaker = Coach().Speaker();
    ASSERT_NE(speaker, nullptr);
    EXPECT_TRUE(speaker->activeInHierarchy());
    glm::vec3 corners[4];
    speaker->rectTransform()->GetWorldCorners(corners);
    const glm::vec3 low = host_.camera()->WorldToScreenPoint(corners[0]);
    const glm::vec3 high = host_.camera()->WorldToScreenPoint(corners[2]);
    EXPECT_GE(std::abs(high.y - low.y), 96.0f) << "at 1080 high";
    EXPECT_GE(std::abs(high.x - low.x), 96.0f);
    const glm::vec2 title = ScreenPos(Activity()->FindObj("Title"));
    EXPECT_LT(host_.ScreenPosOf(speaker).x, title.x) << "left of the title";
    EXPECT_EQ(Plays(GetParam().instruction), 1);
    host_.Tap((glm::vec2(low) + glm::vec2(high)) / 2.0f);
    host_.Step();
    EXPECT_EQ(Plays(GetParam().instruction), 2);
}

// The first instruction waits for the start jingle that opened the activity.
TEST_P(CoachTest, TheFirstInstructionWaitsForTheStartJingle) {
    AudioManager::Instance().PlaySound("Start");
    Open(GetParam().window);
    host_.StepSeconds(1.0f);
    const auto& plays = audio_->plays();
    const auto jingle = std::find_if(plays.begin(), plays.end(), [](const auto& p) { return p.clipName == "start"; });
    const std::string instruction = GetParam().instruction;
    const auto said =
        std::find_if(plays.begin(), plays.end(), [&](const auto& p) { return p.clipName == instruction; });
    ASSERT_NE(jingle, plays.end());
    ASSERT_NE(said, plays.end());
    EXPECT_GT(jingle->length, 1.0f);
    EXPECT_EQ(Overlap(*jingle, *said), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Activities, CoachTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.window); });

}  // namespace
