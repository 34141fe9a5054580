// The window backend's input on SDL's dummy video driver (no display), fed with synthetic events.
#include <cstdlib>

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/testing/Host.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

class SdlPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        platform = SdlPlatform::Open({.width = 640, .height = 480});
        ASSERT_NE(platform, nullptr);
    }
    static void PushButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void PushKey(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
    InputSnapshot Poll() {
        InputSnapshot s;
        platform->Poll(s);
        return s;
    }
    std::unique_ptr<SdlPlatform> platform;
};

TEST_F(SdlPlatformTest, ClickInsideOnePollIsHeldOneFrameAndReleasedTheNext) {
    PushButton(SDL_MOUSEBUTTONDOWN, 100, 80);
    PushButton(SDL_MOUSEBUTTONUP, 100, 80);
    InputSnapshot first = Poll();
    EXPECT_TRUE(first.pointerHeld);
    EXPECT_EQ(first.pointerPosition, glm::vec2(100, 480 - 80));  // y from the bottom
    EXPECT_EQ(first.screenWidth, 640);
    EXPECT_FALSE(Poll().pointerHeld);
}

TEST_F(SdlPlatformTest, MouseEventsMadeFromTouchesAreIgnoredInFavourOfTheFinger) {
    PushButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID);
    EXPECT_FALSE(Poll().pointerHeld);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    SDL_PushEvent(&finger);
    finger.tfinger.fingerId = 8;  // a second finger does not move the pointer
    finger.tfinger.x = 0.9f;
    SDL_PushEvent(&finger);
    InputSnapshot s = Poll();
    EXPECT_TRUE(s.pointerHeld);
    EXPECT_EQ(s.pointerPosition, glm::vec2(320, 360));
}

// The first finger is finger 0, the primary pointer; the others are fingers 1, 2... of their own.
// A lifted one is reported once more, not held, and its id is then free for the next finger.
TEST_F(SdlPlatformTest, EveryFingerIsTrackedAndALiftEndsOnlyItsOwn) {
    auto push = [](Uint32 type, SDL_FingerID id, float x) {
        SDL_Event finger{};
        finger.type = type;
        finger.tfinger.fingerId = id;
        finger.tfinger.x = x;
        finger.tfinger.y = 0.5f;
        SDL_PushEvent(&finger);
    };
    push(SDL_FINGERDOWN, 7, 0.5f);
    push(SDL_FINGERDOWN, 8, 0.25f);
    push(SDL_FINGERDOWN, 9, 0.75f);
    InputSnapshot s = Poll();
    EXPECT_TRUE(s.pointerHeld);
    ASSERT_EQ(s.fingers.size(), 2u);
    EXPECT_EQ(s.fingers[0].id, 1);
    EXPECT_EQ(s.fingers[0].position, glm::vec2(160, 240));
    EXPECT_EQ(s.fingers[1].id, 2);

    push(SDL_FINGERMOTION, 9, 1.0f);
    push(SDL_FINGERUP, 8, 0.25f);
    push(SDL_FINGERUP, 7, 0.5f);
    s = Poll();
    EXPECT_FALSE(s.pointerHeld);
    ASSERT_EQ(s.fingers.size(), 2u);
    EXPECT_FALSE(s.fingers[0].held);
    EXPECT_TRUE(s.fingers[1].held);
    EXPECT_EQ(s.fingers[1].position, glm::vec2(640, 240));

    push(SDL_FINGERDOWN, 10, 0.1f);  // finger 0 is free: the new finger is the primary pointer
    push(SDL_FINGERDOWN, 11, 0.2f);  // and the next takes the freed id 1
    s = Poll();
    EXPECT_TRUE(s.pointerHeld);
    EXPECT_EQ(s.pointerPosition, glm::vec2(64, 240));
    ASSERT_EQ(s.fingers.size(), 2u);
    EXPECT_EQ(s.fingers[0].id, 2);
    EXPECT_EQ(s.fingers[1].id, 1);
    EXPECT_EQ(s.fingers[1].position, glm::vec2(128, 240));
}

TEST_F(SdlPlatformTest, EscapeAndAndroidBackAreBackPressesAndCloseIsQuit) {
    PushKey(SDLK_ESCAPE);
    PushKey(SDLK_AC_BACK);
    PushKey(SDLK_a);
    InputSnapshot s = Poll();
    EXPECT_EQ(s.backPresses, 2);
    EXPECT_FALSE(s.quitRequested);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    s = Poll();
    EXPECT_EQ(s.backPresses, 0);
    EXPECT_TRUE(s.quitRequested);
}

