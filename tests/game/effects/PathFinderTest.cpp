/*
 * Tests the path finder together with the smoothing and number helpers. Paths are checked in two
 * forms: the cells from LastCells(), listed from the end back to the first step without the start,
 * and the smoothed points that GetPathPos() returns. Hand-made grids pin down single rules. Random
 * grids with fixed seeds are compared with a breadth-first search for whether a path exists, and
 * with ListSearch for which path is chosen. The finder is a shared instance, so each test calls
 * Init() with its own blocks before asking for anything.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "GridReference.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "util/AStar.h"
#include "util/GetSmoothLine.h"
#include "util/MathfUtils.h"

namespace {

// Turns the finder's float cells into integer ones so that they can be compared exactly. The order
// is kept: end first, start left out.
std::vector<glm::ivec2> Cells(const AStar& finder) {
    std::vector<glm::ivec2> out;
    for (glm::vec2 c : finder.LastCells()) out.emplace_back(static_cast<int>(c.x), static_cast<int>(c.y));
    return out;
}

// The search written as plain lists: every membership test a scan, the open list sorted
// (stably) at every step, a cell keeping the first node that reached it.
std::optional<std::vector<glm::ivec2>> ListSearch(const gridref::Grid& g, glm::ivec2 start, glm::ivec2 end) {
    // parent is an index into nodes, -1 for the start. cost is the way so far, and total adds the
    // estimate of the way left.
    struct Node {
        glm::ivec2 pos;
        int parent, cost, total;
    };
    // The order decides which of two equally good cells is listed first, so it must match the
    // finder's. Straight moves sit at the odd indexes, diagonal ones at the even, which the cost
    // below relies on.
    const std::array<glm::ivec2, 8> around{
        {{-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}}};
    // Nodes are only appended and referred to by index, because push_back may move them in memory.
    std::vector<Node> nodes{{start, -1, 0, 0}};
    std::vector<int> open{0}, closed;
    auto listed = [&nodes](const std::vector<int>& list, glm::ivec2 p) {
        return std::ranges::any_of(list, [&](int i) { return nodes[static_cast<std::size_t>(i)].pos == p; });
    };
    for (int current = 0;;) {
        // A copy, since nodes grows inside the loop below and a reference could dangle.
        const Node n = nodes[static_cast<std::size_t>(current)];
        std::erase_if(open, [&](int i) { return nodes[static_cast<std::size_t>(i)].pos == n.pos; });
        if (!listed(closed, n.pos)) closed.push_back(current);
        for (std::size_t i = 0; i < around.size(); ++i) {
            const glm::ivec2 p = n.pos + around[i];
            // A cell that is already listed is left alone even when this route to it is cheaper,
            // so its first parent stays.
            if (!g.CanStep(n.pos, p) || listed(open, p) || listed(closed, p)) continue;
            const int cost = n.cost + (i % 2 == 1 ? 10 : 14);
            // For a start of (0, 0) and an end of (3, 0), the cell (1, 0) gets 10 + 10 * 2 = 30
            // and (1, 1) gets 14 + 10 * 3 = 44. The estimate can exceed the real cost, as a
            // diagonal step costs 14 but is estimated at 20, so the path found need not be the
            // cheapest.
            nodes.push_back({p, current, cost, cost + 10 * (std::abs(end.x - p.x) + std::abs(end.y - p.y))});
            open.push_back(static_cast<int>(nodes.size()) - 1);
        }
        // Must come before front(): nothing left to expand means the end cannot be reached.
        if (open.empty()) return std::nullopt;
        // Stable, so among equal totals the cell listed earlier is expanded first.
        std::ranges::stable_sort(open, {},
                                 [&nodes](int i) { return nodes[static_cast<std::size_t>(i)].total; });
        current = open.front();
        // The end counts only once it is picked, not when it is first listed. A start equal to the
        // end is never picked again and gives no path; callers pass two different cells.
        if (nodes[static_cast<std::size_t>(current)].pos != end) continue;
        std::vector<glm::ivec2> cells;
        // Follows the parents back and stops at the start without adding it, which gives the same
        // order as LastCells().
        for (int i = current; nodes[static_cast<std::size_t>(i)].parent >= 0;
             i = nodes[static_cast<std::size_t>(i)].parent)
            cells.push_back(nodes[static_cast<std::size_t>(i)].pos);
        return cells;
    }
}

TEST(MathfUtilsTest, RepeatIntWrapsAndMapToRemaps) {
    struct Case {
        int value, min, max, expected;
    };
    // Both bounds belong to the range, so 0..4 has a length of 5: 7 becomes 2, and -11 becomes 4
    // after three turns. In 10..12 the value 13 wraps to 10.
    for (const Case& c : {Case{7, 0, 4, 2}, Case{-1, 0, 4, 4}, Case{3, 0, 4, 3}, Case{-11, 0, 4, 4},
                          Case{12, 10, 12, 12}, Case{13, 10, 12, 10}})
        EXPECT_EQ(MathfUtils::RepeatInt(c.value, c.min, c.max), c.expected)
            << c.value << " in " << c.min << ".." << c.max;
    EXPECT_FLOAT_EQ(MathfUtils::MapTo(5, 0, 10, 0, 100), 50.0f);
    EXPECT_FLOAT_EQ(MathfUtils::MapTo(0.25f, 0, 1, 10, 20), 12.5f);
}

TEST(GetSmoothLineTest, NoPointsGiveNoneAndOnePointGivesItself) {
    EXPECT_FALSE(GetSmoothLine::Instance().GetPointPos({}).has_value());
    auto one = GetSmoothLine::Instance().GetPointPos({{1, 2, 3}});
    ASSERT_TRUE(one);
    EXPECT_EQ(*one, std::vector<glm::vec3>{glm::vec3(1, 2, 3)});
}

TEST(GetSmoothLineTest, TwoPointsGiveAnEvenlySpacedStraightSegment) {
    auto line = GetSmoothLine::Instance().GetPointPos({{0, 0, 0}, {10, 0, 0}});
    ASSERT_TRUE(line);
    // Ten samples per input point and one more: 2 * 10 + 1 = 21 points, which are 10 / 20 = 0.5
    // apart.
    ASSERT_EQ(line->size(), 21u);
    for (std::size_t i = 0; i < line->size(); ++i) {
        EXPECT_NEAR((*line)[i].x, 0.5f * static_cast<float>(i), 1e-4f) << i;
        EXPECT_NEAR((*line)[i].y, 0.0f, 1e-6f);
        EXPECT_NEAR((*line)[i].z, 0.0f, 1e-6f);
    }
}

TEST(GetSmoothLineTest, CurvePassesThroughEveryInputPointWithTenSamplesEach) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> coord(-20.0f, 20.0f);
    for (int n : {2, 3, 4, 7, 12}) {
        std::vector<glm::vec3> points;
        for (int i = 0; i < n; ++i) points.emplace_back(coord(rng), 0.0f, coord(rng));
        auto curve = GetSmoothLine::Instance().GetPointPos(points);
        ASSERT_TRUE(curve);
        ASSERT_EQ(curve->size(), static_cast<std::size_t>(10 * n + 1)) << n;
        EXPECT_EQ(curve->front(), points.front());
        EXPECT_EQ(curve->back(), points.back());
        // The sampled curve need not contain the inner points, so Interp() is asked directly.
        // Input point k lies at k / (n - 1), for n = 4 at 0, 1/3, 2/3 and 1.
        const auto controls = GetSmoothLine::PathControlPointGenerator(points);
        for (int k = 0; k < n; ++k) {
            const glm::vec3 at =
                GetSmoothLine::Interp(controls, static_cast<float>(k) / static_cast<float>(n - 1));
            EXPECT_NEAR(glm::distance(at, points[static_cast<std::size_t>(k)]), 0.0f, 1e-3f)
                << n << " point " << k;
        }
    }
}

TEST(GetSmoothLineTest, ClosedLoopStartsAndEndsWithTheSameTangent) {
    // The first point is repeated as the last, which is what marks the curve as closed.
    const std::vector<glm::vec3> square{{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}, {0, 0, 0}};
    auto curve = GetSmoothLine::Instance().GetPointPos(square);
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->front(), curve->back());
    const auto controls = GetSmoothLine::PathControlPointGenerator(square);
    constexpr float kStep = 1e-3f;
    // The tangents are estimated from a small step just after the start and one just before the
    // end.
    const glm::vec3 startTangent =
        glm::normalize(GetSmoothLine::Interp(controls, kStep) - GetSmoothLine::Interp(controls, 0.0f));
    const glm::vec3 endTangent =
        glm::normalize(GetSmoothLine::Interp(controls, 1.0f) - GetSmoothLine::Interp(controls, 1.0f - kStep));
    EXPECT_NEAR(glm::distance(startTangent, endTangent), 0.0f, 0.05f);  // reflected ends would differ by 1.4
}

class AStarTest : public ::testing::Test {
protected:
    AStar& finder_ = AStar::Instande();
    engine::LogCapture logs_;
};

TEST_F(AStarTest, StraightRunIsListedFromTheEndAndSmoothed) {
    finder_.Init({}, engine::Rect{-5, -5, 10, 10});
    auto path = finder_.GetPathPos({0, 0}, {3, 0});
    ASSERT_TRUE(path);
    EXPECT_EQ(Cells(finder_), (std::vector<glm::ivec2>{{3, 0}, {2, 0}, {1, 0}}));
    // Three cells give 3 * 10 + 1 points. Like the cells, the smoothed path starts at the goal and
    // ends at the first step, (1, 0), not at the start.
    ASSERT_EQ(path->size(), 31u);
    EXPECT_EQ(path->front(), glm::vec2(3, 0));
    EXPECT_EQ(path->back(), glm::vec2(1, 0));
    EXPECT_EQ(finder_.LastOutcome(), AStar::Outcome::Found);
}

TEST_F(AStarTest, PathsNeverCutTheCornerOfABlockedCell) {
    struct Case {
        glm::vec2 start, end;
        std::vector<glm::ivec2> cells;
    };
    finder_.Init({{1, 0}}, engine::Rect{-5, -5, 10, 10});
    // A diagonal step needs both cells beside it free. From (0, 0) to (1, 1) these are (1, 0),
    // which is blocked, and (0, 1), so the path takes the detour over (0, 1).
    for (const Case& c : {Case{{0, 0}, {1, 1}, {{1, 1}, {0, 1}}},  // not straight past the block
                          Case{{1, 1}, {2, 0}, {{2, 0}, {2, 1}}},  // nor down past it
                          Case{{0, 1}, {1, 1}, {{1, 1}}},          // a free straight step
                          Case{{0, 0}, {1, -1}, {{1, -1}, {0, -1}}}}) {
        auto path = finder_.GetPathPos(c.start, c.end);
        ASSERT_TRUE(path) << c.end.x << "," << c.end.y;
        EXPECT_EQ(Cells(finder_), c.cells) << c.end.x << "," << c.end.y;
        // A single cell comes back from the smoothing as it is, without extra samples.
        EXPECT_EQ(path->size(), c.cells.size() == 1 ? 1u : 10 * c.cells.size() + 1);
    }
}

TEST_F(AStarTest, BlockedEndMovesToTheFreeCellAboveIt) {
    finder_.Init({{3, 0}}, engine::Rect{-5, -5, 10, 10});
    ASSERT_TRUE(finder_.GetPathPos({0, 0}, {3, 0}));
    EXPECT_EQ(Cells(finder_).front(), glm::ivec2(3, 1));
    EXPECT_TRUE(finder_.IsBlockPos({3, 0}));
    EXPECT_FALSE(finder_.IsBlockPos({3, 1}));
}

TEST_F(AStarTest, UnusableEndsAndUnreachableGoalsGiveNoPathWithTheReason) {
    // A square ring of blocks round (10, 10) on an open 40 x 40 area, a cell walled in on all
    // four sides at (30, 30), and a blocked cell at (0, 5).
    std::vector<glm::vec2> blocks{{30, 31}, {30, 29}, {31, 30}, {29, 30}, {30, 30}, {0, 5}};
    // The cells whose larger offset from the centre is exactly 2 form a closed ring of 16 round a
    // free 3 x 3 middle.
    for (int y = 8; y <= 12; ++y)
        for (int x = 8; x <= 12; ++x)
            if (std::max(std::abs(x - 10), std::abs(y - 10)) == 2) blocks.emplace_back(x, y);
    // The far edge belongs to the area, so 39 covers the cells 0 to 39.
    finder_.Init(blocks, engine::Rect{0, 0, 39, 39});
    struct Case {
        glm::vec2 start, end;
        AStar::Outcome outcome;
    };
    // (10, 10) is free but enclosed, so only the search can find out that there is no way. (30,
    // 30) is blocked together with its four sides, so no replacement cell exists and the end is
    // refused before a search.
    for (const Case& c : {Case{{0, 0}, {10, 10}, AStar::Outcome::NoPath},           // walled in
                          Case{{10, 10}, {0, 0}, AStar::Outcome::NoPath},           // walled out
                          Case{{0, 0}, {30, 30}, AStar::Outcome::EndInvalid},       // blocked all round
                          Case{{0, 0}, {41, 3}, AStar::Outcome::EndInvalid},        // outside
                          Case{{0, 0}, {1e9f, 3}, AStar::Outcome::EndInvalid},      // beyond any cell
                          Case{{0, 5}, {3, 3}, AStar::Outcome::StartInvalid},       // blocked start
                          Case{{-3, 5}, {3, 3}, AStar::Outcome::StartInvalid},      // start outside
                          Case{{2.4f, 2.6f}, {2, 3}, AStar::Outcome::SameCell}}) {  // same after rounding
        EXPECT_FALSE(finder_.GetPathPos(c.start, c.end).has_value()) << c.end.x << "," << c.end.y;
        EXPECT_EQ(finder_.LastOutcome(), c.outcome) << ToString(finder_.LastOutcome());
    }
}

TEST_F(AStarTest, FindsAValidPathExactlyWhenOneExistsOnRandomGrids) {
    int found = 0, refused = 0;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        // Sizes run from 3 to 10 and blocked shares from 0.1 to 0.4, so open and closed grids both
        // turn up.
        const int size = 3 + static_cast<int>(seed % 8);
        const gridref::Grid grid = gridref::RandomGrid(size, size, 0.1 + 0.05 * (seed % 7), seed);
        finder_.Init(grid.BlockList(),
                     engine::Rect{0, 0, static_cast<float>(size - 1), static_cast<float>(size - 1)});
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> coord(0, size - 1);
        const glm::ivec2 start{coord(rng), coord(rng)}, end{coord(rng), coord(rng)};
        // These cases have outcomes of their own, such as a blocked end moving to a neighbour, and
        // would not compare with plain reachability.
        if (!grid.Free(start) || !grid.Free(end) || start == end) continue;

        const bool reachable = gridref::Reachable(grid, start, end);
        const auto path = finder_.GetPathPos(glm::vec2(start), glm::vec2(end));
        ASSERT_EQ(path.has_value(), reachable) << "seed " << seed;
        if (!path) {
            EXPECT_EQ(finder_.LastOutcome(), AStar::Outcome::NoPath);
            ++refused;
            continue;
        }
        ++found;
        std::vector<glm::ivec2> cells = Cells(finder_);
        ASSERT_FALSE(cells.empty());
        EXPECT_EQ(cells.front(), end) << "seed " << seed;
        // The finder leaves the start out; adding it puts the first step under the check as well.
        cells.push_back(start);
        // The list runs backwards, so the step walked goes from entry i + 1 to entry i.
        for (std::size_t i = 0; i + 1 < cells.size(); ++i)
            EXPECT_TRUE(grid.CanStep(cells[i + 1], cells[i])) << "seed " << seed << " step " << i;
        EXPECT_EQ(path->size(), cells.size() == 2 ? 1u : 10 * (cells.size() - 1) + 1);
    }
    // Both kinds of grid were met.
    EXPECT_GT(found, 50);
    EXPECT_GT(refused, 5);
}

TEST_F(AStarTest, ChoosesTheSamePathsAsTheSearchWrittenAsLists) {
    int compared = 0;
    for (std::uint32_t seed = 1; seed <= 120; ++seed) {
        const int size = 6 + static_cast<int>(seed % 10);
        const gridref::Grid grid = gridref::RandomGrid(size, size, 0.25, seed * 7);
        finder_.Init(grid.BlockList(),
                     engine::Rect{0, 0, static_cast<float>(size - 1), static_cast<float>(size - 1)});
        const glm::ivec2 start{0, 0}, end{size - 1, size - 1};
        if (!grid.Free(start) || !grid.Free(end)) continue;
        const auto expected = ListSearch(grid, start, end);
        ASSERT_EQ(finder_.GetPathPos(glm::vec2(start), glm::vec2(end)).has_value(), expected.has_value());
        if (expected) {
            // Compared cell by cell, so a change in tie-breaking or neighbour order fails here
            // even when the path stays valid.
            EXPECT_EQ(Cells(finder_), *expected) << "seed " << seed;
        }
        ++compared;
    }
    // Grids with a blocked corner are skipped; this makes sure enough were left to compare.
    EXPECT_GT(compared, 50);
}

TEST_F(AStarTest, RandomCellsAreFreeAndInsideTheArea) {
    engine::Random::Seed(11);
    // Narrow and tall, so that swapped axes would give cells outside the area.
    const gridref::Grid grid = gridref::RandomGrid(6, 40, 0.5, 4);
    finder_.Init(grid.BlockList(), engine::Rect{0, 0, 6, 40});
    for (int i = 0; i < 500; ++i) {
        const std::optional<glm::vec2> p = finder_.GetRandomPos();
        ASSERT_TRUE(p);
        EXPECT_FALSE(finder_.IsBlockPos(*p));
        EXPECT_FALSE(finder_.IsOutArea(*p));
        // The area check accepts the far edge, but random cells have to stay below it.
        EXPECT_LT(p->y, 40.0f);
    }

    // The four blocks cover every cell that can be drawn, 0 and 1 on both axes. The finder must
    // give up with one logged error instead of trying forever.
    finder_.Init({{0, 0}, {1, 0}, {0, 1}, {1, 1}}, engine::Rect{0, 0, 2, 2});
    EXPECT_FALSE(finder_.GetRandomPos().has_value());
    EXPECT_EQ(logs_.Count(engine::LogLevel::Error, "no free cell"), 1);
}

TEST_F(AStarTest, AroundNoBlockPosPrefersTheCellThenAboveBelowRightLeft) {
    // The cells above and below (5, 5) are blocked too, so the next choice is the one to the
    // right, (6, 5).
    finder_.Init({{5, 5}, {5, 6}, {5, 4}}, engine::Rect{0, 0, 10, 10});
    EXPECT_EQ(finder_.GetAroundNoBlockPos({2, 2}), glm::vec2(2, 2));
    EXPECT_EQ(finder_.GetAroundNoBlockPos({5, 5}), glm::vec2(6, 5));
    EXPECT_EQ(finder_.GetAroundNoBlockPos({5, 11}), glm::vec2(5, 10));  // it and above are outside
}

}  // namespace
