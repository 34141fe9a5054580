// What the six drag-and-drop activities do for a child who cannot read: the spoken instruction,
// the answer to a wrong drop, the hint after a quiet spell and the stage dots.
#include <algorithm>
#include <cctype>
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
#include "engine/anim/Animation.h"
#include "engine/core/Asset.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/tween/Tween.h"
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
    // A touch that leaves the piece where it lay is no wrong move.
    DragTo(pair.piece, start + glm::vec2(ActivityDrag::ScreenPixels(ActivityDrag::kSlipRadius) - 2.0f, 0.0f));
    EXPECT_EQ(Plays(ActivityCoach::kTryAgainSound), 0);
    DragTo(pair.piece, ScreenPos(far));
    EXPECT_FALSE(Counted(pair.piece));
    EXPECT_LT(glm::distance(ScreenPos(pair.piece), start), 0.5f);
    EXPECT_EQ(Plays(ActivityCoach::kTryAgainSound), 1);
    host_.StepSeconds(0.1f);
    // More than a piece's own sway (the farm animal's) turns it in a tenth of a second.
    EXPECT_GT(glm::angle(pair.piece->transform().localRotation() * glm::inverse(rest)), 0.07f)
        << "it wobbles";
    host_.StepSeconds(ActivityCoach::kWobbleSeconds);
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

INSTANTIATE_TEST_SUITE_P(Activities, CoachTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.window); });

}  // namespace
