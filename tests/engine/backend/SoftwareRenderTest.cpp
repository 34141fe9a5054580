// The SDL drawing of draw lists, on the software renderer: colours where each command puts them.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/backend/sdl/SdlDrawListRenderer.h"
#include "engine/backend/sdl/SdlSoftwareCanvas.h"
#include "engine/core/DrawList.h"

namespace engine {
namespace {

constexpr int kW = 400, kH = 300;

// Pixel at screen point (x, y) of the draw list's space (origin bottom left).
glm::ivec4 At(const RgbaImage& img, float x, float y) {
    return glm::ivec4(img.At(static_cast<int>(x), kH - 1 - static_cast<int>(y)));
}

bool Near(glm::ivec4 a, glm::ivec4 b, int tolerance = 6) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
}

::testing::AssertionResult ColorIs(const RgbaImage& img, glm::vec2 p, glm::ivec4 want, int tolerance = 6) {
    glm::ivec4 got = At(img, p.x, p.y);
    if (Near(got, want, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "at (" << p.x << ", " << p.y << ") got " << got.r << "," << got.g << "," << got.b << " want "
           << want.r << "," << want.g << "," << want.b;
}

class SoftwareRenderTest : public ::testing::Test {
protected:
    RgbaImage Render() { return canvas.Render(list); }
    SdlSoftwareCanvas canvas{kW, kH};
    DrawList list{kW, kH, {0, 0, 0, 1}, {}};
};

TEST_F(SoftwareRenderTest, LaterQuadsCoverEarlierOnesAndYPointsUp) {
    list.commands.push_back(QuadCommand::Filled({0, 0, 200, 100}, {1, 0, 0, 1}));
    list.commands.push_back(QuadCommand::Filled({100, 0, 200, 50}, {0, 1, 0, 1}));
    RgbaImage img = Render();
    ASSERT_EQ(img.width, kW);
    struct Case {
        glm::vec2 p;
        glm::ivec4 want;
    } cases[] = {
        {{50, 75}, {255, 0, 0, 255}},   // red only
        {{150, 25}, {0, 255, 0, 255}},  // green over red
        {{250, 25}, {0, 255, 0, 255}},  // green beyond red
        {{50, 150}, {0, 0, 0, 255}},    // above both: the red is at the bottom
    };
    for (const auto& c : cases) EXPECT_TRUE(ColorIs(img, c.p, c.want));
}

TEST_F(SoftwareRenderTest, RotatedQuadCoversItsDiamond) {
    list.commands.push_back(QuadCommand::Rotated({200, 150}, {100, 100}, 45, {0, 0, 1, 1}));
    RgbaImage img = Render();
    const float reach = 50 * std::sqrt(2.0f);
    EXPECT_TRUE(ColorIs(img, {200, 150 + reach - 8}, {0, 0, 255, 255}));  // a tip of the diamond
    EXPECT_TRUE(ColorIs(img, {200 + 45, 150 + 45}, {0, 0, 0, 255}));      // where the unturned corner was
}

TEST_F(SoftwareRenderTest, TextureRegionIsTintedAndTopRowsDrawOnTop) {
    // 4x4 texture: top half white, bottom half blue, the right half grey; only the left half is used.
    std::vector<std::uint8_t> px;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            std::uint8_t v = y < 2 ? 255 : 0;
            if (x >= 2)
                px.insert(px.end(), {9, 9, 9, 255});
            else
                px.insert(px.end(), {v, v, 255, 255});
        }
    QuadCommand q = QuadCommand::Filled({0, 0, 100, 100}, {1, 0.5f, 1, 1});
    q.texture = std::make_shared<Texture2D>(4, 4, std::move(px));
    q.source = {0, 0, 2, 4};
    list.commands.push_back(q);
    RgbaImage img = Render();
    EXPECT_TRUE(ColorIs(img, {90, 90}, {255, 128, 255, 255}, 10));  // white, tinted
    EXPECT_TRUE(ColorIs(img, {90, 10}, {0, 0, 255, 255}, 10));
}

TEST_F(SoftwareRenderTest, PicturesShownAlikeTwiceAreKeptReadyAndDrawnAsTheTrianglesDraw) {
    // A 2x2 picture scaled up, tinted, half transparent; mirrored; and turned (points at texel centres).
    auto texture = std::make_shared<Texture2D>(
        2, 2, std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    QuadCommand plain = QuadCommand::Filled({10, 10, 120, 80}, {1, 1, 1, 1});
    plain.texture = texture;
    QuadCommand tinted = QuadCommand::Filled({150, 10, 100, 100}, {1, 0.5f, 1, 0.5f});
    tinted.texture = texture;
    QuadCommand mirrored = plain;
    std::swap(mirrored.corners[0], mirrored.corners[3]);
    std::swap(mirrored.corners[1], mirrored.corners[2]);
    for (auto& c : mirrored.corners) c.y += 100;
    QuadCommand turned = QuadCommand::Rotated({320, 200}, {80, 60}, 30, {1, 1, 1, 1}, texture);
    list.commands = {plain, tinted, mirrored, turned};

    SdlSoftwareCanvas reference(kW, kH);
    reference.SetReferenceDrawing(true);
    const RgbaImage want = reference.Render(list);
    Render();
    const RgbaImage got = Render();  // the second time from the kept-ready pictures
    const struct {
        glm::vec2 p;
    } points[] = {{{20, 20}}, {{120, 80}}, {{160, 20}}, {{240, 100}}, {{295, 203}}};
    for (const auto& c : points)
        EXPECT_TRUE(ColorIs(got, c.p, At(want, c.p.x, c.p.y), 12)) << c.p.x << "," << c.p.y;
    EXPECT_TRUE(ColorIs(got, {20, 120}, At(got, 120, 20), 12));  // the mirror's left is the plain one's right
}

// Made ready ahead, a list's first drawing is the one its later full redraws give, from the
// kept-ready pictures; a half-transparent picture takes a second step to read its pixels back.
TEST_F(SoftwareRenderTest, AListPreparedAheadDrawsAtOnceAsItsLaterFramesDo) {
    auto texture = std::make_shared<Texture2D>(
        2, 2, std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 255, 255, 255, 255});
    auto opaque = std::make_shared<Texture2D>(
        2, 2, std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    QuadCommand clear = QuadCommand::Filled({10, 10, 300, 200}, {1, 1, 1, 1});
    clear.texture = texture;
    QuadCommand solid = QuadCommand::Filled({200, 150, 150, 100}, {1, 1, 1, 1});
    solid.texture = opaque;
    QuadCommand turned = QuadCommand::Rotated({320, 200}, {80, 60}, 30, {1, 1, 1, 1}, opaque);
    TextCommand text;
    text.text = "Ab";
    text.fontSize = 24;
    text.color = {1, 1, 0, 1};
    text.rect = {20, 220, 120, 40};
    list.commands = {QuadCommand::Filled({0, 0, kW, kH}, {0.2f, 0.3f, 0.4f, 1}), clear, solid, turned, text};

    SdlSoftwareCanvas later(kW, kH);
    later.Render(list);
    later.Forget();
    const RgbaImage want = later.Render(list);

    EXPECT_FALSE(canvas.PrepareDrawing(list));
    EXPECT_TRUE(canvas.PrepareDrawing(list));
    EXPECT_EQ(canvas.quadsKeptReady(), 3u);
    const RgbaImage got = Render();
    ASSERT_EQ(got.width, want.width);
    EXPECT_TRUE(got.pixels == want.pixels);
}

// A picture shown at its own size untinted is drawn straight from its decoded pixels, an opaque
// one copied row by row, one with clear parts blended: exactly its pixels, and no copy of it kept.
TEST_F(SoftwareRenderTest, APictureAtItsOwnSizeIsDrawnFromItsOwnPixels) {
    constexpr int kPw = 37, kPh = 23;
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < kPh; ++y)
        for (int x = 0; x < kPw; ++x)
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 11),
                                     static_cast<std::uint8_t>(x * y), 255});
    auto texture = std::make_shared<Texture2D>(kPw, kPh, rgba);
    QuadCommand picture = QuadCommand::Filled({101, 57, kPw, kPh}, {1, 1, 1, 1});
    picture.texture = texture;
    // And a part of it (a source rectangle) at its own size elsewhere.
    QuadCommand part = picture;
    part.corners = QuadCommand::Filled({250, 200, 20, 10}, {1, 1, 1, 1}).corners;
    part.source = {5, 3, 20, 10};
    // A 2x2 picture with a clear, a half and an opaque pixel over the background.
    auto clear = std::make_shared<Texture2D>(
        2, 2,
        std::vector<std::uint8_t>{200, 200, 200, 0, 200, 200, 200, 128, 200, 200, 200, 255, 9, 9, 9, 255});
    QuadCommand blended = QuadCommand::Filled({20, 20, 2, 2}, {1, 1, 1, 1});
    blended.texture = clear;
    list.commands = {QuadCommand::Filled({0, 0, kW, kH}, {0.2f, 0.3f, 0.4f, 1}), picture, part, blended};

    for (int frame = 0; frame < 2; ++frame) {
        canvas.Forget();
        const RgbaImage got = Render();
        EXPECT_EQ(canvas.quadsKeptReady(), 0u);
        for (int y = 0; y < kPh; ++y)
            for (int x = 0; x < kPw; ++x) {
                const std::uint8_t* want = &rgba[static_cast<std::size_t>(y * kPw + x) * 4];
                ASSERT_EQ(got.At(101 + x, kH - 57 - kPh + y), glm::u8vec4(want[0], want[1], want[2], 255))
                    << x << "," << y;
            }
        EXPECT_EQ(got.At(250, kH - 200 - 10), got.At(101 + 5, kH - 57 - kPh + 3));
        // Top row of the 2x2: the clear pixel leaves the background, the half one mixes with it.
        EXPECT_TRUE(ColorIs(got, {20, 21}, {51, 77, 102, 255}, 0));
        EXPECT_TRUE(ColorIs(got, {21, 21}, {126, 138, 151, 255}, 1));
        EXPECT_TRUE(ColorIs(got, {20, 20}, {200, 200, 200, 255}, 0));
    }
    // The pictures' own bytes are what is drawn from: still as they were decoded.
    EXPECT_TRUE(std::equal(texture->pixels.begin(), texture->pixels.end(), rgba.begin(), rgba.end()));
}

