// Tween: making tweens. Each one is aimed at a GameObject's Transform, starts from the current
// value when it begins, uses kDefaultEase (OutQuad) unless SetEase is called, advances with scaled
// time in frame phase 6 and dies with its target. See Tweener.h for the chained setters.
//
//   engine::Tween::Move(card, slot->transform().position(), 0.4f)->OnComplete([=] { Snap(); });
//   engine::Tween::Path(bee, {{2, 4, 0}, {4, -2, 0}}, 2.0f, 10)->SetEase(engine::Ease::Linear);
//   engine::Tween::Kill(card);                 // every tween of card, without completing
//
// Path runs a Catmull-Rom curve through the current position and the waypoints; `resolution`
// is the samples per segment; by default it runs at constant speed along the curve (PathSpeed::
// Parametric spends the same time on every segment).
#pragma once

#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/tween/TweenSequence.h"
#include "engine/tween/Tweener.h"

namespace engine {

enum class PathSpeed { Constant, Parametric };

class Tween {
public:
    static TweenHandle Move(GameObject* target, glm::vec3 worldPosition, float duration);
    static TweenHandle LocalMove(GameObject* target, glm::vec3 localPosition, float duration);
    static TweenHandle MoveX(GameObject* target, float x, float duration);
    static TweenHandle MoveY(GameObject* target, float y, float duration);
    static TweenHandle MoveZ(GameObject* target, float z, float duration);
    static TweenHandle LocalMoveX(GameObject* target, float x, float duration);
    static TweenHandle LocalMoveY(GameObject* target, float y, float duration);
    static TweenHandle LocalMoveZ(GameObject* target, float z, float duration);
    static TweenHandle Scale(GameObject* target, glm::vec3 localScale, float duration);
    static TweenHandle Scale(GameObject* target, float uniformScale, float duration);
    // Local Euler angles in degrees, interpolated per component (so 0 -> 360 turns once).
    static TweenHandle LocalRotate(GameObject* target, glm::vec3 eulerDegrees, float duration);
    static TweenHandle Path(GameObject* target, std::vector<glm::vec3> worldWaypoints, float duration,
                            int resolution = 10, PathSpeed speed = PathSpeed::Constant);
    // Any float: setter(value) each step, from `from` to `to`; dies with `target` when one is given.
    static TweenHandle Value(float from, float to, float duration, std::function<void(float)> setter,
                             GameObject* target = nullptr);
    // Waits; useful with OnComplete or inside a sequence.
    static TweenHandle Delay(float seconds, GameObject* target = nullptr);
    static SequenceHandle Sequence(GameObject* target = nullptr);

    // Top-level tweens of the target (tweens inside a sequence belong to the sequence).
    static int Kill(GameObject* target, bool complete = false);
    static bool IsTweening(const GameObject* target);
    static int PlayingCount();
};

}  // namespace engine
