/*
 * Decides once per picture whether and how it can be drawn, and manages the SDL texture behind it.
 * Note makes the entry and examines the pixels, Get adds a texture through Upload when there is
 * none, and DropUnused counts frames and frees what has expired. Entries hold their asset weakly,
 * so the cache does not keep it alive. On a GPU renderer the decoded pixels are released after
 * upload, so whatever needs them has to come first or have them decoded again.
 */
#include "engine/backend/sdl/SdlTextureCache.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include <SDL.h>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// A software renderer's SDL texture, unused for this many frames, is freed: a picture drawn by
// SDL frame after frame (a pop, a fade) keeps it, one made ready once gives it back at once.
constexpr int kKeepUploadFrames = 2;

// Reads the first pixel before looping, so there must be at least one; Note checks hasPixels
// first. The loop ends early once both flags are false. A picture all in one half-transparent red
// is uniform but not opaque.
void NoteContents(const Texture2D& texture, SdlTextureCache::Entry& entry) {
    const std::uint8_t* p = texture.pixels.data();
    const std::size_t n = texture.pixels.size() / 4;
    std::memcpy(&entry.color, p, 4);
    entry.opaque = entry.uniform = true;
    for (std::size_t i = 0; i < n && (entry.opaque || entry.uniform); ++i) {
        if (p[i * 4 + 3] != 255) entry.opaque = false;
        if (entry.uniform && std::memcmp(p + i * 4, &entry.color, 4) != 0) entry.uniform = false;
    }
    // The colour was copied in the picture's own order, and Entry::color is RGBA: bytes 10, 20,
    // 30, 255 of a BGRA picture become 30, 20, 10, 255.
    if (texture.bgra) {
        auto* c = reinterpret_cast<std::uint8_t*>(&entry.color);
        std::swap(c[0], c[2]);
    }
}

}  // namespace

SdlTextureCache::~SdlTextureCache() {
    for (auto& [id, entry] : entries_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
}

std::uint32_t SdlTextureCache::FormatOf(const Texture2D& texture) {
    return texture.bgra ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32;
}

const SdlTextureCache::Entry* SdlTextureCache::Note(const std::shared_ptr<Texture2D>& texture) {
    if (!texture) return nullptr;
    if (auto it = entries_.find(texture->id); it != entries_.end())
        return it->second.drawable ? &it->second : nullptr;
    // Made before the checks, with drawable still false, so a picture that fails them is found by
    // the lookup above next time and neither examined nor logged again.
    Entry& entry = entries_[texture->id];
    entry.source = texture;
    // Released by another renderer's upload: decoded again for this one.
    if (!texture->hasPixels() && !texture->encoded.empty()) texture->DecodeAgain();
    if (!texture->hasPixels()) {
        Log::Error("Texture '", texture->name, "': ", texture->width, "x", texture->height, " with ",
                   texture->pixels.size(), " bytes of pixels cannot be drawn");
        return nullptr;
    }
    // Comes before NoteContents, which has to see the pixels and the bgra flag in their final
    // order. The change is made to the shared asset, not to a copy.
    if (software_ && order_ != 0 && FormatOf(*texture) != order_) texture->SwapRedAndBlue();
    NoteContents(*texture, entry);
    entry.drawable = true;
    // A GPU renderer uploads at once, after the contents were noted, because the pixels may be
    // gone from here on. A software renderer waits until Get asks for a texture.
    if (!software_) {
        if (!Upload(*texture, entry)) return nullptr;
        texture->ReleasePixels();
    }
    return &entry;
}

SDL_Texture* SdlTextureCache::Get(const std::shared_ptr<Texture2D>& texture) {
    if (!Note(texture)) return nullptr;
    // Note has succeeded, so the entry exists and this lookup adds none. The stamp is what keeps a
    // software renderer's texture from being freed in DropUnused.
    Entry& entry = entries_[texture->id];
    entry.lastUsedFrame = frame_;
    if (entry.texture) return entry.texture;
    // Lost, or a software renderer's drawing from SDL again.
    if (!texture->hasPixels() && !texture->DecodeAgain()) {
        // With drawable false, later calls stop at Note, so a picture that cannot be decoded is
        // not tried every frame.
        entry.drawable = false;
        return nullptr;
    }
    SDL_Texture* made = Upload(*texture, entry);
    if (made && !software_) texture->ReleasePixels();
    return made;
}

SDL_Texture* SdlTextureCache::Upload(Texture2D& texture, Entry& entry) {
    // Always RGBA: SDL scales and tints a picture by the same arithmetic whatever order it is kept in
    // here, so what is drawn does not depend on it.
    entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                      texture.bgra ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                      texture.width, texture.height);
    void* into = nullptr;
    int pitch = 0;
    // Each step runs only if the one before succeeded. RGBA pixels are handed over as they are;
    // BGRA pixels are converted straight into the locked streaming texture, which saves a
    // temporary copy.
    const bool made =
        entry.texture &&
        (!texture.bgra ? SDL_UpdateTexture(entry.texture, nullptr, texture.pixels.data(), texture.width * 4) == 0
                       : SDL_LockTexture(entry.texture, nullptr, &into, &pitch) == 0 &&
                             SDL_ConvertPixels(texture.width, texture.height, SDL_PIXELFORMAT_BGRA32,
                                               texture.pixels.data(), texture.width * 4, SDL_PIXELFORMAT_RGBA32,
                                               into, pitch) == 0);
    // `into` is set only by a successful lock, so the texture is unlocked even when the conversion
    // failed, and before it is destroyed below.
    if (into) SDL_UnlockTexture(entry.texture);
    if (!made) {
        Log::Error("Texture '", texture.name, "': SDL cannot make it (", SDL_GetError(), ")");
        if (entry.texture) SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
        entry.drawable = false;
        return nullptr;
    }
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    entry.lastUsedFrame = frame_;
    return entry.texture;
}

