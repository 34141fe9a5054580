// WebPlatform: the browser backend. SDL's window is the page's canvas (drawing through WebGL or
// SDL's software renderer, sound through WebAudio, mouse, pen and the first finger as the pointer,
// every further finger its own, as in the window); the frames are the browser's animation frames,
// so nothing here ever waits. The canvas follows the
// box the page lays out for it (app/web/: between 4:3 and 21:9, the "turn the tablet" picture in
// portrait) at the device's pixel ratio; Escape and the browser's back gesture are the back key.
//
//   auto platform = engine::WebPlatform::Open({});
//   engine::WebPlatform& web = *platform;
//   runtime.SetPlatform(std::move(platform));
//   emscripten_set_main_loop_arg(frame, &state, 0, false);   // each frame: runtime.Frame(web.FrameDelta())
#pragma once

#include <memory>

#include "engine/backend/sdl/SdlPlatform.h"

namespace engine {

class WebPlatform : public Platform {
public:
    // Null and an error log when the canvas has no renderer.
    static std::unique_ptr<WebPlatform> Open(const SdlWindowOptions& options);

    void Poll(InputSnapshot& input) override;
    void Present(Runtime& runtime) override { window_->Present(runtime); }
    void Prepare(const std::shared_ptr<Texture2D>& texture) override { window_->Prepare(texture); }
    bool PrepareDrawing(const DrawList& list) override { return window_->PrepareDrawing(list); }
    // The browser's frames come at the display's pace, and the page must never block.
    bool Paced() const override { return true; }

    // Seconds since the previous frame (1/60 the first time), at most SdlPlatform::kMaxFrameDelta.
    float FrameDelta();
    SdlPlatform& window() { return *window_; }

    // The back key once, at the next poll (the page's back gesture).
    static void PressBack();

private:
    explicit WebPlatform(std::unique_ptr<SdlPlatform> window) : window_(std::move(window)) {}
    void FollowCanvasBox();

    std::unique_ptr<SdlPlatform> window_;
    int boxWidth_ = 0;
    int boxHeight_ = 0;
    double dpr_ = 0.0;
    double lastFrameMs_ = 0.0;
};

}  // namespace engine
