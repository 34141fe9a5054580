// RgbaImage: a picture as RGBA8 rows from the top (what a renderer reads back and PNG files hold).
//
//   engine::RgbaImage shot = headless.RenderFrame();
//   glm::u8vec4 c = shot.At(960, 540);        // x from the left, y from the top
//   engine::WritePng(shot, "/tmp/frame.png");  // PngFile.h
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4

    bool empty() const { return width <= 0 || height <= 0; }
    // The pixel at (x, y), y from the top; zero outside the picture.
    glm::u8vec4 At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return glm::u8vec4(0);
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

}  // namespace engine
