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
// sampled nearest (the size is already right). Other quads, lines and dims are triangles.
// SetReferenceDrawing(true) draws every quad as triangles instead, the plain path the fast one is
// checked against.
// With a software renderer two more savings: what it draws into keeps the last frame, so a frame
// redraws only the areas that changed (the 16x16-pixel cells a command that differs from the last
// list reached or reaches: an unturned picture's cells that hold a visible pixel, anything else
// its bounds; in a few rectangles, with what lies under and over them, cut to those rectangles,
// leaving out beneath a turned picture the cells it paints opaque),
// and TakeDamage() tells a window which areas to push; a turned picture is turned by SdlTurnedCopy
// straight onto the screen's pixels (or, where their layout differs, into a buffer that is then
// copied), which is several times cheaper than SDL's own turn, and an unturned one with clear parts
// is blended there cell by cell, skipping what is clear; opaque ones are kept ready in the screen's
// own format, and those shown at their own size, converted straight from their pixels, copied onto
// it row by row.
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "engine/backend/sdl/SdlDamageCells.h"
#include "engine/backend/sdl/SdlQuadCache.h"
#include "engine/backend/sdl/SdlTextCache.h"
#include "engine/backend/sdl/SdlTextureCache.h"
#include "engine/core/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_FRect;
struct SDL_Rect;
struct SDL_Surface;
struct SDL_Color;

namespace engine {

struct Mesh;

class SdlDrawListRenderer {
public:
    // `format`: the SDL pixel format, with alpha, kept-ready quads are made in (best the layout of
    // what it draws into, so that a copy converts nothing). `surface`: what a software renderer
    // that belongs to no window draws into.
    explicit SdlDrawListRenderer(SDL_Renderer* renderer, std::uint32_t format = 0,
                                 SDL_Surface* surface = nullptr);
    ~SdlDrawListRenderer();
    SdlDrawListRenderer(const SdlDrawListRenderer&) = delete;
    SdlDrawListRenderer& operator=(const SdlDrawListRenderer&) = delete;

    void Render(const DrawList& list);
    // Notes a picture (a GPU renderer uploads it) ahead of the frame that first draws it.
    void Prepare(const std::shared_ptr<Texture2D>& texture) {
        if (texture) textures_.Note(texture);
    }
    // The renderer's textures were lost (its device reset): they are made again as they are drawn.
    void TexturesLost();

    // Makes ready what drawing `list` needs, ahead of the frame that first draws it: its pictures
    // uploaded, its texts rendered, its quads kept ready at the size and tint they are drawn with,
    // so that frame draws as the frames after it do, only sooner. Draws nothing. False when a
    // quad's pixels are still to be read back, at the next call (a step of its own: a full-screen
    // quad takes milliseconds to scale and as many to read).
    bool PrepareDrawing(const DrawList& list);

    const SdlTextureCache& textures() const { return textures_; }
    const SdlTextCache& texts() const { return texts_; }
    const SdlQuadCache& quads() const { return quads_; }
    void SetReferenceDrawing(bool on) {
        reference_ = on;
        drawn_ = false;
    }

