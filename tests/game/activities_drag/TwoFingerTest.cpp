// Two fingers on a drag-and-drop activity: a palm resting on the screen does not stop the other
// finger from playing, two fingers never drag one piece, and a lift ends only its own drag.
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "DragFixture.h"
#include "engine/core/Time.h"

namespace {

const char* const kActivities[] = {"UISelectShap", "UISelectShapSea", "UIAnimalShap",
                                   "UIDuck",       "UIMatchColor",    "UIFarmOrWild"};

class TwoFingerTest : public DragFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        Open(GetParam());
        engine::Time::SetTimeScale(0.0f);  // the wheel and the swimmers stand still
        pair_ = FindPair();
        ASSERT_TRUE(pair_.piece);
        start_ = ScreenPos(pair_.piece);
        seat_ = ScreenPos(pair_.seat);
    }
    void TearDown() override { engine::Time::SetTimeScale(1.0f); }

    // A point on the lower (or upper) edge, as far as can be from every piece and seat.
    glm::vec2 RestingPlace() const {
        std::vector<glm::vec2> avoid{start_, seat_};
        for (const auto& o : pair_.otherPieces) avoid.push_back(ScreenPos(o));
        for (const auto& o : pair_.otherSeats) avoid.push_back(ScreenPos(o));
        glm::vec2 best{0.0f};
        float bestClearance = -1.0f;
        for (const float y : {30.0f, 1050.0f})
            for (float x = 200.0f; x <= 1720.0f; x += 40.0f) {
                float clearance = std::numeric_limits<float>::max();
                for (const glm::vec2& p : avoid) clearance = std::min(clearance, glm::distance({x, y}, p));
                if (clearance > bestClearance) {
                    bestClearance = clearance;
                    best = {x, y};
                }
            }
        return best;
    }
    bool AtStart() const { return glm::distance(ScreenPos(pair_.piece), start_) < 0.01f; }

    Pair pair_;
    glm::vec2 start_{0.0f};
    glm::vec2 seat_{0.0f};
};

// The first finger on the screen rests (a palm on the lower edge); the next one plays.
TEST_P(TwoFingerTest, APieceIsPlayedWhileTheFirstFingerRests) {
    const glm::vec2 rest = RestingPlace();
    host_.Press(0, rest);
    host_.Press(1, start_);
    host_.MoveTo(1, seat_);
    host_.Release(1, seat_);
    EXPECT_TRUE(Counted(pair_.piece));
    host_.Release(0, rest);
}

TEST_P(TwoFingerTest, TwoFingersNeverDragOnePiece) {
    host_.Press(0, start_);
    host_.Press(1, start_);
    host_.MoveTo(1, seat_);
    EXPECT_LT(glm::distance(ScreenPos(pair_.piece), start_), 0.5f) << "the second finger took the piece";
    host_.Release(1, seat_);
    EXPECT_FALSE(Counted(pair_.piece));
    host_.MoveTo(0, seat_);
    host_.Release(0, seat_);
    EXPECT_TRUE(Counted(pair_.piece)) << "the first finger still held it";
}

TEST_P(TwoFingerTest, ALiftedFingerEndsOnlyItsOwnDrag) {
    const glm::vec2 rest = RestingPlace();
    const glm::vec2 halfway = (start_ + seat_) * 0.5f;
    host_.Press(1, start_);
    host_.MoveTo(1, halfway);
    host_.Press(0, rest);
    host_.Release(0, rest);
    EXPECT_LT(glm::distance(ScreenPos(pair_.piece), halfway), 0.5f) << "the lift of the other finger let go";
    host_.MoveTo(1, seat_);
    host_.Release(1, seat_);
    EXPECT_TRUE(Counted(pair_.piece));
}

INSTANTIATE_TEST_SUITE_P(Activities, TwoFingerTest, ::testing::ValuesIn(kActivities),
                         [](const auto& info) { return std::string(info.param); });

// A palm resting on one piece holds it; another finger still brings a second piece home.
const char* const kManyPieces[] = {"UISelectShap", "UISelectShapSea", "UIAnimalShap", "UIDuck"};

class PalmOnAPieceTest : public TwoFingerTest {};

TEST_P(PalmOnAPieceTest, AnotherPieceIsPlacedWhileThePalmHoldsOne) {
    ASSERT_FALSE(pair_.otherPieces.empty());
    const auto palmOn = pair_.otherPieces.front();
    const glm::vec2 palm = ScreenPos(palmOn);
    ASSERT_GT(glm::distance(palm, start_), 200.0f);
    host_.Press(0, palm);
    host_.Press(1, start_);
    host_.MoveTo(1, seat_);
    host_.Release(1, seat_);
    EXPECT_TRUE(Counted(pair_.piece));
    host_.Release(0, palm);
    EXPECT_FALSE(Counted(palmOn));
}

INSTANTIATE_TEST_SUITE_P(Activities, PalmOnAPieceTest, ::testing::ValuesIn(kManyPieces),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
