// UIMatchColorController: the colour-matching activity "UIMatchColor". A windmill wheel turns
// with three baskets that stay upright; one picture at a time waits at "BoySeat" and the child
// drags it into the basket of its colour, where it rides along with the wheel. Five stages of
// three pictures, then the balloon reward.
//
//   UIMatchColorController::Open();     // the rotation opens "UIMatchColor" by name the same way
//
// The baskets are the stage's seats (ListShap), made under the wheel's holders; _offered is the
// picture shown (the boy).
#pragma once

#include "activities/SeatActivity.h"
#include "data/TableMathColor.h"

using UIMatchColorData = SeatStage<TableMathColor>;

class UIMatchColorController : public SeatActivity<TableMathColor> {
public:
    static constexpr SeatActivityTable<TableMathColor> kTable = {
        .window = "UIMatchColor",
        .pickRadius = 200.0f,
        .dropRadius = 280.0f,
        .stages = 5,
        .pieces = 3,
        .placements = 3,
        .nextStageDelay = 1.5f,
        .oneAtATime = true,
        .landOn = "BoyContainer",
        .picFolder = "UI/Pic/UIMatchColor/",
        .elements = {.under = "BoySeat",
                     .clear = false,
                     .prefab = "Prefabs/Boy",
                     .picture = &TableMathColor::Boy,
                     .suffix = "_Child"},
        .seats = {.under = "Windmill/Wheel/Basket",
                  .numbered = true,
                  .prefab = "Prefabs/Basket",
                  .picture = &TableMathColor::Basket,
                  .suffix = "_up",
                  .alsoOn = "Basket_bg"},
    };
    static constexpr float kFlySeconds = 0.15f;
    // Degrees per fixed step (0.02 s): one turn in 40 s.
    static constexpr float kWheelStepDegrees = 0.18f;

    UIMatchColorController() : SeatActivity(kTable) {}
    static void Open() { OpenActivity(kTable.window); }

    void PrivateAwake() override;
    void FixedUpdate() override;

    engine::Ref<engine::GameObject> _Wheel;

protected:
    // Into the basket's "BoyContainer" within 0.15 s, where it rides along; "Music_used_hint" then.
    void RightDrop(const Item& boy, const Item& basket, engine::GameObject& landing, int placement) override;
};