    // A rectangle of screen pixels, y down.
    struct Area {
        int x = 0, y = 0, w = 0, h = 0;
        bool empty() const { return w <= 0 || h <= 0; }
        bool operator==(const Area&) const = default;
    };
    // The areas drawn since the last call (software renderer only; the whole screen after a
    // frame drawn in full), merged into a few rectangles.
    std::vector<Area> TakeDamage();
    // What it draws into lost its pixels (a window resized or exposed): the next frame is drawn
    // in full.
    void Forget() { drawn_ = false; }

private:
    void Draw(const QuadCommand& quad);
    // Draws a rectangular quad as a fill or a copy; false when it is not one. While ahead_, only
    // makes ready what that drawing takes.
    bool DrawAsCopy(const QuadCommand& quad);
    void Draw(const TextCommand& text);
    void Draw(const LineCommand& line);
    void Draw(const DimCommand& dim);
    void DrawMesh(const Mesh& mesh, const std::shared_ptr<Texture2D>& texture);
    void SetClip(const std::optional<Rect>& clip);
    // Screen pixels a command may touch, y up; empty when nothing.
    struct Bounds {
        float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
        Bounds Cut(const Bounds& o) const {
            return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
        }
        bool Meets(const Bounds& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };
    Bounds BoundsOf(const DrawCommand& command);
    SDL_FRect TextPlacement(const TextCommand& text, const SdlTextCache::Rendered& r) const;
    void Clear(const DrawList& list);
    // Draws, where something changed since the last list, what lies there; false when the whole
    // screen is to be drawn instead.
    bool DrawDamaged(const DrawList& list);
    Area AreaOf(const Bounds& b) const;
    // Marks in changed_ the cells the command may put a pixel in: an unturned picture's cells
    // that hold a visible pixel, anything else its bounds.
    void MarkChanged(const DrawCommand& command);
    // Two commands that differ yet put the same pixels in the same place (a picture moved by less
    // than the rounding of its edges), or a turned picture whose visible pixels all moved by less
    // than half a pixel, which is left on screen as it was drawn.
    enum class Sameness { kDiffers, kSamePixels, kLooksSame };
    Sameness SameOnScreen(const DrawCommand& a, const DrawCommand& b) const;
    // The command puts an opaque pixel on every pixel of `a` (so clearing it first is no use).
    bool Hides(const DrawCommand& command, const Area& a);
    // Draws pixels (`size`, rows packed, with their cover map) turned; false when SDL cannot give
    // the buffer.
    bool DrawTurned(const std::uint32_t* pixels, const CoverMap& cover, glm::ivec2 size, glm::vec2 centre,
                    double degrees, bool mirrored);
    // A picture shown at its own size untinted, drawn (software renderer) straight from its decoded
    // pixels, turned, blended or copied: no second copy of it is made. False when it is not such a
    // quad or its pixels are not in the order the loops read. While ahead_, only notes its cover.
    bool DrawDecoded(const QuadCommand& quad, const SdlTextureCache::Entry& facts, glm::ivec4 source,
                     glm::ivec2 size, std::uint32_t rgba);
    // Blends pixels (`width` a row, from `origin`) unturned onto `screen` at `at`, skipping what
    // `cover` says is clear, or copies them without a cover (opaque, in the screen's layout); false
    // when there is no screen to draw onto.
    bool DrawBlended(SDL_Surface* screen, const std::uint32_t* source, const CoverMap* cover, int width,
                     glm::ivec2 origin, const SDL_Rect& at);
    // Marks in hidden_ the cells of `areas` every pixel of which a picture paints opaque, with the
    // last such picture: what lies under it there is not drawn (`where`: each command's area).
    void MarkHidden(const std::vector<const DrawCommand*>& shown, const std::vector<Area>& where,
                    const std::vector<Area>& areas);
    // Calls draw(pixels, pitch in pixels, cut) with the screen's pixels of `at` cut to the screen
    // and the clip, once what SDL was asked to draw before lies under them, in pieces that leave
    // out the cells a later picture hides; false when the screen cannot be locked.
    template <typename Paint>
    bool DrawOnScreen(SDL_Surface* screen, const SDL_Rect& at, Paint draw);
    // Fills `r` (cut to the clip) on the screen's pixels with an opaque colour; false when it cannot.
    // SDL's fill writes past the cache, so the pictures blended there next read it back from memory.
    bool FillOnto(const SDL_Rect& r, const SDL_Color& color);
    // What a software renderer draws into, when it draws into no texture.
    SDL_Surface* Screen();
    // The screen's pixels, when a picture can be blended straight onto them.
    SDL_Surface* ScreenToBlendOnto();
    // The screen's own pixels when opaque ready quads are in its format, so that they can be copied
    // onto it.
    SDL_Surface* ScreenToCopyOnto();

    SDL_Renderer* renderer_;
    SDL_Surface* surface_ = nullptr;
    SdlTextureCache textures_;
    SdlTextCache texts_;
    SdlQuadCache quads_;
    bool reference_ = false;
    bool software_ = false;
    bool ahead_ = false;            // in PrepareDrawing
    bool aheadUnfinished_ = false;  // a quad made ready there still lacks its pixels
    int width_ = 0;
    int height_ = 0;
    DrawList last_;               // the list drawn last, as it is on screen
    bool drawn_ = false;          // the target holds last_ drawn
    std::optional<Area> damage_;  // the area being redrawn: every drawing is cut to it
    SdlDamageCells changed_;      // where this frame differs from the last
    SdlDamageCells pending_;      // drawn and not yet taken
    // The commands of this list left on screen as last_ has them (Sameness::kLooksSame).
    std::vector<std::size_t> kept_;
    // While damage is drawn: for each screen cell the last command that paints it opaque (-1: none;
    // empty: no cell), and the command being drawn (-1: the clear colour).
    std::vector<int> hidden_;
    int drawing_ = -1;
    SDL_Texture* turnBuffer_ = nullptr;
    glm::ivec2 turnBufferSize_{0, 0};
    std::vector<SDL_Vertex> vertices_;  // reused from command to command
};

}  // namespace engine
