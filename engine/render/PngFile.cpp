/*
 * Converts between RgbaImage and PNG files through stb, logging each failure it detects. Writing
 * encodes the whole picture in memory before WriteFileAtomically gets the path, so a failed encode
 * leaves an existing file alone. Reading asks for four channels, so both directions use the same
 * tightly packed RGBA rows.
 */
#include "engine/render/PngFile.h"

#include <cstdint>
#include <vector>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/core/WriteFileAtomically.h"

namespace engine {

bool WritePng(const RgbaImage& image, const std::string& path) {
    // The cast makes the product a size_t, so large pictures do not overflow int; a 2 by 2 picture
    // needs 16 bytes.
    if (image.empty() || image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        Log::Error("PNG '", path, "': no picture to write");
        return false;
    }
    std::vector<std::uint8_t> encoded;
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &encoded, image.width, image.height, 4, image.pixels.data(),
                                image.width * 4)) {
        Log::Error("PNG '", path, "': cannot encode the picture");
        return false;
    }
    std::string error;
    if (WriteFileAtomically(path, encoded, error, Target::Output)) return true;
    Log::Error("PNG '", path, "': ", error);
    return false;
}

RgbaImage ReadPng(const std::string& path) {
    RgbaImage out;
    int comp = 0;
    // The 4 forces RGBA; comp receives the file's own channel count, which is not used.
    stbi_uc* data = stbi_load(path.c_str(), &out.width, &out.height, &comp, 4);
    if (!data) {
        Log::Error("PNG '", path, "': cannot read (", stbi_failure_reason(), ")");
        return {};
    }
    out.pixels.assign(data, data + static_cast<std::size_t>(out.width) * out.height * 4);
    stbi_image_free(data);
    return out;
}

}  // namespace engine
