// SelectShapStrategy: shape fitting ("UISelectShap"): each picture that has an outline onto it.
#pragma once

#include "autoplay/ActivityStrategy.h"

class SelectShapStrategy : public ActivityStrategy {
public:
    std::optional<AutoMove> NextMove(UIWindow& window) override;
};
