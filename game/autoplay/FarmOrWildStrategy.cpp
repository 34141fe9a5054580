#include "autoplay/FarmOrWildStrategy.h"

#include <algorithm>

#include "activities/UIFarmOrWildController.h"
#include "engine/ui/ScreenPosition.h"

std::optional<AutoMove> FarmOrWildStrategy::NextMove(UIWindow& window) {
    auto* game = dynamic_cast<UIFarmOrWildController*>(&window);
    if (!game || !game->_dragItem || !game->_dragItem->ItemIamge) return std::nullopt;
    const auto& row = game->_dragItem->ItemTableFarmOrWild;
    const auto& done = game->_listFinishedAnimalId;
    if (!row || std::find(done.begin(), done.end(), row->ID) != done.end()) return std::nullopt;
    const bool farm = row->Kind == UIFarmOrWildData::KindName(UIFarmOrWildData::EKind::Farm);
    const engine::Ref<engine::GameObject>& area = farm ? game->_Farm : game->_Wild;
    if (!area) return std::nullopt;
    engine::GameObject* animal = game->_dragItem->ItemIamge->gameObject();
    AutoMove move;
    move.kind = AutoMove::Kind::Drag;
    move.subject = animal;
    move.press = engine::ScreenPosition(*animal);
    move.dropOn = area;
    return move;
}
