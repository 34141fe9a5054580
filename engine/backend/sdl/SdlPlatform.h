// SdlPlatform: the desktop backend: a resizable window (or full screen) drawn with SDL's software
// renderer (SDL_RENDER_DRIVER=opengl or another picks a GPU one, software again when it cannot be
// made; the browser lets SDL choose), mouse and first touch as the primary pointer (finger 0), every
// further touch as a finger of its own, Escape and the
// Android back key as the back key, window close as quit. A frame whose draw list equals the
// one last shown is neither drawn nor presented again (the window keeps showing it).
// Drawn in software, a window larger than the drawing cap (1920x1080) is drawn at the largest size
// of its own shape within the cap and scaled up once as it is shown, only where it changed: the game
// lays out, draws and keeps ready copies for that smaller screen, and its pointer positions are in
// that screen's pixels. Above the cap the cost of software drawing grows faster than the pixels.
//
//   auto platform = engine::SdlPlatform::Open({.width = 1280, .height = 720});
//   if (!platform) return 1;                 // no display: logged
//   SdlPlatform& window = *platform;
//   runtime.SetPlatform(std::move(platform));
//   while (!quit) runtime.Frame(window.FrameDelta());
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/backend/sdl/SdlScaledPresent.h"
#include "engine/backend/sdl/SdlSoftwareCanvas.h"
#include "engine/core/Platform.h"
#include "engine/core/DrawList.h"
#include "engine/render/RgbaImage.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

class SdlDrawListRenderer;

struct SdlWindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::string title = "快乐学习园";
    // SDL's own high-DPI window (more pixels than window units); the browser sizes its canvas itself.
    bool highDpi = true;
    // Drawn in software, at most this size (the window's shape kept) and scaled up to the window;
    // {0, 0}: at the window's own size.
    glm::ivec2 drawingCap{1920, 1080};
};

class SdlPlatform : public Platform {
public:
    // A long frame (a breakpoint, a dragged window) counts as this much time, no more.
    static constexpr float kMaxFrameDelta = 0.1f;

    // Connects to the display (SDL's video and events) ahead of Open, before other threads start:
    // connecting may fork a helper process (the desktop's D-Bus message bus), and a process forked
    // while another thread is inside the allocator can stop there. False, with an error log, when
    // no display can be reached: a driver that shows no window (offscreen, dummy) counts only when
    // SDL_VIDEODRIVER names it. Open connects itself where this was not called.
    static bool ConnectDisplay();
    // A message box of its own (no game window needed), waiting until it is closed; false when
    // no display can show it.
    static bool ShowMessage(const std::string& title, const std::string& text);
    // Null and an error log when SDL has no display or cannot make a renderer.
    static std::unique_ptr<SdlPlatform> Open(const SdlWindowOptions& options);
    ~SdlPlatform() override;

    void Poll(InputSnapshot& input) override;
    void Present(Runtime& runtime) override;
    void Prepare(const std::shared_ptr<Texture2D>& texture) override;
    bool PrepareDrawing(const DrawList& list) override;
    bool Paced() const override { return true; }

    // Seconds since the previous call (the first call gives 1/60), at most kMaxFrameDelta. Unless
    // the last frame was presented with vsync, it first sleeps to the next beat of an exact 60 fps
    // clock (a high-resolution sleep to an absolute time, so no rounding adds up), so a window
    // never spins a core.
    float FrameDelta();
    // Frames presented and frames left as they were, since the window opened.
    long long presentedFrames() const { return presented_; }
    long long unchangedFrames() const { return unchanged_; }
    // The next Present also writes the frame it draws to this PNG file.
    void RequestScreenshot(std::string path) { screenshotPath_ = std::move(path); }
    // The current scene drawn now into the back buffer and read back (not presented).
    RgbaImage RenderFrame();
    // RenderFrame() into a PNG file; false and an error log when it cannot be written.
    [[nodiscard]] bool SaveScreenshot(const std::string& path);
    bool softwareRenderer() const { return software_; }
    SDL_Window* window() const { return window_; }
    // The screen the game lays out and draws for: the window's pixels, or fewer under the cap.
    glm::ivec2 drawingSize() const { return drawSize_; }

    // Sets the window's size in window units (the browser's canvas box); a high-DPI window has more
    // pixels. The next frame is drawn whole.
    void Resize(int width, int height);

private:
    SdlPlatform() = default;
    // Whose held state changed in this poll: finger 0 (mouse or finger), the other fingers by id.
    struct Changed {
        bool pointer = false;
        std::vector<int> fingers;
    };
    // Applies one event; false when it would undo a pointer change made earlier in this poll.
    bool Apply(const SDL_Event& e, InputSnapshot& input, Changed& changed);
    bool ApplyFinger(const SDL_Event& e, Changed& changed);
    glm::vec2 WindowToScreen(float x, float y) const;
    DrawList CurrentList() const;
    RgbaImage ReadBackBuffer() const;
    // The canvas scaled whole to the window's size, as the window shows it.
    RgbaImage ScaledFrame() const;
    // Shows what was drawn: a present, or with the software renderer the drawn areas pushed.
    void Push();
    // The drawn areas scaled up onto the window's surface and pushed; false when it cannot.
    bool PushScaled();
    // Reads the window's size and sets the drawing size, with a canvas of its own when it is smaller.
    void UpdateSizes();
    // Where the frame is drawn: the window's own drawer, or the canvas below the cap.
    void Draw(const DrawList& list);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlDrawListRenderer> drawer_;
    bool software_ = false;
    bool vsync_ = false;  // presenting waits for the display; else FrameDelta paces to 60 fps
    std::deque<SDL_Event> pending_;
    bool held_ = false;
    bool fingerDown_ = false;
    std::int64_t finger_ = 0;
    glm::vec2 pointer_{0.0f};
    // The fingers other than the one on finger 0, with the ids given to them (1, 2...: the
    // lowest free one); a lifted one is reported once more with held false.
    struct OtherFinger {
        std::int64_t touch = 0;
        FingerSample sample;
    };
    std::vector<OtherFinger> fingers_;
    glm::ivec2 outputSize_{0};
    glm::ivec2 drawSize_{0};
    glm::ivec2 cap_{0};
    std::unique_ptr<SdlSoftwareCanvas> canvas_;  // drawn smaller than the window, then scaled
    SdlScaledPresent scale_;
    bool pushWhole_ = false;  // the window's surface lost what it showed: the canvas is scaled whole
    std::chrono::steady_clock::time_point lastFrame_{};
    std::chrono::steady_clock::time_point beat_{};  // when the next paced frame starts
    bool presentedWithVsync_ = false;
    std::optional<DrawList> shown_;  // what the window shows, while nothing asks for a redraw
    long long presented_ = 0;
    long long unchanged_ = 0;
    std::string screenshotPath_;
};

}  // namespace engine
