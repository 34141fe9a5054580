// Turning a picture on the CPU for the software renderer: which source pixel lands where.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlTurnedCopy.h"

namespace engine {
namespace {

// A 4x2 picture, pixels numbered 1..8 row by row, centred on (10, 10) of the screen.
const std::vector<std::uint32_t> kPicture = {1, 2, 3, 4, 5, 6, 7, 8};
// The middle of the picture, not its corner. Unturned, the 4x2 picture covers x 8 to 12 and y 9 to
// 11; after a quarter turn it covers x 9 to 11 and y 8 to 12.
constexpr glm::vec2 kCentre{10.0f, 10.0f};

// Turns kPicture into a buffer exactly as large as its box and hands the box back through the
// reference, so callers can read the result row by row. The 100x100 screen is large enough that
// the box is not cut. The runs, if asked for, hold one half-open pair of x positions per box row.
std::vector<std::uint32_t> Turn(double degrees, bool mirrored, TurnedBox& box,
                                std::vector<std::pair<int, int>>* runs = nullptr) {
    box = TurnedBoxOf(kCentre, {4, 2}, degrees, {100, 100});
    // 99 is neither a picture pixel (1 to 8) nor the 0 of a cleared one, so a pixel that
    // TurnNearest leaves unwritten shows up.
    std::vector<std::uint32_t> out(static_cast<std::size_t>(box.width * box.height), 99u);
    auto r = TurnNearest(kPicture.data(), 4, 2, degrees, mirrored, kCentre, box, out.data(), box.width);
    if (runs) *runs = std::move(r);
    return out;
}

// The wanted rows can be traced by hand. At 90 degrees the left column, 1 above 5, becomes the top
// row read from the bottom up: 5, 1. At -90 the right column, 4 above 8, becomes the top row: 4,
// 8. Mirroring without a turn reverses each row.
TEST(TurnedCopyTest, QuarterTurnsAndMirrorsPlaceEveryPixel) {
    struct Case {
        double degrees;
        bool mirrored;
        int width, height;
        std::vector<std::uint32_t> want;  // the box, row by row, y down
    } cases[] = {
        {0, false, 4, 2, {1, 2, 3, 4, 5, 6, 7, 8}},   {0, true, 4, 2, {4, 3, 2, 1, 8, 7, 6, 5}},
        {90, false, 2, 4, {5, 1, 6, 2, 7, 3, 8, 4}},  // clockwise: the left column becomes the top row
        {180, false, 4, 2, {8, 7, 6, 5, 4, 3, 2, 1}}, {-90, false, 2, 4, {4, 8, 3, 7, 2, 6, 1, 5}},
    };
    for (const auto& c : cases) {
        TurnedBox box;
        const auto got = Turn(c.degrees, c.mirrored, box);
        // The sides are checked before the pixels because 4x2 and 2x4 boxes both hold eight
        // values, and the flat vectors alone would not tell the shapes apart.
        ASSERT_EQ(box.width, c.width) << c.degrees;
        ASSERT_EQ(box.height, c.height) << c.degrees;
        EXPECT_EQ(got, c.want) << c.degrees << (c.mirrored ? " mirrored" : "");
    }
}

// At 30 degrees the box is larger than the turned picture, so its corners hold no source pixel.
// Picture values start at 1, which lets 0 stand for a cleared pixel, and the runs must separate
// the two exactly: first is inside, second is just past the end.
TEST(TurnedCopyTest, AnOddTurnClearsTheCornersAndReportsTheRunsItFilled) {
    TurnedBox box;
    std::vector<std::pair<int, int>> runs;
    const auto got = Turn(30, false, box, &runs);
    ASSERT_EQ(runs.size(), static_cast<std::size_t>(box.height));
    int filled = 0;
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x) {
            const std::uint32_t p = got[static_cast<std::size_t>(y * box.width + x)];
            const bool inRun =
                x >= runs[static_cast<std::size_t>(y)].first && x < runs[static_cast<std::size_t>(y)].second;
            EXPECT_NE(p, 99u);  // every pixel of the box is written
            EXPECT_EQ(p != 0u, inRun) << x << "," << y;
            filled += p != 0u;
        }
    // Without these bounds an entirely clear box with empty runs would pass the loop above, as
    // would a full box that has no clear corners.
    EXPECT_GT(filled, 3);
    EXPECT_LT(filled, box.width * box.height);
}

// Compares two routes to the same screen. The expected one turns into a buffer with TurnNearest
// and then blends pixel by pixel in the plain loop below; the other lets TurnOnto turn and blend
// in one go. Every angle is tried both plain and mirrored.
TEST(TurnedCopyTest, TurningOntoTheScreenBlendsWhatTheBufferedTurnPlaces) {
    // 80x48: opaque cells, half-transparent ones, clear ones, and cells that mix them, so every
    // kind of tile is met; the screen's alpha shows what is kept.
    constexpr int kW = 80, kH = 48, kScreen = 120;
    std::vector<std::uint32_t> picture(kW * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const std::uint32_t alpha = x < 32   ? 255u
                                        : x < 48 ? 0u
                                        : x < 64 ? 128u
                                                 : ((x + y) % 3 == 0 ? 255u : 0u);
            // Alpha sits in the top byte. The colours stay within their own bytes, as 79 * 3 is
            // 237 and 47 * 5 is 235, so none spills into a neighbour.
            picture[static_cast<std::size_t>(y * kW + x)] = alpha << 24 |
                                                            static_cast<std::uint32_t>(x * 3) << 16 |
                                                            static_cast<std::uint32_t>(y * 5) << 8 | 0x40u;
        }
    // The map is built from the unturned picture, so one map serves every angle and both
    // mirrorings. It has to be built from the same pixels that are passed along with it.
    const CoverMap cover = CoverOf(picture.data(), kW, kH);
    const std::uint32_t background = 0x80102030u;
    for (const double degrees : {0.0, 0.18, 30.0, 90.0, 200.0}) {
        for (const bool mirrored : {false, true}) {
            // A centre off the pixel grid makes the rounding of positions matter. The picture's
            // half diagonal is about 46.7, so at any angle it stays inside the 120x120 screen and
            // the box is not cut.
            const glm::vec2 centre{57.3f, 61.8f};
            const TurnedBox box = TurnedBoxOf(centre, {kW, kH}, degrees, {kScreen, kScreen});
            std::vector<std::uint32_t> turned(static_cast<std::size_t>(box.width * box.height));
            TurnNearest(picture.data(), kW, kH, degrees, mirrored, centre, box, turned.data(), box.width);
            std::vector<std::uint32_t> want(kScreen * kScreen, background), got = want;
            for (int y = 0; y < box.height; ++y)
                for (int x = 0; x < box.width; ++x) {
                    const std::uint32_t s = turned[static_cast<std::size_t>(y * box.width + x)], a = s >> 24;
                    // The buffer's rows are box.width apart and the screen's kScreen apart, so a
                    // box pixel has to be moved by the box's corner before it is looked up on the
                    // screen.
                    std::uint32_t& d = want[static_cast<std::size_t>((box.y + y) * kScreen + box.x + x)];
                    // An opaque pixel replaces the colour but keeps the screen's own alpha, here
                    // 0x80.
                    if (a == 255) d = (s & 0xffffffu) | (d & 0xff000000u);
                    if (a == 0 || a == 255) continue;
                    // Half-transparent over the background gives 128 * 127 / 256 + 128, which is
                    // 63 + 128 = 191.
                    std::uint32_t out = ((d >> 24) * (255 - a) / 256 + a) << 24;
                    for (int shift : {0, 8, 16}) {
                        const int sc = static_cast<int>(s >> shift & 0xffu),
                                  dc = static_cast<int>(d >> shift & 0xffu);
                        // The difference is signed, and the shift rounds it down, not towards
                        // zero. A 5 over 32 at alpha 128 gives -3456 >> 8 = -14 and so 18, where
                        // rounding towards zero would give 19. That is the single step the
                        // comparison below allows.
                        out |=
                            static_cast<std::uint32_t>((dc + ((sc - dc) * static_cast<int>(a) >> 8)) & 0xff)
                            << shift;
                    }
                    d = out;
                }
            // The target pointer is the box's first pixel on the screen, while the stride is that
            // of the whole screen.
            TurnOnto(picture.data(), cover, kW, kH, degrees, mirrored, centre, box,
                     got.data() + box.y * kScreen + box.x, kScreen);
            // Counts channels, not pixels, that are more than one step apart. The whole screen is
            // compared, so a write outside the box counts too.
            int differ = 0;
            for (std::size_t i = 0; i < got.size(); ++i)
                if (got[i] != want[i]) {
                    // The blend of a darker colour may round a step apart.
                    for (int shift : {0, 8, 16, 24})
                        differ += std::abs(static_cast<int>(got[i] >> shift & 0xffu) -
                                           static_cast<int>(want[i] >> shift & 0xffu)) > 1;
                }
            EXPECT_EQ(differ, 0) << degrees << (mirrored ? " mirrored" : "");
            // BlendOnto takes neither an angle nor a mirroring, so only this combination has a
            // result to compare with.
            if (degrees == 0.0 && !mirrored) {
                // Unturned, the same blend from a picture's rows, here of its lower right part; the
                // picture's first pixel lands where the centre of a screen pixel meets it.
                const int ox = static_cast<int>(std::lround(centre.x - kW / 2.0f));
                // With the centre at (57.3, 61.8) the picture's corner is at (17.3, 37.8), which
                // rounds to (17, 38). Pixel 17 has its centre at 17.5, the first one past the left
                // edge, and row 38 at 38.5, the first one past the top.
                const int oy = static_cast<int>(std::lround(centre.y - kH / 2.0f));
                std::vector<std::uint32_t> unturned(kScreen * kScreen, background);
                const glm::ivec2 from{13, 7};
                // The source pointer stays at the start of the picture and the offset goes in
                // separately, but the target pointer must already be moved by it: source pixel
                // (13, 7) lands on screen pixel (30, 45).
                BlendOnto(picture.data(), cover, kW, from, {kW - from.x, kH - from.y},
                          unturned.data() + (oy + from.y) * kScreen + ox + from.x, kScreen);
                for (int y = 0; y < kScreen; ++y)
                    for (int x = 0; x < kScreen; ++x) {
                        const bool inPart =
                            x >= ox + from.x && x < ox + kW && y >= oy + from.y && y < oy + kH;
                        const std::size_t i = static_cast<std::size_t>(y * kScreen + x);
                        // No tolerance here: inside the part both functions must agree to the bit,
                        // and outside it the background must be untouched.
                        ASSERT_EQ(unturned[i], inPart ? got[i] : background) << x << "," << y;
                    }
            }
        }
    }
}

TEST(TurnedCopyTest, TheFastLoopsGiveThePlainLoopsPixels) {
    // Odd sizes leave a tail after the groups of pixels; the alphas mix clear, opaque and every
    // value between in one cell, so each branch of the blend meets the others in one group.
    struct Case {
        int width, height;
        double degrees;
        bool mirrored;
        int alphas;  // 0: all clear, 1: all opaque, 2: any alpha
    } cases[] = {
        {1, 1, 0.0, false, 2},    {3, 5, 0.0, true, 2},     {7, 3, 30.0, false, 2},
        {17, 9, 90.0, true, 2},   {33, 31, 0.18, false, 2}, {65, 47, 200.0, true, 2},
        {40, 40, 45.0, false, 0}, {41, 39, 12.5, true, 1},  {100, 37, -73.0, false, 2},
    };
    constexpr int kScreen = 160;
    std::uint32_t seed = 12345u;
    // The unsigned product wraps at 32 bits by definition, and the fixed seed repeats the same
    // pictures and screens in every run, so a failure can be reproduced.
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> picture(static_cast<std::size_t>(c.width * c.height));
        for (std::uint32_t& p : picture) {
            const std::uint32_t r = next();
            const std::uint32_t alpha = c.alphas == 0   ? 0u
                                        : c.alphas == 1 ? 255u
                                        : r % 4 == 0    ? 0u
                                        : r % 4 == 1    ? 255u
                                                        : r >> 24;
            // The mask keeps the random top byte out of the alpha chosen above.
            p = alpha << 24 | (next() & 0xffffffu);
        }
        const CoverMap cover = CoverOf(picture.data(), c.width, c.height);
        std::vector<std::uint32_t> screen(kScreen * kScreen);
        for (std::uint32_t& p : screen) p = next();
        const glm::vec2 centre{80.4f, 79.6f};
        const TurnedBox box = TurnedBoxOf(centre, {c.width, c.height}, c.degrees, {kScreen, kScreen});
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                                 std::to_string(c.degrees) + (c.mirrored ? " mirrored" : "");
        {
            // Both copies start from the same random screen, so any difference comes from the
            // choice of loops alone.
            std::vector<std::uint32_t> plain = screen, fast = screen;
            const auto at = static_cast<std::size_t>(box.y * kScreen + box.x);
            TurnOnto(picture.data(), cover, c.width, c.height, c.degrees, c.mirrored, centre, box,
                     plain.data() + at, kScreen, PixelLoops::kPlain);
            TurnOnto(picture.data(), cover, c.width, c.height, c.degrees, c.mirrored, centre, box,
                     fast.data() + at, kScreen, PixelLoops::kFastest);
            EXPECT_EQ(plain, fast) << "turned onto the screen, " << what;
            // The buffers are reused as boxes with rows box.width apart. Whatever lies beyond the
            // box still holds the previous result, which has to match as well.
            TurnNearest(picture.data(), c.width, c.height, c.degrees, c.mirrored, centre, box, plain.data(),
                        box.width, PixelLoops::kPlain);
            TurnNearest(picture.data(), c.width, c.height, c.degrees, c.mirrored, centre, box, fast.data(),
                        box.width, PixelLoops::kFastest);
            EXPECT_EQ(plain, fast) << "turned into a box, " << what;
        }
        // Unturned, from an odd corner of the picture.
        const glm::ivec2 from{c.width / 3, c.height / 2},
            size{c.width - c.width / 3, c.height - c.height / 2};
        // Fresh copies, as the box turns have overwritten the last ones. A 7x3 picture is blended
        // from (2, 1) with size 5x2; a 1x1 picture from (0, 0) with size 1x1, so the part is never
        // empty.
        std::vector<std::uint32_t> plain = screen, fast = screen;
        BlendOnto(picture.data(), cover, c.width, from, size, plain.data() + 3 * kScreen + 5, kScreen,
                  PixelLoops::kPlain);
        BlendOnto(picture.data(), cover, c.width, from, size, fast.data() + 3 * kScreen + 5, kScreen,
                  PixelLoops::kFastest);
        EXPECT_EQ(plain, fast) << "blended unturned, " << what;
    }
}

TEST(TurnedCopyTest, TheBoxIsCutToTheScreen) {
    // Half the turned picture's extent is (20 + 10) * 0.707, about 21.2, on both axes. Around (5,
    // 5) it reaches from -16.2 to 26.2, so the left and top sides are the ones cut.
    const TurnedBox box = TurnedBoxOf({5, 5}, {40, 20}, 45, {30, 30});
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(box.y, 0);
    EXPECT_LE(box.x + box.width, 30);
    EXPECT_LE(box.y + box.height, 30);
    // This picture ends near -94 on both axes, so nothing of it is left on the screen.
    EXPECT_TRUE(TurnedBoxOf({-100, -100}, {10, 10}, 10, {30, 30}).empty());
}

}  // namespace
}  // namespace engine
