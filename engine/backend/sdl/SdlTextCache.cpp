/*
 * Turns text commands into textures and keeps them between frames. Get builds a key from the
 * command and answers from entries_ when it can; otherwise it picks a size, by binary search for a
 * best fit, renders a surface and uploads it. Get stamps entries with frame_, which EndFrame
 * advances to find the ones to free. Opened fonts stay until the destructor.
 */
#include "engine/backend/sdl/SdlTextCache.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Texts not drawn for this many frames are freed (a window closed, a label changed).
constexpr int kKeepFrames = 120;
constexpr int kMaxFontSize = 512;

// Clamped first, so a colour outside 0 to 1 cannot wrap round in the byte. 0.5 gives 127.5, which
// rounds to 128.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

int StyleOf(const TextCommand& t) {
    return (t.bold ? TTF_STYLE_BOLD : 0) | (t.italic ? TTF_STYLE_ITALIC : 0);
}

int WrappedAlign(float x) {
    if (x < 0.25f) return TTF_WRAPPED_ALIGN_LEFT;
    if (x > 0.75f) return TTF_WRAPPED_ALIGN_RIGHT;
    return TTF_WRAPPED_ALIGN_CENTER;
}
}  // namespace

// ttfReady_ records whether TTF_Init succeeded, so the destructor calls TTF_Quit only to match it.
SdlTextCache::SdlTextCache(SDL_Renderer* renderer, std::shared_ptr<const std::vector<std::uint8_t>> fontBytes)
    : renderer_(renderer), fontBytes_(std::move(fontBytes)) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) Log::Error("SDL_ttf cannot start (", TTF_GetError(), "): texts are not drawn");
}

// Must run while the renderer still exists, since the textures belong to it. Fonts are closed
// before TTF_Quit, and fontBytes_, which they read from, is released only after this body.
SdlTextCache::~SdlTextCache() {
    for (auto& [key, r] : entries_)
        if (r.texture) SDL_DestroyTexture(r.texture);
    for (auto& [size, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (measuring_) TTF_CloseFont(measuring_);
    if (ttfReady_) TTF_Quit();
}

TTF_Font* SdlTextCache::FontAt(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxFontSize);
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    // The map slot is made before opening, so a failure stays as null: that size is not tried
    // again and its error is logged once.
    TTF_Font*& font = fonts_[pixelSize];
    if (!ttfReady_ || !fontBytes_) return font = nullptr;
    // SDL reads the bytes in place without copying them, so fontBytes_ must outlive the font. The
    // 1 passed below hands `rw` to SDL_ttf, which closes it even when opening fails.
    SDL_RWops* rw = SDL_RWFromConstMem(fontBytes_->data(), static_cast<int>(fontBytes_->size()));
    font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!font) Log::Error("Font cannot be opened at ", pixelSize, " px (", TTF_GetError(), ")");
    return font;
}

TTF_Font* SdlTextCache::MeasuringFont(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxFontSize);
    if (!measuring_) {
        if (!ttfReady_ || !fontBytes_) return nullptr;
        SDL_RWops* rw = SDL_RWFromConstMem(fontBytes_->data(), static_cast<int>(fontBytes_->size()));
        measuring_ = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
        return measuring_;
    }
    // Resizing is harmless to the fonts in fonts_, as this one is separate. On null, Fits renders
    // the text instead.
    return TTF_SetFontSize(measuring_, pixelSize) == 0 ? measuring_ : nullptr;
}

SDL_Surface* SdlTextCache::RenderSurface(const TextCommand& text, int size, int wrapWidth, int align,
                                         std::uint32_t rgb) {
    TTF_Font* font = FontAt(size);
    if (!font) return nullptr;
    // Style and alignment are state of the font, and texts of one size share it, so both are set
    // before each rendering.
    TTF_SetFontStyle(font, StyleOf(text));
    TTF_SetFontWrappedAlign(font, align);
    SDL_Color color{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb),
                    255};
    return TTF_RenderUTF8_Blended_Wrapped(font, text.text.c_str(), color, static_cast<Uint32>(wrapWidth));
}

