// DuckStrategy: ducks ("UIDuck"): once the seats have popped up, each duck onto its seat.
#pragma once

#include "autoplay/ActivityStrategy.h"

class DuckStrategy : public ActivityStrategy {
public:
    std::optional<AutoMove> NextMove(UIWindow& window) override;
};
