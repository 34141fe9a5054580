// GridLayoutGroup: children in cells of cellSize, row by row (or column by column), the grid
// block placed inside the padding by childAlignment. Children take the cell size.
//
//   auto* grid = obj->AddComponent<engine::GridLayoutGroup>();
//   grid->cellSize = {200, 200}; grid->spacing = {20, 20};
//   grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount; grid->constraintCount = 3;
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public ClonableComponent<GridLayoutGroup, LayoutGroup> {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    bool ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) override;
};

}  // namespace engine
