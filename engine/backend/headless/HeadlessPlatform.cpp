#include "engine/backend/headless/HeadlessPlatform.h"

#include <algorithm>

#include "engine/backend/sdl/SdlSoftwareCanvas.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/PngFile.h"

namespace engine {

HeadlessPlatform::HeadlessPlatform(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)) {}

HeadlessPlatform::~HeadlessPlatform() = default;

void HeadlessPlatform::Poll(InputSnapshot& input) {
    input.pointerHeld = held_;
    input.pointerPosition = pointer_;
    input.fingers = fingers_.Poll();
    input.backPresses = backPresses_;
    input.screenWidth = width_;
    input.screenHeight = height_;
    input.quitRequested = quit_;
    backPresses_ = 0;
}

void HeadlessPlatform::Present(Runtime&) {
    if (screenshotPath_.empty()) return;
    (void)SaveScreenshot(screenshotPath_);  // a failure is logged by WritePng; the frame goes on
    screenshotPath_.clear();
}

void HeadlessPlatform::SetPointer(bool held, glm::vec2 screenPosition) {
    held_ = held;
    pointer_ = screenPosition;
}

void HeadlessPlatform::Resize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

RgbaImage HeadlessPlatform::RenderFrame() {
    if (!canvas_) canvas_ = std::make_unique<SdlSoftwareCanvas>(width_, height_);
    DrawList list = BuildDrawList();
    list.width = width_;
    list.height = height_;
    return canvas_->Render(list);
}

RgbaImage HeadlessPlatform::RenderReferenceFrame() {
    SdlSoftwareCanvas reference(width_, height_);
    reference.SetReferenceDrawing(true);
    DrawList list = BuildDrawList();
    list.width = width_;
    list.height = height_;
    return reference.Render(list);
}

bool HeadlessPlatform::SaveScreenshot(const std::string& path) {
    return WritePng(RenderFrame(), path);
}

}  // namespace engine
