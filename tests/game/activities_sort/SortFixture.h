// SortFixture: the built game (BuiltGameFixture) plus the animal tables, loaded as the loading
// window loads them, and the rotation module (flights, the balloon, the hand-over), for the
// sorting and looking activities.
//
//   TEST_F(SortFixture, Something) { UIFarmOrWildController::Open(); auto* w =
//   Controller<UIFarmOrWildController>("UIFarmOrWild"); }
#pragma once

#include "BuiltGameFixture.h"

class SortFixture : public BuiltGameFixture {
protected:
    SortFixture();
};
