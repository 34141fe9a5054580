// AnimationClip: keyed curves that drive properties of an object and its descendants.
//
// Properties: "position.x|y|z" (the anchored position of a UI object, else the local position),
// "scale.x|y|z", "rotation.z" (Euler degrees), "alpha" (the colour alpha of the object's Image
// or Text), "active" (shown while the value is above 0.5). `path` names a descendant
// ("Wing/Left"), empty for the animated object itself. See engine/template/README.md for the
// JSON form.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationCurve.h"

namespace engine {

class GameObject;

class AnimationClip {
public:
    enum class Property { PositionX, PositionY, PositionZ, ScaleX, ScaleY, ScaleZ, RotationZ, Alpha, Active };
    struct Binding {
        std::string path;
        Property property = Property::PositionX;
        AnimationCurve curve;
    };

    std::string name;
    float length = 0.0f;  // seconds
    bool loop = false;
    std::vector<Binding> bindings;

    // Applies every curve at `time` (seconds; wrapped when looping, held at the end otherwise).
    void SampleAnimation(GameObject& root, float time) const;
    float WrapTime(float time) const;

    // Null and a message in `error` on a bad definition.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& value, std::string name,
                                                   std::string& error);
};

}  // namespace engine
