// SdlQuadCache: textured quads kept ready at the size and tint they are drawn with, so a picture
// shown scaled and tinted frame after frame is scaled and tinted once and then only copied.
// Keyed by texture, source region, pixel size and tint, alpha included: SDL's software copy with
// an alpha factor is many times slower than one without. A key is made ready only when it was
// also asked for in the frame before, so a quad whose size or tint changes every frame (a pop, a
// pulse, a fade) never fills the cache and is drawn directly.
// Entries unused for a while or whose texture is gone are freed, as the text cache does. A ready
// quad's pixels can be asked for, with a coarse map of where they are visible, for drawing it
// without SDL (turned, or blended skipping what is clear): the quad is then read back once into a
// streaming texture, whose pixels a software renderer keeps in memory as they are. The picture's
// SDL texture is asked of the texture cache only when a quad is made ready from it.
//
//   SdlQuadCache quads(renderer, SDL_PIXELFORMAT_ARGB8888);
//   if (SDL_Texture* t = quads.Get(texture, textureCache, source, {w, h}, rgba)) SDL_RenderCopy(...);
//   quads.EndFrame();
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/backend/sdl/SdlTextureCache.h"
#include "engine/backend/sdl/SdlTurnedCopy.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture2D;

class SdlQuadCache {
public:
    // `format`: an SDL pixel format with alpha, best in the render target's layout; `plainFormat`
    // (0: `format`): the format of quads only ever copied opaque, best the render target's own, so
    // that a copy is a plain copy of memory.
    SdlQuadCache(SDL_Renderer* renderer, std::uint32_t format, std::uint32_t plainFormat = 0);
    ~SdlQuadCache();
    SdlQuadCache(const SdlQuadCache&) = delete;
    SdlQuadCache& operator=(const SdlQuadCache&) = delete;

    struct ReadyPixels {
        const std::uint32_t* pixels = nullptr;  // in the quad's format, rows packed
        CoverMap cover;
    };

    // The ready texture of `source` (texture pixels) of `texture` at `size` pixels tinted by
    // `rgba`; null when it is not (yet) worth keeping or SDL cannot make it. Changes the render
    // target for a moment: the caller sets its clip again afterwards. With `pixels`, also the ready
    // quad's pixels (read back from SDL once). `plain`: the quad is opaque and only copied unturned;
    // it has pixels (in the plain format) only where it is shown at its source's own size untinted
    // (CopiedDirectly), made straight from the source's pixels. `ahead`: made ready now, though not
    // asked for before (ahead of the frame that first draws it); its pixels are then read back at
    // the next call, so that no one call pays for both.
    SDL_Texture* Get(const std::shared_ptr<Texture2D>& texture, SdlTextureCache& textures, glm::ivec4 source,
                     glm::ivec2 size, std::uint32_t rgba, const ReadyPixels** pixels = nullptr,
                     bool plain = false, bool ahead = false);
    // Whether an opaque quad of `source` shown at `size` tinted by `rgba` is made ready with its
    // pixels by converting the source's own (the same size, untinted): no drawing and no read-back.
    static bool CopiedDirectly(const Texture2D& texture, glm::ivec4 source, glm::ivec2 size, std::uint32_t rgba);
    void EndFrame();
    // Frees every ready quad (the renderer lost its textures): each is made again when asked.
    void Clear();
    std::size_t size() const { return entries_.size(); }
    std::uint32_t format() const { return format_; }
    std::uint32_t plainFormat() const { return plainFormat_; }

private:
    using Key = std::tuple<std::uint64_t, int, int, int, int, int, int, std::uint32_t, bool>;
    struct Entry {
        std::weak_ptr<Texture2D> source;
        SDL_Texture* texture = nullptr;
        int lastUsedFrame = 0;
        bool failed = false;  // its pixels could not be had
        ReadyPixels ready;    // no pixels until asked for
    };
    const ReadyPixels* PixelsOf(Entry& entry, glm::ivec2 size);
    // A streaming texture in the plain format holding `source`'s pixels converted; its pixels
    // into `ready`.
    SDL_Texture* MakeDirect(const Texture2D& texture, glm::ivec4 source, ReadyPixels& ready);
    SDL_Texture* Make(SDL_Texture* uploaded, glm::ivec4 source, glm::ivec2 size, std::uint32_t rgba,
                      std::uint32_t format);

    SDL_Renderer* renderer_;
    std::uint32_t format_;
    std::uint32_t plainFormat_;
    std::map<Key, Entry> entries_;
    std::set<Key> askedBefore_;  // keys asked for in the previous frame
    std::set<Key> askedNow_;
    int frame_ = 0;
};

}  // namespace engine
