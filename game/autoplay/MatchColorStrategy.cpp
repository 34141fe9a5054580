/*
 * Pairs the piece in _itemBoy with the first basket whose row ID is equal and offers a drag
 * between them; no move comes while the data or the piece is missing or the piece is finished.
 */
#include "autoplay/MatchColorStrategy.h"

#include "activities/UIMatchColorController.h"
#include "engine/ui/ScreenPosition.h"

std::optional<AutoMove> MatchColorStrategy::NextMove(UIWindow& window) {
    auto* game = dynamic_cast<UIMatchColorController*>(&window);
    if (!game || !game->_uIMatchColorData) return std::nullopt;
    const UIMatchColorData& data = *game->_uIMatchColorData;
    const UIMatchColorData::Item& boy = game->_itemBoy;
    if (!boy || !boy->ItemObj || data.IsFinished(*boy)) return std::nullopt;
    for (const auto& basket : data.ListBasket) {
        if (!basket || !basket->ItemObj || basket->ItemTableMathColor->ID != boy->ItemTableMathColor->ID)
            continue;
        AutoMove move;
        move.kind = AutoMove::Kind::Drag;
        move.subject = boy->ItemObj;
        move.press = engine::ScreenPosition(*boy->ItemObj);
        // The basket object is handed over rather than a point, so its position can be read again
        // while it moves.
        move.dropOn = basket->ItemObj;
        return move;
    }
    return std::nullopt;
}
