// SdlTurnedCopy: a picture turned about its centre and sampled nearest, made on the CPU into a
// box of pixels that is then copied unturned. SDL's software turn walks its source across rows
// for every output row and allocates a fresh surface each time; this walks the output in small
// tiles, so the source it reads stays in the cache, and writes into a buffer the caller keeps.
//
//   TurnedBox box = TurnedBoxOf(centre, {w, h}, degrees, {screenW, screenH});
//   TurnNearest(pixels, w, h, degrees, mirrored, centre, box, out, outPitch);
//
// Pixels are 32-bit in any layout with alpha (they are copied, never looked into); the box's
// pixels outside the turned picture become 0, transparent.
// TurnOnto instead blends the turned picture straight onto the screen's pixels, as SDL's blend
// does, skipping through a coarse map of the picture (CoverOf) what is transparent there; its
// pixels carry alpha in the top byte and the colours where the screen has them. BlendOnto does the
// same for a picture shown unturned, CopyOnto copies an opaque one.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

struct TurnedBox {
    int x = 0, y = 0, width = 0, height = 0;  // screen pixels, y down
    bool empty() const { return width <= 0 || height <= 0; }
};

// Which loops draw the pixels: the fastest this processor has, or the plain C++ ones every build
// has. Both give the same pixels.
enum class PixelLoops { kFastest, kPlain };

// The screen pixels a picture of `size` turned clockwise by `degrees` about `centre` (screen
// space, y down) covers, cut to the screen.
TurnedBox TurnedBoxOf(glm::vec2 centre, glm::vec2 size, double degrees, glm::ivec2 screen);

// Fills `box` (row pitch `outPitch` pixels) with `source` (`width` x `height`, rows packed) turned
// clockwise by `degrees` about `centre`, mirrored left to right first when `mirrored`; each
// output pixel takes the source pixel under its centre. Gives, for each row of the box, the run
// of its pixels [first, second) that the picture covers.
std::vector<std::pair<int, int>> TurnNearest(const std::uint32_t* source, int width, int height,
                                             double degrees, bool mirrored, glm::vec2 centre,
                                             const TurnedBox& box, std::uint32_t* out, int outPitch,
                                             PixelLoops loops = PixelLoops::kFastest);

// Which 16x16-pixel cells of a picture hold a visible pixel, and which hold only opaque ones
// (alpha in the top byte).
struct CoverMap {
    static constexpr int kShift = 4;
    static constexpr std::uint8_t kSome = 1;    // a pixel is visible
    static constexpr std::uint8_t kNotAll = 2;  // a pixel is not opaque
    int width = 0, height = 0;                  // cells
    std::vector<std::uint8_t> cells;            // row by row
};
CoverMap CoverOf(const std::uint32_t* pixels, int width, int height);

// Blends `source` turned as TurnNearest places it onto `out`, the box's top-left screen pixel
// (row pitch `outPitch` pixels); `cover` is CoverOf(source).
void TurnOnto(const std::uint32_t* source, const CoverMap& cover, int width, int height, double degrees,
              bool mirrored, glm::vec2 centre, const TurnedBox& box, std::uint32_t* out, int outPitch,
              PixelLoops loops = PixelLoops::kFastest);

// Blends the `size` pixels of `source` (`width` pixels a row) from `from` onto `out` unturned,
// as TurnOnto blends, skipping its clear cells and copying its opaque ones.
void BlendOnto(const std::uint32_t* source, const CoverMap& cover, int width, glm::ivec2 from,
               glm::ivec2 size, std::uint32_t* out, int outPitch, PixelLoops loops = PixelLoops::kFastest);

// Copies the `size` pixels of `source` (`width` pixels a row) from `from` onto `out` unchanged, row
// by row: an opaque picture kept in the screen's own format. A plain copy of each row costs about
// half of SDL's blit of the same area.
void CopyOnto(const std::uint32_t* source, int width, glm::ivec2 from, glm::ivec2 size, std::uint32_t* out,
              int outPitch);

}  // namespace engine
