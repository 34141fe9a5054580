#include "engine/backend/sdl/SdlTextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <SDL.h>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

void NoteContents(const Texture2D& texture, SdlTextureCache::Entry& entry) {
    const std::uint8_t* p = texture.pixels.data();
    const std::size_t n = texture.pixels.size() / 4;
    std::memcpy(&entry.color, p, 4);
    entry.opaque = entry.uniform = true;
    for (std::size_t i = 0; i < n && (entry.opaque || entry.uniform); ++i) {
        if (p[i * 4 + 3] != 255) entry.opaque = false;
        if (entry.uniform && std::memcmp(p + i * 4, &entry.color, 4) != 0) entry.uniform = false;
    }
}

}  // namespace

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
    NoteContents(*texture, entry);
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    return entry.texture;
}

const SdlTextureCache::Entry* SdlTextureCache::Find(std::uint64_t id) const {
    const auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : &it->second;
}

float SdlTextureCache::Reach(const Entry& entry) {
    if (entry.reach >= 0.0f) return entry.reach;
    const std::shared_ptr<Texture2D> texture = entry.source.lock();
    if (!texture || entry.opaque) return entry.reach = 1.5f;  // the corners: no saving to look for
    const float hw = 0.5f * static_cast<float>(texture->width),
                hh = 0.5f * static_cast<float>(texture->height);
    const std::uint8_t* p = texture->pixels.data();
    float most = 0.0f;
    for (int y = 0; y < texture->height; ++y) {
        // A pixel's far corner and a pixel more: smooth scaling spreads a pixel up to its
        // neighbours' centres.
        const float dy = (std::abs(static_cast<float>(y) + 0.5f - hh) + 1.5f) / hh;
        const std::uint8_t* row = p + static_cast<std::size_t>(y) * texture->width * 4;
        int first = 0, last = texture->width - 1;
        while (first <= last && row[first * 4 + 3] == 0) ++first;
        while (last >= first && row[last * 4 + 3] == 0) --last;
        for (int x : {first, last}) {
            if (first > last) break;
            const float dx = (std::abs(static_cast<float>(x) + 0.5f - hw) + 1.5f) / hw;
            most = std::max(most, dx * dx + dy * dy);
        }
    }
    return entry.reach = std::sqrt(most);
}

const CoverMap* SdlTextureCache::Cover(const Entry& entry) {
    if (entry.cover) return &*entry.cover;
    const std::shared_ptr<Texture2D> texture = entry.source.lock();
    if (!texture || texture->pixels.size() != static_cast<std::size_t>(texture->width) * texture->height * 4)
        return nullptr;
    // The alpha is the fourth byte in memory, whatever the machine's byte order.
    std::vector<std::uint32_t> alpha(texture->pixels.size() / 4);
    for (std::size_t i = 0; i < alpha.size(); ++i)
        alpha[i] = static_cast<std::uint32_t>(texture->pixels[i * 4 + 3]) << 24;
    entry.cover = CoverOf(alpha.data(), texture->width, texture->height);
    return &*entry.cover;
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
