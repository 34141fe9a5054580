// AnimalShapStrategy: animal shapes ("UIAnimalShap"): each picture at the bottom onto the
// silhouette of its row.
#pragma once

#include "autoplay/ActivityStrategy.h"

class AnimalShapStrategy : public ActivityStrategy {
public:
    std::optional<AutoMove> NextMove(UIWindow& window) override;
};
