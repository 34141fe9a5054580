/*
 * Offers one drag, from the current animal to the area the game itself gives for its row, and no
 * move while the item, its picture, its row or that area is missing.
 */
#include "autoplay/FarmOrWildStrategy.h"

#include <algorithm>

#include "activities/UIFarmOrWildController.h"
#include "engine/ui/ScreenPosition.h"

std::optional<AutoMove> FarmOrWildStrategy::NextMove(UIWindow& window) {
    auto* game = dynamic_cast<UIFarmOrWildController*>(&window);
    if (!game || !game->_dragItem || !game->_dragItem->ItemIamge) return std::nullopt;
    const auto& row = game->_dragItem->ItemTableFarmOrWild;
    const auto& done = game->_listFinishedAnimalId;
    // A finished animal can still be the drag item; without this test it would be offered again.
    if (!row || std::find(done.begin(), done.end(), row->ID) != done.end()) return std::nullopt;
    engine::GameObject* area = game->AreaFor(*row);
    if (!area) return std::nullopt;
    engine::GameObject* animal = game->_dragItem->ItemIamge->gameObject();
    AutoMove move;
    move.kind = AutoMove::Kind::Drag;
    move.subject = animal;
    move.press = engine::ScreenPosition(*animal);
    move.dropOn = area;
    return move;
}
