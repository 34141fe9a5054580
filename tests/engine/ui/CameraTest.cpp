/*
 * Checks that screen pixels, world units and canvas units agree with one another at several aspect
 * ratios. The camera shows 10 world units from bottom to top whatever the resolution, and the root
 * canvas is 1080 units high, so width alone varies with the aspect. The parameterised fixture
 * builds a host at each size; the final test changes the size of a running host instead.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "UiTestObjects.h"
#include "engine/testing/Host.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"

namespace {

struct ScreenCase {
    int width, height;
};
// GoogleTest finds this by argument-dependent lookup and prints the size in failure messages in
// place of raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class CameraScreenTest : public ::testing::TestWithParam<ScreenCase> {
protected:
    engine::testing::Host host{
        engine::testing::HostOptions{.width = GetParam().width, .height = GetParam().height}};
};

TEST_P(CameraScreenTest, ScreenToWorldAndBackAgree) {
    auto [w, h] = GetParam();
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    // Half the visible height is 5 world units, and the width follows the aspect: 1920x1080 gives
    // 5 * 1.778 = 8.889.
    float halfW = 5.0f * static_cast<float>(w) / static_cast<float>(h);
    // Screen points start at the bottom left, with y pointing up. A point a quarter of the way up
    // is therefore at 0.25 * 10 - 5 = -2.5 in the world, and one three quarters across is at half
    // of halfW.
    struct Probe {
        glm::vec2 screen;
        glm::vec2 world;
    } probes[] = {{{w * 0.5f, h * 0.5f}, {0, 0}},
                  {{0, 0}, {-halfW, -5}},
                  {{float(w), float(h)}, {halfW, 5}},
                  {{w * 0.75f, h * 0.25f}, {halfW * 0.5f, -2.5f}}};
    for (const auto& p : probes) {
        glm::vec3 world = cam->ScreenToWorldPoint({p.screen.x, p.screen.y, 10});
        EXPECT_NEAR(world.x, p.world.x, 1e-4f);
        EXPECT_NEAR(world.y, p.world.y, 1e-4f);
        EXPECT_NEAR(world.z, 0.0f, 1e-4f);  // depth 10 from the camera at z = -10
        glm::vec3 back = cam->WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, p.screen.x, 1e-2f);
        EXPECT_NEAR(back.y, p.screen.y, 1e-2f);
        EXPECT_NEAR(back.z, 10.0f, 1e-4f);
    }
}

TEST_P(CameraScreenTest, UiObjectWorldPositionIsWhereTheCameraSeesIt) {
    auto [w, h] = GetParam();
    engine::GameObject* canvas = host.canvas();
    // Anchored at the canvas's top-right corner, 108 units in from each edge (108 px at height 1080).
    auto* corner = uitest::MakeRect("Corner", canvas, {-108, -108}, {50, 50});
    // With both anchors at (1, 1) the offset of -108 counts from the top-right corner, so the
    // expected point depends on the canvas width being right as well as its scale.
    corner->rectTransform()->SetAnchorMin({1, 1});
    corner->rectTransform()->SetAnchorMax({1, 1});
    auto* centre = uitest::MakeRect("Centre", canvas, {0, 0}, {50, 50});
    // At 1024x768 this is 0.711, so 108 canvas units cover 76.8 pixels and the corner object is
    // expected at (947.2, 691.2).
    float px = static_cast<float>(h) / 1080.0f;  // screen pixels per canvas unit

    host.Step();
    EXPECT_NEAR(canvas->rectTransform()->rect().width, 1080.0f * w / h, 1e-2f);
    engine::Camera* cam = engine::Camera::main();
    glm::vec3 s = cam->WorldToScreenPoint(corner->transform().position());
    EXPECT_NEAR(s.x, w - 108 * px, 0.05f);
    EXPECT_NEAR(s.y, h - 108 * px, 0.05f);
    glm::vec2 c = host.ScreenPosOf(centre);
    EXPECT_NEAR(c.x, w * 0.5f, 0.05f);
    EXPECT_NEAR(c.y, h * 0.5f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CameraScreenTest,
                         ::testing::Values(ScreenCase{1920, 1080}, ScreenCase{1024, 768},
                                           ScreenCase{2520, 1080}),
                         [](const auto& info) {
                             // Test names may not contain punctuation such as a comma or a space,
                             // so the two numbers are joined with a letter.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST(CameraResize, RootCanvasFollowsTheScreen) {
    engine::testing::Host host;
    host.SetScreenSize(1024, 768);
    host.Step();
    engine::Rect r = host.canvas()->rectTransform()->rect();
    // The height stays at 1080 units and the width becomes 1080 * 1024 / 768 = 1440.
    EXPECT_NEAR(r.width, 1080.0f * 1024 / 768, 1e-2f);
    EXPECT_NEAR(r.height, 1080.0f, 1e-3f);
    // The canvas fills the camera's view: 10 world units shared among 1080 canvas units.
    EXPECT_NEAR(host.canvas()->transform().lossyScale().y, 10.0f / 1080.0f, 1e-6f);
}

}  // namespace
