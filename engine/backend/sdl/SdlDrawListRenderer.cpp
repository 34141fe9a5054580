#include "engine/backend/sdl/SdlDrawListRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/geometric.hpp>
#include <glm/common.hpp>

#include <SDL.h>

#include "engine/assets/Asset.h"
#include "engine/backend/sdl/SdlTurnedCopy.h"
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

// Where a rectangular quad lands in SDL's space: its unturned rectangle, the clockwise turn about
// its centre, and a mirror when the quad's corners run the other way round.
struct Placement {
    glm::vec2 centre{0.0f};  // SDL space, y down
    glm::vec2 size{0.0f};
    double degrees = 0.0;
    bool mirrored = false;
    bool axisAligned = false;
};

std::optional<Placement> PlacementOf(const QuadCommand& quad, float height) {
    const auto& c = quad.corners;  // bottom left, top left, top right, bottom right
    const glm::vec2 ex = c[3] - c[0], ey = c[1] - c[0];
    const float w = glm::length(ex), h = glm::length(ey);
    if (w < 1e-3f || h < 1e-3f) return std::nullopt;
    const float slack = 1e-3f * std::max(w, h) + 1e-3f;
    if (glm::length(c[0] + ex + ey - c[2]) > slack || std::abs(glm::dot(ex, ey)) > 1e-3f * w * h)
        return std::nullopt;
    Placement p;
    p.size = {w, h};
    p.mirrored = ex.x * ey.y - ex.y * ey.x < 0.0f;
    // A mirrored picture is the plain one flipped across its own vertical axis.
    const glm::vec2 axis = (p.mirrored ? -ex : ex) / w;
    const double turn = std::atan2(static_cast<double>(axis.y), static_cast<double>(axis.x));
    p.axisAligned = std::abs(turn) < 1e-4;
    p.degrees = p.axisAligned ? 0.0 : -turn * 180.0 / 3.14159265358979323846;
    const glm::vec2 centre = (c[0] + c[2]) * 0.5f;
    p.centre = {centre.x, height - centre.y};
    return p;
}

// The pixels an axis-aligned rectangle covers: the edges rounded as the triangle rasteriser does.
SDL_Rect PixelRect(const Placement& p) {
    const int x0 = static_cast<int>(std::lround(p.centre.x - p.size.x * 0.5f));
    const int x1 = static_cast<int>(std::lround(p.centre.x + p.size.x * 0.5f));
    const int y0 = static_cast<int>(std::lround(p.centre.y - p.size.y * 0.5f));
    const int y1 = static_cast<int>(std::lround(p.centre.y + p.size.y * 0.5f));
    return {x0, y0, x1 - x0, y1 - y0};
}

glm::ivec4 SourceRect(const QuadCommand& quad) {
    const Texture2D& t = *quad.texture;
    if (quad.source.z <= 0 || quad.source.w <= 0) return {0, 0, t.width, t.height};
    const int x0 = static_cast<int>(std::lround(quad.source.x));
    const int y0 = static_cast<int>(std::lround(quad.source.y));
    const int x1 = static_cast<int>(std::lround(quad.source.x + quad.source.z));
    const int y1 = static_cast<int>(std::lround(quad.source.y + quad.source.w));
    return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

}  // namespace

SdlDrawListRenderer::SdlDrawListRenderer(SDL_Renderer* renderer, std::uint32_t format)
    : renderer_(renderer),
      textures_(renderer),
      texts_(renderer, LoadDefaultFont()),
      quads_(renderer, format != 0 ? format : static_cast<std::uint32_t>(SDL_PIXELFORMAT_RGBA32)) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // A window draws into the window's surface, an offscreen canvas into a surface of `format`.
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    screenFormat_ = window ? SDL_GetWindowPixelFormat(window) : quads_.format();
}

SdlDrawListRenderer::~SdlDrawListRenderer() {
    if (turnBuffer_) SDL_DestroyTexture(turnBuffer_);
    if (kept_) SDL_DestroyTexture(kept_);
}

