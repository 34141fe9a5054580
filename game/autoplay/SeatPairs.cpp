/*
 * Treats a grid as settled once none of its layout groups is enabled; one without layout groups is
 * settled too.
 */
#include "autoplay/SeatPairs.h"

#include "engine/ui/LayoutGroup.h"

bool SeatPairs::Settled(const engine::GameObject* grid) {
    for (const auto& component : grid->components())
        if (const auto* layout = dynamic_cast<const engine::LayoutGroup*>(component.get()))
            if (layout->enabled()) return false;
    return true;
}
