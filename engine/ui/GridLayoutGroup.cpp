/*
 * Places children in equal cells. SetLayout first settles the number of columns and rows from the
 * constraint or the free room, then shrinks that to the part the children fill, aligns this block
 * inside the padding and hands each child its cell. Positions run rightwards and down from the
 * top-left corner.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/template/JsonRead.h"

namespace engine {

namespace {
// These lists follow the order of the enums in the header; ReadEnum is given no other mapping from
// name to value.
const char* const kCornerNames[] = {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"};
const char* const kAxisNames[] = {"Horizontal", "Vertical"};
const char* const kConstraintNames[] = {"Flexible", "FixedColumnCount", "FixedRowCount"};

// n cells need n * cell + (n - 1) * gap, hence the gap added to the room: room 640, cell 200 and
// gap 20 give 660 / 220 = 3. The 0.001 keeps an exact fit from being rounded down.
int FitCount(float room, float cell, float gap) {
    return std::max(1, static_cast<int>(std::floor((room + gap + 0.001f) / (cell + gap))));
}
}  // namespace

void GridLayoutGroup::SetLayout() {
    RectTransform* own = gameObject()->rectTransform();
    if (!own) return;
    auto children = LayoutChildren();
    const int n = static_cast<int>(children.size());
    if (n == 0) return;

    glm::vec2 inner =
        own->rect().size() - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
    int cols = 1, rows = 1;
    // At least 1, since the counts are divisors below.
    int count = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        cols = count;
        // Division rounded up: 7 children in 3 columns take 3 rows.
        rows = (n + cols - 1) / cols;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
        cols = (n + rows - 1) / rows;
    } else if (startAxis == Axis::Horizontal) {
        cols = FitCount(inner.x, cellSize.x, spacing.x);
        rows = (n + cols - 1) / cols;
    } else {
        rows = FitCount(inner.y, cellSize.y, spacing.y);
        cols = (n + rows - 1) / rows;
    }
    // Only filled cells count for alignment. Four children going down with 3 fixed columns get 2
    // rows and so fill 2 columns, not 3.
    int usedCols = std::clamp(startAxis == Axis::Horizontal ? cols : (n + rows - 1) / rows, 1, n);
    int usedRows = std::clamp(startAxis == Axis::Horizontal ? (n + cols - 1) / cols : rows, 1, n);

    glm::vec2 block{usedCols * cellSize.x + (usedCols - 1) * spacing.x,
                    usedRows * cellSize.y + (usedRows - 1) * spacing.y};
    glm::vec2 align = AnchorFraction(childAlignment);
    // Room 700 and a block of 640 at fraction 0.5 start 30 past the padding. A block larger than
    // the room makes this shift negative.
    glm::vec2 start = glm::vec2(padding.left, padding.top) + (inner - block) * align;
    bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;

    for (int i = 0; i < n; ++i) {
        int col = startAxis == Axis::Horizontal ? i % cols : i / rows;
        int row = startAxis == Axis::Horizontal ? i / cols : i % rows;
        // Mirrored within the used columns, so the block stays in place: of 3, column 0 becomes 2.
        if (fromRight) col = usedCols - 1 - col;
        if (fromBottom) row = usedRows - 1 - row;
        PlaceChild(*children[i], start.x + col * (cellSize.x + spacing.x),
                   start.y + row * (cellSize.y + spacing.y), cellSize);
    }
}

bool GridLayoutGroup::ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) {
    if (key == "cellSize") return json::Read(value, cellSize);
    if (key == "spacing") return json::Read(value, spacing);
    if (key == "startCorner") return json::ReadEnum(value, kCornerNames, startCorner);
    if (key == "startAxis") return json::ReadEnum(value, kAxisNames, startAxis);
    if (key == "constraint") return json::ReadEnum(value, kConstraintNames, constraint);
    if (key == "constraintCount") return json::Read(value, constraintCount);
    return LayoutGroup::ReadProperty(key, value, assets);
}

}  // namespace engine