// A window's screen keeps its bytes in B, G, R, A order: its renderer puts the pictures' bytes so
// once and draws from them, and draws what the canvas (R, G, B, A) draws. Neither keeps an SDL
// texture of a picture once its frames are drawn.
TEST(SoftwareRenderOrder, AScreenInAnotherByteOrderDrawsTheSamePixelsAndKeepsNoSecondCopy) {
    auto picture = [] {
        std::vector<std::uint8_t> rgba;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 30; ++x)
                rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 8), static_cast<std::uint8_t>(y * 6),
                                         static_cast<std::uint8_t>(x * y),
                                         static_cast<std::uint8_t>(x < 5    ? 0
                                                                   : x < 10 ? 100
                                                                            : 255)});
        return std::make_shared<Texture2D>(30, 40, rgba);
    };
    auto listOf = [](const std::shared_ptr<Texture2D>& t) {
        DrawList list{kW, kH, {0.1f, 0.5f, 0.3f, 1}, {}};
        QuadCommand own = QuadCommand::Filled({40, 40, 30, 40}, {1, 1, 1, 1});
        QuadCommand turned = QuadCommand::Rotated({200, 150}, {30, 40}, 33, {1, 1, 1, 1});
        QuadCommand scaled = QuadCommand::Filled({250, 30, 75, 100}, {1, 0.5f, 1, 0.8f});
        for (QuadCommand* q : {&own, &turned, &scaled}) {
            q->texture = t;
            list.commands.push_back(*q);
        }
        return list;
    };
    const auto forCanvas = picture(), forWindow = picture();
    SdlSoftwareCanvas canvas(kW, kH);
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(screen);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen);
    ASSERT_TRUE(renderer);
    {
        SdlDrawListRenderer window(renderer, SDL_PIXELFORMAT_ARGB8888, screen);
        RgbaImage want;
        for (int frame = 0; frame < 5; ++frame) {
            canvas.Forget();
            window.Forget();
            want = canvas.Render(listOf(forCanvas));
            window.Render(listOf(forWindow));
        }
        EXPECT_TRUE(forWindow->bgra);
        EXPECT_FALSE(forCanvas->bgra);
        EXPECT_EQ(window.textures().uploaded(), 0u);
        EXPECT_EQ(window.quads().size(), 1u);  // the scaled, tinted one only
        RgbaImage got{kW, kH, std::vector<std::uint8_t>(static_cast<std::size_t>(kW) * kH * 4)};
        ASSERT_EQ(SDL_ConvertPixels(kW, kH, SDL_PIXELFORMAT_ARGB8888, screen->pixels, screen->pitch,
                                    SDL_PIXELFORMAT_RGBA32, got.pixels.data(), kW * 4),
                  0);
        ASSERT_EQ(want.width, kW);
        int differing = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) differing += glm::ivec3(got.At(x, y)) != glm::ivec3(want.At(x, y));
        EXPECT_EQ(differing, 0);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(screen);
}

