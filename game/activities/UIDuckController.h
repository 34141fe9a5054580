// UIDuckController: the duck activity "UIDuck". Three bobbing seats pop up in the upper grid;
// the child drags each duck from the lower row onto its seat, where both stop moving and the
// duck lands on the seat's point "ShapSprite/Seat". Three stages of three, then the balloon
// reward.
//
//   UIDuckController::Open();
#pragma once

#include "activities/SeatActivity.h"
#include "data/TableDuck.h"

using UIDuckData = SeatStage<TableDuck>;

class UIDuckController : public SeatActivity<TableDuck> {
public:
    // A seat without its landing point sends the duck back, with an error. Picked within 150 px rather
    // than 95, so the whole bobbing 224 px bird can be taken.
    static constexpr SeatActivityTable<TableDuck> kTable = {
        .window = "UIDuck",
        .pickRadius = 150.0f,
        .dropRadius = 150.0f,
        .stages = 3,
        .pieces = 3,
        .placements = 3,
        .nextStageDelay = 1.5f,
        .seatShowInterval = 0.2f,
        .landOn = "ShapSprite/Seat",
        .picFolder = "UI/Pic/UIDuck/",
        .elements = {.under = "BgDown/GridElement",
                     .prefab = "Prefabs/Element",
                     .picture = &TableDuck::Element,
                     .sprite = "ElementSprite"},
        .seats = {.under = "BgUp/GridShap",
                  .prefab = "Prefabs/Shap",
                  .picture = &TableDuck::Shap,
                  .sprite = "ShapSprite"},
    };

    UIDuckController() : SeatActivity(kTable) {}
    static void Open() { OpenActivity(kTable.window); }

protected:
    // Both idles stop with their pictures at rest, and the duck lands on the seat's point.
    void RightDrop(const Item& duck, const Item& seat, engine::GameObject& landing, int placement) override;
};
