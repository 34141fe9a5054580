// HeadlessPlatform: no window and no sound device: a virtual screen, a fixed time step and
// input set by the caller. Any frame can be drawn into a picture or a PNG (the same SDL drawing
// code as the window, on SDL's software renderer, so no display is needed).
//
//   auto platform = std::make_unique<engine::HeadlessPlatform>(1920, 1080);
//   engine::HeadlessPlatform& screen = *platform;
//   runtime.SetPlatform(std::move(platform));
//   screen.SetPointer(true, {960, 540});   // held from the next frame on
//   runtime.Frame(screen.FrameDelta());
//   screen.SaveScreenshot("/tmp/frame.png");
#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/FingerSamples.h"
#include "engine/core/Platform.h"
#include "engine/render/RgbaImage.h"

namespace engine {

class SdlSoftwareCanvas;

class HeadlessPlatform : public Platform {
public:
    static constexpr float kFrameDelta = 1.0f / 60.0f;

    explicit HeadlessPlatform(int width = 1920, int height = 1080);
    ~HeadlessPlatform() override;

    void Poll(InputSnapshot& input) override;
    // Draws nothing unless a screenshot was requested (software drawing is slow).
    void Present(Runtime& runtime) override;
    float FrameDelta() const { return kFrameDelta; }

    void SetPointer(bool held, glm::vec2 screenPosition);
    // Fingers 1, 2... beside the pointer (finger 0), from the next frame on.
    void SetFinger(int finger, bool held, glm::vec2 screenPosition) { fingers_.Set(finger, held, screenPosition); }
    void PressBack() { ++backPresses_; }
    void Resize(int width, int height);
    // A virtual screen larger than `cap` is laid out and drawn at its own shape within the cap
    // (CappedDrawingSize; pointer positions are in those pixels), and its pictures scaled up to
    // the screen's size, as a window drawn in software is; {0, 0} (the default): no cap.
    void SetDrawingCap(glm::ivec2 cap);
    void RequestQuit() { quit_ = true; }
    // The screen the game lays out for (under a cap, smaller than the pictures).
    int width() const { return width_; }
    int height() const { return height_; }

    // The current scene drawn now, at the virtual screen's size.
    RgbaImage RenderFrame();
    // The same frame drawn the plain way, every quad as triangles: what RenderFrame must match.
    RgbaImage RenderReferenceFrame();
    // RenderFrame() into a PNG file; false and an error log when it cannot be written.
    [[nodiscard]] bool SaveScreenshot(const std::string& path);
    // The next Present writes its frame to this file.
    void RequestScreenshot(std::string path) { screenshotPath_ = std::move(path); }

private:
    // Drawn at width_ x height_, scaled up to the asked size.
    RgbaImage Scaled(RgbaImage drawn) const;
    glm::ivec2 asked_;
    glm::ivec2 cap_{0, 0};
    int width_;
    int height_;
    bool held_ = false;
    glm::vec2 pointer_{0.0f};
    FingerSamples fingers_;
    int backPresses_ = 0;
    bool quit_ = false;
    std::string screenshotPath_;
    std::unique_ptr<SdlSoftwareCanvas> canvas_;  // made at the first screenshot
};

}  // namespace engine