TEST_F(SoftwareRenderTest, AQuadWhoseSizeChangesEveryFrameIsNotKeptReady) {
    auto texture = std::make_shared<Texture2D>(2, 2, std::vector<std::uint8_t>(16, 200));
    texture->pixels[0] = 0;  // not one colour, so it is a picture and not a fill
    SdlSoftwareCanvas canvas(kW, kH);
    for (int frame = 0; frame < 4; ++frame) {
        QuadCommand q =
            QuadCommand::Filled({0, 0, 50.0f + static_cast<float>(frame) * 10.0f, 50}, {1, 1, 1, 1});
        q.texture = texture;
        list.commands = {q};
        EXPECT_FALSE(canvas.Render(list).empty());
    }
    EXPECT_EQ(canvas.quadsKeptReady(), 0u);
    // Shown alike again under something that changed (an unchanged frame draws nothing).
    list.commands.push_back(QuadCommand::Filled({10, 10, 5, 5}, {1, 0, 0, 1}));
    canvas.Render(list);
    EXPECT_EQ(canvas.quadsKeptReady(), 1u);
}

TEST_F(SoftwareRenderTest, HalfTransparentTintBlends) {
    list.commands.push_back(QuadCommand::Filled({0, 0, 100, 100}, {1, 1, 1, 0.5f}));
    EXPECT_TRUE(ColorIs(Render(), {50, 50}, {128, 128, 128, 255}, 8));
}

