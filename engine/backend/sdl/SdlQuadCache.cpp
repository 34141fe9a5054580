/*
 * Holds finished quads as SDL textures in a map that owns them. Get answers a hit from the map,
 * and a miss becomes an entry only when the key was also missed in the previous frame, or at once
 * with `ahead`. New quads come from MakeDirect, which converts source pixels, or from Make, which
 * renders the uploaded picture into a target texture whose pixels PixelsOf can read back later.
 * EndFrame belongs after each frame's Get calls, since it moves the asked-for keys on a frame and
 * ages the entries.
 */
#include "engine/backend/sdl/SdlQuadCache.h"

#include <cstring>

#include <SDL.h>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Quads not drawn for this many frames are freed (a window closed, a picture resized).
constexpr int kKeepFrames = 120;
// Larger than any screen the game is shown on; a bigger quad is drawn directly.
constexpr int kMaxSide = 4096;
}  // namespace

SdlQuadCache::SdlQuadCache(SDL_Renderer* renderer, std::uint32_t format, std::uint32_t plainFormat)
    : renderer_(renderer), format_(format), plainFormat_(plainFormat != 0 ? plainFormat : format) {}

// The renderer has to outlive the cache: SDL_DestroyRenderer frees the renderer's textures itself,
// and these pointers would then dangle.
SdlQuadCache::~SdlQuadCache() {
    for (auto& [key, entry] : entries_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
}

// Several null returns leave *pixels unwritten, so it must start out null. The pointer it receives
// leads into a map entry, which other insertions do not move; it ends when EndFrame or Clear drops
// that entry. When Make fails, the entry stays with a null texture, and later calls hit it without
// trying or logging again.
SDL_Texture* SdlQuadCache::Get(const std::shared_ptr<Texture2D>& texture, SdlTextureCache& textures,
                               glm::ivec4 source, glm::ivec2 size, std::uint32_t rgba,
                               const ReadyPixels** pixels, bool plain, bool ahead) {
    if (!texture || size.x <= 0 || size.y <= 0 || size.x > kMaxSide || size.y > kMaxSide)
        return nullptr;
    // A plain quad's pixels come only from its source, never read back (a full-screen read-back
    // costs more than a frame).
    if (plain && pixels && !CopiedDirectly(*texture, source, size, rgba)) pixels = nullptr;
    // `plain` is part of the key because the same quad can be held in both formats, and a texture
    // in one cannot stand in for the other.
    const Key key{texture->id, source.x, source.y, source.z, source.w, size.x, size.y, rgba, plain};
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsedFrame = frame_;
        // A plain entry is never read back: one made without pixels reports null pixels for as
        // long as it lives.
        if (pixels) *pixels = plain ? (it->second.ready.pixels ? &it->second.ready : nullptr)
                                    : PixelsOf(it->second, size);
        // Read only after PixelsOf, which may have destroyed the texture the entry held and put
        // another in its place.
        return it->second.texture;
    }
    // A quad first asked for in frame 10 is noted here and gets null; in frame 11 its key is in
    // askedBefore_ and it is made. One that grows from 100 to 102 to 104 pixels wide has a new key
    // each time and stays out. Hits return earlier and are not noted.
    askedNow_.insert(key);
    if (!ahead && !askedBefore_.count(key)) return nullptr;
    Entry& entry = entries_[key] = {texture, nullptr, frame_, false, {}};
    // `pixels` is still set for a plain quad only if CopiedDirectly accepted it above, so
    // MakeDirect can rely on its bounds and no upload is needed.
    if (plain && pixels) {
        entry.texture = MakeDirect(*texture, source, entry.ready);
        *pixels = entry.ready.pixels ? &entry.ready : nullptr;
        return entry.texture;
    }
    SDL_Texture* uploaded = textures.Get(texture);
    if (!uploaded) return nullptr;
    entry.texture = Make(uploaded, source, size, rgba, plain ? plainFormat_ : format_);
    if (entry.texture) textures.Release(*texture);  // the ready quad is drawn from now on
    if (pixels && !ahead) *pixels = PixelsOf(entry, size);
    return entry.texture;
}

// The bounds test also protects MakeDirect, which reads the region straight from the picture's
// memory. A 64x64 region shown at 64x64 with tint 0xffffffff qualifies; shown 65 wide it would
// need resampling and does not.
bool SdlQuadCache::CopiedDirectly(const Texture2D& texture, glm::ivec4 source, glm::ivec2 size,
                                  std::uint32_t rgba) {
    return rgba == 0xffffffffu && size.x == source.z && size.y == source.w && source.x >= 0 && source.y >= 0 &&
           source.x + source.z <= texture.width && source.y + source.w <= texture.height && texture.hasPixels();
}

