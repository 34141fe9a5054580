/*
 * Passes the window's item data to the shared seat pairing, keyed by each item's ItemTableShap ID;
 * a window of another class or one without data yields no move.
 */
#include "autoplay/SelectShapStrategy.h"

#include "activities/UISelectShapController.h"
#include "autoplay/SeatPairs.h"

std::optional<AutoMove> SelectShapStrategy::NextMove(UIWindow& window) {
    auto* game = dynamic_cast<UISelectShapController*>(&window);
    if (!game || !game->_uiSelectShapData) return std::nullopt;
    return SeatPairs::Move(*game->_uiSelectShapData, UISelectShapController::kPickRadius,
                           [](const UISelectShapData::ItemData& item) { return item.ItemTableShap->ID; },
                           {game->_GridElement.Get(), game->_GridShap.Get()});
}
