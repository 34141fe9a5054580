// SdlScaledPresent: a picture drawn smaller than the window, scaled up onto the window's pixels
// (bilinear, from pixel centres), one area at a time. Each window pixel depends only on the two
// sizes and the picture, never on the area asked for, so scaling only what changed gives the same
// pixels as scaling the whole picture again.
//
//   SdlScaledPresent scale;
//   scale.SetSizes({1728, 1080}, {2560, 1600});
//   scale.Scale(drawn, drawnPitch, window, windowPitch, scale.AreaOf({x, y, w, h}));
//
// Pixels are 32-bit in any layout (each byte is scaled on its own); pitches are in pixels.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

// The largest size of `screen`'s shape within `cap` (each side at least 1): what a screen larger
// than the cap is drawn at. `screen` itself when it fits or the cap is {0, 0}.
glm::ivec2 CappedDrawingSize(glm::ivec2 screen, glm::ivec2 cap);

class SdlScaledPresent {
public:
    // The drawn picture's size and the window's; the sampling tables are made when they change.
    void SetSizes(glm::ivec2 drawn, glm::ivec2 window);
    glm::ivec2 drawn() const { return drawn_; }
    glm::ivec2 window() const { return window_; }

    // The window pixels (x, y, width, height; y down) whose colour reads a drawn pixel of `area`
    // (drawn pixels), cut to the window.
    glm::ivec4 AreaOf(const glm::ivec4& area) const;
    // Writes the window pixels of `area` from `drawn`.
    void Scale(const std::uint32_t* drawn, int drawnPitch, std::uint32_t* window, int windowPitch,
               const glm::ivec4& area);

private:
    // Where one window column (or row) reads: the drawn pixel at or before its centre, the next
    // one, and the weight of the next one in 256ths.
    struct Tap {
        int first = 0, second = 0;
        std::uint32_t weight = 0;
    };
    static std::vector<Tap> TapsOf(int drawn, int window);
    // One drawn row scaled across the columns [x0, x1) of the window, into `out`.
    void ScaleRow(const std::uint32_t* row, int x0, int x1, std::uint32_t* out) const;

    glm::ivec2 drawn_{0, 0};
    glm::ivec2 window_{0, 0};
    std::vector<Tap> columns_, rows_;
    std::vector<std::uint16_t> columnWeights_;  // each column's weight four times, one per byte
    std::vector<std::uint32_t> upper_, lower_;  // the two drawn rows a window row reads, scaled across
};

}  // namespace engine
