// ActivityStrategy: what a child who knows the answer does next in one activity. The autoplay
// asks it every frame while the activity runs and plays the move it gets through the pointer.
//
//   std::optional<AutoMove> move = strategy->NextMove(*window);
//   if (!move) { /* between stages, a piece in flight: wait */ }
//
// A strategy reads the activity's state only; it never calls the activity's handlers.
#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class UIWindow;

struct AutoMove {
    enum class Kind { Tap, Drag };
    Kind kind = Kind::Tap;
    // The piece dragged or the picture tapped: a move is played once it is offered twice in a row.
    engine::Ref<engine::GameObject> subject;
    // Where the finger goes down.
    glm::vec2 press{0.0f};
    // A drag lifts over this object (read each frame, it may move), shifted by `dropOffset`.
    engine::Ref<engine::GameObject> dropOn;
    glm::vec2 dropOffset{0.0f};
};

class ActivityStrategy {
public:
    virtual ~ActivityStrategy() = default;
    // The right move now, or none while nothing can be done yet.
    virtual std::optional<AutoMove> NextMove(UIWindow& window) = 0;
    // Told once the move has been played.
    virtual void Played(const AutoMove&) {}
};
