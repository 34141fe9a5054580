/*
 * Keeps keyframes in time order and turns a time into a value by blending the two keys around it.
 * The constructor, AddKey and FromJson all leave keys_ sorted, which the binary search in Evaluate
 * relies on. FromJson builds the curve first and fills in slopes afterwards, so they are taken
 * between true neighbours.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Stable, so keys sharing a time keep their given order and form a step between their values.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

int AnimationCurve::AddKey(Keyframe key) {
    // upper_bound places the new key after existing keys of the same time, matching the order of
    // the stable sort.
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    auto inserted = keys_.insert(at, key);
    return static_cast<int>(inserted - keys_.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    float s = (time - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are per unit of time, so dt scales them to the segment. Keys (0, 0) and (2, 4) with
    // slopes of 2 give at time 1: 0 + 0.5 + 2 - 0.5 = 2, on the straight line.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

bool AnimationCurve::FromJson(const nlohmann::json& value, AnimationCurve& out) {
    if (!value.is_array()) return false;
    std::vector<Keyframe> keys;
    // A single four-number key turns off computed slopes for the whole curve; two-number keys
    // beside it stay flat.
    bool givenTangents = false;
    for (const auto& k : value) {
        if (!k.is_array() || (k.size() != 2 && k.size() != 4)) return false;
        for (const auto& n : k)
            if (!n.is_number()) return false;
        Keyframe key{k[0].get<float>(), k[1].get<float>(), 0.0f, 0.0f};
        if (k.size() == 4) {
            key.inTangent = k[2].get<float>();
            key.outTangent = k[3].get<float>();
            givenTangents = true;
        }
        keys.push_back(key);
    }
    AnimationCurve curve(std::move(keys));
    if (!givenTangents) {
        auto& ks = curve.keys_;
        for (std::size_t i = 0; i + 1 < ks.size(); ++i) {
            float dt = ks[i + 1].time - ks[i].time;
            float slope = dt > 0 ? (ks[i + 1].value - ks[i].value) / dt : 0.0f;
            ks[i].outTangent = slope;
            ks[i + 1].inTangent = slope;
        }
    }
    // Written last, so a failed read leaves out unchanged.
    out = std::move(curve);
    return true;
}

}  // namespace engine
