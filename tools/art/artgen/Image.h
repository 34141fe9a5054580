// An RGBA8 picture (rows from the top) and the few operations the art step needs: PNG in and
// out, alpha-over drawing, recolouring, gradients, rounded rectangles and resizing.
//
//   Image img(256, 256);
//   img.FillGradient(sky, sea);
//   img.Over(emoji, 10, 20);
//   img.SavePng("bg.png", error);
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using Rgba = std::array<float, 4>;  // 0..1

std::optional<Rgba> ParseColour(const std::string& hex);  // "#rrggbb" or "#rrggbbaa"

class Image {
public:
    Image() = default;
    Image(int w, int h);
    static std::optional<Image> LoadPng(const std::string& path);
    bool SavePng(const std::string& path, std::string& error) const;

    int width() const { return w_; }
    int height() const { return h_; }
    std::uint8_t* At(int x, int y) { return &px_[(static_cast<std::size_t>(y) * w_ + x) * 4]; }
    const std::uint8_t* At(int x, int y) const { return &px_[(static_cast<std::size_t>(y) * w_ + x) * 4]; }

    // Draws `src` with its top-left corner at (x, y), alpha over what is there.
    void Over(const Image& src, int x, int y);
    void Blend(int x, int y, const Rgba& colour, float coverage);
    void FillGradient(const Rgba& top, const Rgba& bottom);
    // Rounded rectangle in pixels, anti-aliased, with an optional border inside its edge.
    void FillRoundRect(float x, float y, float w, float h, float radius, const Rgba& fill, const Rgba& border,
                       float borderWidth);
    void FillCircle(float cx, float cy, float r, const Rgba& colour);
    // Every pixel takes `colour`, keeping its alpha (times the colour's alpha).
    void Silhouette(const Rgba& colour);
    // Recolours by brightness, so shading survives: dark parts stay dark, light parts take the colour.
    void Tint(const Rgba& colour);
    // Clears everything outside the rectangle given in fractions of the size.
    void KeepOnly(float x0, float y0, float x1, float y1);
    Image Resized(int w, int h) const;

private:
    int w_ = 0, h_ = 0;
    std::vector<std::uint8_t> px_;
};
