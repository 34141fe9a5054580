/*
 * Lays pieces out in a row on a test canvas and asks PressPoint::For where to press so that one
 * chosen piece is taken. The point it returns is fed back through PressPoint::Resolve, which must
 * name the same piece, and it must lie within the radius of that piece. Cases in which no such
 * point exists must return nothing.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "autoplay/PressPoint.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/testing/Host.h"

using engine::GameObject;
using engine::testing::Host;

namespace {

struct PickCase {
    const char* name;
    float spacing;  // pixels between neighbouring pieces in a row
    std::vector<bool> finished;
    std::size_t want;
    bool reachable;
};

void PrintTo(const PickCase& c, std::ostream* os) {
    *os << c.name;
}

class PressPointTest : public ::testing::TestWithParam<PickCase> {
protected:
    Host host;
};

// Whatever point is returned, the activity's own rule (the first unfinished piece in list order
// within the radius) must take the piece asked for.
TEST_P(PressPointTest, PressTakesThePieceAskedFor) {
    const PickCase& c = GetParam();
    constexpr float kRadius = 95.0f;
    std::vector<PressPoint::Candidate> pieces;
    for (std::size_t i = 0; i < c.finished.size(); ++i) {
        GameObject* obj = GameObject::Create("Piece" + std::to_string(i), host.canvas(), true);
        obj->rectTransform()->SetAnchoredPosition({c.spacing * static_cast<float>(i), 0.0f});
        pieces.push_back({obj, c.finished[i]});
    }
    // One frame is run after the pieces are placed and before their screen positions are used.
    host.Step();
    const auto at = PressPoint::For(pieces, c.want, kRadius);
    ASSERT_EQ(at.has_value(), c.reachable);
    // The assertion above has already settled that no point was expected, so there is nothing left
    // to check.
    if (!at) return;
    EXPECT_EQ(PressPoint::Resolve(pieces, *at, kRadius), c.want);
    EXPECT_LE(glm::distance(*at, host.ScreenPosOf(pieces[c.want].obj)), kRadius);
}

// At a spacing of 60 the pieces stand at 0, 60 and 120. A press right on piece 2 is 60 from piece
// 1, inside the radius of 95, so piece 1 would be taken. The point has to move beyond 155: at 160
// it is 100 from piece 1 and 40 from piece 2. At a spacing of 0, every point that reaches piece 1
// also reaches piece 0, so no answer exists.
INSTANTIATE_TEST_SUITE_P(
    Rows, PressPointTest,
    ::testing::Values(PickCase{"FarApartOnThePiece", 300.0f, {false, false, false}, 2, true},
                      PickCase{"EarlierNeighbourCloseBy", 60.0f, {false, false, false}, 2, true},
                      PickCase{"NeighboursOnBothSides", 60.0f, {false, false, false}, 1, true},
                      PickCase{"FinishedNeighbourIsSkipped", 10.0f, {true, false}, 1, true},
                      PickCase{"SameSpotAsAnEarlierPiece", 0.0f, {false, false}, 1, false},
                      PickCase{"FinishedPieceIsNeverOffered", 300.0f, {false, true}, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
