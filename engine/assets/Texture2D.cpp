/*
 * Turns encoded image bytes into four-byte pixels, and lets a texture give those pixels up and get
 * them back. A decoded texture keeps a copy of its encoded bytes; releasing empties only the
 * pixels, and decoding again runs the same path over the kept copy. The bgra flag follows the byte
 * order of the pixels, so it returns to false whenever they are dropped or rebuilt.
 */
#include <utility>
#include <vector>

#include <stb_image.h>

#include "engine/core/Asset.h"
#include "engine/assets/PngFastDecode.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Far beyond any picture of the game; keeps a hostile header from asking for gigabytes.
constexpr int kMaxTextureSide = 16384;

// The pixels of an image file in RGBA order; false and an error log on bad bytes.
bool DecodePixels(const std::uint8_t* data, std::size_t size, const std::string& name, int& w, int& h,
                  PixelBytes& out) {
    // stb_image takes the length as an int, so a larger size must stop here, before the cast.
    if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
        Log::Error("Texture '", name, "': no image data");
        return false;
    }
    const int len = static_cast<int>(size);
    int comp = 0;
    if (!stbi_info_from_memory(data, len, &w, &h, &comp)) {
        Log::Error("Texture '", name, "': not an image (", stbi_failure_reason(), ")");
        return false;
    }
    if (w <= 0 || h <= 0 || w > kMaxTextureSide || h > kMaxTextureSide) {
        Log::Error("Texture '", name, "': unsupported size ", w, "x", h);
        return false;
    }
    // Tried only after the header passed the side limit; on false w and h keep the header's values
    // and stb_image takes over.
    if (PixelBytes fast; DecodePngFast(data, size, w, h, fast)) {
        out = std::move(fast);
        return true;
    }
    // The final 4 asks for RGBA whatever the file holds; comp only reports the file's own channel
    // count.
    stbi_uc* rgba = stbi_load_from_memory(data, len, &w, &h, &comp, 4);
    if (!rgba) {
        Log::Error("Texture '", name, "': cannot decode (", stbi_failure_reason(), ")");
        return false;
    }
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    out.assign(rgba, rgba + bytes);
    stbi_image_free(rgba);
    return true;
}
}  // namespace

std::shared_ptr<Texture2D> Texture2D::Decode(const std::uint8_t* data, std::size_t size,
                                             const std::string& name) {
    int w = 0, h = 0;
    PixelBytes pixels;
    if (!DecodePixels(data, size, name, w, h, pixels)) return nullptr;
    auto texture = std::make_shared<Texture2D>(w, h, std::move(pixels));
    texture->name = name;
    texture->encoded.assign(data, data + size);
    return texture;
}

bool Texture2D::ReleasePixels() {
    // Without the encoded bytes the pixels could not be rebuilt, so they stay.
    if (encoded.empty()) return false;
    PixelBytes().swap(pixels);
    bgra = false;
    return true;
}

bool Texture2D::DecodeAgain() {
    if (hasPixels()) return true;
    if (encoded.empty() || width <= 0 || height <= 0) return false;
    int w = 0, h = 0;
    PixelBytes again;
    if (!DecodePixels(encoded.data(), encoded.size(), name, w, h, again)) return false;
    if (w != width || h != height) {
        Log::Error("Texture '", name, "': decodes again as ", w, "x", h, ", not ", width, "x", height);
        return false;
    }
    pixels = std::move(again);
    bgra = false;
    return true;
}

void Texture2D::SwapRedAndBlue() {
    // Bytes 10 20 30 255 become 30 20 10 255; a second call restores them.
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) std::swap(pixels[i], pixels[i + 2]);
    bgra = !bgra;
}

}  // namespace engine
