// SdlSoftwareCanvas: draws a DrawList with SDL's software renderer into a memory surface and
// hands back the pixels; needs no display, so headless runs and tests can take screenshots. A
// window whose software drawing is smaller than the window draws into one (Draw) and scales it.
//
//   SdlSoftwareCanvas canvas(1920, 1080);
//   engine::RgbaImage frame = canvas.Render(list);   // the list's size wins if it differs
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/DrawList.h"
#include "engine/render/RgbaImage.h"

struct SDL_Surface;

namespace engine {

class SdlSoftwareCanvas {
public:
    // `format`: the SDL pixel format of its pixels, with alpha (0: RGBA32, which Render hands back).
    SdlSoftwareCanvas(int width, int height, std::uint32_t format = 0);
    ~SdlSoftwareCanvas();
    SdlSoftwareCanvas(const SdlSoftwareCanvas&) = delete;
    SdlSoftwareCanvas& operator=(const SdlSoftwareCanvas&) = delete;

    // An empty picture (and an error log) when SDL cannot make the surface.
    RgbaImage Render(const DrawList& list);
    // Render without handing back the pixels; false when SDL cannot make the surface.
    bool Draw(const DrawList& list);
    // What it drew into (null when it could not be made).
    SDL_Surface* surface() const;
    // Uploads a picture ahead of the frame that first draws it.
    void Prepare(const std::shared_ptr<Texture2D>& texture);
    // What drawing `list` takes made ready ahead of its first Render (SdlDrawListRenderer).
    bool PrepareDrawing(const DrawList& list);
    // Every quad as triangles, without the copies and kept-ready quads (SdlDrawListRenderer).
    void SetReferenceDrawing(bool on);
    // Pictures its renderer keeps ready at their drawn size (SdlQuadCache).
    std::size_t quadsKeptReady() const;
    // The rectangles (x, y, width, height; y down) drawn since the last call, as a window would
    // push them (SdlDrawListRenderer::TakeDamage).
    std::vector<glm::ivec4> TakeDamage();
    // The next Render draws the whole picture, not only what changed.
    void Forget();

private:
    struct Target;
    void Resize(int width, int height);
    std::unique_ptr<Target> target_;
    std::uint32_t format_;
    bool reference_ = false;
};

}  // namespace engine
