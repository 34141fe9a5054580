// Draws a picture of the art list from its layers, taking emoji rasters from the cache folder
// that the rasteriser filled (<cache>/<style>/<emoji>_<pixels>.png).
//
//   std::string svg = EmojiSvgPath(iconsDir, layer);
//   auto image = ComposePicture(picture, cacheDir, error);
#pragma once

#include <optional>
#include <string>

#include "tools/art/artgen/ArtList.h"
#include "tools/art/artgen/Image.h"

int EmojiPixels(const Picture& picture, const Layer& layer);
std::string EmojiSvgPath(const std::string& iconsDir, const Layer& layer);
std::string EmojiCachePath(const std::string& cacheDir, const Layer& layer, int pixels);
std::optional<Image> ComposePicture(const Picture& picture, const std::string& cacheDir, std::string& error);