TEST_F(SdlPlatformTest, FrameDeltaIsClampedAfterALongPause) {
    platform->FrameDelta();
    SDL_Delay(150);
    EXPECT_FLOAT_EQ(platform->FrameDelta(), SdlPlatform::kMaxFrameDelta);
}

// A display that does not answer is no display: SDL, left to choose, would go on to a driver that
// shows nothing and the game would run in a window nobody sees.
TEST(SdlDisplay, AnUnreachableDisplayIsNotAnInvisibleWindow) {
    const char* display = std::getenv("DISPLAY");
    const std::string kept = display ? display : "";
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("WAYLAND_DISPLAY");
    setenv("DISPLAY", ":64999", 1);  // no server answers there
    const bool connected = SdlPlatform::ConnectDisplay();
    // A machine with a screen of its own (a console's DRM device) may still be reached.
    const std::string driver = connected && SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (connected) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (display)
        setenv("DISPLAY", kept.c_str(), 1);
    else
        unsetenv("DISPLAY");
    EXPECT_NE(driver, "offscreen");
    EXPECT_NE(driver, "dummy");
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A scene drawn by the window backend, laid out for the window's size.
class SdlPlatformDrawing : public SdlPlatformTest {
protected:
    void SetUp() override {
        SdlPlatformTest::SetUp();
        host.SetScreenSize(640, 480);
    }
    testing::Host host;
};

TEST_F(SdlPlatformDrawing, AnUnchangedFrameIsNotDrawnAgainUnlessAScreenshotOrTheWindowAsksForIt) {
    GameObject* box = GameObject::Create("Box", host.canvas(), true);
    box->AddComponent<Image>();
    box->rectTransform()->SetSizeDelta({50, 50});
    Runtime& runtime = host.runtime();

    platform->Present(runtime);
    platform->Present(runtime);
    EXPECT_EQ(platform->presentedFrames(), 1);
    EXPECT_EQ(platform->unchangedFrames(), 1);

    box->rectTransform()->SetSizeDelta({60, 50});
    platform->Present(runtime);
    EXPECT_EQ(platform->presentedFrames(), 2);

    const std::string shot = (host.dataDir() / "shot.png").string();
    platform->RequestScreenshot(shot);
    platform->Present(runtime);
    EXPECT_EQ(platform->presentedFrames(), 3);
    EXPECT_TRUE(std::filesystem::exists(shot));

    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&exposed);
    InputSnapshot input;
    platform->Poll(input);
    platform->Present(runtime);
    EXPECT_EQ(platform->presentedFrames(), 4);
    EXPECT_EQ(platform->unchangedFrames(), 1);
}

TEST_F(SdlPlatformDrawing, PicturesKeptReadyKeepTheirTransparency) {
    GameObject* ground = GameObject::Create("Ground", host.canvas(), true);
    ground->AddComponent<Image>()->color = {0, 0, 1, 1};
    ground->rectTransform()->SetSizeDelta({4000, 4000});
    // Left half see-through, right half red, shown scaled up.
    auto texture = std::make_shared<Texture2D>(2, 1, std::vector<std::uint8_t>{0, 0, 0, 0, 255, 0, 0, 255});
    GameObject* picture = GameObject::Create("Picture", host.canvas(), true);
    picture->AddComponent<Image>()->sprite = Sprite::FromTexture(texture, "half");
    picture->rectTransform()->SetSizeDelta({1000, 500});
    host.Step();

    platform->RenderFrame();
    const RgbaImage frame = platform->RenderFrame();  // the second time from the kept-ready picture
    ASSERT_FALSE(frame.empty());
    const glm::u8vec4 left = frame.At(frame.width / 2 - frame.width / 8, frame.height / 2);
    const glm::u8vec4 right = frame.At(frame.width / 2 + frame.width / 8, frame.height / 2);
    // Scaling blends the two texels a little; the ground must show through, never black.
    EXPECT_TRUE(left.b > 200 && left.r < 40) << int(left.r) << "," << int(left.g) << "," << int(left.b);
    EXPECT_TRUE(right.r > 150 && right.b < 80) << int(right.r) << "," << int(right.g) << "," << int(right.b);
}

}  // namespace
}  // namespace engine
