// The pick and drop radii of every drag-and-drop activity, each exactly at its radius and one
// pixel beyond, on the 1080-high screen the numbers are given for; and a drop on a small screen.
// The numbers are written here, not read from the activities.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include <glm/geometric.hpp>

#include "DragFixture.h"
#include "engine/core/Time.h"

namespace {

struct RadiusRow {
    const char* window;
    float pick;
    float drop;
    // The drop is measured from the dragged picture, not the pointer: the pointer lets go over
    // the seat itself.
    bool fromPicture;
};

const RadiusRow kRadii[] = {
    {"UISelectShap", 150.0f, 150.0f, false},  {"UISelectShapSea", 140.0f, 150.0f, false},
    {"UIAnimalShap", 200.0f, 150.0f, false},  {"UIDuck", 150.0f, 150.0f, false},
    {"UIMatchColor", 200.0f, 280.0f, false}, {"UIFarmOrWild", 200.0f, 250.0f, true},
};

void PrintTo(const RadiusRow& row, std::ostream* out) {
    *out << row.window;
}

// Of eight directions from `centre`, the one whose points at `reach` stay on the screen and
// farthest from `avoid`.
glm::vec2 FreeDirection(glm::vec2 centre, float reach, const std::vector<glm::vec2>& avoid) {
    glm::vec2 best{0.0f, 1.0f};
    float bestClearance = -1.0f;
    for (int k = 0; k < 8; ++k) {
        const float angle = 6.2831853f * static_cast<float>(k) / 8.0f;
        const glm::vec2 dir{std::cos(angle), std::sin(angle)};
        const glm::vec2 end = centre + dir * reach;
        if (end.x < 0.0f || end.y < 0.0f || end.x > 1920.0f || end.y > 1080.0f) continue;
        float clearance = std::numeric_limits<float>::max();
        for (const glm::vec2& p : avoid) clearance = std::min(clearance, glm::distance(end, p));
        if (clearance > bestClearance) {
            bestClearance = clearance;
            best = dir;
        }
    }
    return best;
}

class DragRadiiTest : public DragFixture, public ::testing::WithParamInterface<RadiusRow> {
protected:
    // The wheel and the swimmers stand still, so a radius is measured against a seat at rest.
    void OpenStill() {
        Open(GetParam().window);
        engine::Time::SetTimeScale(0.0f);
    }
    void CloseStill() {
        engine::Time::SetTimeScale(1.0f);
        Close();
    }
};

TEST_P(DragRadiiTest, PressAtThePickRadiusPicksAndOnePixelBeyondDoesNot) {
    for (const float distance : {GetParam().pick, GetParam().pick + 1.0f}) {
        SCOPED_TRACE(distance);
        OpenStill();
        const Pair pair = FindPair();
        ASSERT_TRUE(pair.piece);
        const glm::vec2 start = ScreenPos(pair.piece);
        std::vector<glm::vec2> avoid{ScreenPos(pair.seat)};
        for (const auto& other : pair.otherPieces) avoid.push_back(ScreenPos(other));
        const glm::vec2 dir = FreeDirection(start, GetParam().pick + 60.0f, avoid);
        for (const auto& other : pair.otherPieces)
            ASSERT_GT(glm::distance(start + dir * distance, ScreenPos(other)), GetParam().pick + 1.0f);

        const glm::vec2 press = builtgame::AtDistance(start, dir, distance);
        const glm::vec2 held = press + dir * 40.0f;
        host_.Press(press);
        host_.MoveTo(held);
        if (distance == GetParam().pick)
            EXPECT_LT(glm::distance(ScreenPos(pair.piece), held), 0.5f) << "the piece follows the pointer";
        else
            EXPECT_LT(glm::distance(ScreenPos(pair.piece), start), 0.01f) << "nothing follows the pointer";
        host_.MoveTo(start);
        host_.Release(start);
        EXPECT_FALSE(Counted(pair.piece));
        CloseStill();
    }
}

TEST_P(DragRadiiTest, ReleaseAtTheDropRadiusPlacesAndOnePixelBeyondSendsBack) {
    for (const float distance : {GetParam().drop, GetParam().drop + 1.0f}) {
        SCOPED_TRACE(distance);
        OpenStill();
        const Pair pair = FindPair();
        ASSERT_TRUE(pair.piece);
        const glm::vec2 seat = ScreenPos(pair.seat);
        std::vector<glm::vec2> avoid;
        for (const auto& other : pair.otherSeats) avoid.push_back(ScreenPos(other));
        const glm::vec2 dir = FreeDirection(seat, GetParam().drop + 1.0f, avoid);
        for (const glm::vec2& other : avoid)
            ASSERT_GT(glm::distance(seat + dir * distance, other), GetParam().drop + 1.0f);

        const glm::vec2 at = builtgame::AtDistance(seat, dir, distance);
        host_.Press(ScreenPos(pair.piece));
        host_.MoveTo(at);
        host_.Release(GetParam().fromPicture ? seat : at);
        EXPECT_EQ(Counted(pair.piece), distance == GetParam().drop);
        CloseStill();
    }
}

// On a small screen the seats stand closer in screen pixels, and so does the reach of a drop: a
// creature let go over its neighbour's outline stays out, one let go over its own goes in.
TEST_F(DragFixture, OnASmallScreenADropOnTheNeighboursOutlineIsNotPlaced) {
    host_.SetScreenSize(800, 450);
    Open("UISelectShapSea");
    engine::Time::SetTimeScale(0.0f);
    const float reach = 150.0f * 450.0f / 1080.0f;
    Pair pair = FindPair();
    ASSERT_TRUE(pair.piece);
    ASSERT_FALSE(pair.otherSeats.empty());
    const auto neighbour =
        *std::min_element(pair.otherSeats.begin(), pair.otherSeats.end(), [&](const auto& a, const auto& b) {
            return glm::distance(ScreenPos(a), ScreenPos(pair.seat)) <
                   glm::distance(ScreenPos(b), ScreenPos(pair.seat));
        });
    const float apart = glm::distance(ScreenPos(neighbour), ScreenPos(pair.seat));
    // Within the 150 pixels of the 1080-high screen, not within what they make on this one.
    ASSERT_LE(apart, 150.0f);
    ASSERT_GT(apart, reach + 1.0f);
    DragTo(pair.piece, ScreenPos(neighbour));
    EXPECT_FALSE(Counted(pair.piece));
    const glm::vec2 seat = ScreenPos(pair.seat);
    DragTo(pair.piece,
           builtgame::AtDistance(seat, glm::normalize(ScreenPos(neighbour) - seat), reach - 0.5f));
    EXPECT_TRUE(Counted(pair.piece));
    engine::Time::SetTimeScale(1.0f);
}

INSTANTIATE_TEST_SUITE_P(Activities, DragRadiiTest, ::testing::ValuesIn(kRadii),
                         [](const auto& info) { return std::string(info.param.window); });

}  // namespace
