// PngFastDecode: the plain PNGs the content build writes (8 bits a channel, grey, grey and alpha,
// RGB or RGBA, not interlaced, no transparency chunk) decoded with libdeflate, which inflates
// several times faster than the general decoder; a full-screen background is the main screen's
// largest piece of work. Anything else is left to the general decoder.
//
//   if (!DecodePngFast(data, size, w, h, rgba)) { /* use the general decoder */ }
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/PixelBytes.h"

namespace engine {

// True with `rgba` holding width x height pixels of 4 bytes; false, touching nothing, when the
// data is not such a PNG or is damaged (the general decoder then says what is wrong). The pixels
// are inflated into a buffer that is not zeroed first: every byte is written once.
bool DecodePngFast(const std::uint8_t* data, std::size_t size, int& width, int& height, PixelBytes& rgba);

}  // namespace engine
