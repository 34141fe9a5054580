/*
 * Hands the duck window's pieces and seats to SeatPairs, matched by duck row ID, and returns the
 * drag it finds; a window of another type or without data yields no move.
 */
#include "autoplay/DuckStrategy.h"

#include "activities/UIDuckController.h"
#include "autoplay/SeatPairs.h"

std::optional<AutoMove> DuckStrategy::NextMove(UIWindow& window) {
    auto* game = dynamic_cast<UIDuckController*>(&window);
    if (!game || !game->_uiDuckData) return std::nullopt;
    return SeatPairs::Move(*game->_uiDuckData, UIDuckController::kPickRadius,
                           [](const UIDuckData::ItemData& item) { return item.ItemTableDuck->ID; },
                           {game->_GridElement.Get(), game->_GridShap.Get()});
}
