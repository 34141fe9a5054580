// UISelectShapSeaController: the sea-shape activity "UISelectShapSea". Five outlines pop up in
// the upper grid; the child drags each sea creature from the lower row onto its outline, where
// it snaps, the outline vanishes and the creature swims slowly off to the side. Three stages of
// five, then the balloon reward.
//
//   UISelectShapSeaController::Open();
#pragma once

#include "activities/SeatActivity.h"
#include "data/TableShapSea.h"

using UISelectShapSeaData = SeatStage<TableShapSea>;

class UISelectShapSeaController : public SeatActivity<TableShapSea> {
public:
    // Picked within 140 px rather than 95, so the whole 220 px creature can be taken; not more, or a
    // press on a creature's edge would reach its neighbour (280 px apart) first.
    static constexpr SeatActivityTable<TableShapSea> kTable = {
        .window = "UISelectShapSea",
        .pickRadius = 140.0f,
        .dropRadius = 150.0f,
        .stages = 3,
        .pieces = 5,
        .placements = 5,
        .nextStageDelay = 1.5f,
        .seatShowInterval = 0.2f,
        .picFolder = "UI/Pic/UISelectShapSea/",
        .elements = {.under = "BgDown/GridElement",
                     .prefab = "Prefabs/Element",
                     .picture = &TableShapSea::Element,
                     .sprite = "ElementSprite"},
        .seats = {.under = "BgUp/GridShap",
                  .prefab = "Prefabs/Shap",
                  .picture = &TableShapSea::Shap,
                  .sprite = "ShapSprite"},
    };
    // A placed creature swims to the absolute X of MoveDir x 15 (off the screen) in 10 s.
    static constexpr float kSwimDistance = 15.0f;
    static constexpr float kSwimSeconds = 10.0f;

    UISelectShapSeaController() : SeatActivity(kTable) {}
    static void Open() { OpenActivity(kTable.window); }

    void PrivateAwake() override;

    // "BgUp/Swimmers", drawn before the outlines: a placed creature swims there, under the outlines
    // still empty; the next stage clears it as it clears the grids. It stands at the canvas centre,
    // so the swim's world moves keep the creature's height exactly.
    engine::Ref<engine::GameObject> _Swimmers;

protected:
    void BeforeFill() override;
    // Snaps, hides the outline, sounds, and swims away with its idle animation stopped.
    void RightDrop(const Item& element, const Item& seat, engine::GameObject& landing,
                   int placement) override;
};
