// Small behaviours for scene objects, ready to be named in templates:
//
//   CtrlCameraDirect   drag to rotate: 0.1 degree per screen pixel, a horizontal drag turns the
//                      object about y, a vertical one about x (upward drags tilt it down)
//   DistanceWatcher    deactivates its object once `reference` is gone or closer than sqrt(2)
//   PositionFollower   keeps its object's world position on `reference`'s
//   Wheel              turns its object `speed` degrees about its own z axis every frame
//
// Template members: DistanceWatcher and PositionFollower take `reference` as a link path
// (engine/template/README.md), Wheel takes `speed`.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/template/TemplateLinks.h"

class CtrlCameraDirect : public engine::ClonableComponent<CtrlCameraDirect, engine::Behaviour> {
public:
    static constexpr float kDegreesPerPixel = 0.1f;

    void Update() override;
    // The local Euler angles as of the last drag step; zero until the first.
    glm::vec3 GetDirect() const { return _direct; }

private:
    glm::vec3 _lastPosition{0.0f};
    glm::vec3 _direct{0.0f};
};

// A behaviour that points at one other object of the scene (or of its template).
template <typename Derived>
class ReferenceBehaviour : public engine::ClonableComponent<Derived, engine::Behaviour>,
                           public engine::TemplateLinks {
public:
    engine::Ref<engine::GameObject> reference;

    bool ReadProperty(std::string_view key, const nlohmann::json& value,
                      engine::AssetResolver& assets) override {
        if (key == "reference") return this->KeepLink(key, value);
        return engine::Behaviour::ReadProperty(key, value, assets);
    }
    void ResolveLinks(const engine::GameObject& root) override {
        reference = this->LinkTarget("reference", *this->gameObject(), root);
        this->ClearLinks();
    }
    void RemapRefs(const engine::CloneMap& map) override { reference = map.Remap(reference); }
};

class DistanceWatcher : public ReferenceBehaviour<DistanceWatcher> {
public:
    static constexpr float kMinSquaredDistance = 2.0f;
    void Update() override;
};

class PositionFollower : public ReferenceBehaviour<PositionFollower> {
public:
    void Update() override;
};

class Wheel : public engine::ClonableComponent<Wheel, engine::Behaviour> {
public:
    float speed = 0.0f;  // degrees per frame, whatever the frame rate

    bool ReadProperty(std::string_view key, const nlohmann::json& value,
                      engine::AssetResolver& assets) override;
    void Update() override;
};