SDL_Texture* SdlQuadCache::MakeDirect(const Texture2D& texture, glm::ivec4 source, ReadyPixels& ready) {
    SDL_Texture* made =
        SDL_CreateTexture(renderer_, plainFormat_, SDL_TEXTUREACCESS_STREAMING, source.z, source.w);
    void* pixels = nullptr;
    int pitch = 0;
    // ReadyPixels promises packed rows, so a padded pitch is refused: a row of 100 pixels must
    // take exactly 400 bytes.
    if (!made || SDL_LockTexture(made, nullptr, &pixels, &pitch) != 0 || pitch != source.z * 4) {
        Log::Warning("A ", source.z, "x", source.w, " picture cannot be kept ready (", SDL_GetError(), ")");
        if (made) SDL_DestroyTexture(made);
        return nullptr;
    }
    // The region's first byte, at four bytes a pixel: for source (10, 2) in a picture 256 wide it
    // is (2 * 256 + 10) * 4 = 2088. The conversion then steps by the whole picture's row length,
    // so the region needs no copy of its own first.
    const std::uint8_t* from = texture.pixels.data() + (static_cast<std::size_t>(source.y) * texture.width +
                                                        static_cast<std::size_t>(source.x)) *
                                                           4;
    const bool ok = SDL_ConvertPixels(source.z, source.w, SdlTextureCache::FormatOf(texture), from, texture.width * 4,
                                      plainFormat_, pixels, pitch) == 0;
    SDL_UnlockTexture(made);
    if (!ok) {
        Log::Warning("A ", source.z, "x", source.w, " picture cannot be converted (", SDL_GetError(), ")");
        SDL_DestroyTexture(made);
        return nullptr;
    }
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_NONE);
    ready.pixels = static_cast<const std::uint32_t*>(pixels);
    return made;
}

// On any failure the target texture stays in the entry and can still be drawn; only its pixels are
// missing.
const SdlQuadCache::ReadyPixels* SdlQuadCache::PixelsOf(Entry& entry, glm::ivec2 size) {
    if (!entry.texture) return nullptr;
    if (entry.ready.pixels) return &entry.ready;
    if (entry.failed) return nullptr;
    entry.failed = true;  // until it works: asked once
    // Read straight into the streaming texture that replaces it: no third copy on the way.
    SDL_Texture* streaming =
        SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STREAMING, size.x, size.y);
    void* pixels = nullptr;
    int pitch = 0;
    if (!streaming || SDL_LockTexture(streaming, nullptr, &pixels, &pitch) != 0 || pitch != size.x * 4) {
        if (streaming) SDL_DestroyTexture(streaming);
        return nullptr;
    }
    // SDL_RenderReadPixels reads the current target, so the quad is bound just for the read. The
    // previous target is put back before the result is tested, so a failed read restores it too.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, entry.texture);
    const bool ok = SDL_RenderReadPixels(renderer_, nullptr, format_, pixels, pitch) == 0;
    SDL_SetRenderTarget(renderer_, previous);
    SDL_UnlockTexture(streaming);
    if (!ok) {
        SDL_DestroyTexture(streaming);
        return nullptr;
    }
    SDL_SetTextureBlendMode(streaming, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(streaming, SDL_ScaleModeLinear);
    // Destroyed only once the read has worked. A texture pointer from an earlier Get of this key
    // ends here, so callers must use the one from their latest call.
    SDL_DestroyTexture(entry.texture);
    entry.texture = streaming;
    entry.failed = false;
    // Alpha in the top byte is what the coarse map reads (the cache's formats are ARGB or RGBA
    // in memory order, both so).
    entry.ready.cover = CoverOf(static_cast<const std::uint32_t*>(pixels), size.x, size.y);
    entry.ready.pixels = static_cast<const std::uint32_t*>(pixels);
    return &entry.ready;
}

SDL_Texture* SdlQuadCache::Make(SDL_Texture* uploaded, glm::ivec4 source, glm::ivec2 size, std::uint32_t rgba,
                                std::uint32_t format) {
    SDL_Texture* made = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, size.x, size.y);
    if (!made) {
        Log::Warning("A ", size.x, "x", size.y, " quad cannot be kept ready (", SDL_GetError(), ")");
        return nullptr;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, made);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // The source's pixels replace the cleared ones (alpha included), tinted on the way.
    SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_NONE);
    // The tint has red in its top byte and alpha in its lowest: 0xff800080 gives red 255, green
    // 128, blue 0 and alpha 128.
    SDL_SetTextureColorMod(uploaded, static_cast<Uint8>(rgba >> 24), static_cast<Uint8>(rgba >> 16),
                           static_cast<Uint8>(rgba >> 8));
    SDL_SetTextureAlphaMod(uploaded, static_cast<Uint8>(rgba));
    const SDL_Rect src{source.x, source.y, source.z, source.w};
    SDL_RenderCopy(renderer_, uploaded, &src, nullptr);
    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // The uploaded picture comes from the texture cache and is used for other quads too; a tint
    // left on it would colour the next draw.
    SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(uploaded, 255, 255, 255);
    SDL_SetTextureAlphaMod(uploaded, 255);
    SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
    return made;
}

// Keys that were being hit are in neither asked set, so after this Get returns null for them for
// one frame and makes them again in the next, unless asked `ahead`.
void SdlQuadCache::Clear() {
    for (auto& [key, entry] : entries_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    entries_.clear();
}

void SdlQuadCache::EndFrame() {
    ++frame_;
    askedBefore_.swap(askedNow_);
    askedNow_.clear();
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A quad last used in frame 10 is kept while the counter is at 130 and freed when it
        // reaches 131.
        if (frame_ - it->second.lastUsedFrame > kKeepFrames || it->second.source.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