void SdlDrawListRenderer::Clear(const DrawList& list) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_Color clear = ToColor(list.clearColor);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlDrawListRenderer::Render(const DrawList& list) {
    height_ = list.height;
    width_ = list.width;
    const std::vector<std::size_t> rest = software_ && !reference_ ? DrawKept(list) : AllOf(list);
    for (std::size_t i : rest) std::visit([this](const auto& c) { Draw(c); }, list.commands[i]);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (software_ && !reference_) last_ = {list.width, list.height, list.clearColor, list.commands};
    textures_.DropUnused();
    texts_.EndFrame();
    quads_.EndFrame();
}

std::vector<std::size_t> SdlDrawListRenderer::AllOf(const DrawList& list) {
    Clear(list);
    std::vector<std::size_t> all(list.commands.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    return all;
}

SdlDrawListRenderer::Bounds SdlDrawListRenderer::BoundsOf(const DrawCommand& command) {
    const Bounds screen{0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)};
    auto cut = [&](Bounds b, const std::optional<Rect>& clip) {
        // A pixel more on each side than any rounding of the drawing can reach.
        b = {b.x0 - 2.0f, b.y0 - 2.0f, b.x1 + 2.0f, b.y1 + 2.0f};
        if (clip) b = b.Cut({clip->x - 1.0f, clip->y - 1.0f, clip->x + clip->width + 1.0f, clip->y + clip->height + 1.0f});
        return b.Cut(screen);
    };
    if (const auto* quad = std::get_if<QuadCommand>(&command)) {
        Bounds b{quad->corners[0].x, quad->corners[0].y, quad->corners[0].x, quad->corners[0].y};
        for (const glm::vec2& c : quad->corners)
            b = {std::min(b.x0, c.x), std::min(b.y0, c.y), std::max(b.x1, c.x), std::max(b.y1, c.y)};
        return cut(b, quad->clip);
    }
    if (const auto* text = std::get_if<TextCommand>(&command)) {
        const SdlTextCache::Rendered* r = texts_.Get(*text);
        if (!r) return {};
        const SDL_FRect at = TextPlacement(*text, *r);
        const float top = static_cast<float>(height_) - at.y;
        return cut({at.x, top - at.h, at.x + at.w, top}, text->clip);
    }
    if (const auto* dim = std::get_if<DimCommand>(&command))
        return cut({dim->area.x, dim->area.y, dim->area.x + dim->area.width, dim->area.y + dim->area.height},
                   dim->clip);
    return screen;  // a line's joins may reach out: anywhere
}

std::vector<std::size_t> SdlDrawListRenderer::DrawKept(const DrawList& list) {
    const bool sameScreen =
        list.width == last_.width && list.height == last_.height && list.clearColor == last_.clearColor;
    // A command the same as in the last list is kept drawn when it shares no pixel with any
    // command drawn after the kept picture that comes before it: moved below those, it draws the
    // same pixels.
    std::vector<std::size_t> kept, rest;
    std::vector<Bounds> restBounds;
    for (std::size_t i = 0; i < list.commands.size(); ++i) {
        const Bounds b = BoundsOf(list.commands[i]);
        const bool same = sameScreen && i < last_.commands.size() && list.commands[i] == last_.commands[i];
        if (same && std::none_of(restBounds.begin(), restBounds.end(), [&](const Bounds& o) { return o.Meets(b); })) {
            kept.push_back(i);
        } else {
            rest.push_back(i);
            restBounds.push_back(b);
        }
    }
    // One command kept saves nothing over drawing it.
    if (kept.size() < 2) {
        keptCommands_.clear();
        return AllOf(list);
    }
    if (!kept_ || keptSize_ != glm::ivec2(list.width, list.height)) {
        if (kept_) SDL_DestroyTexture(kept_);
        kept_ = SDL_CreateTexture(renderer_, screenFormat_, SDL_TEXTUREACCESS_TARGET, list.width, list.height);
        keptSize_ = {list.width, list.height};
        keptCommands_.clear();
        if (!kept_) {
            keptSize_ = {0, 0};
            return AllOf(list);
        }
        SDL_SetTextureBlendMode(kept_, SDL_BLENDMODE_NONE);
    }
    // The kept picture grows while what it holds stays kept, and is drawn again otherwise.
    bool grows = keptCommands_.size() <= kept.size();
    for (std::size_t k = 0; grows && k < keptCommands_.size(); ++k) grows = keptCommands_[k] == list.commands[kept[k]];
    if (!grows || keptCommands_.size() < kept.size()) {
        SDL_Texture* screen = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, kept_);
        if (!grows) keptCommands_.clear();
        if (keptCommands_.empty()) Clear(list);
        for (std::size_t k = keptCommands_.size(); k < kept.size(); ++k) {
            const DrawCommand& command = list.commands[kept[k]];
            std::visit([this](const auto& c) { Draw(c); }, command);
            keptCommands_.push_back(command);
        }
        SDL_SetRenderTarget(renderer_, screen);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, kept_, nullptr, nullptr);
    return rest;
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
    if (!reference_ && DrawAsCopy(quad)) return;
    SetClip(quad.clip);
    DrawMesh(TessellateQuad(quad), quad.texture);
}

