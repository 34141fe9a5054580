// The fast PNG path against the general decoder, on PNGs of every layout it takes.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/assets/PngFastDecode.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A picture whose rows differ in kind (flat, ramps, noise), so the encoder picks every filter.
Bytes Encode(int w, int h, int channels) {
    Bytes pixels(static_cast<std::size_t>(w * h * channels));
    unsigned noise = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * channels; ++x) {
            noise = noise * 1103515245u + 12345u;
            const int kind = y % 4;
            pixels[static_cast<std::size_t>(y * w * channels + x)] = static_cast<std::uint8_t>(
                kind == 0 ? 77 : kind == 1 ? x * 3 : kind == 2 ? x + y * 5 : static_cast<int>(noise >> 24));
        }
    Bytes png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<Bytes*>(context);
            out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &png, w, h, channels, pixels.data(), w * channels);
    return png;
}

// The decode's buffers are not zeroed before they are written: memory just given back full of
// another picture's bytes must not show through anywhere.
TEST(PngFastDecode, EveryLayoutGivesTheGeneralDecodersPixels) {
    for (int channels = 1; channels <= 4; ++channels) {
        const Bytes png = Encode(37, 23, channels);
        int w = 0, h = 0, comp = 0;
        stbi_uc* want = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &comp, 4);
        ASSERT_NE(want, nullptr);
        {
            // The size of the inflated rows: the allocator hands this block out again below.
            auto dirty = std::make_unique<std::uint8_t[]>((37 * 4 + 1) * 23);
            std::fill_n(dirty.get(), (37 * 4 + 1) * 23, std::uint8_t{0xa5});
        }
        int fw = 0, fh = 0;
        engine::PixelBytes got;
        ASSERT_TRUE(engine::DecodePngFast(png.data(), png.size(), fw, fh, got)) << channels;
        EXPECT_EQ(fw, 37);
        EXPECT_EQ(fh, 23);
        ASSERT_EQ(got.size(), std::size_t{37 * 23 * 4});
        EXPECT_TRUE(std::equal(got.begin(), got.end(), want)) << channels << " channels";
        stbi_image_free(want);
    }
}

TEST(PngFastDecode, DamagedOrOtherDataIsLeftAlone) {
    const Bytes png = Encode(16, 16, 4);
    Bytes flipped = png;
    flipped[flipped.size() / 2] ^= 0xff;  // inside the compressed pixels
    Bytes badLength = png;
    badLength[8] = 0x7f;  // the header chunk claims to run past the end
    Bytes huge = png;
    huge[16] = huge[20] = 0;  // 16384 x 16384 claimed for a few hundred bytes of pixels
    huge[17] = huge[21] = 0x40;
    huge[18] = huge[19] = huge[22] = huge[23] = 0;
    const Bytes cases[] = {Bytes(png.begin(), png.begin() + png.size() / 2), flipped, badLength, huge,
                           Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}, Bytes{}};
    for (const Bytes& bytes : cases) {
        int w = -1, h = -1;
        engine::PixelBytes out{1, 2, 3};
        EXPECT_FALSE(engine::DecodePngFast(bytes.data(), bytes.size(), w, h, out));
        EXPECT_EQ(w, -1);
        EXPECT_EQ(out.size(), 3u);
    }
}

}  // namespace
