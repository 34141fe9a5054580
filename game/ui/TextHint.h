// TextHint: the behaviour of the built-in "Prefabs/TextHint", a short text that rises from just
// below the screen centre and vanishes after 2.5 seconds. Shown with CommonTools::ShowTextHint.
//
//   hint->GetComponent<TextHint>()->SetData(0, 0);   // speeds chosen by the screen's aspect
#pragma once

#include <string_view>

#include "engine/core/Component.h"

class TextHint : public engine::ClonableComponent<TextHint, engine::Behaviour> {
public:
    static constexpr float kLifeSeconds = 2.5f;
    static constexpr float kMaxLocalHeight = 300.0f;

    // Keeps both speeds when both are non-zero, else picks them by the screen's aspect.
    void SetData(float moveSpeed, float hideSpeed);
    float MoveSpeed() const { return _moveSpeed; }

    void FixedUpdate() override;

    float addTime = 0.0f;

private:
    float _moveSpeed = 0.0f;
    float _hideSpeed = 0.0f;  // kept with the speed; nothing fades by it
};