bool SdlDrawListRenderer::DrawAsCopy(const QuadCommand& quad) {
    const auto placement = PlacementOf(quad, static_cast<float>(height_));
    if (!placement) return false;
    SDL_Texture* texture = nullptr;
    const SdlTextureCache::Entry* facts = nullptr;
    if (quad.texture) {
        texture = textures_.Get(quad.texture);
        if (!texture) return true;  // not drawable; logged once by the texture cache
        facts = textures_.Find(quad.texture->id);
    }
    // One colour (a plain quad, or a picture whose pixels are all alike) is a filled rectangle.
    if (!texture || (facts && facts->uniform)) {
        if (!placement->axisAligned) return false;
        glm::vec4 color = quad.tint;
        if (texture) {
            const auto* texel = reinterpret_cast<const std::uint8_t*>(&facts->color);
            color *= glm::vec4(texel[0], texel[1], texel[2], texel[3]) / 255.0f;
        }
        const SDL_Color c = ToColor(color);
        if (c.a == 0) return true;
        SetClip(quad.clip);
        const SDL_Rect r = PixelRect(*placement);
        SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(renderer_, &r);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return true;
    }
    const SDL_Color tint = ToColor(quad.tint);
    const std::uint32_t rgba = (static_cast<std::uint32_t>(tint.r) << 24) | (tint.g << 16) | (tint.b << 8) | tint.a;
    const glm::ivec4 source = SourceRect(quad);
    SDL_Rect pixels = PixelRect(*placement);
    const glm::ivec2 size = placement->axisAligned
                                ? glm::ivec2(pixels.w, pixels.h)
                                : glm::ivec2(glm::round(placement->size));
    const std::vector<std::uint32_t>* readyPixels = nullptr;
    const bool turnHere = software_ && !placement->axisAligned;
    SDL_Texture* ready = quads_.Get(quad.texture, texture, source, size, rgba, turnHere ? &readyPixels : nullptr);
    SetClip(quad.clip);  // after Get: making a ready quad resets the clip
    if (ready && readyPixels && DrawTurned(*readyPixels, size, placement->centre, placement->degrees, placement->mirrored)) return true;
    const SDL_RendererFlip flip = placement->mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    const bool opaque = facts && facts->opaque && tint.a == 255;
    SDL_Texture* drawn = ready ? ready : texture;
    SDL_SetTextureBlendMode(drawn, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (!ready) {
        SDL_SetTextureAlphaMod(drawn, tint.a);
        SDL_SetTextureColorMod(drawn, tint.r, tint.g, tint.b);
    }
    const SDL_Rect src{source.x, source.y, source.z, source.w};
    const SDL_Rect* from = ready ? nullptr : &src;
    if (placement->axisAligned) {
        SDL_RenderCopyEx(renderer_, drawn, from, &pixels, 0.0, nullptr, flip);
    } else {
        const SDL_FRect dst{placement->centre.x - static_cast<float>(size.x) * 0.5f,
                            placement->centre.y - static_cast<float>(size.y) * 0.5f,
                            static_cast<float>(size.x), static_cast<float>(size.y)};
        // SDL's smooth turn costs three to four times the nearest one, for a difference only
        // seen along the edges of a moving picture.
        SDL_SetTextureScaleMode(drawn, SDL_ScaleModeNearest);
        SDL_RenderCopyExF(renderer_, drawn, from, &dst, placement->degrees, nullptr, flip);
        SDL_SetTextureScaleMode(drawn, SDL_ScaleModeLinear);
    }
    SDL_SetTextureBlendMode(drawn, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(drawn, 255);
    SDL_SetTextureColorMod(drawn, 255, 255, 255);
    return true;
}

bool SdlDrawListRenderer::DrawTurned(const std::vector<std::uint32_t>& pixels, glm::ivec2 size, glm::vec2 centre,
                                     double degrees, bool mirrored) {
    const TurnedBox box = TurnedBoxOf(centre, glm::vec2(size), degrees, {width_, height_});
    if (box.empty()) return true;
    if (!turnBuffer_ || turnBufferSize_.x < box.width || turnBufferSize_.y < box.height) {
        if (turnBuffer_) SDL_DestroyTexture(turnBuffer_);
        // Room for the picture at any turn, so the buffer is made once.
        const int side = static_cast<int>(std::ceil(std::hypot(size.x, size.y))) + 2;
        turnBufferSize_ = glm::max(turnBufferSize_, glm::ivec2(std::max(side, box.width), std::max(side, box.height)));
        turnBuffer_ = SDL_CreateTexture(renderer_, quads_.format(), SDL_TEXTUREACCESS_STREAMING, turnBufferSize_.x,
                                        turnBufferSize_.y);
        if (!turnBuffer_) {
            turnBufferSize_ = {0, 0};
            return false;
        }
        SDL_SetTextureBlendMode(turnBuffer_, SDL_BLENDMODE_BLEND);
    }
    const SDL_Rect area{0, 0, box.width, box.height};
    void* out = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(turnBuffer_, &area, &out, &pitch) != 0) return false;
    const auto runs = TurnNearest(pixels.data(), size.x, size.y, degrees, mirrored, centre, box,
                                  static_cast<std::uint32_t*>(out), pitch / 4);
    SDL_UnlockTexture(turnBuffer_);
    // Copied in bands cut to what the picture covers: the corners of the box are transparent,
    // and a blended copy costs as much for those as for the picture.
    constexpr int kBand = 16;
    for (int y = 0; y < box.height; y += kBand) {
        int from = box.width, to = 0;
        const int last = std::min(box.height, y + kBand);
        for (int row = y; row < last; ++row) {
            const auto [first, end] = runs[static_cast<std::size_t>(row)];
            if (first < end) {
                from = std::min(from, first);
                to = std::max(to, end);
            }
        }
        if (from >= to) continue;
        const SDL_Rect part{from, y, to - from, last - y};
        const SDL_Rect at{box.x + from, box.y + y, to - from, last - y};
        SDL_RenderCopy(renderer_, turnBuffer_, &part, &at);
    }
    return true;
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

SDL_FRect SdlDrawListRenderer::TextPlacement(const TextCommand& text, const SdlTextCache::Rendered& r) const {
    const float w = static_cast<float>(r.width), h = static_cast<float>(r.height);
    const float left = text.rect.x + (text.rect.width - w) * text.alignment.x;
    const float rectTop = static_cast<float>(height_) - (text.rect.y + text.rect.height);
    const float top = rectTop + (text.rect.height - h) * text.alignment.y;
    return {std::round(left), std::round(top), w, h};
}

void SdlDrawListRenderer::Draw(const TextCommand& text) {
    if (text.color.a <= 0.0f) return;
    const SdlTextCache::Rendered* r = texts_.Get(text);
    if (!r) return;
    SetClip(text.clip);
    const SDL_FRect dst = TextPlacement(text, *r);
    SDL_SetTextureAlphaMod(r->texture, ToByte(text.color.a));
    SDL_RenderCopyF(renderer_, r->texture, nullptr, &dst);
}

}  // namespace engine