TEST_F(SoftwareRenderTest, TextDrawsGlyphPixelsInsideItsRectOnly) {
    for (const char* s : {"Hello", "宝宝学形状"}) {
        list.commands.clear();
        TextCommand t;
        t.text = s;
        t.fontSize = 40;
        t.color = {1, 1, 0, 1};
        t.rect = {50, 100, 300, 100};
        t.alignment = {0.5f, 0.5f};
        list.commands.push_back(t);
        RgbaImage img = Render();
        int inside = 0, outside = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                glm::u8vec4 c = img.At(x, y);
                if (c.r < 128 || c.b > 60) continue;  // yellow-ish glyph pixel
                bool in = x >= 50 && x < 350 && (kH - 1 - y) >= 100 && (kH - 1 - y) < 200;
                (in ? inside : outside)++;
            }
        EXPECT_GT(inside, 100) << s;
        EXPECT_EQ(outside, 0) << s;
    }
}

TEST_F(SoftwareRenderTest, LineBlendsColoursFromStartToEnd) {
    LineCommand line;
    line.points = {{20, 150}, {380, 150}};
    line.widths = {20, 20};
    line.colors = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    list.commands.push_back(line);
    RgbaImage img = Render();
    glm::ivec4 start = At(img, 25, 150), middle = At(img, 200, 150), end = At(img, 375, 150);
    EXPECT_GT(start.r, 230);
    EXPECT_LT(start.b, 25);
    EXPECT_GT(end.b, 230);
    EXPECT_LT(end.r, 25);
    EXPECT_NEAR(middle.r, 128, 12);
    EXPECT_NEAR(middle.b, 128, 12);
    EXPECT_TRUE(ColorIs(img, {200, 150 + 15}, {0, 0, 0, 255}));  // beyond the half width
}

TEST_F(SoftwareRenderTest, DimLeavesTheHoleUndimmed) {
    struct Case {
        const char* name;
        bool circle;
        glm::vec2 dimmedInsideSquare;  // inside the hole's square, outside a circle
    } cases[] = {{"rect", false, {0, 0}}, {"circle", true, {205, 105}}};
    for (const auto& c : cases) {
        list.commands.clear();
        list.commands.push_back(QuadCommand::Filled({0, 0, kW, kH}, {1, 1, 1, 1}));
        DimCommand dim;
        dim.color = {0, 0, 0, 0.5f};
        dim.area = {0, 0, kW, kH};
        dim.hole = Rect{100, 100, 110, 110};
        dim.circularHole = c.circle;
        list.commands.push_back(dim);
        RgbaImage img = Render();
        EXPECT_TRUE(ColorIs(img, {155, 155}, {255, 255, 255, 255})) << c.name;
        EXPECT_TRUE(ColorIs(img, {300, 250}, {128, 128, 128, 255}, 8)) << c.name;
        EXPECT_TRUE(ColorIs(img, {50, 155}, {128, 128, 128, 255}, 8)) << c.name;
        if (c.circle)
            EXPECT_TRUE(ColorIs(img, c.dimmedInsideSquare, {128, 128, 128, 255}, 8)) << c.name;
        else
            EXPECT_TRUE(ColorIs(img, {205, 105}, {255, 255, 255, 255})) << c.name;
    }
}

