/*
 * Turns a draw list into pixels in memory. Draw makes sure target_ has the list's size, lets its
 * drawer render there and flushes; Render then copies the surface out. Resize replaces surface,
 * renderer and drawer as one unit, and when SDL cannot make them target_ stays null until a later
 * Draw tries again.
 */
#include "engine/backend/sdl/SdlSoftwareCanvas.h"

#include <cstring>

#include <SDL.h>

#include "engine/backend/sdl/SdlDrawListRenderer.h"
#include "engine/core/Log.h"

namespace engine {

struct SdlSoftwareCanvas::Target {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlDrawListRenderer> drawer;

    // Frees in the reverse order of making, since the renderer draws into the surface. The null
    // checks cover a half-built target that Resize gives up on.
    ~Target() {
        drawer.reset();  // its textures belong to the renderer
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

SdlSoftwareCanvas::SdlSoftwareCanvas(int width, int height, std::uint32_t format)
    : format_(format != 0 ? format : static_cast<std::uint32_t>(SDL_PIXELFORMAT_RGBA32)) {
    Resize(width, height);
}

SdlSoftwareCanvas::~SdlSoftwareCanvas() = default;

void SdlSoftwareCanvas::Resize(int width, int height) {
    target_.reset();
    auto t = std::make_unique<Target>();
    t->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format_);
    if (t->surface) t->renderer = SDL_CreateSoftwareRenderer(t->surface);
    // One check covers both failures: without a surface the renderer was never made and is still
    // null. Returning here frees `t`, surface included, and leaves target_ null.
    if (!t->renderer) {
        Log::Error("Offscreen canvas ", width, "x", height, " cannot be made (", SDL_GetError(), ")");
        return;
    }
    t->drawer = std::make_unique<SdlDrawListRenderer>(t->renderer, format_, t->surface);
    // A new drawer knows nothing of the earlier setting, so reference_ carries it across every
    // resize.
    t->drawer->SetReferenceDrawing(reference_);
    target_ = std::move(t);
}

void SdlSoftwareCanvas::SetReferenceDrawing(bool on) {
    reference_ = on;
    if (target_) target_->drawer->SetReferenceDrawing(on);
}

bool SdlSoftwareCanvas::PrepareDrawing(const DrawList& list) {
    return !target_ || target_->drawer->PrepareDrawing(list);
}

std::size_t SdlSoftwareCanvas::quadsKeptReady() const {
    return target_ ? target_->drawer->quads().size() : 0;
}

std::vector<glm::ivec4> SdlSoftwareCanvas::TakeDamage() {
    std::vector<glm::ivec4> areas;
    if (target_)
        for (const SdlDrawListRenderer::Area& a : target_->drawer->TakeDamage())
            areas.emplace_back(a.x, a.y, a.w, a.h);
    return areas;
}

void SdlSoftwareCanvas::Forget() {
    if (target_) target_->drawer->Forget();
}

SDL_Surface* SdlSoftwareCanvas::surface() const {
    return target_ ? target_->surface : nullptr;
}

void SdlSoftwareCanvas::Prepare(const std::shared_ptr<Texture2D>& texture) {
    if (target_) target_->drawer->Prepare(texture);
}

// A list without an area is refused before the target is touched, so the last picture stays. Any
// other size than the surface's makes a new target.
bool SdlSoftwareCanvas::Draw(const DrawList& list) {
    if (list.width <= 0 || list.height <= 0) return false;
    if (!target_ || target_->surface->w != list.width || target_->surface->h != list.height)
        Resize(list.width, list.height);
    if (!target_) return false;
    target_->drawer->Render(list);
    // SDL may queue drawing commands; the flush runs them, so the surface holds the finished
    // picture before anyone reads it.
    SDL_RenderFlush(target_->renderer);
    return true;
}

RgbaImage SdlSoftwareCanvas::Render(const DrawList& list) {
    if (!Draw(list)) return {};

    SDL_Surface* s = target_->surface;
    RgbaImage image{s->w, s->h, std::vector<std::uint8_t>(static_cast<std::size_t>(s->w) * s->h * 4)};
    SDL_LockSurface(s);
    // Copied row by row because the surface's pitch may be wider than its pixels, while the image
    // is packed. Bytes keep the order of format_.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&image.pixels[static_cast<std::size_t>(y) * s->w * 4],
                    static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch,
                    static_cast<std::size_t>(s->w) * 4);
    SDL_UnlockSurface(s);
    return image;
}

}  // namespace engine
