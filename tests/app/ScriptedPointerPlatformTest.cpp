#include "app/automation/ScriptedPointerPlatform.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/testing/ScriptedPlatform.h"

namespace {

// A script drives a real window: the window's pacing and what it makes ready ahead must still reach
// it, or the game treats the window as headless and its first frames pay for everything.
TEST(ScriptedPointerPlatformTest, PassesTheWindowsPacingAndPreparationThrough) {
    auto inner = std::make_unique<engine::testing::ScriptedPlatform>(1920, 1080);
    engine::testing::ScriptedPlatform* window = inner.get();
    ScriptedPointerPlatform scripted(std::move(inner));
    for (const bool paced : {false, true}) {
        window->paced = paced;
        EXPECT_EQ(scripted.Paced(), paced);
    }
    engine::TextCommand title;
    title.text = "温馨提示";
    const engine::DrawList list{1920, 1080, {}, {title}};
    EXPECT_TRUE(scripted.PrepareDrawing(list));
    EXPECT_EQ(window->preparedDrawing, std::vector<std::string>{"温馨提示"});
}

TEST(ScriptedPointerPlatformTest, TheScriptsPointerReplacesTheMouseOnceSet) {
    auto inner = std::make_unique<engine::testing::ScriptedPlatform>(1920, 1080);
    engine::testing::ScriptedPlatform* window = inner.get();
    ScriptedPointerPlatform scripted(std::move(inner));
    window->state.pointerHeld = true;
    window->state.pointerPosition = {10.0f, 20.0f};
    engine::InputSnapshot input;
    scripted.Poll(input);
    EXPECT_TRUE(input.pointerHeld);
    EXPECT_EQ(input.pointerPosition, glm::vec2(10.0f, 20.0f));

    scripted.SetPointer(false, {960.0f, 540.0f});
    scripted.PressBack();
    scripted.PressBack();
    window->state.backPresses = 1;
    scripted.Poll(input);
    EXPECT_FALSE(input.pointerHeld);
    EXPECT_EQ(input.pointerPosition, glm::vec2(960.0f, 540.0f));
    EXPECT_EQ(input.backPresses, 3);
    scripted.Poll(input);
    EXPECT_EQ(input.backPresses, 0);
}

// In the browser a real finger and the page's script share the pointer: whichever moved last has it.
TEST(ScriptedPointerPlatformTest, ARealPointerThatMovesTakesItBack) {
    auto inner = std::make_unique<engine::testing::ScriptedPlatform>(1920, 1080);
    engine::testing::ScriptedPlatform* window = inner.get();
    ScriptedPointerPlatform scripted(std::move(inner));
    engine::InputSnapshot input;
    window->state.pointerPosition = {10.0f, 20.0f};
    scripted.Poll(input);
    scripted.SetPointer(true, {960.0f, 540.0f});
    scripted.Poll(input);
    EXPECT_TRUE(input.pointerHeld);
    EXPECT_EQ(input.pointerPosition, glm::vec2(960.0f, 540.0f));
    // The mouse lies still: the script keeps the pointer.
    scripted.Poll(input);
    EXPECT_EQ(input.pointerPosition, glm::vec2(960.0f, 540.0f));
    window->state.pointerHeld = true;
    window->state.pointerPosition = {100.0f, 200.0f};
    scripted.Poll(input);
    EXPECT_TRUE(input.pointerHeld);
    EXPECT_EQ(input.pointerPosition, glm::vec2(100.0f, 200.0f));
    scripted.SetPointer(false, {5.0f, 5.0f});
    scripted.Poll(input);
    EXPECT_FALSE(input.pointerHeld);
    EXPECT_EQ(input.pointerPosition, glm::vec2(5.0f, 5.0f));
}

}  // namespace
