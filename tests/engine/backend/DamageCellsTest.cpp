// The changed cells of a screen and the rectangles a frame redraws and pushes for them.
#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/sdl/SdlDamageCells.h"

namespace engine {
namespace {

// With cells of 16 pixels, 200 is 12 cells and 8 pixels, and 100 is 6 cells and 4 pixels, so the
// grid is 13 by 7 with a narrow last column and a low last row.
constexpr int kW = 200, kH = 100;  // not whole cells: the last column and row are cut

// Builds the expected picture pixel by pixel, without using the class, and compares it with the
// rectangles. Each pixel may be covered once at most, and every pixel of a marked cell must be
// covered.
TEST(DamageCellsTest, RectanglesHoldEveryMarkedCellOnceAndNoOther) {
    struct Mark {
        int x0, y0, x1, y1;
    };
    struct Case {
        const char* name;
        std::vector<Mark> marks;
        std::size_t most;
        std::size_t wantRects;  // 0: any number up to `most`
    } cases[] = {
        {"nothing", {}, 8, 0},
        {"one pixel", {{17, 17, 18, 18}}, 8, 1},
        {"the whole screen", {{-5, -5, 500, 500}}, 8, 1},
        {"a block over two cells' rows", {{10, 10, 40, 40}}, 8, 1},
        {"two apart", {{0, 0, 5, 5}, {150, 80, 160, 90}}, 8, 2},
        {"a diagonal", {{0, 0, 16, 16}, {16, 16, 32, 32}, {32, 32, 48, 48}, {48, 48, 64, 64}}, 8, 4},
        {"a diagonal in few", {{0, 0, 16, 16}, {16, 16, 32, 32}, {32, 32, 48, 48}, {48, 48, 64, 64}}, 2, 0},
        {"a ring", {{20, 20, 180, 30}, {20, 70, 180, 80}, {20, 20, 30, 80}, {170, 20, 180, 80}}, 8, 0},
    };
    for (const auto& c : cases) {
        SdlDamageCells cells;
        cells.Reset(kW, kH);
        std::vector<bool> want(kW * kH, false);
        for (const Mark& m : c.marks) {
            cells.Mark(m.x0, m.y0, m.x1, m.y1);
            // Whole cells, cut to the screen.
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const int cx = x / 16 * 16, cy = y / 16 * 16;
                    // Marks exclude their right and bottom edges. The mark from 17 to 18 is a
                    // single pixel, yet it claims the whole cell from 16 to 31 in both directions.
                    if (cx < m.x1 && m.x0 < cx + 16 && cy < m.y1 && m.y0 < cy + 16) want[y * kW + x] = true;
                }
        }
        const auto rects = cells.Rects(c.most);
        if (c.wantRects) {
            EXPECT_EQ(rects.size(), c.wantRects) << c.name;
        } else {
            EXPECT_LE(rects.size(), std::max<std::size_t>(c.most, c.marks.empty() ? 0 : 1)) << c.name;
        }
        std::vector<int> times(kW * kH, 0);
        long long marked = 0;
        for (const auto& r : rects)
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) {
                    // Must stop the test before the next line, which would otherwise index outside
                    // the vector.
                    ASSERT_TRUE(x >= 0 && x < kW && y >= 0 && y < kH) << c.name;
                    ++times[y * kW + x];
                }
        for (int i = 0; i < kW * kH; ++i) {
            ASSERT_LE(times[i], 1) << c.name << ": a pixel in two rectangles";
            if (want[i]) {
                ASSERT_EQ(times[i], 1) << c.name << ": a marked pixel in no rectangle";
            }
            // Only when rows were taken in bands may a rectangle hold unmarked cells.
            if (c.wantRects) {
                // With an exact count expected, the rectangles must match the marked cells pixel
                // for pixel. Where the limit may force rows together, only coverage and the
                // absence of overlap are checked.
                ASSERT_EQ(times[i] == 1, want[i]) << c.name;
            }
            marked += want[i];
        }
        if (c.wantRects) {
            // Pixels() counts only what is on the screen: the mark from -5 to 500 gives 20,000,
            // which is 200 by 100. It is read after Rects(), so Rects() must leave the marks in
            // place.
            EXPECT_EQ(cells.Pixels(), marked) << c.name;
        }
        EXPECT_EQ(cells.empty(), c.marks.empty()) << c.name;
    }
}

}  // namespace
}  // namespace engine
