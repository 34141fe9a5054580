/*
 * Runs a small state machine per layer over a shared controller and poses the object from the
 * resulting states. The controller is never modified here; what changes is held in values_ and
 * layers_, which run parallel to its parameters and layers and are rebuilt together by
 * SetController. Update feeds the frame's delta time to Advance, which reads the flags left by
 * SetBool, moves each layer on and samples its clip.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // Both lists are emptied before the null check, so dropping the controller leaves no indices
    // into the old one.
    values_.clear();
    layers_.clear();
    if (!controller_) return;
    for (const auto& p : controller_->parameters) values_.push_back(p.defaultBool);
    for (const auto& l : controller_->layers) layers_.push_back({l.defaultState, 0.0f});
}

const std::vector<AnimatorControllerParameter>& Animator::parameters() const {
    // Gives the returned reference something to refer to when there is no controller.
    static const std::vector<AnimatorControllerParameter> none;
    return controller_ ? controller_->parameters : none;
}

void Animator::SetBool(std::string_view name, bool value) {
    int i = controller_ ? controller_->ParameterIndex(name) : -1;
    if (i < 0) {
        Log::Warning("Animator on ", gameObject() ? gameObject()->name() : "?", ": no parameter ", name);
        return;
    }
    values_[i] = value;
}

bool Animator::GetBool(std::string_view name) const {
    int i = controller_ ? controller_->ParameterIndex(name) : -1;
    return i >= 0 && values_[i];
}

float Animator::StateLength(const AnimatorState& s) const {
    float len = s.clip ? s.clip->length : 0.0f;
    // Playing time rather than clip time: a 2 second clip at speed 0.5 lasts 4 seconds. Speed 0
    // keeps the clip's own length, avoiding a division by zero.
    return s.speed != 0.0f ? len / std::abs(s.speed) : len;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!controller_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    const auto& ls = layers_[layer];
    const auto& s = controller_->layers[layer].states[ls.state];
    AnimatorStateInfo info;
    info.name = s.name;
    info.length = StateLength(s);
    // Not wrapped, so it keeps growing past 1 in a state that stays active.
    info.normalizedTime = info.length > 0 ? ls.time / info.length : 0.0f;
    info.loop = s.clip && s.clip->loop;
    return info;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (!controller_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return;
    const auto& states = controller_->layers[layer].states;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) {
            // The fraction becomes seconds in the state: 0.5 of a 4 second state starts at 2.
            // Parameters are untouched, so a transition may leave the state again in the next
            // Advance.
            layers_[layer] = {static_cast<int>(i), normalizedTime * StateLength(states[i])};
            return;
        }
    Log::Warning("Animator: no state ", state, " in layer ", layer);
}

void Animator::Advance(float dt) {
    if (!controller_ || !gameObject()) return;
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        const AnimatorLayer& def = controller_->layers[l];
        LayerState& ls = layers_[l];
        for (const auto& tr : def.transitions) {
            if (tr.from >= 0 && tr.from != ls.state) continue;
            // Without this an any-state transition would restart its own target in each frame its
            // conditions hold.
            if (tr.from < 0 && tr.to == ls.state) continue;
            bool ok = true;
            for (const auto& c : tr.conditions) ok = ok && values_[c.parameter] == c.value;
            if (ok && tr.exitTime) {
                float len = StateLength(def.states[ls.state]);
                // A state of length 0 counts as finished at once, which also avoids dividing by
                // zero.
                ok = len <= 0.0f || ls.time / len >= *tr.exitTime;
            }
            if (ok) {
                // The new state starts from 0 and receives this frame's dt below; time played
                // beyond the exit point is not carried over.
                ls = {tr.to, 0.0f};
                break;
            }
        }
        const AnimatorState& s = def.states[ls.state];
        ls.time += dt * speed;
        // State time times state speed gives clip time: 0.25 seconds at speed 2 samples the clip
        // at 0.5.
        if (s.clip) s.clip->SampleAnimation(*gameObject(), ls.time * s.speed);
    }
}

void Animator::Update() {
    Advance(Time::deltaTime());
}

bool Animator::ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) {
    if (key == "controller") {
        std::string error;
        auto ctl = AnimatorController::FromJson(value, error);
        // A bad definition returns before SetController, so the current controller keeps playing.
        if (!ctl) {
            Log::Error("Animator controller: ", error);
            return false;
        }
        SetController(std::move(ctl));
        return true;
    }
    if (key == "speed") {
        if (!value.is_number()) return false;
        speed = value.get<float>();
        return true;
    }
    if (key == "enabled") return ReadEnabledProperty(*this, key, value);
    return Behaviour::ReadProperty(key, value, assets);
}

}  // namespace engine
