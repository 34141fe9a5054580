// SdlSoftwareCanvas: draws a DrawList with SDL's software renderer into a memory surface and
// hands back the pixels; needs no display, so headless runs and tests can take screenshots.
//
//   SdlSoftwareCanvas canvas(1920, 1080);
//   engine::RgbaImage frame = canvas.Render(list);   // the list's size wins if it differs
#pragma once

#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/DrawList.h"
#include "engine/render/RgbaImage.h"

namespace engine {

class SdlSoftwareCanvas {
public:
    SdlSoftwareCanvas(int width, int height);
    ~SdlSoftwareCanvas();
    SdlSoftwareCanvas(const SdlSoftwareCanvas&) = delete;
    SdlSoftwareCanvas& operator=(const SdlSoftwareCanvas&) = delete;

    // An empty picture (and an error log) when SDL cannot make the surface.
    RgbaImage Render(const DrawList& list);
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
    bool reference_ = false;
};

}  // namespace engine
