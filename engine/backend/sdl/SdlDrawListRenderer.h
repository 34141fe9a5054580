// SdlDrawListRenderer: draws a DrawList with an SDL_Renderer: the window's GPU renderer, or the
// software renderer of an offscreen surface (SdlSoftwareCanvas), with the same code.
//
//   SdlDrawListRenderer drawer(sdlRenderer, SDL_PIXELFORMAT_ARGB8888);
//   drawer.Render(engine::BuildDrawList());   // clears and draws; the caller presents
//
// The list's y axis points up; SDL's points down, so every y becomes list.height - y.
// Quads that are rectangles (turned or not) are drawn as texture copies, which SDL does far
// faster than triangles: one colour as a filled rectangle, a picture shown at the same size and
// tint frame after frame from SdlQuadCache, opaque pictures without blending, turned pictures
// sampled nearest (SDL's cheapest turn; the size is already right). Other quads, lines
// and dims are triangles. SetReferenceDrawing(true) draws every quad as triangles instead, the
// plain path the fast one is checked against.
#pragma once

#include <memory>

#include "engine/backend/sdl/SdlQuadCache.h"
#include "engine/backend/sdl/SdlTextCache.h"
#include "engine/backend/sdl/SdlTextureCache.h"
#include "engine/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Vertex;

namespace engine {

struct Mesh;

class SdlDrawListRenderer {
public:
    // `format`: the SDL pixel format, with alpha, kept-ready quads are made in (best the layout of
    // what it draws into, so that a copy converts nothing).
    explicit SdlDrawListRenderer(SDL_Renderer* renderer, std::uint32_t format = 0);
    ~SdlDrawListRenderer();
    SdlDrawListRenderer(const SdlDrawListRenderer&) = delete;
    SdlDrawListRenderer& operator=(const SdlDrawListRenderer&) = delete;

    void Render(const DrawList& list);

    const SdlTextureCache& textures() const { return textures_; }
    const SdlTextCache& texts() const { return texts_; }
    const SdlQuadCache& quads() const { return quads_; }
    void SetReferenceDrawing(bool on) { reference_ = on; }

private:
    void Draw(const QuadCommand& quad);
    // Draws a rectangular quad as a fill or a copy; false when it is not one.
    bool DrawAsCopy(const QuadCommand& quad);
    void Draw(const TextCommand& text);
    void Draw(const LineCommand& line);
    void Draw(const DimCommand& dim);
    void DrawMesh(const Mesh& mesh, const std::shared_ptr<Texture2D>& texture);
    void SetClip(const std::optional<Rect>& clip);

    SDL_Renderer* renderer_;
    SdlTextureCache textures_;
    SdlTextCache texts_;
    SdlQuadCache quads_;
    bool reference_ = false;
    int height_ = 0;
    std::vector<SDL_Vertex> vertices_;  // reused from command to command
};

}  // namespace engine
