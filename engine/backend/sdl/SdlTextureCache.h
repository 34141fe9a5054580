// SdlTextureCache: the SDL textures of the Texture2D assets a renderer has drawn, uploaded on
// first use and keyed by Texture2D::id; a texture whose asset is gone is freed by DropUnused().
// The upload also notes whether every pixel is opaque (drawn without blending) or all pixels are
// one colour (drawn as a filled rectangle), and on demand how far from its centre its visible pixels
// reach (what a turned picture can cover) and which of its 16x16-pixel cells hold a visible pixel
// (what any quad drawing it can change).
//
//   SDL_Texture* t = cache.Get(sprite->texture);   // null (and one error log) if SDL refuses it
//   if (const auto* e = cache.Find(sprite->texture->id); e && e->opaque) ...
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
    explicit SdlTextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SdlTextureCache();
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    struct Entry {
        std::weak_ptr<Texture2D> source;
        SDL_Texture* texture = nullptr;  // null: the upload failed, do not retry every frame
        bool opaque = false;             // every alpha is 255
        bool uniform = false;            // every pixel is `color`
        std::uint32_t color = 0;         // RGBA bytes in memory order, when uniform
        // How far from the centre its visible pixels reach, as a fraction of the half width and
        // half height (an ellipse; 1 touches the edges' middles, sqrt 2 the corners); below 0
        // until Reach asks.
        mutable float reach = -1.0f;
        mutable std::optional<CoverMap> cover;  // until Cover asks
    };

    SDL_Texture* Get(const std::shared_ptr<Texture2D>& texture);
    // The entry of an uploaded texture, null before its first Get.
    const Entry* Find(std::uint64_t id) const;
    // Entry::reach, worked out on first asking (one pass over the pixels).
    static float Reach(const Entry& entry);
    // Entry::cover, made on first asking; null when the pixels are gone.
    static const CoverMap* Cover(const Entry& entry);
    void DropUnused();
    std::size_t size() const { return entries_.size(); }

private:
    SDL_Renderer* renderer_;
    std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace engine
