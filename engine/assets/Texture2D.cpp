#include <stb_image.h>

#include "engine/core/Asset.h"
#include "engine/assets/PngFastDecode.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Far beyond any picture of the game; keeps a hostile header from asking for gigabytes.
constexpr int kMaxTextureSide = 16384;
}  // namespace

std::shared_ptr<Texture2D> Texture2D::Decode(const std::uint8_t* data, std::size_t size,
                                             const std::string& name) {
    if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
        Log::Error("Texture '", name, "': no image data");
        return nullptr;
    }
    const int len = static_cast<int>(size);
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(data, len, &w, &h, &comp)) {
        Log::Error("Texture '", name, "': not an image (", stbi_failure_reason(), ")");
        return nullptr;
    }
    if (w <= 0 || h <= 0 || w > kMaxTextureSide || h > kMaxTextureSide) {
        Log::Error("Texture '", name, "': unsupported size ", w, "x", h);
        return nullptr;
    }
    if (PixelBytes fast; DecodePngFast(data, size, w, h, fast)) {
        auto texture = std::make_shared<Texture2D>(w, h, std::move(fast));
        texture->name = name;
        return texture;
    }
    stbi_uc* rgba = stbi_load_from_memory(data, len, &w, &h, &comp, 4);
    if (!rgba) {
        Log::Error("Texture '", name, "': cannot decode (", stbi_failure_reason(), ")");
        return nullptr;
    }
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    auto texture = std::make_shared<Texture2D>(w, h, PixelBytes(rgba, rgba + bytes));
    stbi_image_free(rgba);
    texture->name = name;
    return texture;
}

}  // namespace engine
