// UISelectShapController: the shape-fitting activity "UISelectShap". Each stage shows four
// pictures in the upper row and three outlines in the lower row; the child drags each picture
// onto its outline (the fourth has none). Five stages, then the balloon reward.
//
//   UISelectShapController::Open();     // the rotation opens "UISelectShap" by name the same way
#pragma once

#include "activities/SeatActivity.h"
#include "data/TableShap.h"

using UISelectShapData = SeatStage<TableShap>;

class UISelectShapController : public SeatActivity<TableShap> {
public:
    // Picked within 150 px rather than 95: the pictures are drawn 224 px wide, and fitted into 95 px
    // they would be too small for a small child's finger on a phone.
    static constexpr SeatActivityTable<TableShap> kTable = {
        .window = "UISelectShap",
        .pickRadius = 150.0f,
        .dropRadius = 150.0f,
        .stages = 5,
        .pieces = 4,
        .placements = 3,
        .nextStageDelay = 1.0f,
        .picFolder = "UI/Pic/UISelectShap/",
        .elements = {.under = "BgUp/GridElement",
                     .prefab = "Prefabs/Element",
                     .picture = &TableShap::Element,
                     .sprite = "ElementSprite"},
        .seats = {.under = "BgDown/GridShap",
                  .prefab = "Prefabs/Shap",
                  .picture = &TableShap::Shap,
                  .sprite = "ShapSprite"},
    };

    UISelectShapController() : SeatActivity(kTable) {}
    static void Open() { OpenActivity(kTable.window); }

protected:
    // Snaps onto the outline, with a sound.
    void RightDrop(const Item& element, const Item& seat, engine::GameObject& landing,
                   int placement) override;
};
