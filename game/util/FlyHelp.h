// FlyHelp: fly-to tweens along a Catmull-Rom path, and opening an address (reached as
// myHelp::FlyObj and so on). The tweens belong to the object and die with it.
//
//   myHelp::FlyObj2D(coin, counterPos, [](glm::vec3 at) { ... }, 0.8f);
#pragma once

#include <functional>
#include <string_view>

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
}

class FlyHelp {
public:
    using OnArrive = std::function<void(glm::vec3 worldPosition)>;

    // Local path through the object's world position and `target`: 0.5 s delay, 4 s.
    static void FlyObj(engine::GameObject* obj, const glm::vec3& target, OnArrive callback);
    // World path through the object's world position and `target`, no delay.
    static void FlyObj2D(engine::GameObject* obj, const glm::vec3& target, OnArrive callback, float duration);
    static void OpenUrl(std::string_view url);

private:
    // Waypoints are local coordinates of the object's parent; the path starts where it stands.
    static void FlyHaha(engine::GameObject& obj, const glm::vec3& first, const glm::vec3& target, float delay,
                        float duration, OnArrive callback);
    static void FlyHaha2D(engine::GameObject& obj, const glm::vec3& first, const glm::vec3& target,
                          float delay, float duration, OnArrive callback);
};
