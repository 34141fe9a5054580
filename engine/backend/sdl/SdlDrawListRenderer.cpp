#include "engine/backend/sdl/SdlDrawListRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <utility>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <SDL.h>

#include "engine/core/Asset.h"
#include "engine/backend/sdl/SdlTurnedCopy.h"
#include "engine/render/DefaultFont.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {

// Clamps before scaling, so values out of range cannot wrap: 1.2 gives 255, and 0.5 gives 127.5,
// rounded to 128.
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToColor(glm::vec4 c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// No second rectangle means no limit. Rectangles that do not overlap give a size of zero, not a
// negative one.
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

// Gives nothing for a quad that is too thin or is not a rectangle, which sends the caller to
// triangles. A quad flipped top to bottom comes out as mirrored plus a half turn, so it does not
// count as axis-aligned.
std::optional<Placement> PlacementOf(const QuadCommand& quad, float height) {
    const auto& c = quad.corners;  // bottom left, top left, top right, bottom right
    const glm::vec2 ex = c[3] - c[0], ey = c[1] - c[0];
    const float w = glm::length(ex), h = glm::length(ey);
    if (w < 1e-3f || h < 1e-3f) return std::nullopt;
    const float slack = 1e-3f * std::max(w, h) + 1e-3f;
    // The fourth corner must close the parallelogram and the two sides must be at right angles,
    // both within a tolerance that grows with the quad's size.
    if (glm::length(c[0] + ex + ey - c[2]) > slack || std::abs(glm::dot(ex, ey)) > 1e-3f * w * h)
        return std::nullopt;
    Placement p;
    p.size = {w, h};
    // The cross product of the bottom and left edges is positive for a plain quad. With a bottom
    // edge of (-10, 0) and a left edge of (0, 10) it is -100: mirrored, and after negating the
    // edge, unturned.
    p.mirrored = ex.x * ey.y - ex.y * ey.x < 0.0f;
    // A mirrored picture is the plain one flipped across its own vertical axis.
    const glm::vec2 axis = (p.mirrored ? -ex : ex) / w;
    const double turn = std::atan2(static_cast<double>(axis.y), static_cast<double>(axis.x));
    p.axisAligned = std::abs(turn) < 1e-4;
    // The sign flips because the list's angles run counter-clockwise with y up while SDL's run
    // clockwise: a bottom edge pointing straight up is a turn of 90 degrees, passed on as -90.
    p.degrees = p.axisAligned ? 0.0 : -turn * 180.0 / 3.14159265358979323846;
    const glm::vec2 centre = (c[0] + c[2]) * 0.5f;
    p.centre = {centre.x, height - centre.y};
    return p;
}

// The pixels an axis-aligned rectangle covers: the edges rounded as the triangle rasteriser does.
SDL_Rect PixelRect(const Placement& p) {
    // Rounds the edges rather than a position and a size, so two quads that meet at 10.4 both use
    // pixel 10 and leave neither a gap nor an overlap.
    const int x0 = static_cast<int>(std::lround(p.centre.x - p.size.x * 0.5f));
    const int x1 = static_cast<int>(std::lround(p.centre.x + p.size.x * 0.5f));
    const int y0 = static_cast<int>(std::lround(p.centre.y - p.size.y * 0.5f));
    const int y1 = static_cast<int>(std::lround(p.centre.y + p.size.y * 0.5f));
    return {x0, y0, x1 - x0, y1 - y0};
}

// A source without a positive width and height stands for the whole texture. Otherwise its edges
// are rounded to texels and at least one texel is kept each way. The quad must have a texture.
glm::ivec4 SourceRect(const QuadCommand& quad) {
    const Texture2D& t = *quad.texture;
    if (quad.source.z <= 0 || quad.source.w <= 0) return {0, 0, t.width, t.height};
    const int x0 = static_cast<int>(std::lround(quad.source.x));
    const int y0 = static_cast<int>(std::lround(quad.source.y));
    const int x1 = static_cast<int>(std::lround(quad.source.x + quad.source.z));
    const int y1 = static_cast<int>(std::lround(quad.source.y + quad.source.w));
    return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

// A renderer that cannot be queried counts as not software, which leaves out partial redraws and
// direct writes to the surface.
bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// A software window draws into the window's surface, an offscreen canvas into a surface of `format`.
std::uint32_t ScreenFormat(SDL_Renderer* renderer, std::uint32_t format) {
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    return window ? SDL_GetWindowPixelFormat(window) : format;
}

std::uint32_t QuadFormat(std::uint32_t format) {
    return format != 0 ? format : static_cast<std::uint32_t>(SDL_PIXELFORMAT_RGBA32);
}

// The byte order a software renderer's own loops read pictures in: that of its ready quads, when a
// picture's bytes can be put so (the loops read a pixel as 32 bits with the alpha on top).
std::uint32_t PictureOrder(SDL_Renderer* renderer, std::uint32_t format) {
    const std::uint32_t f = QuadFormat(format);
    const bool fits = std::endian::native == std::endian::little &&
                      (f == static_cast<std::uint32_t>(SDL_PIXELFORMAT_RGBA32) ||
                       f == static_cast<std::uint32_t>(SDL_PIXELFORMAT_BGRA32));
    return IsSoftware(renderer) && fits ? f : 0;
}

}  // namespace

SdlDrawListRenderer::SdlDrawListRenderer(SDL_Renderer* renderer, std::uint32_t format, SDL_Surface* surface)
    : renderer_(renderer),
      surface_(surface),
      textures_(renderer, IsSoftware(renderer), PictureOrder(renderer, format)),
      texts_(renderer, LoadDefaultFont()),
      quads_(renderer, QuadFormat(format), IsSoftware(renderer) ? ScreenFormat(renderer, format) : 0),
      software_(IsSoftware(renderer)) {}

// The renderer itself is not owned. SDL frees a renderer's textures along with it, so this object
// has to go before the renderer does.
SdlDrawListRenderer::~SdlDrawListRenderer() {
    if (turnBuffer_) SDL_DestroyTexture(turnBuffer_);
}

void SdlDrawListRenderer::TexturesLost() {
    textures_.Lost();
    texts_.Clear();
    quads_.Clear();
    if (turnBuffer_) SDL_DestroyTexture(turnBuffer_);
    turnBuffer_ = nullptr;
    turnBufferSize_ = {0, 0};
    drawn_ = false;
}

void SdlDrawListRenderer::Clear(const DrawList& list) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_Color clear = ToColor(list.clearColor);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
    // Blending is the state the rest of the drawing expects: triangles without a texture, such as
    // lines and dims, take the renderer's draw blend mode.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlDrawListRenderer::Render(const DrawList& list) {
    height_ = list.height;
    width_ = list.width;
    if (!(software_ && !reference_ && DrawDamaged(list))) {
        kept_.clear();
        Clear(list);
        for (const DrawCommand& command : list.commands)
            std::visit([this](const auto& c) { Draw(c); }, command);
        if (software_) {
            pending_.Reset(width_, height_);
            pending_.MarkAll();
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (software_ && !reference_) {
        DrawList shown{list.width, list.height, list.clearColor, list.commands};
        for (std::size_t i : kept_) shown.commands[i] = std::move(last_.commands[i]);
        last_ = std::move(shown);
        drawn_ = true;
    }
    textures_.DropUnused();
    texts_.EndFrame();
    quads_.EndFrame();
}

bool SdlDrawListRenderer::PrepareDrawing(const DrawList& list) {
    const int height = std::exchange(height_, list.height);
    ahead_ = true;
    aheadUnfinished_ = false;
    for (const DrawCommand& command : list.commands) {
        if (const auto* quad = std::get_if<QuadCommand>(&command)) {
            if (quad->tint.a <= 0.0f) continue;
            if ((reference_ || !DrawAsCopy(*quad)) && quad->texture) textures_.Note(quad->texture);
        } else if (const auto* text = std::get_if<TextCommand>(&command); text && text->color.a > 0.0f) {
            texts_.Get(*text);
        }
    }
    ahead_ = false;
    height_ = height;
    SDL_RenderSetClipRect(renderer_, nullptr);
    return !aheadUnfinished_;
}

// The box, in the list's y-up space, outside which a command changes no pixel. It may be too large
// but must not be too small, or a partial redraw would leave stale pixels. An empty box means the
// command draws nothing.
SdlDrawListRenderer::Bounds SdlDrawListRenderer::BoundsOf(const DrawCommand& command) {
    const Bounds screen{0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)};
    auto cut = [&](Bounds b, const std::optional<Rect>& clip) {
        // A pixel more on each side than any rounding of the drawing can reach.
        b = {b.x0 - 2.0f, b.y0 - 2.0f, b.x1 + 2.0f, b.y1 + 2.0f};
        if (clip)
            b = b.Cut({clip->x - 1.0f, clip->y - 1.0f, clip->x + clip->width + 1.0f,
                       clip->y + clip->height + 1.0f});
        return b.Cut(screen);
    };
    if (const auto* quad = std::get_if<QuadCommand>(&command)) {
        Bounds b{quad->corners[0].x, quad->corners[0].y, quad->corners[0].x, quad->corners[0].y};
        for (const glm::vec2& c : quad->corners)
            b = {std::min(b.x0, c.x), std::min(b.y0, c.y), std::max(b.x1, c.x), std::max(b.y1, c.y)};
        // A turned picture covers no more than the turned ellipse its visible pixels lie in: a
        // turning wheel's round art stays within its unturned square.
        const SdlTextureCache::Entry* facts = quad->texture ? textures_.Find(quad->texture->id) : nullptr;
        // Applies to a whole texture the cache already knows. The half extents are those of an
        // ellipse with the half edges as axes: a 100x100 square turned 45 degrees has half edges
        // of (35.4, 35.4) and (-35.4, 35.4), so with a reach of 1 it spans 50 each way, not the
        // 70.7 of its corners.
        if (facts && quad->source.z <= 0 && quad->source.w <= 0) {
            const auto& c = quad->corners;
            const glm::vec2 centre = (c[0] + c[2]) * 0.5f, ex = (c[3] - c[0]) * 0.5f,
                            ey = (c[1] - c[0]) * 0.5f;
            const float reach = SdlTextureCache::Reach(*facts);
            const float hx = reach * std::hypot(ex.x, ey.x), hy = reach * std::hypot(ex.y, ey.y);
            b = b.Cut({centre.x - hx, centre.y - hy, centre.x + hx, centre.y + hy});
        }
        return cut(b, quad->clip);
    }
    if (const auto* text = std::get_if<TextCommand>(&command)) {
        // The size of a text is known once it is rendered, so measuring takes it from the same
        // cache as drawing does.
        const SdlTextCache::Rendered* r = texts_.Get(*text);
        if (!r) return {};
        const SDL_FRect at = TextPlacement(*text, *r);
        const float top = static_cast<float>(height_) - at.y;
        return cut({at.x, top - at.h, at.x + at.w, top}, text->clip);
    }
    if (const auto* dim = std::get_if<DimCommand>(&command))
        return cut({dim->area.x, dim->area.y, dim->area.x + dim->area.width, dim->area.y + dim->area.height},
                   dim->clip);
    if (const auto* line = std::get_if<LineCommand>(&command)) {
        // Measures the very mesh that Draw makes, so the width of the line is included.
        const Mesh mesh = TessellateLine(*line);
        if (mesh.vertices.empty()) return {};
        const glm::vec2 first = mesh.vertices.front().position;
        Bounds b{first.x, first.y, first.x, first.y};
        for (const MeshVertex& v : mesh.vertices)
            b = {std::min(b.x0, v.position.x), std::min(b.y0, v.position.y), std::max(b.x1, v.position.x),
                 std::max(b.y1, v.position.y)};
        return cut(b, line->clip);
    }
    // A command of another kind may draw anywhere, so it counts as the whole screen.
    return screen;
}

// Flips to y down and widens to whole pixels. On a screen 100 high, y from 10.2 to 20.5 becomes
// rows 79 to 90, end exclusive. What lies off the screen gives an empty area.
SdlDrawListRenderer::Area SdlDrawListRenderer::AreaOf(const Bounds& b) const {
    const float h = static_cast<float>(height_);
    const int x0 = std::max(0, static_cast<int>(std::floor(b.x0)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(b.x1)));
    const int top = std::max(0, static_cast<int>(std::floor(h - b.y1)));
    const int bottom = std::min(height_, static_cast<int>(std::ceil(h - b.y0)));
    if (x1 <= x0 || bottom <= top) return {};
    return {x0, top, x1 - x0, bottom - top};
}

namespace {

using Area = SdlDrawListRenderer::Area;

// Areas that merely touch do not meet, and the empty area at the origin meets none on the screen.
bool Meets(const Area& a, const Area& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Every area costs a pass over the commands and a push of its own: a few dozen at most.
constexpr std::size_t kMaxAreas = 24;

std::vector<Area> AreasOf(const SdlDamageCells& cells) {
    std::vector<Area> areas;
    for (const SdlDamageCells::Rect& r : cells.Rects(kMaxAreas)) areas.push_back({r.x, r.y, r.w, r.h});
    return areas;
}

}  // namespace

namespace {

// The texels a textured quad shows (x, y, width, height) and the screen step of one texel along
// and down them; texel (x, y) lies at the quad's top-left corner.
struct Texels {
    glm::vec4 source;
    glm::vec2 along, down;
};
Texels TexelsOf(const QuadCommand& quad) {
    const Texture2D& t = *quad.texture;
    const glm::vec4 src =
        quad.source.z > 0 && quad.source.w > 0
            ? quad.source
            : glm::vec4(0.0f, 0.0f, static_cast<float>(t.width), static_cast<float>(t.height));
    const auto& c = quad.corners;  // bottom left, top left, top right, bottom right
    return {src, (c[2] - c[1]) / src.z, (c[0] - c[1]) / src.w};
}

}  // namespace

void SdlDrawListRenderer::MarkChanged(const DrawCommand& command) {
    const Area a = AreaOf(BoundsOf(command));
    if (a.empty()) return;
    const auto* quad = std::get_if<QuadCommand>(&command);
    const SdlTextureCache::Entry* facts = quad && quad->texture ? textures_.Find(quad->texture->id) : nullptr;
    // A turned picture's cells are not worth telling apart: drawn in many pieces, its turn costs
    // more than drawing its whole box saves.
    const auto placement = quad ? PlacementOf(*quad, static_cast<float>(height_)) : std::nullopt;
    const CoverMap* cover = facts && !facts->opaque && placement && placement->axisAligned
                                ? SdlTextureCache::Cover(*facts)
                                : nullptr;
    if (!cover) {
        changed_.Mark(a.x, a.y, a.x + a.w, a.y + a.h);
        return;
    }
    // Each cell of the picture that holds a visible pixel, two texels and two screen pixels
    // wider for smooth scaling and rounding, lands within the box of its four corners.
    const Texture2D& t = *quad->texture;
    const auto [src, du, dv] = TexelsOf(*quad);
    const auto& c = quad->corners;
    constexpr int kCell = 1 << CoverMap::kShift;
    const float h = static_cast<float>(height_);
    for (int row = 0; row < cover->height; ++row) {
        const float v0 = std::max(static_cast<float>(row * kCell), src.y - 2.0f);
        const float v1 =
            std::min(static_cast<float>(std::min(t.height, (row + 1) * kCell)), src.y + src.w + 2.0f);
        if (v0 >= v1) continue;
        for (int column = 0; column < cover->width; ++column) {
            if (!(cover->cells[static_cast<std::size_t>(row * cover->width + column)] & CoverMap::kSome))
                continue;
            const float u0 = std::max(static_cast<float>(column * kCell), src.x - 2.0f);
            const float u1 =
                std::min(static_cast<float>(std::min(t.width, (column + 1) * kCell)), src.x + src.z + 2.0f);
            if (u0 >= u1) continue;
            float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
            for (float u : {u0 - 2.0f, u1 + 2.0f})
                for (float v : {v0 - 2.0f, v1 + 2.0f}) {
                    const glm::vec2 p = c[1] + (u - src.x) * du + (v - src.y) * dv;
                    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y),
                    y1 = std::max(y1, p.y);
                }
            const int left = std::max(a.x, static_cast<int>(std::floor(x0)) - 2);
            const int right = std::min(a.x + a.w, static_cast<int>(std::ceil(x1)) + 2);
            const int top = std::max(a.y, static_cast<int>(std::floor(h - y1)) - 2);
            const int bottom = std::min(a.y + a.h, static_cast<int>(std::ceil(h - y0)) + 2);
            changed_.Mark(left, top, right, bottom);
        }
    }
}

SdlDrawListRenderer::Sameness SdlDrawListRenderer::SameOnScreen(const DrawCommand& a,
                                                                const DrawCommand& b) const {
    const auto* qa = std::get_if<QuadCommand>(&a);
    const auto* qb = std::get_if<QuadCommand>(&b);
    if (!qa || !qb || qa->texture != qb->texture || qa->source != qb->source || qa->tint != qb->tint ||
        qa->clip != qb->clip)
        return Sameness::kDiffers;
    const float h = static_cast<float>(height_);
    const auto pa = PlacementOf(*qa, h), pb = PlacementOf(*qb, h);
    if (!pa || !pb || pa->mirrored != pb->mirrored || pa->axisAligned != pb->axisAligned)
        return Sameness::kDiffers;
    // An unturned quad is drawn onto the pixels its rounded edges enclose, at that size.
    if (pa->axisAligned) {
        const SDL_Rect ra = PixelRect(*pa), rb = PixelRect(*pb);
        return ra.x == rb.x && ra.y == rb.y && ra.w == rb.w && ra.h == rb.h ? Sameness::kSamePixels
                                                                            : Sameness::kDiffers;
    }
    // A turned one moved so that none of its visible pixels goes half a pixel away looks the same
    // (a swaying picture's slow part): the one drawn is kept on screen.
    if (glm::round(pa->size) != glm::round(pb->size)) return Sameness::kDiffers;
    const SdlTextureCache::Entry* facts = qa->texture ? textures_.Find(qa->texture->id) : nullptr;
    const bool whole = qa->source.z <= 0 && qa->source.w <= 0;
    const float rim =
        0.5f * (facts && whole ? SdlTextureCache::Reach(*facts) * std::max(pa->size.x, pa->size.y)
                               : glm::length(pa->size));
    double turn = std::fmod(std::abs(pa->degrees - pb->degrees), 360.0);
    turn = std::min(turn, 360.0 - turn) * 3.14159265358979323846 / 180.0;
    const double moved = glm::length(pa->centre - pb->centre) + rim * turn;
    return moved < 0.5 ? Sameness::kLooksSame : Sameness::kDiffers;
}

// Hands over the areas drawn since the last call and starts afresh. Several frames may gather in
// between.
std::vector<SdlDrawListRenderer::Area> SdlDrawListRenderer::TakeDamage() {
    std::vector<Area> areas = AreasOf(pending_);
    pending_.Reset(width_, height_);
    return areas;
}

bool SdlDrawListRenderer::Hides(const DrawCommand& command, const Area& a) {
    const auto* quad = std::get_if<QuadCommand>(&command);
    if (!quad || quad->clip || ToByte(quad->tint.a) != 255) return false;
    if (quad->texture) {
        const SdlTextureCache::Entry* facts = textures_.Find(quad->texture->id);
        if (!facts || !facts->opaque) return false;
    }
    const auto placement = PlacementOf(*quad, static_cast<float>(height_));
    if (!placement || !placement->axisAligned) return false;
    // The pixels an axis-aligned copy or fill covers.
    const SDL_Rect r = PixelRect(*placement);
    return r.x <= a.x && r.y <= a.y && r.x + r.w >= a.x + a.w && r.y + r.h >= a.y + a.h;
}

void SdlDrawListRenderer::MarkHidden(const std::vector<const DrawCommand*>& shown,
                                     const std::vector<Area>& where, const std::vector<Area>& areas) {
    hidden_.clear();
    constexpr int kShift = SdlDamageCells::kShift, kCell = SdlDamageCells::kCell;
    const int columns = (width_ + kCell - 1) >> kShift, rows = (height_ + kCell - 1) >> kShift;
    const float h = static_cast<float>(height_);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Only turned pictures: an unturned opaque one is not cleared under when it comes first
        // (Hides), and working the cells out costs more than the few it would hide elsewhere.
        const auto* quad = std::get_if<QuadCommand>(shown[i]);
        if (!quad || !quad->texture || quad->clip || ToByte(quad->tint.a) != 255 || where[i].empty())
            continue;
        const auto placement = PlacementOf(*quad, h);
        if (!placement || placement->axisAligned) continue;
        const SdlTextureCache::Entry* facts = textures_.Find(quad->texture->id);
        const CoverMap* cover = facts && facts->drawable ? SdlTextureCache::Cover(*facts) : nullptr;
        if (!cover) continue;
        // Plain names, not a structured binding: the lambdas below capture them (the browser's clang
        // cannot capture a binding).
        const auto texels = TexelsOf(*quad);
        const glm::vec4 src = texels.source;
        const glm::vec2 du = texels.along, dv = texels.down;
        const auto& c = quad->corners;
        const float uu = glm::dot(du, du), vv = glm::dot(dv, dv);
        if (uu < 1e-6f || vv < 1e-6f || std::abs(glm::dot(du, dv)) > 1e-3f * std::sqrt(uu * vv)) continue;
        // A texel more than a screen pixel spans (nearest sampling of the ready copy) and two more
        // (its smooth scaling) around each pixel centre must all be opaque.
        const float slack = 2.0f + std::max(1.0f, 1.0f / std::sqrt(std::min(uu, vv)));
        auto opaque = [&](float u0, float v0, float u1, float v1) {
            u0 -= slack, v0 -= slack, u1 += slack, v1 += slack;
            if (u0 < src.x || v0 < src.y || u1 >= src.x + src.z || v1 >= src.y + src.w) return false;
            for (int r = static_cast<int>(v0) >> CoverMap::kShift;
                 r <= static_cast<int>(v1) >> CoverMap::kShift; ++r)
                for (int k = static_cast<int>(u0) >> CoverMap::kShift;
                     k <= static_cast<int>(u1) >> CoverMap::kShift; ++k) {
                    const std::uint8_t cell = cover->cells[static_cast<std::size_t>(r * cover->width + k)];
                    if (!(cell & CoverMap::kSome) || (cell & CoverMap::kNotAll)) return false;
                }
            return true;
        };
        for (const Area& a : areas) {
            if (!Meets(where[i], a)) continue;
            const int x0 = std::max(a.x, where[i].x), x1 = std::min(a.x + a.w, where[i].x + where[i].w);
            const int y0 = std::max(a.y, where[i].y), y1 = std::min(a.y + a.h, where[i].y + where[i].h);
            for (int row = y0 >> kShift; row <= (y1 - 1) >> kShift; ++row)
                for (int column = x0 >> kShift; column <= (x1 - 1) >> kShift; ++column) {
                    // The texels under the centres of the cell's corner pixels bound those under all.
                    const float px0 = static_cast<float>(column << kShift) + 0.5f,
                                px1 = static_cast<float>(std::min(width_, (column + 1) << kShift)) - 0.5f;
                    const float py0 = static_cast<float>(row << kShift) + 0.5f,
                                py1 = static_cast<float>(std::min(height_, (row + 1) << kShift)) - 0.5f;
                    auto texel = [&](float px, float py) {
                        const glm::vec2 d = glm::vec2(px, h - py) - c[1];
                        return glm::vec2(src.x + glm::dot(d, du) / uu, src.y + glm::dot(d, dv) / vv);
                    };
                    // Most cells of a picture are not opaque: its centre's texel tells at once.
                    const glm::vec2 middle = texel(0.5f * (px0 + px1), 0.5f * (py0 + py1));
                    if (!opaque(middle.x, middle.y, middle.x, middle.y)) continue;
                    float u0 = 1e30f, v0 = 1e30f, u1 = -1e30f, v1 = -1e30f;
                    for (float px : {px0, px1})
                        for (float py : {py0, py1}) {
                            const glm::vec2 t = texel(px, py);
                            u0 = std::min(u0, t.x), u1 = std::max(u1, t.x), v0 = std::min(v0, t.y),
                            v1 = std::max(v1, t.y);
                        }
                    if (!opaque(u0, v0, u1, v1)) continue;
                    if (hidden_.empty()) hidden_.assign(static_cast<std::size_t>(columns) * rows, -1);
                    hidden_[static_cast<std::size_t>(row) * columns + column] = static_cast<int>(i);
                }
        }
    }
}

