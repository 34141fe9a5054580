/*
 * Turns a start point and a target into a two-point path tween on an object. The null-checked
 * entry points read the object's current world position as the start, the middle layer decides
 * which space the waypoints are in, and Fly builds the tween and hooks up the arrival callback.
 */
#include "util/FlyHelp.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace {

void Fly(engine::GameObject& obj, std::vector<glm::vec3> worldWaypoints, float delay, float duration,
         FlyHelp::OnArrive callback) {
    auto tween = engine::Tween::Path(&obj, std::move(worldWaypoints), duration, 10)->SetDelay(delay);
    // An empty std::function throws when called, so without a callback no completion handler is
    // attached.
    if (!callback) return;
    // The handler holds a Ref and tests it on completion, then reports where the object is at that
    // moment, not the requested target.
    tween->OnComplete([target = engine::Ref<engine::GameObject>(&obj), callback = std::move(callback)] {
        if (target) callback(target->transform().position());
    });
}

}  // namespace

void FlyHelp::FlyObj(engine::GameObject* obj, const glm::vec3& target, OnArrive callback) {
    if (obj) FlyHaha(*obj, obj->transform().position(), target, 0.5f, 4.0f, std::move(callback));
}

void FlyHelp::FlyObj2D(engine::GameObject* obj, const glm::vec3& target, OnArrive callback, float duration) {
    if (obj) FlyHaha2D(*obj, obj->transform().position(), target, 0.0f, duration, std::move(callback));
}

void FlyHelp::FlyHaha(engine::GameObject& obj, const glm::vec3& first, const glm::vec3& target, float delay,
                      float duration, OnArrive callback) {
    // The engine's paths run in world space: lift the local waypoints through the parent.
    engine::Transform* parent = obj.transform().parent();
    // A root object has no parent, so its local waypoints already are world ones.
    const auto toWorld = [parent](const glm::vec3& local) {
        return parent ? parent->TransformPoint(local) : local;
    };
    Fly(obj, {toWorld(first), toWorld(target)}, delay, duration, std::move(callback));
}

void FlyHelp::FlyHaha2D(engine::GameObject& obj, const glm::vec3& first, const glm::vec3& target, float delay,
                        float duration, OnArrive callback) {
    Fly(obj, {first, target}, delay, duration, std::move(callback));
}

void FlyHelp::OpenUrl(std::string_view url) {
    engine::Application::OpenURL(url);
}
