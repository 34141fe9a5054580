/*
 * Offers a tap on the game's key picture, and remembers through Played which picture was tapped
 * and when, so that NextMove can hold back repeats.
 */
#include "autoplay/ListenAndLookforStrategy.h"

#include "activities/UIListenAndLookforController.h"
#include "engine/core/Time.h"
#include "engine/ui/ScreenPosition.h"

std::optional<AutoMove> ListenAndLookforStrategy::NextMove(UIWindow& window) {
    auto* game = dynamic_cast<UIListenAndLookforController*>(&window);
    engine::GameObject* picture = game ? game->KeyPicture() : nullptr;
    if (!picture) return std::nullopt;
    // A picture tapped at 10.0 s is held back until 12.0 s; a different picture is offered at
    // once.
    if (_answered == picture && engine::Time::time() - _answeredAt < kRetrySeconds) return std::nullopt;
    AutoMove move;
    move.kind = AutoMove::Kind::Tap;
    move.subject = picture;
    move.press = engine::ScreenPosition(*picture);
    return move;
}

void ListenAndLookforStrategy::Played(const AutoMove& move) {
    _answered = move.subject;
    _answeredAt = engine::Time::time();
}