bool SdlDrawListRenderer::DrawDamaged(const DrawList& list) {
    if (!drawn_ || list.width != last_.width || list.height != last_.height ||
        list.clearColor != last_.clearColor)
        return false;
    // A pixel changes only under a command that differs from the last list's at its place.
    changed_.Reset(width_, height_);
    const std::size_t count = std::max(list.commands.size(), last_.commands.size());
    kept_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const bool was = i < last_.commands.size(), is = i < list.commands.size();
        if (was && is && list.commands[i] == last_.commands[i]) continue;
        const Sameness same =
            was && is ? SameOnScreen(list.commands[i], last_.commands[i]) : Sameness::kDiffers;
        if (same == Sameness::kLooksSame) kept_.push_back(i);
        if (same != Sameness::kDiffers) continue;
        if (was) MarkChanged(last_.commands[i]);
        if (is) MarkChanged(list.commands[i]);
    }
    if (changed_.empty()) return true;
    // Most of the screen: drawn in full, without drawing what lies in two areas twice.
    if (changed_.Pixels() * 4 > static_cast<long long>(width_) * height_ * 3) return false;
    const std::vector<Area> areas = AreasOf(changed_);
    // What is drawn: this list, but the kept pictures as they were drawn before.
    std::vector<const DrawCommand*> shown;
    shown.reserve(list.commands.size());
    for (const DrawCommand& command : list.commands) shown.push_back(&command);
    for (std::size_t i : kept_) shown[i] = &last_.commands[i];
    std::vector<Area> where;
    where.reserve(shown.size());
    for (const DrawCommand* command : shown) where.push_back(AreaOf(BoundsOf(*command)));
    MarkHidden(shown, where, areas);
    drawing_ = -1;  // the clear colour lies under every command
    const SDL_Color clear = ToColor(list.clearColor);
    for (const Area& a : areas) {
        std::size_t first = 0;
        while (first < shown.size() && !Meets(where[first], a)) ++first;
        if (first == shown.size() || !Hides(*shown[first], a)) {
            const SDL_Rect r{a.x, a.y, a.w, a.h};
            SDL_RenderSetClipRect(renderer_, nullptr);
            if (FillOnto(r, clear)) continue;
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
            SDL_RenderFillRect(renderer_, &r);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }
    }
    // Command by command, each into every area it meets: the areas share no pixel, so every pixel
    // still sees the commands in order, and a large picture's pixels stay in the cache from one
    // area to the next.
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (const Area& a : areas)
            if (Meets(where[i], a)) {
                damage_ = a;
                drawing_ = static_cast<int>(i);
                std::visit([this](const auto& c) { Draw(c); }, *shown[i]);
            }
    damage_.reset();
    hidden_.clear();
    pending_.Add(changed_);
    return true;
}

