#include "engine/backend/web/WebPlatform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {
int pendingBackPresses = 0;
}  // namespace

std::unique_ptr<WebPlatform> WebPlatform::Open(const SdlWindowOptions& options) {
    // The window is sized in the canvas's pixels here: SDL's software framebuffer is as large as
    // the window's units, so SDL's own high-DPI scaling would fill a quarter of a canvas at ratio 2.
    SdlWindowOptions canvas = options;
    canvas.highDpi = false;
    std::unique_ptr<SdlPlatform> window = SdlPlatform::Open(canvas);
    if (!window) return nullptr;
    std::unique_ptr<WebPlatform> platform(new WebPlatform(std::move(window)));
    platform->FollowCanvasBox();
    return platform;
}

void WebPlatform::PressBack() {
    ++pendingBackPresses;
}

void WebPlatform::FollowCanvasBox() {
    // The page keeps the box it wants in Module.kidsgameBox (CSS pixels); without one, the window.
    const int width = EM_ASM_INT({
        const box = Module['kidsgameBox'];
        return Math.round(box ? box.width : window.innerWidth);
    });
    const int height = EM_ASM_INT({
        const box = Module['kidsgameBox'];
        return Math.round(box ? box.height : window.innerHeight);
    });
    const double dpr = emscripten_get_device_pixel_ratio();
    if (width <= 0 || height <= 0) return;
    if (width == boxWidth_ && height == boxHeight_ && dpr == dpr_) return;
    boxWidth_ = width;
    boxHeight_ = height;
    dpr_ = dpr;
    // The game's screen is the canvas's pixels (the box times the ratio); the page shows them in the box.
    window_->Resize(static_cast<int>(std::lround(width * dpr)), static_cast<int>(std::lround(height * dpr)));
    emscripten_set_element_css_size("#canvas", width, height);
    Log::Info("Canvas ", width, "x", height, " at a pixel ratio of ", dpr);
}

void WebPlatform::Poll(InputSnapshot& input) {
    FollowCanvasBox();
    window_->Poll(input);
    input.backPresses += std::exchange(pendingBackPresses, 0);
    // The page is never closed from inside: leaving it is the browser's business.
    input.quitRequested = false;
}

float WebPlatform::FrameDelta() {
    const double now = emscripten_get_now();
    const double before = std::exchange(lastFrameMs_, now);
    if (before == 0.0) return 1.0f / 60.0f;
    return std::min(static_cast<float>((now - before) / 1000.0), SdlPlatform::kMaxFrameDelta);
}

}  // namespace engine
