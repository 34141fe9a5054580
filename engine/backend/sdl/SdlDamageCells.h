// SdlDamageCells: which 16x16-pixel cells of the screen changed, and the few rectangles that hold
// them. A moving picture with clear parts changes only the cells its visible pixels cover, not its
// whole box, so a frame redraws and pushes those cells and leaves the rest as they are.
//
//   SdlDamageCells cells;
//   cells.Reset(1920, 1080);
//   cells.Mark(x0, y0, x1, y1);           // screen pixels, y down, end exclusive
//   for (auto r : cells.Rects(16)) ...     // at most 16 rectangles over every marked cell
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class SdlDamageCells {
public:
    static constexpr int kShift = 4;
    static constexpr int kCell = 1 << kShift;

    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;  // screen pixels, y down
    };

    // Unmarks every cell of a screen of `width` x `height` pixels.
    void Reset(int width, int height);
    // Marks every cell that holds a pixel of [x0, x1) x [y0, y1) (cut to the screen).
    void Mark(int x0, int y0, int x1, int y1);
    void MarkAll() { Mark(0, 0, width_, height_); }
    // Marks what `other` (of the same screen) marks.
    void Add(const SdlDamageCells& other);
    bool empty() const { return marked_ == 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Screen pixels in marked cells.
    long long Pixels() const;
    // Rectangles, cut to the screen, that together hold every marked cell and no two of which
    // share a pixel: runs of marked cells along rows of cells, those of the same columns in
    // consecutive rows joined; when more than `most` come out, rows are taken in taller bands.
    std::vector<Rect> Rects(std::size_t most) const;

private:
    int width_ = 0, height_ = 0;  // pixels
    int columns_ = 0, rows_ = 0;  // cells
    std::size_t marked_ = 0;
    std::vector<std::uint8_t> cells_;  // row by row, 1 where marked
};

}  // namespace engine
