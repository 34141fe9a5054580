// The headless platform's scripted input as the runtime polls it.
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessPlatform.h"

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

}  // namespace
}  // namespace engine
