// A drawing smaller than the window scaled up onto it: where each window pixel reads, and that
// scaling only what changed gives the pixels of scaling everything again.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/backend/sdl/SdlScaledPresent.h"

namespace engine {
namespace {

std::vector<std::uint32_t> ScaleWhole(SdlScaledPresent& scale, const std::vector<std::uint32_t>& drawn) {
    const glm::ivec2 w = scale.window();
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w.x) * w.y, 0xdeadbeefu);
    scale.Scale(drawn.data(), scale.drawn().x, out.data(), w.x, {0, 0, w.x, w.y});
    return out;
}

TEST(ScaledPresentTest, TwiceAsWideSamplesBetweenPixelCentres) {
    SdlScaledPresent scale;
    scale.SetSizes({2, 1}, {4, 1});
    const std::vector<std::uint32_t> out = ScaleWhole(scale, {0x00000000u, 0xffffffffu});
    // Every byte on its own: 0, a quarter, three quarters, all of it (the edges hold their pixel).
    EXPECT_EQ(out, (std::vector<std::uint32_t>{0x00000000u, 0x3f3f3f3fu, 0xbfbfbfbfu, 0xffffffffu}));
}

// A changed drawn pixel (or block) changes only window pixels inside AreaOf, and scaling that area
// alone onto the old window gives the window scaled whole from the new drawing, at every ratio the
// window takes (4:3 up, 2x, a window barely larger).
TEST(ScaledPresentTest, ScalingTheChangedAreaEqualsScalingEverything) {
    struct Case {
        glm::ivec2 drawn, window;
        glm::ivec4 changed;
    } cases[] = {
        {{12, 9}, {16, 12}, {5, 4, 1, 1}},  {{12, 9}, {16, 12}, {0, 0, 3, 2}},
        {{12, 9}, {16, 12}, {11, 8, 1, 1}}, {{10, 6}, {20, 12}, {4, 2, 3, 3}},
        {{17, 11}, {19, 13}, {8, 0, 1, 11}},
    };
    std::mt19937 random(7);
    for (const Case& c : cases) {
        SdlScaledPresent scale;
        scale.SetSizes(c.drawn, c.window);
        std::vector<std::uint32_t> drawn(static_cast<std::size_t>(c.drawn.x) * c.drawn.y);
        for (std::uint32_t& p : drawn) p = static_cast<std::uint32_t>(random());
        std::vector<std::uint32_t> window = ScaleWhole(scale, drawn);
        for (int y = c.changed.y; y < c.changed.y + c.changed.w; ++y)
            for (int x = c.changed.x; x < c.changed.x + c.changed.z; ++x)
                drawn[static_cast<std::size_t>(y) * c.drawn.x + x] ^= 0x80808080u;
        const std::vector<std::uint32_t> whole = ScaleWhole(scale, drawn);
        const glm::ivec4 area = scale.AreaOf(c.changed);
        for (int y = 0; y < c.window.y; ++y)
            for (int x = 0; x < c.window.x; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * c.window.x + x;
                const bool inside = x >= area.x && x < area.x + area.z && y >= area.y && y < area.y + area.w;
                if (!inside) {
                    EXPECT_EQ(window[i], whole[i]) << "outside the area at " << x << "," << y;
                }
            }
        scale.Scale(drawn.data(), c.drawn.x, window.data(), c.window.x, area);
        EXPECT_EQ(window, whole) << c.drawn.x << "x" << c.drawn.y << " to " << c.window.x << "x" << c.window.y;
    }
}

}  // namespace
}  // namespace engine
