/*
 * Frame updates for four independent behaviours that turn, move or deactivate their own object.
 */
#include "effects/SceneBehaviours.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"

void CtrlCameraDirect::Update() {
    const glm::vec3 p = engine::Input::mousePosition();
    // Taking the press position as the start makes the first delta zero, so the object does not
    // jump by the distance between two separate drags.
    if (engine::Input::GetMouseButtonDown(0)) _lastPosition = p;
    if (!engine::Input::GetMouseButton(0) || p == _lastPosition) return;
    const glm::vec3 delta = p - _lastPosition;
    const glm::vec3 turn{-kDegreesPerPixel * delta.y, kDegreesPerPixel * delta.x, kDegreesPerPixel * delta.z};
    transform().SetLocalEulerAngles(transform().localEulerAngles() + turn);
    _direct = transform().localEulerAngles();
    _lastPosition = p;
}

void DistanceWatcher::Update() {
    if (!reference) {
        gameObject()->SetActive(false);
        return;
    }
    const glm::vec3 d = reference->transform().position() - transform().position();
    // Squared lengths are compared, which needs no square root: an offset of (1, 1, 0) gives 2 and
    // keeps the object active, (1, 0.9, 0) gives 1.81 and deactivates it.
    if (glm::dot(d, d) < kMinSquaredDistance) gameObject()->SetActive(false);
}

void PositionFollower::Update() {
    if (reference) transform().SetPosition(reference->transform().position());
}

bool Wheel::ReadProperty(std::string_view key, const nlohmann::json& value, engine::AssetResolver& assets) {
    if (key != "speed") return Behaviour::ReadProperty(key, value, assets);
    if (!value.is_number()) return false;
    speed = value.get<float>();
    return true;
}

void Wheel::Update() {
    // Frame time plays no part: speed 3 at 60 frames per second is 180 degrees per second.
    const glm::quat turn = glm::angleAxis(glm::radians(speed), glm::vec3(0.0f, 0.0f, 1.0f));
    transform().SetLocalRotation(transform().localRotation() * turn);
}
