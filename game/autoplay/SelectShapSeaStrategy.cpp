/*
 * Gets the sea-shape window's next drag from SeatPairs, pairing a piece with a seat when their
 * ItemTableShap IDs are equal; a window of another type or without data yields no move.
 */
#include "autoplay/SelectShapSeaStrategy.h"

#include "activities/UISelectShapSeaController.h"
#include "autoplay/SeatPairs.h"

std::optional<AutoMove> SelectShapSeaStrategy::NextMove(UIWindow& window) {
    auto* game = dynamic_cast<UISelectShapSeaController*>(&window);
    if (!game || !game->_uiSelectShapSeaData) return std::nullopt;
    return SeatPairs::Move(*game->_uiSelectShapSeaData, UISelectShapSeaController::kPickRadius,
                           [](const UISelectShapSeaData::ItemData& item) { return item.ItemTableShap->ID; },
                           {game->_GridElement.Get(), game->_GridShap.Get()});
}
