/*
 * Measures how far two pictures are apart and uses that to check a rendered frame.
 * SaveCheckedScreenshot draws the scene on a headless screen of its own, writes the fast picture
 * before comparing, and lets Compare judge it against the reference drawing. Both limits must
 * hold: one catches a slight shift everywhere, the other strong differences in a few places.
 */
#include "Screenshots.h"

#include <cstdlib>

#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/render/PngFile.h"

namespace {
// Scaling and turning by copy and by triangles sample edges differently; more than this is a fault.
constexpr double kMaxMeanChannel = 2.0;
// At 1920 by 1080 this lets 41472 of the 2073600 pixels be far apart.
constexpr double kMaxShareFar = 0.02;
}  // namespace

PictureDifference Compare(const engine::RgbaImage& a, const engine::RgbaImage& b) {
    PictureDifference d;
    // Pictures of unequal size, or empty ones, get the largest values, so they fail both limits.
    if (a.width != b.width || a.height != b.height || a.empty()) return {255.0, 1.0};
    const std::size_t pixels = static_cast<std::size_t>(a.width) * a.height;
    double sum = 0.0;
    std::size_t far = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            // Each pixel takes four values but only the first three are compared, so a difference
            // in alpha does not count.
            const int diff = std::abs(a.pixels[i * 4 + c] - b.pixels[i * 4 + c]);
            sum += diff;
            if (diff > worst) worst = diff;
        }
        if (worst > PictureDifference::kFar) ++far;
    }
    d.meanChannel = sum / static_cast<double>(pixels * 3);
    d.shareFar = static_cast<double>(far) / static_cast<double>(pixels);
    return d;
}

::testing::AssertionResult SaveCheckedScreenshot(const std::filesystem::path& file, int width, int height) {
    std::filesystem::create_directories(file.parent_path());
    engine::HeadlessPlatform screen(width, height);
    screen.RenderFrame();
    const engine::RgbaImage fast = screen.RenderFrame();
    const engine::RgbaImage plain = screen.RenderReferenceFrame();
    if (!engine::WritePng(fast, file.string()))
        return ::testing::AssertionFailure() << file << " cannot be written";
    const PictureDifference d = Compare(fast, plain);
    if (d.meanChannel <= kMaxMeanChannel && d.shareFar <= kMaxShareFar) return ::testing::AssertionSuccess();
    (void)engine::WritePng(plain, file.string() + ".plain.png");  // beside the failure, to look at
    return ::testing::AssertionFailure() << file << " differs from its plain drawing: mean " << d.meanChannel
                                         << " per channel, " << d.shareFar * 100.0 << "% of pixels far apart";
}
