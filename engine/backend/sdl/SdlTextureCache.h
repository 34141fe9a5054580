// SdlTextureCache: what a renderer knows of the Texture2D assets it draws, keyed by Texture2D::id,
// and their SDL textures; an entry whose asset is gone is freed by DropUnused().
// Noting a picture checks its pixels and notes whether every pixel is opaque (drawn without
// blending) or all pixels are one colour (drawn as a filled rectangle), and on demand how far from
// its centre its visible pixels reach (what a turned picture can cover) and which of its
// 16x16-pixel cells hold a visible pixel (what any quad drawing it can change).
// One copy of each picture: a software renderer draws from the decoded pixels (put once in its
// screen's byte order, see Texture2D::bgra), so it keeps no SDL texture per picture: one is made
// only while SDL itself draws from it (scaled, tinted, as triangles) and freed a couple of frames
// after its last such use. A GPU renderer keeps one SDL texture per picture and lets the decoded
// pixels go once uploaded; when its textures are lost (Lost) they are decoded and uploaded again.
//
//   const SdlTextureCache::Entry* e = cache.Note(sprite->texture);  // null: cannot be drawn
//   SDL_Texture* t = cache.Get(sprite->texture);   // null (and one error log) if SDL refuses it
//   cache.DropUnused();                             // once a frame
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "engine/backend/sdl/SdlTurnedCopy.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture2D;

class SdlTextureCache {
public:
    // `software`: the renderer draws on the CPU (see above). `order`: the SDL pixel format (RGBA32
    // or BGRA32) a software renderer's own loops read pictures in; 0 leaves them as decoded.
    SdlTextureCache(SDL_Renderer* renderer, bool software, std::uint32_t order = 0)
        : renderer_(renderer), software_(software), order_(order) {}
    ~SdlTextureCache();
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    struct Entry {
        std::weak_ptr<Texture2D> source;
        SDL_Texture* texture = nullptr;  // software: only while SDL draws from it
        bool drawable = false;           // false: the pixels or the upload failed, not retried
        bool opaque = false;             // every alpha is 255
        bool uniform = false;            // every pixel is `color`
        std::uint32_t color = 0;         // RGBA bytes in memory order, when uniform
        int lastUsedFrame = 0;           // of `texture`
        // How far from the centre its visible pixels reach, as a fraction of the half width and
        // half height (an ellipse; 1 touches the edges' middles, sqrt 2 the corners); below 0
        // until Reach asks.
        mutable float reach = -1.0f;
        mutable std::optional<CoverMap> cover;  // until Cover asks
    };

    // The entry of a picture, noted on first asking (a GPU renderer uploads it then); null when it
    // cannot be drawn (logged once).
    const Entry* Note(const std::shared_ptr<Texture2D>& texture);
    // Its SDL texture, made if there is none; null when it cannot be drawn.
    SDL_Texture* Get(const std::shared_ptr<Texture2D>& texture);
    // The entry of a noted picture, null before.
    const Entry* Find(std::uint64_t id) const;
    // The SDL pixel format `texture`'s pixels are in.
    static std::uint32_t FormatOf(const Texture2D& texture);
    // Entry::reach, worked out on first asking (one pass over the pixels; 1.5, the corners, when
    // the pixels are gone).
    static float Reach(const Entry& entry);
    // Entry::cover, made on first asking; null when the pixels are gone.
    static const CoverMap* Cover(const Entry& entry);
    // A software renderer's SDL texture of `texture`, let go now (a quad was made ready from it, which
    // is drawn instead); made again if SDL draws from it once more. A GPU renderer keeps its own.
    void Release(const Texture2D& texture);
    // The renderer lost its textures (its device was reset): each is made again on its next use.
    void Lost();
    void DropUnused();
    std::size_t size() const { return entries_.size(); }
    // SDL textures held now.
    std::size_t uploaded() const;

private:
    SDL_Texture* Upload(Texture2D& texture, Entry& entry);

    SDL_Renderer* renderer_;
    bool software_;
    std::uint32_t order_;
    int frame_ = 0;
    std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace engine
