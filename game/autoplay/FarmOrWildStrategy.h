// FarmOrWildStrategy: farm or wild ("UIFarmOrWild"): the offered animal onto the area of its
// kind.
#pragma once

#include "autoplay/ActivityStrategy.h"

class FarmOrWildStrategy : public ActivityStrategy {
public:
    std::optional<AutoMove> NextMove(UIWindow& window) override;
};
