// AnimatorManager: switches an animator between named states, each a boolean parameter: the
// named one goes true, every other listed one false.
//
//   AnimatorManager anim(obj->GetComponent<engine::Animator>(), {"Idle", "Walk", "Jump"});
//   anim.ChangeState("Walk");
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"

class AnimatorManager {
public:
    AnimatorManager(engine::Animator* animator, std::vector<std::string> arrState)
        : _animator(animator), _arrState(std::move(arrState)) {}

    // Does nothing once the animator is gone.
    void ChangeState(const std::string& animName) {
        if (!_animator) return;
        for (const auto& state : _arrState) _animator->SetBool(state, state == animName);
    }

private:
    engine::Ref<engine::Animator> _animator;
    std::vector<std::string> _arrState;
    std::string _nowAnim;  // kept for the state name; nothing assigns it
};
