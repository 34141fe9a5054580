// MatchColorStrategy: colour matching ("UIMatchColor"): the picture at the seat into the basket
// of its row, following the basket as the wheel turns.
#pragma once

#include "autoplay/ActivityStrategy.h"

class MatchColorStrategy : public ActivityStrategy {
public:
    std::optional<AutoMove> NextMove(UIWindow& window) override;
};
