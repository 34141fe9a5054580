#include "autoplay/ListenAndLookforStrategy.h"

#include "activities/UIListenAndLookforController.h"
#include "engine/core/Time.h"
#include "engine/ui/ScreenPosition.h"

std::optional<AutoMove> ListenAndLookforStrategy::NextMove(UIWindow& window) {
    auto* game = dynamic_cast<UIListenAndLookforController*>(&window);
    if (!game || !game->_keyTable || !game->_GridObj) return std::nullopt;
    // The grid's pictures stand in the order of the rows they show.
    const engine::GameObject& grid = *game->_GridObj;
    if (grid.childCount() != static_cast<int>(game->_listTableAnimal.size())) return std::nullopt;
    for (std::size_t i = 0; i < game->_listTableAnimal.size(); ++i) {
        if (game->_listTableAnimal[i]->ID != game->_keyTable->ID) continue;
        engine::GameObject* picture = grid.GetChild(static_cast<int>(i));
        if (!picture || !picture->activeInHierarchy()) return std::nullopt;
        if (_answered == picture && engine::Time::time() - _answeredAt < kRetrySeconds) return std::nullopt;
        AutoMove move;
        move.kind = AutoMove::Kind::Tap;
        move.subject = picture;
        move.press = engine::ScreenPosition(*picture);
        return move;
    }
    return std::nullopt;
}

void ListenAndLookforStrategy::Played(const AutoMove& move) {
    _answered = move.subject;
    _answeredAt = engine::Time::time();
}
