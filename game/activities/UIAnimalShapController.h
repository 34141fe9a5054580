// UIAnimalShapController: the animal-shape activity "UIAnimalShap". The upper area holds one
// silhouette per row of "TableAnimalShap" ("AnimalSeatUp/" + Shap); three pictures wait at the
// bottom seats and the child drags each onto its silhouette, where it snaps and takes the row's
// FinishedScale within 0.2 s. Three stages of three (nine distinct animals), then the balloon.
//
//   UIAnimalShapController::Open();     // the rotation opens "UIAnimalShap" by name the same way
#pragma once

#include "activities/SeatActivity.h"
#include "data/TableAnimalShap.h"

using UIAnimalShapData = SeatStage<TableAnimalShap>;

class UIAnimalShapController : public SeatActivity<TableAnimalShap> {
public:
    // The next three pictures come as soon as the third resize of a stage is over. Pictures
    // placed before stay under their bottom seats, shown at their silhouettes.
    static constexpr SeatActivityTable<TableAnimalShap> kTable = {
        .window = "UIAnimalShap",
        .pickRadius = 200.0f,
        .dropRadius = 150.0f,
        .stages = 3,
        .pieces = 3,
        .placements = 3,
        .dataPerWindow = true,
        .picFolder = "UI/Pic/UIAnimalShap/",
        .elements = {.under = "Bottom/AnimalSeatBottom",
                     .numbered = true,
                     .clear = false,
                     .prefab = "Prefabs/Animal",
                     .picture = &TableAnimalShap::Element},
        .seats = {.under = "AnimalSeatUp", .byName = true, .picture = &TableAnimalShap::Shap},
    };
    static constexpr float kResizeSeconds = 0.2f;

    UIAnimalShapController() : SeatActivity(kTable) {}
    static void Open() { OpenActivity(kTable.window); }

protected:
    // Snaps onto the silhouette and takes the row's scale; "Music_shuffle" once the resize is over.
    void RightDrop(const Item& picture, const Item& seat, engine::GameObject& landing,
                   int placement) override;
};
