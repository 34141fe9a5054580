/*
 * Keeps one byte per 16x16 cell of the screen, together with a running count of the marked ones.
 * Reset sizes the grid, Mark and Add set cells, and Pixels and Rects read them back cut to the
 * screen, since the last column and row may reach past its edge. Reset comes first: until then the
 * screen has no size and Mark cuts everything away.
 */
#include "engine/backend/sdl/SdlDamageCells.h"

#include <algorithm>

namespace engine {

void SdlDamageCells::Reset(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // Rounds up so a partial cell at the edge counts: 1080 pixels give (1080 + 15) >> 4 = 68 rows,
    // the last one 8 pixels high.
    columns_ = (width_ + kCell - 1) >> kShift;
    rows_ = (height_ + kCell - 1) >> kShift;
    cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
    marked_ = 0;
}

void SdlDamageCells::Mark(int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, width_), y1 = std::min(y1, height_);
    if (x0 >= x1 || y0 >= y1) return;
    // The ends are exclusive, hence the - 1: pixels 0 to 16 touch column 0 alone, not column 1.
    const int c0 = x0 >> kShift, c1 = (x1 - 1) >> kShift, r0 = y0 >> kShift, r1 = (y1 - 1) >> kShift;
    for (int r = r0; r <= r1; ++r) {
        std::uint8_t* row = cells_.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_);
        for (int c = c0; c <= c1; ++c) {
            // Adds 1 for a cell that was 0 and nothing for one already marked, so overlapping
            // marks count once. This needs cells to hold just 0 or 1.
            marked_ += row[c] ^ 1u;
            row[c] = 1;
        }
    }
}

void SdlDamageCells::Add(const SdlDamageCells& other) {
    if (other.width_ != width_ || other.height_ != height_) {
        // A screen of another size is drawn in full.
        Reset(other.width_, other.height_);
        MarkAll();
        return;
    }
    marked_ = 0;
    // Counts afresh from the merged cells, because adding the two counts would count shared cells
    // twice.
    for (std::size_t i = 0; i < cells_.size(); ++i) marked_ += cells_[i] |= other.cells_[i];
}

long long SdlDamageCells::Pixels() const {
    long long total = 0;
    for (int r = 0; r < rows_; ++r) {
        const int h = std::min(kCell, height_ - (r << kShift));
        const std::uint8_t* row =
            cells_.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_);
        for (int c = 0; c < columns_; ++c)
            if (row[c]) total += static_cast<long long>(std::min(kCell, width_ - (c << kShift))) * h;
    }
    return total;
}

std::vector<SdlDamageCells::Rect> SdlDamageCells::Rects(std::size_t most) const {
    std::vector<Rect> rects;
    if (marked_ == 0) return rects;
    std::vector<std::uint8_t> band(static_cast<std::size_t>(columns_));
    // Each rectangle costs a pass over the draw list and a push of its own: when rows of cells
    // give too many, bands of 2, 4, ... rows give fewer and larger ones.
    for (int tall = 1;; tall *= 2) {
        rects.clear();
        std::vector<std::size_t> above;  // the rectangles that end on the band above
        for (int r = 0; r < rows_; r += tall) {
            std::fill(band.begin(), band.end(), 0);
            for (int k = r; k < std::min(rows_, r + tall); ++k) {
                const std::uint8_t* row =
                    cells_.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(columns_);
                for (int c = 0; c < columns_; ++c) band[static_cast<std::size_t>(c)] |= row[c];
            }
            const int y = r << kShift, y1 = std::min(height_, (r + tall) << kShift);
            std::vector<std::size_t> here;
            for (int c = 0; c < columns_;) {
                if (!band[static_cast<std::size_t>(c)]) {
                    ++c;
                    continue;
                }
                int end = c;
                while (end < columns_ && band[static_cast<std::size_t>(end)]) ++end;
                const int x = c << kShift, x1 = std::min(width_, end << kShift);
                // Joins a run to a rectangle only if that one ends on the band directly above with
                // the same left edge and width, so the result stays a rectangle.
                const auto same = std::find_if(above.begin(), above.end(), [&](std::size_t i) {
                    return rects[i].x == x && rects[i].w == x1 - x;
                });
                if (same != above.end()) {
                    rects[*same].h = y1 - rects[*same].y;
                    here.push_back(*same);
                } else {
                    here.push_back(rects.size());
                    rects.push_back({x, y, x1 - x, y1 - y});
                }
                c = end;
            }
            above = std::move(here);
        }
        if (rects.size() <= most || tall >= rows_) return rects;
    }
}

}  // namespace engine
