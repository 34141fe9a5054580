// Screenshots of the game's windows, each also checked against the plain way of drawing it: the
// renderer's fast paths (copies, kept-ready quads, fills, opaque copies) must look like drawing
// every quad as triangles, give or take the rounding of scaling.
//
//   SaveCheckedScreenshot(dir / "UIMain.png", 1920, 1080);   // in a test, after the frame is set up
#pragma once

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/render/RgbaImage.h"

// How far two pictures of the same size are apart.
struct PictureDifference {
    double meanChannel = 0.0;  // mean absolute difference of the RGB channels, 0..255
    double shareFar = 0.0;     // share of the pixels with a channel more than kFar apart
    static constexpr int kFar = 48;
};

PictureDifference Compare(const engine::RgbaImage& a, const engine::RgbaImage& b);

// Draws the current scene the fast way (twice, so that what is kept ready is used) and the plain
// way, writes the fast picture to `file`, and fails unless both look the same.
::testing::AssertionResult SaveCheckedScreenshot(const std::filesystem::path& file, int width, int height);
