#include "engine/backend/sdl/SdlTextureCache.h"

#include <SDL.h>

#include "engine/assets/Asset.h"
#include "engine/core/Log.h"

namespace engine {

SdlTextureCache::~SdlTextureCache() {
    for (auto& [id, entry] : entries_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* SdlTextureCache::Get(const std::shared_ptr<Texture2D>& texture) {
    if (!texture) return nullptr;
    if (auto it = entries_.find(texture->id); it != entries_.end()) return it->second.texture;
    Entry& entry = entries_[texture->id];
    entry.source = texture;
    const std::size_t expected = static_cast<std::size_t>(texture->width) * texture->height * 4;
    if (texture->width <= 0 || texture->height <= 0 || texture->pixels.size() != expected) {
        Log::Error("Texture '", texture->name, "': ", texture->width, "x", texture->height, " with ",
                   texture->pixels.size(), " bytes of pixels cannot be drawn");
        return nullptr;
    }
    entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                      texture->width, texture->height);
    if (!entry.texture) {
        Log::Error("Texture '", texture->name, "': SDL cannot make it (", SDL_GetError(), ")");
        return nullptr;
    }
    SDL_UpdateTexture(entry.texture, nullptr, texture->pixels.data(), texture->width * 4);
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    return entry.texture;
}

void SdlTextureCache::DropUnused() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
