// PngFile: writes and reads PNG files of RgbaImage (screenshots, test read-back).
//
//   if (!engine::WritePng(image, "shot.png")) ...   // the error is logged
//   engine::RgbaImage back = engine::ReadPng("shot.png");  // empty and an error log on failure
#pragma once

#include <string>

#include "engine/render/RgbaImage.h"

namespace engine {

[[nodiscard]] bool WritePng(const RgbaImage& image, const std::string& path);
RgbaImage ReadPng(const std::string& path);

}  // namespace engine
