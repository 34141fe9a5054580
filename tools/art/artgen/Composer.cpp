/*
 * Paints a picture's layers in list order onto a transparent canvas, so later layers cover earlier
 * ones. Emoji are not rasterised here: their PNGs must already be in the cache, at the size given
 * by EmojiPixels and the path given by EmojiCachePath. A missing raster or an unknown layer kind
 * abandons the whole picture.
 */
#include "tools/art/artgen/Composer.h"

#include <algorithm>
#include <cmath>

// Size 0.8 in a picture 256 high is 204.8, so 205 pixels. The lower bound keeps tiny layers at one
// pixel.
int EmojiPixels(const Picture& picture, const Layer& layer) {
    return std::max(1, static_cast<int>(std::lround(layer.size * static_cast<float>(picture.height))));
}

std::string EmojiSvgPath(const std::string& iconsDir, const Layer& layer) {
    return iconsDir + "/" + layer.style + "/" + layer.emoji + ".svg";
}

std::string EmojiCachePath(const std::string& cacheDir, const Layer& layer, int pixels) {
    return cacheDir + "/" + layer.style + "/" + layer.emoji + "_" + std::to_string(pixels) + ".png";
}

std::optional<Image> ComposePicture(const Picture& picture, const std::string& cacheDir, std::string& error) {
    Image out(picture.width, picture.height);
    const float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
    for (const Layer& layer : picture.layers) {
        if (layer.kind == "gradient") {
            out.FillGradient(layer.colour, layer.colour2);
        } else if (layer.kind == "roundrect") {
            // A rectangle of 128 by 64 pixels with radius 0.2 gets corners of 12.8 pixels.
            const float side = std::min(layer.rect[2] * w, layer.rect[3] * h);
            out.FillRoundRect(layer.rect[0] * w, layer.rect[1] * h, layer.rect[2] * w, layer.rect[3] * h,
                              layer.radius * side, layer.colour, layer.colour2, layer.border * side);
        } else if (layer.kind == "circle") {
            // The size is a diameter, hence the halving.
            out.FillCircle(layer.x * w, layer.y * h, layer.size * h / 2, layer.colour);
        } else if (layer.kind == "emoji") {
            const int pixels = EmojiPixels(picture, layer);
            auto emoji = Image::LoadPng(EmojiCachePath(cacheDir, layer, pixels));
            if (!emoji) {
                error = "no raster of emoji \"" + layer.emoji + "\"";
                return std::nullopt;
            }
            // Recolouring comes before cropping because Tint measures mean brightness over the
            // visible pixels, and a crop would shift it.
            if (layer.make == "silhouette" || layer.make == "outline") emoji->Silhouette(layer.colour);
            if (layer.make == "tint") emoji->Tint(layer.colour);
            if (layer.keep) emoji->KeepOnly((*layer.keep)[0], (*layer.keep)[1], (*layer.keep)[2], (*layer.keep)[3]);
            // Converts the centre to a top-left corner: 0.5 of 256 with 205 pixels gives 25.5,
            // rounded to 26. Parts beyond the canvas are clipped by Blend.
            out.Over(*emoji, static_cast<int>(std::lround(layer.x * w - pixels / 2.0f)),
                     static_cast<int>(std::lround(layer.y * h - pixels / 2.0f)));
        } else {
            error = "unknown layer kind \"" + layer.kind + "\"";
            return std::nullopt;
        }
    }
    return out;
}
