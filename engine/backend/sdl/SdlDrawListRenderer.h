// SdlDrawListRenderer: draws a DrawList with an SDL_Renderer: the window's GPU renderer, or the
// software renderer of an offscreen surface (SdlSoftwareCanvas), with the same code.
//
//   SdlDrawListRenderer drawer(sdlRenderer);
//   drawer.Render(engine::BuildDrawList());   // clears and draws; the caller presents
//
// The list's y axis points up; SDL's points down, so every y becomes list.height - y.
#pragma once

#include <memory>

#include "engine/backend/sdl/SdlTextCache.h"
#include "engine/backend/sdl/SdlTextureCache.h"
#include "engine/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Vertex;

namespace engine {

struct Mesh;

class SdlDrawListRenderer {
public:
    explicit SdlDrawListRenderer(SDL_Renderer* renderer);
    ~SdlDrawListRenderer();
    SdlDrawListRenderer(const SdlDrawListRenderer&) = delete;
    SdlDrawListRenderer& operator=(const SdlDrawListRenderer&) = delete;

    void Render(const DrawList& list);

    const SdlTextureCache& textures() const { return textures_; }
    const SdlTextCache& texts() const { return texts_; }

private:
    void Draw(const QuadCommand& quad);
    void Draw(const TextCommand& text);
    void Draw(const LineCommand& line);
    void Draw(const DimCommand& dim);
    void DrawMesh(const Mesh& mesh, const std::shared_ptr<Texture2D>& texture);
    void SetClip(const std::optional<Rect>& clip);

    SDL_Renderer* renderer_;
    SdlTextureCache textures_;
    SdlTextCache texts_;
    int height_ = 0;
    std::vector<SDL_Vertex> vertices_;  // reused from command to command
};

}  // namespace engine
