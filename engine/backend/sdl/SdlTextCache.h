// SdlTextCache: texts rendered by SDL_ttf into textures, cached by text, size, style, colour and
// wrap width, so a text that stays the same is rendered once. Alpha is applied when drawing,
// so a fading text is not rendered again each frame. Fonts are opened per size from one file.
//
//   SdlTextCache texts(renderer, engine::LoadDefaultFont());
//   if (const auto* t = texts.Get(cmd)) SDL_RenderCopyF(renderer, t->texture, nullptr, &dst);
//   texts.EndFrame();   // frees what went unused for a while
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class SdlTextCache {
public:
    struct Rendered {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        int lastUsedFrame = 0;
    };

    SdlTextCache(SDL_Renderer* renderer, std::shared_ptr<const std::vector<std::uint8_t>> fontBytes);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    // Null for an empty text, without a font, or when SDL_ttf fails (logged once per text).
    const Rendered* Get(const TextCommand& text);
    void EndFrame();
    // Frees every rendered text (the renderer lost its textures): each is rendered again when asked.
    void Clear();
    std::size_t size() const { return entries_.size(); }

private:
    using Key = std::tuple<std::string, int, int, std::uint32_t, int, int, int>;

    TTF_Font* FontAt(int pixelSize);
    // One font resized for measuring: opening a font at each size a best fit tries copies tables
    // of the font file every time.
    TTF_Font* MeasuringFont(int pixelSize);
    SDL_Surface* RenderSurface(const TextCommand& text, int size, int wrapWidth, int align,
                               std::uint32_t rgb);
    // Whether the text at `size` fits its rect (best fit).
    bool Fits(const TextCommand& text, int size, int wrapWidth, int align, std::uint32_t rgb);
    int FittingSize(const TextCommand& text, int wrapWidth, int align, std::uint32_t rgb);

    SDL_Renderer* renderer_;
    std::shared_ptr<const std::vector<std::uint8_t>> fontBytes_;
    bool ttfReady_ = false;
    std::map<int, TTF_Font*> fonts_;
    TTF_Font* measuring_ = nullptr;
    std::map<Key, Rendered> entries_;
    int frame_ = 0;
};

}  // namespace engine
