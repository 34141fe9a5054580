// The headless platform's scripted input as the runtime polls it.
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/testing/Host.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

// Sets input on the platform by hand and polls twice, showing that pointer and size report the
// latest state while back presses add up until a poll takes them.
TEST(HeadlessPlatformTest, PollReportsScriptedInputAndCountsBackPressesOnce) {
    HeadlessPlatform platform(800, 600);
    platform.SetPointer(true, {12, 34});
    platform.PressBack();
    platform.PressBack();
    InputSnapshot first;
    platform.Poll(first);
    EXPECT_TRUE(first.pointerHeld);
    EXPECT_EQ(first.pointerPosition, glm::vec2(12, 34));
    EXPECT_EQ(first.backPresses, 2);
    EXPECT_EQ(first.screenWidth, 800);
    EXPECT_EQ(first.screenHeight, 600);
    EXPECT_FALSE(first.quitRequested);

    // No back press is added here, so the second count must be zero.
    platform.SetPointer(false, {50, 60});
    platform.Resize(1024, 768);
    InputSnapshot second;
    platform.Poll(second);
    EXPECT_FALSE(second.pointerHeld);
    EXPECT_EQ(second.backPresses, 0);
    EXPECT_EQ(second.screenWidth, 1024);
    // The step is fixed, so exact comparison works.
    EXPECT_EQ(platform.FrameDelta(), 1.0f / 60.0f);
}

// Pictures keep the asked size; a cap only changes the screen the game lays out and draws.
TEST(HeadlessPlatformTest, ScreenshotsKeepTheirSizeAndACapDrawsSmallerAndScalesUp) {
    struct Case {
        glm::ivec2 cap, laidOut;
    } cases[] = {{{0, 0}, {2560, 1600}}, {{1920, 1080}, {1728, 1080}}};
    for (const Case& c : cases) {
        HeadlessPlatform platform(2560, 1600);
        platform.SetDrawingCap(c.cap);
        EXPECT_EQ(glm::ivec2(platform.width(), platform.height()), c.laidOut);
        testing::Host host;
        host.SetScreenSize(platform.width(), platform.height());
        GameObject* box = GameObject::Create("Box", host.canvas(), true);
        box->AddComponent<Image>()->color = {1, 0, 0, 1};
        box->rectTransform()->SetSizeDelta({540, 540});  // half the height of the 1080-high canvas
        host.Step();
        const RgbaImage frame = platform.RenderFrame();
        ASSERT_EQ(frame.width, 2560);
        ASSERT_EQ(frame.height, 1600);
        EXPECT_EQ(frame.At(1280, 800).r, 255);
        EXPECT_EQ(frame.At(1280, 800 - 390).r, 255);  // inside: the box is 800 of 1600 high
        EXPECT_LT(frame.At(1280, 800 - 410).r, 100);  // the background
    }
}

}  // namespace
}  // namespace engine
