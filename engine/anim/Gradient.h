// Gradient: a colour over 0..1 from colour keys and alpha keys, blended linearly, held past
// the end keys. Empty key lists read white / opaque.
#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Gradient {
public:
    struct ColorKey {
        glm::vec3 color{1.0f};
        float time = 0.0f;
    };
    struct AlphaKey {
        float alpha = 1.0f;
        float time = 0.0f;
    };

    std::vector<ColorKey> colorKeys;
    std::vector<AlphaKey> alphaKeys;

    void SetKeys(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas);
    glm::vec4 Evaluate(float time) const;
};

}  // namespace engine