// Gives null both for an unknown picture and for one that failed. It only looks: nothing is
// uploaded and no stamp is refreshed.
const SdlTextureCache::Entry* SdlTextureCache::Find(std::uint64_t id) const {
    const auto it = entries_.find(id);
    return it == entries_.end() || !it->second.drawable ? nullptr : &it->second;
}

float SdlTextureCache::Reach(const Entry& entry) {
    if (entry.reach >= 0.0f) return entry.reach;
    const std::shared_ptr<Texture2D> texture = entry.source.lock();
    // The corners: no saving to look for, or nothing to look at.
    if (!texture || entry.opaque || !texture->hasPixels()) return entry.reach = 1.5f;
    const float hw = 0.5f * static_cast<float>(texture->width),
                hh = 0.5f * static_cast<float>(texture->height);
    const std::uint8_t* p = texture->pixels.data();
    float most = 0.0f;
    for (int y = 0; y < texture->height; ++y) {
        // A pixel's far corner and a pixel more: smooth scaling spreads a pixel up to its
        // neighbours' centres.
        const float dy = (std::abs(static_cast<float>(y) + 0.5f - hh) + 1.5f) / hh;
        const std::uint8_t* row = p + static_cast<std::size_t>(y) * texture->width * 4;
        // Within a row the pixel farthest from the centre is at one of the two visible ends, so
        // only those are measured. In an empty row `first` passes `last` and the row adds nothing;
        // a wholly transparent picture reaches 0.
        int first = 0, last = texture->width - 1;
        while (first <= last && row[first * 4 + 3] == 0) ++first;
        while (last >= first && row[last * 4 + 3] == 0) --last;
        for (int x : {first, last}) {
            if (first > last) break;
            // In a 100x100 picture whose only visible pixel is (50, 50), dx and dy are (0.5 + 1.5)
            // / 50 = 0.04, and the reach is about 0.057.
            const float dx = (std::abs(static_cast<float>(x) + 0.5f - hw) + 1.5f) / hw;
            most = std::max(most, dx * dx + dy * dy);
        }
    }
    return entry.reach = std::sqrt(most);
}

const CoverMap* SdlTextureCache::Cover(const Entry& entry) {
    if (entry.cover) return &*entry.cover;
    const std::shared_ptr<Texture2D> texture = entry.source.lock();
    // Unlike in Reach, missing pixels are not remembered: a later call can still make the map once
    // they are decoded again.
    if (!texture || !texture->hasPixels()) return nullptr;
    if constexpr (std::endian::native == std::endian::little) {
        // The alpha, the fourth byte in memory, is the top byte of each pixel read as 32 bits.
        entry.cover =
            CoverOf(reinterpret_cast<const std::uint32_t*>(texture->pixels.data()), texture->width, texture->height);
    } else {
        std::vector<std::uint32_t> alpha(texture->pixels.size() / 4);
        // Puts alpha in the top byte, where CoverOf gets it on a little-endian machine too: 200
        // becomes 0xC8000000. The colour bytes stay 0.
        for (std::size_t i = 0; i < alpha.size(); ++i)
            alpha[i] = static_cast<std::uint32_t>(texture->pixels[i * 4 + 3]) << 24;
        entry.cover = CoverOf(alpha.data(), texture->width, texture->height);
    }
    return &*entry.cover;
}

// Only the texture goes; the entry keeps what was noted, and Get can make the texture again from
// the asset.
void SdlTextureCache::Release(const Texture2D& texture) {
    const auto it = entries_.find(texture.id);
    if (!software_ || it == entries_.end() || !it->second.texture) return;
    SDL_DestroyTexture(it->second.texture);
    it->second.texture = nullptr;
}

// The entries stay drawable, so the next Get finds no texture, decodes the pixels if they were
// released and uploads again.
void SdlTextureCache::Lost() {
    for (auto& [id, entry] : entries_)
        if (entry.texture) {
            SDL_DestroyTexture(entry.texture);
            entry.texture = nullptr;
        }
}

std::size_t SdlTextureCache::uploaded() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e.second.texture != nullptr; }));
}

void SdlTextureCache::DropUnused() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& entry = it->second;
        // Checked first, and for failed pictures too, so an entry goes once its asset is gone.
        // This ends the life of pointers that Note or Find gave out for it.
        if (entry.source.expired()) {
            if (entry.texture) SDL_DestroyTexture(entry.texture);
            it = entries_.erase(it);
            continue;
        }
        // A texture last used at frame 10 is kept at 11 and 12 and freed when the count reaches
        // 13. A GPU renderer's texture stays as long as its asset, since remaking it means
        // decoding again.
        if (software_ && entry.texture && frame_ - entry.lastUsedFrame > kKeepUploadFrames) {
            SDL_DestroyTexture(entry.texture);
            entry.texture = nullptr;
        }
        ++it;
    }
}

}  // namespace engine
