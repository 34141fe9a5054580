// AnimationCurve: a value over time through keys with tangents (cubic Hermite between keys),
// held at the first and last values outside the keys.
//
//   engine::AnimationCurve ease({{0, 1, 0, 0}, {1, 0, 0, 0}});   // 1 - (3t^2 - 2t^3)
//   float v = ease.Evaluate(0.25f);
//   auto line = engine::AnimationCurve::Linear(0, 0, 1, 1);
#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    float Evaluate(float time) const;
    // Keeps the keys sorted by time; returns the new key's index.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey({time, value, 0.0f, 0.0f}); }
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    // Time of the last key (0 without keys).
    float Duration() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    // Templates: [[t, v], ...] makes straight segments (each key's tangents are the slopes of
    // its neighbouring segments); [[t, v, in, out], ...] gives the tangents. False on bad input.
    static bool FromJson(const nlohmann::json& value, AnimationCurve& out);

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
