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
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

// Synthetic events are pushed into SDL's queue, and one Poll turns everything queued into a single
// input snapshot, so what a test pushes between two polls belongs to the same frame. SDL gives
// window positions from the top, while snapshots count y from the bottom. The drawing fixture
// further down adds a scene host to the same window and checks when Present really draws and when
// it skips a frame.
class SdlPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before Open, because SDL picks its video driver from this variable when video
        // starts. The 1 overwrites a value already set in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        platform = SdlPlatform::Open({.width = 640, .height = 480});
        ASSERT_NE(platform, nullptr);
    }
    // SDL copies a pushed event into its queue, so a local one is enough. The device id defaults
    // to an ordinary mouse; SDL_TOUCH_MOUSEID marks a click SDL made from a touch.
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
    // Press and release are both queued before the poll. Taking just the final state would lose
    // the click, so the release is held over to the next poll.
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
    // Finger positions are fractions of the window: 0.5 * 640 = 320 across, and 0.25 * 480 = 120
    // from the top, which is 360 from the bottom.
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
    // An ordinary key, which must not add to the count.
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
    // Starts the clock; its result is of no interest. The next call then measures at least 150 ms,
    // which is over the limit.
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
        // The base opens the window first. The host then gets the window's size, so the layout
        // matches what is drawn.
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

    // The first call draws; the second finds nothing changed and adds to the unchanged count
    // instead.
    platform->Present(runtime);
    platform->Present(runtime);
    EXPECT_EQ(platform->presentedFrames(), 1);
    EXPECT_EQ(platform->unchangedFrames(), 1);

    box->rectTransform()->SetSizeDelta({60, 50});
    platform->Present(runtime);
    EXPECT_EQ(platform->presentedFrames(), 2);

    const std::string shot = (host.dataDir() / "shot.png").string();
    // The request is met by the next Present, which draws although the scene is the same.
    platform->RequestScreenshot(shot);
    platform->Present(runtime);
    EXPECT_EQ(platform->presentedFrames(), 3);
    EXPECT_TRUE(std::filesystem::exists(shot));

    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&exposed);
    InputSnapshot input;
    // Present learns of the exposed window only through Poll, so the event must be polled first.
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
    // RenderFrame is given no runtime, so the new objects are stepped in before it.
    host.Step();

    platform->RenderFrame();
    const RgbaImage frame = platform->RenderFrame();  // the second time from the kept-ready picture
    ASSERT_FALSE(frame.empty());
    // An eighth of the width either side of the centre, 240 and 400 in a 640-pixel frame, falls
    // well inside each half of the picture.
    const glm::u8vec4 left = frame.At(frame.width / 2 - frame.width / 8, frame.height / 2);
    const glm::u8vec4 right = frame.At(frame.width / 2 + frame.width / 8, frame.height / 2);
    // Scaling blends the two texels a little; the ground must show through, never black.
    EXPECT_TRUE(left.b > 200 && left.r < 40) << int(left.r) << "," << int(left.g) << "," << int(left.b);
    EXPECT_TRUE(right.r > 150 && right.b < 80) << int(right.r) << "," << int(right.g) << "," << int(right.b);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(SdlPlatformDrawingSize, AWindowAboveTheCapIsDrawnAtItsOwnShapeWithinIt) {
    struct Case {
        glm::ivec2 window, cap, want;
    } cases[] = {
        {{1280, 720}, {1920, 1080}, {1280, 720}},   {{1920, 1080}, {1920, 1080}, {1920, 1080}},
        {{2560, 1600}, {1920, 1080}, {1728, 1080}}, {{3840, 2160}, {1920, 1080}, {1920, 1080}},
        {{2048, 1536}, {1920, 1080}, {1440, 1080}}, {{3440, 1440}, {1920, 1080}, {1920, 804}},
        {{2560, 1600}, {0, 0}, {2560, 1600}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CappedDrawingSize(c.window, c.cap), c.want) << c.window.x << "x" << c.window.y;
}

// A 16:10 window above the cap: the game lays out a 1728x1080 screen, drawn and scaled up.
class SdlPlatformCapped : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        platform = SdlPlatform::Open({.width = 2560, .height = 1600, .highDpi = false});
        ASSERT_NE(platform, nullptr);
        ASSERT_TRUE(platform->softwareRenderer());
        ASSERT_EQ(platform->drawingSize(), glm::ivec2(1728, 1080));
        host.SetScreenSize(1728, 1080);
        GameObject* ground = GameObject::Create("Ground", host.canvas(), true);
        ground->AddComponent<Image>()->color = {0, 0, 1, 1};
        ground->rectTransform()->SetSizeDelta({4000, 4000});
    }
    GameObject* Box(const char* name, glm::vec2 at, glm::vec4 color) {
        GameObject* box = GameObject::Create(name, host.canvas(), true);
        box->AddComponent<Image>()->color = color;
        box->rectTransform()->SetSizeDelta({120, 90});
        box->rectTransform()->SetAnchoredPosition(at);
        return box;
    }
    static void PushButton(Uint32 type, glm::ivec2 at) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = at.x;
        e.button.y = at.y;
        SDL_PushEvent(&e);
    }
    // The centre of the window pixels (y down) of one colour channel's box in the window's frame.
    static glm::ivec2 CentreOf(const RgbaImage& frame, int channel) {
        glm::dvec2 sum{0.0};
        long long n = 0;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
                if (frame.At(x, y)[channel] > 200) {
                    sum += glm::dvec2(x, y);
                    ++n;
                }
        return n ? glm::ivec2(glm::round(sum / static_cast<double>(n))) : glm::ivec2(-1);
    }
    std::unique_ptr<SdlPlatform> platform;
    testing::Host host;
};

