/*
 * Looks up colour and alpha separately, each in its own key list, and joins them into one RGBA
 * value. SetKeys sorts both lists by time, which Blend depends on; code filling the public lists
 * directly must keep that order itself.
 */
#include "engine/anim/Gradient.h"

#include <algorithm>

namespace engine {

namespace {
template <typename Key, typename Get>
auto Blend(const std::vector<Key>& keys, float t, Get get) -> decltype(get(keys.front())) {
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].time) continue;
        float span = keys[i].time - keys[i - 1].time;
        float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
        return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * f;
    }
    return get(keys.back());
}
}  // namespace

void Gradient::SetKeys(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas) {
    colorKeys = std::move(colors);
    alphaKeys = std::move(alphas);
    std::stable_sort(colorKeys.begin(), colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

glm::vec4 Gradient::Evaluate(float t) const {
    glm::vec3 c =
        colorKeys.empty() ? glm::vec3(1.0f) : Blend(colorKeys, t, [](const ColorKey& k) { return k.color; });
    float a = alphaKeys.empty() ? 1.0f : Blend(alphaKeys, t, [](const AlphaKey& k) { return k.alpha; });
    return {c, a};
}

}  // namespace engine
