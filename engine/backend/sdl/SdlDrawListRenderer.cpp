#include "engine/backend/sdl/SdlDrawListRenderer.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "engine/render/DefaultFont.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToColor(glm::vec4 c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

std::optional<Rect> Intersect(const Rect& a, const std::optional<Rect>& b) {
    if (!b) return a;
    glm::vec2 lo = glm::max(a.min(), b->min()), hi = glm::min(a.max(), b->max());
    glm::vec2 size = glm::max(hi - lo, glm::vec2(0.0f));
    return Rect{lo.x, lo.y, size.x, size.y};
}

}  // namespace

SdlDrawListRenderer::SdlDrawListRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), textures_(renderer), texts_(renderer, LoadDefaultFont()) {}

SdlDrawListRenderer::~SdlDrawListRenderer() = default;

void SdlDrawListRenderer::Render(const DrawList& list) {
    height_ = list.height;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_Color clear = ToColor(list.clearColor);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const DrawCommand& command : list.commands) std::visit([this](const auto& c) { Draw(c); }, command);
    SDL_RenderSetClipRect(renderer_, nullptr);
    textures_.DropUnused();
    texts_.EndFrame();
}

void SdlDrawListRenderer::SetClip(const std::optional<Rect>& clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // An empty SDL clip rectangle means "no clip", so a fully clipped command keeps one pixel
    // outside the screen instead.
    int x0 = static_cast<int>(std::floor(clip->x)), x1 = static_cast<int>(std::ceil(clip->x + clip->width));
    int top = static_cast<int>(std::floor(static_cast<float>(height_) - (clip->y + clip->height)));
    int bottom = static_cast<int>(std::ceil(static_cast<float>(height_) - clip->y));
    SDL_Rect r{x0, top, x1 - x0, bottom - top};
    if (r.w <= 0 || r.h <= 0) r = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlDrawListRenderer::DrawMesh(const Mesh& mesh, const std::shared_ptr<Texture2D>& texture) {
    if (mesh.indices.empty()) return;
    SDL_Texture* sdlTexture = nullptr;
    if (texture && !(sdlTexture = textures_.Get(texture))) return;
    vertices_.clear();
    for (const MeshVertex& v : mesh.vertices)
        vertices_.push_back(
            {{v.position.x, static_cast<float>(height_) - v.position.y}, ToColor(v.color), {v.uv.x, v.uv.y}});
    SDL_RenderGeometry(renderer_, sdlTexture, vertices_.data(), static_cast<int>(vertices_.size()),
                       mesh.indices.data(), static_cast<int>(mesh.indices.size()));
}

void SdlDrawListRenderer::Draw(const QuadCommand& quad) {
    if (quad.tint.a <= 0.0f) return;
    SetClip(quad.clip);
    DrawMesh(TessellateQuad(quad), quad.texture);
}

void SdlDrawListRenderer::Draw(const LineCommand& line) {
    SetClip(line.clip);
    DrawMesh(TessellateLine(line), nullptr);
}

void SdlDrawListRenderer::Draw(const DimCommand& dim) {
    if (dim.color.a <= 0.0f) return;
    SetClip(Intersect(dim.area, dim.clip));
    DrawMesh(TessellateDim(dim), nullptr);
}

void SdlDrawListRenderer::Draw(const TextCommand& text) {
    if (text.color.a <= 0.0f) return;
    const SdlTextCache::Rendered* r = texts_.Get(text);
    if (!r) return;
    SetClip(text.clip);
    const float w = static_cast<float>(r->width), h = static_cast<float>(r->height);
    const float left = text.rect.x + (text.rect.width - w) * text.alignment.x;
    const float rectTop = static_cast<float>(height_) - (text.rect.y + text.rect.height);
    const float top = rectTop + (text.rect.height - h) * text.alignment.y;
    SDL_FRect dst{std::round(left), std::round(top), w, h};
    SDL_SetTextureAlphaMod(r->texture, ToByte(text.color.a));
    SDL_RenderCopyF(renderer_, r->texture, nullptr, &dst);
}

}  // namespace engine
