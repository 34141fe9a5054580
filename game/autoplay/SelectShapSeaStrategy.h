// SelectShapSeaStrategy: sea shapes ("UISelectShapSea"): once the outlines have popped up, each
// creature onto its outline.
#pragma once

#include "autoplay/ActivityStrategy.h"

class SelectShapSeaStrategy : public ActivityStrategy {
public:
    std::optional<AutoMove> NextMove(UIWindow& window) override;
};
