// AnimatorController: the shared, read-only definition behind Animators: ordered boolean
// parameters, and layers of states (each playing a clip) with transitions on conditions.
//
// A transition fires when all its conditions hold and, if it has an exitTime, once the state
// has played that fraction of its length; "from": "*" means from any other state. The first
// transition that fires (in definition order) wins; one transition per layer per frame.
// JSON form: engine/template/README.md.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationClip.h"

namespace engine {

struct AnimatorControllerParameter {
    std::string name;
    bool defaultBool = false;
};

struct AnimatorCondition {
    int parameter = 0;
    bool value = true;
};

struct AnimatorTransition {
    int from = -1;  // -1: any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;  // normalised time of the source state
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be null: an empty state of length 0
    float speed = 1.0f;
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    int defaultState = 0;
    std::vector<AnimatorTransition> transitions;
};

class AnimatorController {
public:
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorLayer> layers;

    int ParameterIndex(std::string_view name) const;
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& value, std::string& error);
};

}  // namespace engine