// Sets SDL's clip to the overlap of the command's clip and the area being redrawn, whichever are
// present.
void SdlDrawListRenderer::SetClip(const std::optional<Rect>& clip) {
    if (!clip && !damage_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r = damage_ ? SDL_Rect{damage_->x, damage_->y, damage_->w, damage_->h} : SDL_Rect{};
    if (clip) {
        int x0 = static_cast<int>(std::floor(clip->x)),
            x1 = static_cast<int>(std::ceil(clip->x + clip->width));
        // Flipped to y down and widened outwards: on a screen 100 high, a clip from y 10 to 30
        // becomes rows 70 to 90.
        int top = static_cast<int>(std::floor(static_cast<float>(height_) - (clip->y + clip->height)));
        int bottom = static_cast<int>(std::ceil(static_cast<float>(height_) - clip->y));
        if (damage_) {
            x0 = std::max(x0, r.x), x1 = std::min(x1, r.x + r.w);
            top = std::max(top, r.y), bottom = std::min(bottom, r.y + r.h);
        }
        r = {x0, top, x1 - x0, bottom - top};
    }
    // An empty SDL clip rectangle means "no clip", so a fully clipped command keeps one pixel
    // outside the screen instead.
    if (r.w <= 0 || r.h <= 0) r = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlDrawListRenderer::DrawMesh(const Mesh& mesh, const std::shared_ptr<Texture2D>& texture) {
    if (mesh.indices.empty()) return;
    SDL_Texture* sdlTexture = nullptr;
    // A texture that cannot be had leaves the mesh out rather than drawing it in its plain vertex
    // colours.
    if (texture && !(sdlTexture = textures_.Get(texture))) return;
    // The vertex list is a member so that its memory is reused from one mesh to the next.
    vertices_.clear();
    for (const MeshVertex& v : mesh.vertices)
        vertices_.push_back(
            {{v.position.x, static_cast<float>(height_) - v.position.y}, ToColor(v.color), {v.uv.x, v.uv.y}});
    SDL_RenderGeometry(renderer_, sdlTexture, vertices_.data(), static_cast<int>(vertices_.size()),
                       mesh.indices.data(), static_cast<int>(mesh.indices.size()));
}

void SdlDrawListRenderer::Draw(const QuadCommand& quad) {
    if (quad.tint.a <= 0.0f) return;
    // True means the quad is dealt with, even when there was nothing to show. The reference mode
    // skips this, so its quads are drawn as triangles.
    if (!reference_ && DrawAsCopy(quad)) return;
    SetClip(quad.clip);
    DrawMesh(TessellateQuad(quad), quad.texture);
}

bool SdlDrawListRenderer::DrawAsCopy(const QuadCommand& quad) {
    const auto placement = PlacementOf(quad, static_cast<float>(height_));
    if (!placement) return false;
    const SdlTextureCache::Entry* facts = nullptr;
    if (quad.texture) {
        facts = textures_.Note(quad.texture);
        if (!facts) return true;  // not drawable; logged once by the texture cache
    }
    // One colour (a plain quad, or a picture whose pixels are all alike) is a filled rectangle.
    if (!facts || facts->uniform) {
        if (!placement->axisAligned) return false;
        glm::vec4 color = quad.tint;
        if (facts) {
            const auto* texel = reinterpret_cast<const std::uint8_t*>(&facts->color);
            color *= glm::vec4(texel[0], texel[1], texel[2], texel[3]) / 255.0f;
        }
        const SDL_Color c = ToColor(color);
        if (c.a == 0 || ahead_) return true;
        SetClip(quad.clip);
        const SDL_Rect r = PixelRect(*placement);
        if (c.a == 255 && FillOnto(r, c)) return true;
        SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(renderer_, &r);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return true;
    }
    const SDL_Color tint = ToColor(quad.tint);
    const std::uint32_t rgba =
        (static_cast<std::uint32_t>(tint.r) << 24) | (tint.g << 16) | (tint.b << 8) | tint.a;
    const glm::ivec4 source = SourceRect(quad);
    SDL_Rect pixels = PixelRect(*placement);
    const glm::ivec2 size =
        placement->axisAligned ? glm::ivec2(pixels.w, pixels.h) : glm::ivec2(glm::round(placement->size));
    const SdlQuadCache::ReadyPixels* readyPixels = nullptr;
    const bool opaque = facts && facts->opaque && tint.a == 255;
    if (software_ && DrawDecoded(quad, *facts, source, size, rgba)) return true;
    const bool turnHere = software_ && !placement->axisAligned;
    // SDL blends every pixel, clear or opaque; an unturned picture with clear parts is blended here,
    // and an opaque one shown at its own size copied row by row (faster than SDL's blit).
    const bool blendHere = software_ && placement->axisAligned && !placement->mirrored &&
                           (!opaque || SdlQuadCache::CopiedDirectly(*quad.texture, source, size, rgba));
    SDL_Texture* ready =
        quads_.Get(quad.texture, textures_, source, size, rgba, turnHere || blendHere ? &readyPixels : nullptr,
                   opaque && placement->axisAligned, ahead_);
    if (ahead_) {
        aheadUnfinished_ = aheadUnfinished_ || (ready && (turnHere || blendHere) && !readyPixels);
        return true;
    }
    SetClip(quad.clip);  // after Get: making a ready quad resets the clip
    if (ready && readyPixels && turnHere &&
        DrawTurned(readyPixels->pixels, readyPixels->cover, size, placement->centre, placement->degrees,
                   placement->mirrored))
        return true;
    if (ready && readyPixels && blendHere &&
        DrawBlended(opaque ? ScreenToCopyOnto() : ScreenToBlendOnto(), readyPixels->pixels,
                    opaque ? nullptr : &readyPixels->cover,
                    size.x, {0, 0}, pixels))
        return true;
    const SDL_RendererFlip flip = placement->mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    SDL_Texture* drawn = ready ? ready : textures_.Get(quad.texture);
    if (!drawn) return true;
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

SDL_Surface* SdlDrawListRenderer::Screen() {
    if (SDL_GetRenderTarget(renderer_)) return nullptr;
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    return window ? SDL_GetWindowSurface(window) : surface_;
}

SDL_Surface* SdlDrawListRenderer::ScreenToBlendOnto() {
    SDL_Surface* screen = Screen();
    if (!screen || screen->format->BytesPerPixel != 4) return nullptr;
    int bpp = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    if (!SDL_PixelFormatEnumToMasks(quads_.format(), &bpp, &r, &g, &b, &a) || a != 0xff000000u)
        return nullptr;
    const SDL_PixelFormat& f = *screen->format;
    return f.Rmask == r && f.Gmask == g && f.Bmask == b ? screen : nullptr;
}

SDL_Surface* SdlDrawListRenderer::ScreenToCopyOnto() {
    SDL_Surface* screen = Screen();
    return screen && screen->format->format == quads_.plainFormat() && screen->format->BytesPerPixel == 4
               ? screen
               : nullptr;
}

template <typename Paint>
bool SdlDrawListRenderer::DrawOnScreen(SDL_Surface* screen, const SDL_Rect& at, Paint draw) {
    SDL_Rect clip{}, cut{};
    SDL_RenderGetClipRect(renderer_, &clip);
    const SDL_Rect whole{0, 0, screen->w, screen->h};
    if (!SDL_IntersectRect(&at, &whole, &cut)) return true;
    if (!SDL_RectEmpty(&clip) && !SDL_IntersectRect(&cut, &clip, &cut)) return true;
    SDL_RenderFlush(renderer_);
    if (SDL_LockSurface(screen) != 0) return false;
    const int pitch = screen->pitch / 4;
    auto* pixels = static_cast<std::uint32_t*>(screen->pixels);
    auto part = [&](int x0, int y0, int x1, int y1) {
        draw(pixels + static_cast<std::ptrdiff_t>(y0) * pitch + x0, pitch,
             SDL_Rect{x0, y0, x1 - x0, y1 - y0});
    };
    if (hidden_.empty() || screen->w != width_ || screen->h != height_) {
        part(cut.x, cut.y, cut.x + cut.w, cut.y + cut.h);
    } else {
        // Row of cells by row of cells, the runs of cells no later picture covers.
        constexpr int kShift = SdlDamageCells::kShift;
        const int columns = (width_ + SdlDamageCells::kCell - 1) >> kShift;
        for (int y = cut.y; y < cut.y + cut.h;) {
            const int row = y >> kShift, y1 = std::min(cut.y + cut.h, (row + 1) << kShift);
            const int* cells = hidden_.data() + static_cast<std::ptrdiff_t>(row) * columns;
            for (int x = cut.x; x < cut.x + cut.w;) {
                auto shown = [&](int px) { return cells[px >> kShift] <= drawing_; };
                const bool drawn = shown(x);
                int end = std::min(cut.x + cut.w, ((x >> kShift) + 1) << kShift);
                while (end < cut.x + cut.w && shown(end) == drawn)
                    end = std::min(cut.x + cut.w, ((end >> kShift) + 1) << kShift);
                if (drawn) part(x, y, end, y1);
                x = end;
            }
            y = y1;
        }
    }
    SDL_UnlockSurface(screen);
    return true;
}

bool SdlDrawListRenderer::FillOnto(const SDL_Rect& r, const SDL_Color& color) {
    SDL_Surface* screen = software_ ? Screen() : nullptr;
    if (!screen || screen->format->BytesPerPixel != 4) return false;
    const std::uint32_t pixel = SDL_MapRGBA(screen->format, color.r, color.g, color.b, color.a);
    return DrawOnScreen(screen, r, [pixel](std::uint32_t* out, int pitch, const SDL_Rect& cut) {
        for (int y = 0; y < cut.h; ++y)
            std::fill_n(out + static_cast<std::ptrdiff_t>(y) * pitch, cut.w, pixel);
    });
}

bool SdlDrawListRenderer::DrawDecoded(const QuadCommand& quad, const SdlTextureCache::Entry& facts,
                                      glm::ivec4 source, glm::ivec2 size, std::uint32_t rgba) {
    const auto placement = PlacementOf(quad, static_cast<float>(height_));
    const Texture2D& t = *quad.texture;
    const bool whole = source == glm::ivec4(0, 0, t.width, t.height);
    // Turned, it is turned whole (the loops take no part of a picture); unturned, not mirrored.
    if (!placement || rgba != 0xffffffffu || size != glm::ivec2(source.z, source.w) || !t.hasPixels() ||
        SdlTextureCache::FormatOf(t) != quads_.format() || source.x < 0 || source.y < 0 ||
        source.x + source.z > t.width || source.y + source.w > t.height ||
        (placement->axisAligned ? placement->mirrored : !whole))
        return false;
    // What is clear is skipped through the cover map; an opaque picture turned has clear corners.
    const bool blended = !facts.opaque || !placement->axisAligned;
    const CoverMap* cover = blended ? SdlTextureCache::Cover(facts) : nullptr;
    if (blended && !cover) return false;
    if (ahead_) return true;
    SetClip(quad.clip);
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(t.pixels.data());
    if (!placement->axisAligned)
        return DrawTurned(pixels, *cover, size, placement->centre, placement->degrees, placement->mirrored);
    return DrawBlended(ScreenToBlendOnto(), pixels, cover, t.width, {source.x, source.y}, PixelRect(*placement));
}

bool SdlDrawListRenderer::DrawBlended(SDL_Surface* screen, const std::uint32_t* source, const CoverMap* cover,
                                      int width, glm::ivec2 origin, const SDL_Rect& at) {
    if (!screen) return false;
    return DrawOnScreen(screen, at, [&](std::uint32_t* out, int pitch, const SDL_Rect& cut) {
        const glm::ivec2 from{origin.x + cut.x - at.x, origin.y + cut.y - at.y};
        if (!cover)
            CopyOnto(source, width, from, {cut.w, cut.h}, out, pitch);
        else
            BlendOnto(source, *cover, width, from, {cut.w, cut.h}, out, pitch);
    });
}

bool SdlDrawListRenderer::DrawTurned(const std::uint32_t* pixels, const CoverMap& cover, glm::ivec2 size,
                                     glm::vec2 centre, double degrees, bool mirrored) {
    TurnedBox box = TurnedBoxOf(centre, glm::vec2(size), degrees, {width_, height_});
    // Turned only where it may be drawn: each pixel is turned on its own, so a part of the box
    // turns to the same pixels as the whole.
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer_, &clip);
    if (!SDL_RectEmpty(&clip)) {
        const int x1 = std::min(box.x + box.width, clip.x + clip.w),
                  y1 = std::min(box.y + box.height, clip.y + clip.h);
        box.x = std::max(box.x, clip.x);
        box.y = std::max(box.y, clip.y);
        box.width = x1 - box.x;
        box.height = y1 - box.y;
    }
    if (box.empty()) return true;
    if (SDL_Surface* screen = ScreenToBlendOnto()) {
        box.width = std::min(box.width, screen->w - box.x);
        box.height = std::min(box.height, screen->h - box.y);
        if (box.empty()) return true;
        SDL_RenderFlush(renderer_);  // what was drawn before lies under it
        if (SDL_LockSurface(screen) != 0) return false;
        const int pitch = screen->pitch / 4;
        auto* at =
            static_cast<std::uint32_t*>(screen->pixels) + static_cast<std::ptrdiff_t>(box.y) * pitch + box.x;
        TurnOnto(pixels, cover, size.x, size.y, degrees, mirrored, centre, box, at, pitch);
        SDL_UnlockSurface(screen);
        return true;
    }
    if (!turnBuffer_ || turnBufferSize_.x < box.width || turnBufferSize_.y < box.height) {
        if (turnBuffer_) SDL_DestroyTexture(turnBuffer_);
        // Room for the picture at any turn, so the buffer is made once.
        const int side = static_cast<int>(std::ceil(std::hypot(size.x, size.y))) + 2;
        turnBufferSize_ =
            glm::max(turnBufferSize_, glm::ivec2(std::max(side, box.width), std::max(side, box.height)));
        turnBuffer_ = SDL_CreateTexture(renderer_, quads_.format(), SDL_TEXTUREACCESS_STREAMING,
                                        turnBufferSize_.x, turnBufferSize_.y);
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
    const auto runs = TurnNearest(pixels, size.x, size.y, degrees, mirrored, centre, box,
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
    // The area itself limits the drawing as well, whether or not the command has a clip.
    SetClip(Intersect(dim.area, dim.clip));
    DrawMesh(TessellateDim(dim), nullptr);
}

// Finds the top left of the text in y-down pixels. An alignment of 0 is left or top, 1 is right or
// bottom: on a screen 100 high, a text 10 high centred in a rectangle from y 10 to 30 starts at
// row 75. Rounding to whole pixels keeps the unscaled copy from being smeared between them.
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
    // Set on every draw, since the cached texture keeps the alpha of whichever command used it
    // last.
    SDL_SetTextureAlphaMod(r->texture, ToByte(text.color.a));
    SDL_RenderCopyF(renderer_, r->texture, nullptr, &dst);
}

}  // namespace engine