bool SdlTextCache::Fits(const TextCommand& text, int size, int wrapWidth, int align, std::uint32_t rgb) {
    const int height = std::max(1, static_cast<int>(text.rect.height));
    // One line narrower than the wrap width renders as exactly the box TTF_SizeUTF8 measures (as
    // wide as the wrap width when there is one), so it is measured, which draws no glyph.
    if (text.text.find_first_of("\r\n") == std::string::npos) {
        if (TTF_Font* font = MeasuringFont(size)) {
            TTF_SetFontStyle(font, StyleOf(text));
            int w = 0, h = 0;
            // The width must be strictly below the wrap width: at 100, a line of 99 is decided
            // here, while one of 100 goes on to be rendered.
            if (TTF_SizeUTF8(font, text.text.c_str(), &w, &h) == 0 && (wrapWidth == 0 || w < wrapWidth))
                return h <= height;
        }
    }
    SDL_Surface* s = RenderSurface(text, size, wrapWidth, align, rgb);
    const bool fits = s && s->h <= height && (wrapWidth == 0 || s->w <= wrapWidth);
    if (s) SDL_FreeSurface(s);
    return fits;
}

// Binary search for the largest size that fits, assuming that a size below a fitting one fits too.
// From 10 to 20 with 16 the largest fit, it tries 15, 18, 16 and 17 and returns 16. If nothing
// fits, the lower bound is returned. fontSize must be at least 1 for the clamp to be valid, which
// Get checks.
int SdlTextCache::FittingSize(const TextCommand& text, int wrapWidth, int align, std::uint32_t rgb) {
    int lo = std::clamp(text.minFontSize, 1, text.fontSize), hi = text.fontSize, best = lo;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (Fits(text, mid, wrapWidth, align, rgb)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

const SdlTextCache::Rendered* SdlTextCache::Get(const TextCommand& text) {
    if (text.text.empty() || text.fontSize <= 0) return nullptr;
    // Packed as 0xRRGGBB, which RenderSurface unpacks: (1, 0.5, 0) becomes 0xFF8000. Alpha is left
    // out, so a fade keeps hitting the same entry.
    const std::uint32_t rgb =
        (ToByte(text.color.r) << 16) | (ToByte(text.color.g) << 8) | ToByte(text.color.b);
    const int wrapWidth = std::max(0, static_cast<int>(std::floor(text.rect.width)));
    const int align = WrappedAlign(text.alignment.x);
    // The height matters only to a best fit; -1 otherwise lets texts in rects of different heights
    // share one entry.
    const int fitHeight = text.bestFit ? static_cast<int>(text.rect.height) : -1;
    Key key{text.text, text.fontSize, StyleOf(text), rgb, wrapWidth, align, fitHeight};
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsedFrame = frame_;
        // An entry without a texture is a remembered failure. Its stamp is refreshed as well, so
        // the text is not tried again while it keeps being asked for.
        return it->second.texture ? &it->second : nullptr;
    }
    Rendered& r = entries_[key];
    r.lastUsedFrame = frame_;
    const int size = text.bestFit ? FittingSize(text, wrapWidth, align, rgb) : text.fontSize;
    SDL_Surface* surface = RenderSurface(text, size, wrapWidth, align, rgb);
    if (!surface) {
        if (fontBytes_ && ttfReady_)
            Log::Error("Text '", text.text, "' cannot be rendered (", TTF_GetError(), ")");
        return nullptr;
    }
    r.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    r.width = surface->w;
    r.height = surface->h;
    SDL_FreeSurface(surface);
    if (!r.texture) return nullptr;
    SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
    // Points into the map, whose other insertions do not move it; it holds until EndFrame or Clear
    // removes the entry.
    return &r;
}

void SdlTextCache::Clear() {
    for (auto& [key, entry] : entries_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    entries_.clear();
}

void SdlTextCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A text last used at frame 10 is kept through frame 130 and freed when the count reaches
        // 131.
        if (frame_ - it->second.lastUsedFrame > kKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
