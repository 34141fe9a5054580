// Best-fit texts of the SDL text cache: the size it picks is the largest whose wrapped rendering
// fits the rect, whether the cache measured a size or rendered it to find out.
#include <memory>

#include <glm/vec2.hpp>

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/backend/sdl/SdlTextCache.h"
#include "engine/render/DefaultFont.h"

namespace engine {
namespace {

// The size of the rendering a plain search picks: every size from the largest down, rendered and looked at.
glm::ivec2 ReferenceFit(const std::vector<std::uint8_t>& font, const TextCommand& t, int align) {
    const int wrap = static_cast<int>(t.rect.width);
    for (int size = t.fontSize; size >= t.minFontSize; --size) {
        TTF_Font* f = TTF_OpenFontRW(SDL_RWFromConstMem(font.data(), static_cast<int>(font.size())), 1, size);
        if (!f) return {-1, -1};
        TTF_SetFontStyle(f, (t.bold ? TTF_STYLE_BOLD : 0) | (t.italic ? TTF_STYLE_ITALIC : 0));
        TTF_SetFontWrappedAlign(f, align);
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, t.text.c_str(), {255, 255, 255, 255}, wrap);
        TTF_CloseFont(f);
        if (!s) return {-1, -1};
        const glm::ivec2 got{s->w, s->h};
        SDL_FreeSurface(s);
        if (got.y <= static_cast<int>(t.rect.height) && got.x <= wrap) return got;
    }
    return {0, 0};
}

TEST(TextFitTest, BestFitPicksTheLargestSizeWhoseRenderingFits) {
    const auto font = LoadDefaultFont();
    ASSERT_TRUE(font);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(surface);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(renderer);
    {
        SdlTextCache cache(renderer, font);
        struct Case {
            const char* text;
            int fontSize;
            float width, height;
            bool bold, italic;
        };
        for (const Case& c : {
                 Case{"快乐学习园", 60, 620, 124, true, false},             // fits at its own size
                 Case{"开始", 64, 320, 40, true, false},                    // shrinks to the height
                 Case{"快乐学习园", 60, 120, 124, false, false},            // shrinks to the width
                 Case{"认形状 认颜色 认动物", 40, 200, 200, false, false},  // fits only wrapped
                 Case{"第一行\n第二行", 48, 600, 90, false, false},         // its own line break
                 Case{"Hello world ", 16, 85, 19, false, true},             // a space at the wrap edge
             }) {
            SCOPED_TRACE(c.text);
            TextCommand t;
            t.text = c.text;
            t.fontSize = c.fontSize;
            t.rect = {0, 0, c.width, c.height};
            t.alignment = {0.5f, 0.5f};
            t.bold = c.bold;
            t.italic = c.italic;
            t.bestFit = true;
            const glm::ivec2 want = ReferenceFit(*font, t, TTF_WRAPPED_ALIGN_CENTER);
            const SdlTextCache::Rendered* got = cache.Get(t);
            ASSERT_TRUE(got);
            EXPECT_EQ(glm::ivec2(got->width, got->height), want);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace engine
