#include "engine/render/PngFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/Log.h"

namespace engine {

bool WritePng(const RgbaImage& image, const std::string& path) {
    if (image.empty() || image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        Log::Error("PNG '", path, "': no picture to write");
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
        Log::Error("PNG '", path, "': cannot write the file (missing folder or full disk?)");
        return false;
    }
    return true;
}

RgbaImage ReadPng(const std::string& path) {
    RgbaImage out;
    int comp = 0;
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