TEST_F(SoftwareRenderTest, ClipKeepsDrawingInsideItsRect) {
    QuadCommand q = QuadCommand::Filled({0, 0, kW, kH}, {1, 0, 0, 1});
    q.clip = Rect{100, 100, 50, 50};
    list.commands.push_back(q);
    RgbaImage img = Render();
    EXPECT_TRUE(ColorIs(img, {125, 125}, {255, 0, 0, 255}));
    EXPECT_TRUE(ColorIs(img, {125, 175}, {0, 0, 0, 255}));
    EXPECT_TRUE(ColorIs(img, {50, 125}, {0, 0, 0, 255}));
}

TEST_F(SoftwareRenderTest, FramesDrawnWhereTheyChangedEqualFramesDrawnAfresh) {
    // A background, a still picture over which a square moves, a still one it never reaches, a
    // text, a turning quad, a turning round picture shown larger than its pixels and a line
    // that moves; then the background changes, which must redraw everything. What changed from
    // one frame to the next lies inside the areas a window would push, and a frame in which
    // little moved pushes little.
    std::vector<std::uint8_t> px;
    for (int i = 0; i < 64 * 32; ++i)
        px.insert(px.end(), {static_cast<std::uint8_t>(i % 64 * 4), 90, 200, 255});
    auto picture = std::make_shared<Texture2D>(64, 32, std::move(px));
    std::vector<std::uint8_t> disk;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool in = (x - 7.5f) * (x - 7.5f) + (y - 7.5f) * (y - 7.5f) < 36.0f;
            disk.insert(disk.end(),
                        {static_cast<std::uint8_t>(x * 16), 250, static_cast<std::uint8_t>(y * 16),
                         static_cast<std::uint8_t>(in ? 255 : 0)});
        }
    auto round = std::make_shared<Texture2D>(16, 16, std::move(disk));
    auto frame = [&](int n) {
        DrawList l{kW, kH, {0, 0, 0, 1}, {}};
        l.commands.push_back(QuadCommand::Filled(
            {0, 0, kW, kH}, n < 5 ? glm::vec4{0.2f, 0.3f, 0.4f, 1} : glm::vec4{0.5f, 0.1f, 0.1f, 1}));
        l.commands.push_back(
            QuadCommand::Filled({40.0f + static_cast<float>(n % 3) * 60.0f, 40, 60, 60}, {1, 1, 0, 0.7f}));
        QuadCommand still = QuadCommand::Filled({100, 60, 64, 32}, {1, 1, 1, 1});
        still.texture = picture;
        l.commands.push_back(still);
        QuadCommand far = still;
        for (auto& c : far.corners) c += glm::vec2(200, 180);
        l.commands.push_back(far);
        TextCommand t;
        t.text = "形状";
        t.fontSize = 30;
        t.rect = {250, 20, 120, 40};
        l.commands.push_back(t);
        l.commands.push_back(
            QuadCommand::Rotated({320, 150}, {50, 30}, static_cast<float>(n) * 17.0f, {0, 1, 0, 0.8f}));
        QuadCommand wheel =
            QuadCommand::Rotated({90, 230}, {100, 100}, static_cast<float>(n) * 23.0f, {1, 1, 1, 1});
        wheel.texture = round;
        l.commands.push_back(wheel);
        LineCommand line;
        line.points = {{200.0f, 250.0f + static_cast<float>(n) * 3.0f}, {260.0f, 280.0f}};
        line.widths = {4.0f};
        line.colors = {{1, 0, 1, 1}};
        l.commands.push_back(line);
        return l;
    };
    // Drawn in full every frame, with the same pictures kept ready as the canvas under test.
    SdlSoftwareCanvas full(kW, kH);
    RgbaImage before;
    for (int n = 0; n < 7; ++n) {
        list = frame(n);
        const RgbaImage got = Render();
        full.Forget();
        const RgbaImage want = full.Render(list);
        ASSERT_EQ(got.pixels.size(), want.pixels.size());
        EXPECT_TRUE(got.pixels == want.pixels) << "frame " << n;
        const std::vector<glm::ivec4> damage = canvas.TakeDamage();
        long long pushed = 0;
        for (const glm::ivec4& a : damage) pushed += static_cast<long long>(a.z) * a.w;
        if (n == 0 || n == 5) {
            EXPECT_EQ(pushed, static_cast<long long>(kW) * kH) << "frame " << n;
        } else {
            EXPECT_LT(pushed, static_cast<long long>(kW) * kH / 2) << "frame " << n;
        }
        for (int y = 0; n > 0 && y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if (got.At(x, y) == before.At(x, y)) continue;
                const bool inside = std::any_of(damage.begin(), damage.end(), [&](const glm::ivec4& a) {
                    return x >= a.x && x < a.x + a.z && y >= a.y && y < a.y + a.w;
                });
                ASSERT_TRUE(inside) << "frame " << n << ": (" << x << ", " << y
                                    << ") changed and is not pushed";
            }
        before = got;
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(SoftwareRenderTest, OnlyTheCellsAChangeReachesAreDrawnAgain) {
    // A 128x128 picture clear but for a 16x16 dot in its top-left corner moves: only the dot's
    // old and new cells change, not the picture's square. A square moved by less than its
    // rounding changes nothing.
    std::vector<std::uint8_t> px(128 * 128 * 4, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            std::uint8_t* p = &px[static_cast<std::size_t>(y * 128 + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 16), p[1] = 200, p[2] = static_cast<std::uint8_t>(y * 16),
            p[3] = 255;
        }
    auto dot = std::make_shared<Texture2D>(128, 128, std::move(px));
    const struct {
        float pictureX, squareX;
        long long mostPushed;
    } frames[] = {
        {200.0f, 50.0f, kW * kH},
        {230.0f, 50.0f, 128 * 128 / 3},
        {230.0f, 50.3f, 0},
        {251.5f, 50.1f, 128 * 128 / 3},
    };
    SdlSoftwareCanvas full(kW, kH);
    RgbaImage before;
    for (const auto& f : frames) {
        QuadCommand picture = QuadCommand::Filled({f.pictureX, 100, 128, 128}, {1, 1, 1, 1});
        picture.texture = dot;
        list.commands = {QuadCommand::Filled({0, 0, kW, kH}, {0.2f, 0.3f, 0.4f, 1}),
                         QuadCommand::Filled({f.squareX, 40, 30, 30}, {1, 1, 0, 0.7f}), picture};
        const RgbaImage got = Render();
        full.Forget();
        ASSERT_TRUE(got.pixels == full.Render(list).pixels) << f.pictureX << " " << f.squareX;
        const std::vector<glm::ivec4> damage = canvas.TakeDamage();
        long long pushed = 0;
        for (const glm::ivec4& a : damage) pushed += static_cast<long long>(a.z) * a.w;
        EXPECT_LE(pushed, f.mostPushed) << f.pictureX << " " << f.squareX;
        for (int y = 0; !before.empty() && y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                ASSERT_TRUE(got.At(x, y) == before.At(x, y) ||
                            std::any_of(damage.begin(), damage.end(),
                                        [&](const glm::ivec4& a) {
                                            return x >= a.x && x < a.x + a.z && y >= a.y && y < a.y + a.w;
                                        }))
                    << f.pictureX << ": (" << x << ", " << y << ") changed and is not pushed";
        before = got;
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(SoftwareRenderTest, ASwayThatMovesNoVisiblePixelHalfAPixelRedrawsNothing) {
    // A round 64x64 picture (its visible pixels reach about 31.5 pixels from its centre) sways and
    // drifts: a turn or move that takes no visible pixel half a pixel from where it was drawn
    // leaves the screen as it is, pushes nothing, and counts from the picture as drawn, so small
    // steps that add up are drawn once they reach half a pixel.
    std::vector<std::uint8_t> px;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool in = (x - 31.5f) * (x - 31.5f) + (y - 31.5f) * (y - 31.5f) < 30.0f * 30.0f;
            px.insert(px.end(), {static_cast<std::uint8_t>(x * 4), 120, static_cast<std::uint8_t>(y * 4),
                                 static_cast<std::uint8_t>(in ? 255 : 0)});
        }
    auto balloon = std::make_shared<Texture2D>(64, 64, std::move(px));
    const struct {
        float degrees;
        glm::vec2 centre;
        bool redrawn;
    } frames[] = {
        {40.0f, {200.0f, 150.0f}, true},   // the first frame: everything
        {10.0f, {200.0f, 150.0f}, true},   // drawn twice running, the picture is kept ready
        {10.3f, {200.0f, 150.0f}, false},  // 0.3 degree: 0.17 pixel at the rim
        {10.6f, {200.0f, 150.0f}, false},  // 0.6 degree from the one drawn: 0.33 pixel
        {11.5f, {200.0f, 150.0f}, true},   // 1.5 degrees from it: 0.82 pixel
        {11.5f, {200.2f, 150.1f}, false},  // moved by 0.22 pixel
        {11.8f, {200.4f, 150.0f}, true},   // 0.4 pixel and 0.3 degree: 0.56 pixel
        {-20.0f, {200.4f, 150.0f}, true},
    };
    SdlSoftwareCanvas full(kW, kH);
    RgbaImage before;
    for (const auto& f : frames) {
        list.commands = {QuadCommand::Filled({0, 0, kW, kH}, {0.2f, 0.3f, 0.4f, 1}),
                         QuadCommand::Rotated(f.centre, {64, 64}, f.degrees, {1, 1, 1, 1}, balloon)};
        const RgbaImage got = Render();
        // Drawn in full every frame, so that it keeps the same pictures ready as the canvas.
        full.Forget();
        const RgbaImage fresh = full.Render(list);
        const std::vector<glm::ivec4> damage = canvas.TakeDamage();
        long long pushed = 0;
        for (const glm::ivec4& a : damage) pushed += static_cast<long long>(a.z) * a.w;
        if (!f.redrawn) {
            EXPECT_EQ(pushed, 0) << f.degrees;
            EXPECT_TRUE(got.pixels == before.pixels) << f.degrees;
            continue;
        }
        EXPECT_GT(pushed, 0) << f.degrees;
        EXPECT_TRUE(got.pixels == fresh.pixels) << f.degrees;
        before = got;
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(SoftwareRenderTest, WhatATurningOpaquePictureHidesIsLeftOutAndTheFrameStaysRight) {
    // A wheel, opaque inside a clear rim, turns over an opaque background picture and a square
    // that moves and changes under it and out from under it: the cells the wheel paints opaque
    // are not drawn beneath it, and every frame shows what a frame drawn afresh shows. (The
    // screen's alpha there keeps what it had: only the colours are shown.)
    std::vector<std::uint8_t> ground;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            ground.insert(ground.end(),
                          {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 90, 255});
    auto background = std::make_shared<Texture2D>(kW, kH, std::move(ground));
    // Opaque on whole 16x16 cells of its pixels, with a sharp edge, clear around them.
    std::vector<std::uint8_t> square;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const bool in = x >= 16 && x < 112 && y >= 16 && y < 112;
            square.insert(square.end(),
                          {static_cast<std::uint8_t>(x * 2), 200, static_cast<std::uint8_t>(y * 2),
                           static_cast<std::uint8_t>(in ? 255 : 0)});
        }
    auto wheel = std::make_shared<Texture2D>(128, 128, std::move(square));
    SdlSoftwareCanvas full(kW, kH);
    auto rgb = [](const RgbaImage& image) {
        std::vector<std::uint8_t> colours;
        for (std::size_t i = 0; i < image.pixels.size(); ++i)
            if (i % 4 != 3) colours.push_back(image.pixels[i]);
        return colours;
    };
    for (int n = 0; n < 8; ++n) {
        QuadCommand ground = QuadCommand::Filled({0, 0, kW, kH}, {1, 1, 1, 1});
        ground.texture = background;
        list.commands = {ground,
                         QuadCommand::Filled({90.0f + static_cast<float>(n) * 25.0f, 60, 70, 70},
                                             {1, 0.2f * static_cast<float>(n % 4), 0, 0.7f}),
                         QuadCommand::Rotated({200, 150}, {150, 150}, static_cast<float>(n) * 7.0f + 3.0f,
                                              {1, 1, 1, 1}, wheel)};
        const RgbaImage got = Render();
        full.Forget();
        EXPECT_TRUE(rgb(got) == rgb(full.Render(list))) << "frame " << n;
    }
}

}  // namespace
}  // namespace engine
