/*
 * Stands in for a window: setters store input and sizes, Poll copies them into the frame's
 * snapshot, and pictures are drawn only on request. Two sizes are kept: asked_ is the virtual
 * screen, while width_ and height_ are what the game lays out and draws for after the cap.
 * RenderFrame and RenderReferenceFrame build a draw list at the drawn size and pass the result
 * through Scaled to reach the asked size.
 */
#include "engine/backend/headless/HeadlessPlatform.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/backend/sdl/SdlScaledPresent.h"
#include "engine/backend/sdl/SdlSoftwareCanvas.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/PngFile.h"

namespace engine {

// Sizes below 1 become 1. The width_ and height_ initialisers read asked_, which works because it
// is declared before them.
HeadlessPlatform::HeadlessPlatform(int width, int height)
    : asked_(std::max(1, width), std::max(1, height)), width_(asked_.x), height_(asked_.y) {}

// Defined here, where SdlSoftwareCanvas is a complete type, as the unique_ptr to it needs.
HeadlessPlatform::~HeadlessPlatform() = default;

void HeadlessPlatform::Poll(InputSnapshot& input) {
    input.pointerHeld = held_;
    input.pointerPosition = pointer_;
    input.fingers = fingers_.Poll();
    input.backPresses = backPresses_;
    input.screenWidth = width_;
    input.screenHeight = height_;
    input.quitRequested = quit_;
    // Presses are counted between polls and reported once, whereas a quit request stays set.
    backPresses_ = 0;
}

void HeadlessPlatform::Present(Runtime&) {
    if (screenshotPath_.empty()) return;
    (void)SaveScreenshot(screenshotPath_);  // a failure is logged by WritePng; the frame goes on
    // Cleared even after a failed write, so a bad path is not tried again every frame.
    screenshotPath_.clear();
}

void HeadlessPlatform::SetPointer(bool held, glm::vec2 screenPosition) {
    held_ = held;
    pointer_ = screenPosition;
}

void HeadlessPlatform::Resize(int width, int height) {
    asked_ = {std::max(1, width), std::max(1, height)};
    const glm::ivec2 drawn = CappedDrawingSize(asked_, cap_);
    width_ = drawn.x;
    height_ = drawn.y;
}

void HeadlessPlatform::SetDrawingCap(glm::ivec2 cap) {
    cap_ = cap;
    // Recomputes from the asked size rather than the current one, so lifting or widening a cap
    // restores the full size.
    Resize(asked_.x, asked_.y);
}

RgbaImage HeadlessPlatform::Scaled(RgbaImage drawn) const {
    if (drawn.empty() || (drawn.width == asked_.x && drawn.height == asked_.y)) return drawn;
    SdlScaledPresent scale;
    scale.SetSizes({drawn.width, drawn.height}, asked_);
    // The scaler works on whole 32-bit pixels, so the bytes are copied into word buffers and back,
    // four bytes to a pixel.
    std::vector<std::uint32_t> from(drawn.pixels.size() / 4),
        to(static_cast<std::size_t>(asked_.x) * asked_.y);
    std::memcpy(from.data(), drawn.pixels.data(), drawn.pixels.size());
    scale.Scale(from.data(), drawn.width, to.data(), asked_.x, {0, 0, asked_.x, asked_.y});
    RgbaImage shown{asked_.x, asked_.y, std::vector<std::uint8_t>(to.size() * 4)};
    std::memcpy(shown.pixels.data(), to.data(), shown.pixels.size());
    return shown;
}

RgbaImage HeadlessPlatform::RenderFrame() {
    if (!canvas_) canvas_ = std::make_unique<SdlSoftwareCanvas>(width_, height_);
    DrawList list = BuildDrawList();
    list.width = width_;
    list.height = height_;
    return Scaled(canvas_->Render(list));
}

RgbaImage HeadlessPlatform::RenderReferenceFrame() {
    // A separate canvas for each call keeps the reference setting out of canvas_, which
    // RenderFrame goes on using.
    SdlSoftwareCanvas reference(width_, height_);
    reference.SetReferenceDrawing(true);
    DrawList list = BuildDrawList();
    list.width = width_;
    list.height = height_;
    return Scaled(reference.Render(list));
}

bool HeadlessPlatform::SaveScreenshot(const std::string& path) {
    return WritePng(RenderFrame(), path);
}

}  // namespace engine
