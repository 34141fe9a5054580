// SeatStrategy: the seat activities (shape fitting, sea shapes, animal shapes, ducks, colour
// matching): the first unfinished piece that has a seat goes onto it, pressed where the pick test
// takes that piece and no other. Nothing is offered until the stage's grids are laid out.
#pragma once

#include "autoplay/ActivityStrategy.h"

class SeatStrategy : public ActivityStrategy {
public:
    std::optional<AutoMove> NextMove(UIWindow& window) override;
};
