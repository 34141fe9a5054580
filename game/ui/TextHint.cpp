/*
 * Moves the hint up a little on each fixed step and destroys its object once it is too old or too
 * high.
 */
#include "ui/TextHint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/SceneWalk.h"

void TextHint::SetData(float moveSpeed, float hideSpeed) {
    if (moveSpeed != 0.0f && hideSpeed != 0.0f) {
        _moveSpeed = moveSpeed;
        _hideSpeed = hideSpeed;
        return;
    }
    const glm::vec2 screen = engine::ScreenSize();
    // A square screen counts as portrait, and so does a height of zero, which must not reach the
    // division.
    const bool landscape = screen.y > 0.0f && screen.x / screen.y > 1.0f;
    _moveSpeed = landscape ? 0.2f : 0.006f;
    _hideSpeed = landscape ? 10.0f : 5.0f;
}

void TextHint::FixedUpdate() {
    if (gameObject()->IsDestroying()) return;  // several fixed steps may run in its last frame
    engine::Transform& t = transform();
    // The speed is a distance per fixed step, not per second.
    t.SetLocalPosition(t.localPosition() + t.localRotation() * glm::vec3(0.0f, _moveSpeed, 0.0f));
    addTime += engine::Time::fixedDeltaTime();
    if (addTime >= kLifeSeconds || t.localPosition().y > kMaxLocalHeight)
        engine::GameObject::Destroy(gameObject());
}
