/*
 * Stores pixels as bytes with colour not multiplied by alpha, and does the arithmetic in floats
 * from 0 to 1. Shapes and pasted images go through Blend, which clips to the picture and mixes by
 * alpha. FillGradient and the recolouring methods write the bytes directly instead. At does no
 * bounds check, so code calling it must keep its coordinates inside the picture.
 */
#include "tools/art/artgen/Image.h"

#include <algorithm>
#include <cmath>

#include <stb_image.h>
#include <stb_image_write.h>

namespace {

// Clamping first matters: a value above 1 would otherwise wrap round in the byte.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

std::optional<Rgba> ParseColour(const std::string& hex) {
    if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') return std::nullopt;
    Rgba c{0, 0, 0, 1};
    // Seven characters give three passes and leave alpha at 1; nine give a fourth pass that sets
    // it. "#ff8000" becomes 1, 0.502, 0, 1.
    for (std::size_t i = 0; i * 2 + 1 < hex.size(); ++i) {
        try {
            c[i] = static_cast<float>(std::stoi(hex.substr(1 + i * 2, 2), nullptr, 16)) / 255.0f;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return c;
}

// Zeroed bytes make a new picture fully transparent. The cast comes first so the product is
// computed in size_t, not int.
Image::Image(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h * 4, 0) {}

std::optional<Image> Image::LoadPng(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes stb expand any PNG to RGBA, which the copy length below relies
    // on.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) return std::nullopt;
    Image img(w, h);
    std::copy(data, data + static_cast<std::size_t>(w) * h * 4, img.px_.begin());
    stbi_image_free(data);
    return img;
}

bool Image::SavePng(const std::string& path, std::string& error) const {
    if (!stbi_write_png(path.c_str(), w_, h_, 4, px_.data(), w_ * 4)) {
        error = path + ": cannot write the PNG";
        return false;
    }
    return true;
}

void Image::Blend(int x, int y, const Rgba& colour, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    const float a = std::clamp(colour[3] * coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    std::uint8_t* p = At(x, y);
    const float da = p[3] / 255.0f;
    // Alpha-over for unmultiplied colour, hence the division by the resulting alpha. White at
    // coverage 0.5 over opaque black gives alpha 1 and grey 128; over a transparent pixel the new
    // colour is kept as it is.
    const float oa = a + da * (1 - a);
    for (int i = 0; i < 3; ++i) {
        const float d = p[i] / 255.0f;
        p[i] = ToByte(oa > 0 ? (colour[i] * a + d * da * (1 - a)) / oa : 0);
    }
    p[3] = ToByte(oa);
}

void Image::Over(const Image& src, int x, int y) {
    for (int sy = 0; sy < src.h_; ++sy) {
        for (int sx = 0; sx < src.w_; ++sx) {
            const std::uint8_t* s = src.At(sx, sy);
            if (s[3] == 0) continue;
            // The source alpha is passed as coverage with the colour's own alpha at 1, so it
            // counts once.
            Blend(x + sx, y + sy, {s[0] / 255.0f, s[1] / 255.0f, s[2] / 255.0f, 1.0f}, s[3] / 255.0f);
        }
    }
}

void Image::FillGradient(const Rgba& top, const Rgba& bottom) {
    for (int y = 0; y < h_; ++y) {
        // The last row gets exactly `bottom`; a picture one row high takes `top` rather than
        // dividing by zero.
        const float t = h_ > 1 ? static_cast<float>(y) / static_cast<float>(h_ - 1) : 0;
        Rgba c;
        for (int i = 0; i < 4; ++i) c[i] = top[i] + (bottom[i] - top[i]) * t;
        for (int x = 0; x < w_; ++x) {
            std::uint8_t* p = At(x, y);
            for (int i = 0; i < 4; ++i) p[i] = ToByte(c[i]);
        }
    }
}

void Image::FillRoundRect(float x, float y, float w, float h, float radius, const Rgba& fill, const Rgba& border,
                          float borderWidth) {
    const float cx = x + w / 2, cy = y + h / 2;
    // Half extents of the inner box whose corners are the centres of the corner arcs.
    const float hx = w / 2 - radius, hy = h / 2 - radius;
    for (int py = std::max(0, static_cast<int>(y) - 1); py < std::min(h_, static_cast<int>(y + h) + 2); ++py) {
        for (int px = std::max(0, static_cast<int>(x) - 1); px < std::min(w_, static_cast<int>(x + w) + 2); ++px) {
            // Signed distance to the rounded box, negative inside.
            const float qx = std::abs(px + 0.5f - cx) - hx, qy = std::abs(py + 0.5f - cy) - hy;
            const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            // For a box 100 wide with radius 20, on the middle row, the last pixel inside has its
            // centre at distance -0.5 and gets full coverage; the next one, at 0.5, gets none.
            // Values between give the soft edge.
            const float sd = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
            const float coverage = std::clamp(0.5f - sd, 0.0f, 1.0f);
            if (coverage <= 0) continue;
            // The border is taken from the inside, so it does not enlarge the shape.
            const bool onBorder = borderWidth > 0 && sd > -borderWidth;
            Blend(px, py, onBorder ? border : fill, coverage);
        }
    }
}

void Image::FillCircle(float cx, float cy, float r, const Rgba& colour) {
    for (int py = std::max(0, static_cast<int>(cy - r) - 1); py < std::min(h_, static_cast<int>(cy + r) + 2); ++py) {
        for (int px = std::max(0, static_cast<int>(cx - r) - 1); px < std::min(w_, static_cast<int>(cx + r) + 2); ++px) {
            const float d = std::hypot(px + 0.5f - cx, py + 0.5f - cy) - r;
            Blend(px, py, colour, std::clamp(0.5f - d, 0.0f, 1.0f));
        }
    }
}

void Image::Silhouette(const Rgba& colour) {
    for (std::size_t i = 0; i < px_.size(); i += 4) {
        px_[i] = ToByte(colour[0]);
        px_[i + 1] = ToByte(colour[1]);
        px_[i + 2] = ToByte(colour[2]);
        px_[i + 3] = ToByte(px_[i + 3] / 255.0f * colour[3]);
    }
}

void Image::Tint(const Rgba& colour) {
    auto lumAt = [&](std::size_t i) { return (0.299f * px_[i] + 0.587f * px_[i + 1] + 0.114f * px_[i + 2]) / 255.0f; };
    double sum = 0, weight = 0;
    for (std::size_t i = 0; i < px_.size(); i += 4) {
        // Weighting by alpha keeps the hidden colour of transparent pixels out of the mean.
        sum += lumAt(i) * px_[i + 3];
        weight += px_[i + 3];
    }
    // The floor stops an almost black picture from dividing by nearly zero.
    const float mean = weight > 0 ? std::max(0.05f, static_cast<float>(sum / weight)) : 1.0f;
    // The picture's average tone becomes exactly `colour`; darker parts darken it, lighter parts go towards white.
    for (std::size_t i = 0; i < px_.size(); i += 4) {
        // Read before the channels are overwritten below. With a mean of 0.5, brightness 0.25
        // gives 0.5 and halves the colour; 0.75 gives 1.5 and moves it 40% towards white. The
        // shift stops at 80%.
        const float s = lumAt(i) / mean;
        for (int c = 0; c < 3; ++c)
            px_[i + c] = ToByte(s <= 1 ? colour[c] * s : colour[c] + (1 - colour[c]) * std::min(s - 1, 1.0f) * 0.8f);
    }
}

void Image::KeepOnly(float x0, float y0, float x1, float y1) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            // Tests pixel centres: in a row of 4 with x0 at 0.5, the centres 0.125 and 0.375 are
            // cleared. Just alpha changes, not the colour bytes.
            const float fx = (x + 0.5f) / w_, fy = (y + 0.5f) / h_;
            if (fx < x0 || fx > x1 || fy < y0 || fy > y1) At(x, y)[3] = 0;
        }
}

Image Image::Resized(int w, int h) const {
    Image out(w, h);
    // Box filter over the source pixels each target pixel covers, weighted by alpha.
    for (int y = 0; y < h; ++y) {
        // Integer bounds leave no gaps when shrinking: 5 rows to 2 gives rows 0-1 and 2-4. When
        // enlarging, the minimum of one row keeps `n` above zero.
        const int y0 = y * h_ / h, y1 = std::max(y0 + 1, (y + 1) * h_ / h);
        for (int x = 0; x < w; ++x) {
            const int x0 = x * w_ / w, x1 = std::max(x0 + 1, (x + 1) * w_ / w);
            double sum[4] = {0, 0, 0, 0};
            int n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx, ++n) {
                    const std::uint8_t* p = At(sx, sy);
                    for (int c = 0; c < 3; ++c) sum[c] += p[c] * (p[3] / 255.0);
                    sum[3] += p[3];
                }
            std::uint8_t* q = out.At(x, y);
            const double alpha = sum[3] / n;
            // Undoes the alpha weighting, so edges do not darken: an opaque red pixel averaged
            // with a transparent one stays 255 red at alpha 128.
            for (int c = 0; c < 3; ++c) q[c] = static_cast<std::uint8_t>(alpha > 0 ? std::lround(sum[c] / n / (alpha / 255.0)) : 0);
            q[3] = static_cast<std::uint8_t>(std::lround(alpha));
        }
    }
    return out;
}