TEST_F(SdlPlatformCapped, ATapAtAWindowPixelHitsWhatIsDrawnThere) {
    int redClicks = 0, greenClicks = 0;
    GameObject* red = Box("Red", {-700, 380}, {1, 0, 0, 1});
    red->AddComponent<Button>()->onClick.AddListener([&] { ++redClicks; });
    GameObject* green = Box("Green", {650, -420}, {0, 1, 0, 1});
    green->AddComponent<Button>()->onClick.AddListener([&] { ++greenClicks; });
    host.Step();
    const RgbaImage frame = platform->RenderFrame();
    ASSERT_EQ(frame.width, 2560);
    ASSERT_EQ(frame.height, 1600);
    for (auto [channel, clicks] : {std::pair{0, &redClicks}, std::pair{1, &greenClicks}}) {
        const glm::ivec2 at = CentreOf(frame, channel);
        ASSERT_GE(at.x, 0) << "channel " << channel << " not drawn";
        PushButton(SDL_MOUSEBUTTONDOWN, at);
        InputSnapshot input;
        platform->Poll(input);
        EXPECT_EQ(input.screenWidth, 1728);
        EXPECT_EQ(input.screenHeight, 1080);
        PushButton(SDL_MOUSEBUTTONUP, at);
        platform->Poll(input);
        const int before = redClicks + greenClicks;
        host.Tap(input.pointerPosition);
        EXPECT_EQ(*clicks, 1) << "channel " << channel << " at window pixel " << at.x << "," << at.y;
        EXPECT_EQ(redClicks + greenClicks, before + 1);
    }
}

// Only the changed areas are scaled onto the window: after a box moves, the window shows what the
// whole drawing scaled again shows, with no trail of where the box was.
TEST_F(SdlPlatformCapped, TheWindowShowsTheWholeDrawingScaledAfterOnlyAChangeWasScaled) {
    GameObject* box = Box("Red", {-300, 100}, {1, 0, 0, 1});
    Box("Green", {500, -200}, {0, 1, 0, 1});
    host.Step();
    platform->Present(host.runtime());
    box->rectTransform()->SetAnchoredPosition({-250, 130});
    host.Step();
    platform->Present(host.runtime());
    SDL_Surface* surface = SDL_GetWindowSurface(platform->window());
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->w, 2560);
    const RgbaImage whole = platform->RenderFrame();
    ASSERT_EQ(whole.width, 2560);
    RgbaImage shown{surface->w, surface->h, std::vector<std::uint8_t>(static_cast<std::size_t>(surface->w) * surface->h * 4)};
    SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                      SDL_PIXELFORMAT_RGBA32, shown.pixels.data(), surface->w * 4);
    long long differing = 0;
    for (int y = 0; y < whole.height; ++y)
        for (int x = 0; x < whole.width; ++x) {
            const glm::u8vec4 a = whole.At(x, y), b = shown.At(x, y);
            if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
        }
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace engine
