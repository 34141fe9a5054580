/*
 * Builds a controller from JSON, replacing names with indices so that playback needs no string
 * lookups for transitions and conditions. FromJson reads parameters, then shared clips, then
 * layers, because ReadLayer resolves names against the first two. Inside a layer the states come
 * before the default and the transitions for the same reason. The first error stops the load: a
 * message goes into error, null is returned and the half-built controller is dropped.
 */
#include "engine/anim/AnimatorController.h"

#include <map>

#include <nlohmann/json.hpp>

namespace engine {

// Linear search; with duplicate names the first one is found. -1 means not found, and callers
// check for it before indexing.
int AnimatorController::ParameterIndex(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

int StateIndex(const AnimatorLayer& layer, const std::string& name) {
    for (std::size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Fills layer from v and returns false with error set on the first problem. ctl must already hold
// its parameters, while its layers may still be incomplete.
bool ReadLayer(const nlohmann::json& v, const AnimatorController& ctl,
               const std::map<std::string, std::shared_ptr<const AnimationClip>>& clips, AnimatorLayer& layer,
               std::string& error) {
    // contains comes before each lookup because operator[] on a const json requires the key to
    // exist. Empty states are refused since defaultState is 0 unless given and must index a real
    // state.
    if (!v.is_object() || !v.contains("states") || !v["states"].is_array() || v["states"].empty()) {
        error = "a layer needs a non-empty states array";
        return false;
    }
    layer.name = v.value("name", std::string("Base Layer"));
    for (const auto& s : v["states"]) {
        AnimatorState state;
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
            error = "a state without a name";
            return false;
        }
        state.name = s["name"].get<std::string>();
        if (s.contains("speed")) {
            if (!s["speed"].is_number()) {
                error = "state " + state.name + ": speed is not a number";
                return false;
            }
            state.speed = s["speed"].get<float>();
        }
        if (s.contains("clip")) {
            const auto& c = s["clip"];
            if (c.is_string()) {
                auto it = clips.find(c.get<std::string>());
                if (it == clips.end()) {
                    error = "state " + state.name + " names an unknown clip " + c.get<std::string>();
                    return false;
                }
                // States naming the same clip share one object.
                state.clip = it->second;
            } else {
                // A clip written inline takes the state's name and belongs to this state alone; on
                // failure FromJson has already set error.
                state.clip = AnimationClip::FromJson(c, state.name, error);
                if (!state.clip) return false;
            }
        }
        layer.states.push_back(std::move(state));
    }
    if (v.contains("default")) {
        // A default that is not a string becomes -1 too, so one check covers both a wrong type and
        // an unknown name.
        layer.defaultState =
            v["default"].is_string() ? StateIndex(layer, v["default"].get<std::string>()) : -1;
        if (layer.defaultState < 0) {
            error = "layer " + layer.name + ": unknown default state";
            return false;
        }
    }
    if (!v.contains("transitions")) return true;
    if (!v["transitions"].is_array()) {
        error = "layer " + layer.name + ": transitions is not an array";
        return false;
    }
    for (const auto& t : v["transitions"]) {
        AnimatorTransition tr;
        if (!t.is_object() || !t.contains("from") || !t.contains("to") || !t["from"].is_string() ||
            !t["to"].is_string()) {
            error = "layer " + layer.name + ": a transition needs from and to";
            return false;
        }
        std::string from = t["from"].get<std::string>();
        // -1 stands for any state here but is also StateIndex's "not found", so the check below
        // looks at the text of from to tell them apart. The states are all loaded by now, so a
        // transition may name any of them regardless of order.
        tr.from = from == "*" ? -1 : StateIndex(layer, from);
        tr.to = StateIndex(layer, t["to"].get<std::string>());
        if ((from != "*" && tr.from < 0) || tr.to < 0) {
            error = "layer " + layer.name + ": a transition names an unknown state";
            return false;
        }
        if (t.contains("when")) {
            if (!t["when"].is_object()) {
                error = "layer " + layer.name + ": when is not an object";
                return false;
            }
            for (const auto& [param, want] : t["when"].items()) {
                int index = ctl.ParameterIndex(param);
                if (index < 0 || !want.is_boolean()) {
                    error = "layer " + layer.name + ": bad condition on " + param;
                    return false;
                }
                // Stored as an index into the parameters, the same index Animator uses for its
                // current values. An empty "when" adds nothing and counts as no condition.
                tr.conditions.push_back({index, want.get<bool>()});
            }
        }
        if (t.contains("exitTime")) {
            if (!t["exitTime"].is_number()) {
                error = "layer " + layer.name + ": exitTime is not a number";
                return false;
            }
            tr.exitTime = t["exitTime"].get<float>();
        }
        // With neither conditions nor an exit time the transition would fire on the first check;
        // 1.0 makes it wait for one full play. A state lasting 2 seconds is then left once its
        // time reaches 2.
        if (tr.conditions.empty() && !tr.exitTime) tr.exitTime = 1.0f;
        layer.transitions.push_back(std::move(tr));
    }
    return true;
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& value,
                                                                 std::string& error) {
    if (!value.is_object()) {
        error = "the controller is not an object";
        return nullptr;
    }
    auto ctl = std::make_shared<AnimatorController>();
    if (value.contains("parameters")) {
        const auto& ps = value["parameters"];
        if (!ps.is_array()) {
            error = "parameters is not an array";
            return nullptr;
        }
        for (const auto& p : ps) {
            AnimatorControllerParameter param;
            if (p.is_string()) {
                param.name = p.get<std::string>();
            } else if (p.is_object() && p.contains("name") && p["name"].is_string()) {
                param.name = p["name"].get<std::string>();
                // An object without "default" starts as false, like a plain name.
                param.defaultBool = p.value("default", false);
            } else {
                error = "a parameter is neither a name nor {name, default}";
                return nullptr;
            }
            ctl->parameters.push_back(std::move(param));
        }
    }
    // Needed only while loading: states keep their clips alive through shared pointers, and clips
    // no state uses are freed on return.
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips;
    if (value.contains("clips")) {
        if (!value["clips"].is_object()) {
            error = "clips is not an object";
            return nullptr;
        }
        for (const auto& [name, def] : value["clips"].items()) {
            auto clip = AnimationClip::FromJson(def, name, error);
            // error was filled by AnimationClip::FromJson, so it is passed up as it is.
            if (!clip) return nullptr;
            clips[name] = std::move(clip);
        }
    }
    if (!value.contains("layers") || !value["layers"].is_array() || value["layers"].empty()) {
        error = "the controller needs a non-empty layers array";
        return nullptr;
    }
    for (const auto& l : value["layers"]) {
        AnimatorLayer layer;
        // Each layer is appended only once it is complete and its indices are checked.
        if (!ReadLayer(l, *ctl, clips, layer, error)) return nullptr;
        ctl->layers.push_back(std::move(layer));
    }
    return ctl;
}

}  // namespace engine
