// The texture cache of a renderer that keeps its own copy of each picture (a GPU one): the decoded
// pixels go once uploaded, and come back from the picture's file when the textures are lost.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/backend/sdl/SdlTextureCache.h"
#include "engine/core/Asset.h"
#include "engine/render/PngFile.h"

namespace engine {
namespace {

std::shared_ptr<Texture2D> DecodedPicture(const RgbaImage& image) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("kids-texture-cache-" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(WritePng(image, file.string()));
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    std::filesystem::remove(file);
    return Texture2D::Decode(bytes.data(), bytes.size(), "picture");
}

// The texture's pixels, copied onto a surface of its size.
std::vector<std::uint8_t> Drawn(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Texture* texture) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderFlush(renderer);
    const auto* p = static_cast<const std::uint8_t*>(surface->pixels);
    return {p, p + static_cast<std::size_t>(surface->h) * surface->pitch};
}

TEST(TextureCacheTest, AnUploadedPictureLetsItsPixelsGoAndIsDecodedAgainWhenTheTexturesAreLost) {
    RgbaImage image{5, 3, {}};
    for (int i = 0; i < 15; ++i)
        image.pixels.insert(image.pixels.end(), {static_cast<std::uint8_t>(i * 17), 40, 200, 255});
    const auto picture = DecodedPicture(image);
    ASSERT_TRUE(picture);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(renderer);
    {
        SdlTextureCache cache(renderer, /*software=*/false);
        const SdlTextureCache::Entry* entry = cache.Note(picture);
        ASSERT_TRUE(entry);
        EXPECT_TRUE(entry->opaque);  // noted before the pixels went
        EXPECT_FALSE(picture->hasPixels());
        EXPECT_EQ(picture->width, 5);
        EXPECT_EQ(Drawn(renderer, surface, cache.Get(picture)), image.pixels);

        cache.Lost();
        EXPECT_EQ(cache.uploaded(), 0u);
        SDL_Texture* again = cache.Get(picture);
        ASSERT_TRUE(again);
        EXPECT_FALSE(picture->hasPixels());
        EXPECT_EQ(Drawn(renderer, surface, again), image.pixels);

        // A picture made in memory cannot be decoded again: it keeps its pixels.
        auto made = std::make_shared<Texture2D>(1, 1, std::vector<std::uint8_t>{1, 2, 3, 4});
        ASSERT_TRUE(cache.Note(made));
        EXPECT_TRUE(made->hasPixels());
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace engine
