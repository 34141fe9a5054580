// Turning a picture on the CPU for the software renderer: which source pixel lands where.
#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/sdl/SdlTurnedCopy.h"

namespace engine {
namespace {

// A 4x2 picture, pixels numbered 1..8 row by row, centred on (10, 10) of the screen.
const std::vector<std::uint32_t> kPicture = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr glm::vec2 kCentre{10.0f, 10.0f};

std::vector<std::uint32_t> Turn(double degrees, bool mirrored, TurnedBox& box,
                                std::vector<std::pair<int, int>>* runs = nullptr) {
    box = TurnedBoxOf(kCentre, {4, 2}, degrees, {100, 100});
    std::vector<std::uint32_t> out(static_cast<std::size_t>(box.width * box.height), 99u);
    auto r = TurnNearest(kPicture.data(), 4, 2, degrees, mirrored, kCentre, box, out.data(), box.width);
    if (runs) *runs = std::move(r);
    return out;
}

TEST(TurnedCopyTest, QuarterTurnsAndMirrorsPlaceEveryPixel) {
    struct Case {
        double degrees;
        bool mirrored;
        int width, height;
        std::vector<std::uint32_t> want;  // the box, row by row, y down
    } cases[] = {
        {0, false, 4, 2, {1, 2, 3, 4, 5, 6, 7, 8}},
        {0, true, 4, 2, {4, 3, 2, 1, 8, 7, 6, 5}},
        {90, false, 2, 4, {5, 1, 6, 2, 7, 3, 8, 4}},  // clockwise: the left column becomes the top row
        {180, false, 4, 2, {8, 7, 6, 5, 4, 3, 2, 1}},
        {-90, false, 2, 4, {4, 8, 3, 7, 2, 6, 1, 5}},
    };
    for (const auto& c : cases) {
        TurnedBox box;
        const auto got = Turn(c.degrees, c.mirrored, box);
        ASSERT_EQ(box.width, c.width) << c.degrees;
        ASSERT_EQ(box.height, c.height) << c.degrees;
        EXPECT_EQ(got, c.want) << c.degrees << (c.mirrored ? " mirrored" : "");
    }
}

TEST(TurnedCopyTest, AnOddTurnClearsTheCornersAndReportsTheRunsItFilled) {
    TurnedBox box;
    std::vector<std::pair<int, int>> runs;
    const auto got = Turn(30, false, box, &runs);
    ASSERT_EQ(runs.size(), static_cast<std::size_t>(box.height));
    int filled = 0;
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x) {
            const std::uint32_t p = got[static_cast<std::size_t>(y * box.width + x)];
            const bool inRun = x >= runs[static_cast<std::size_t>(y)].first && x < runs[static_cast<std::size_t>(y)].second;
            EXPECT_NE(p, 99u);  // every pixel of the box is written
            EXPECT_EQ(p != 0u, inRun) << x << "," << y;
            filled += p != 0u;
        }
    EXPECT_GT(filled, 3);
    EXPECT_LT(filled, box.width * box.height);
}

TEST(TurnedCopyTest, TheBoxIsCutToTheScreen) {
    const TurnedBox box = TurnedBoxOf({5, 5}, {40, 20}, 45, {30, 30});
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(box.y, 0);
    EXPECT_LE(box.x + box.width, 30);
    EXPECT_LE(box.y + box.height, 30);
    EXPECT_TRUE(TurnedBoxOf({-100, -100}, {10, 10}, 10, {30, 30}).empty());
}

}  // namespace
}  // namespace engine
