// Collider2D, BoxCollider2D, CircleCollider2D: flat shapes in their object's plane for picking
// (Physics2D::OverlapPoint, Physics::Raycast). Sizes are in the object's local units, so they
// scale, move and (boxes) rotate with it; a circle's radius scales by the larger of x and y.
//
//   auto* box = piece->AddComponent<engine::BoxCollider2D>();
//   box->size = {1.5f, 1.5f};
#pragma once

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

struct Ray;

class Collider2D : public Behaviour {
public:
    glm::vec2 offset{0.0f};
    int layer = 0;  // matched against a ray cast's layer mask (bit `layer`)
    bool isTrigger = false;

    virtual bool OverlapPoint(glm::vec2 world) const = 0;
    // Distance along the 2D ray (unit direction) to the first point inside the shape.
    virtual std::optional<float> IntersectRay2D(glm::vec2 origin, glm::vec2 direction) const = 0;
    // Where a 3D ray meets the shape's plane inside the shape, as the distance along the ray.
    std::optional<float> IntersectRay(const Ray& ray) const;
    // The world position of the shape's centre.
    glm::vec3 WorldCenter() const;

    bool ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) override;
};

class BoxCollider2D : public ClonableComponent<BoxCollider2D, Collider2D> {
public:
    glm::vec2 size{1.0f};

    bool OverlapPoint(glm::vec2 world) const override;
    std::optional<float> IntersectRay2D(glm::vec2 origin, glm::vec2 direction) const override;
    bool ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) override;
};

class CircleCollider2D : public ClonableComponent<CircleCollider2D, Collider2D> {
public:
    float radius = 0.5f;

    float WorldRadius() const;
    bool OverlapPoint(glm::vec2 world) const override;
    std::optional<float> IntersectRay2D(glm::vec2 origin, glm::vec2 direction) const override;
    bool ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) override;
};

}  // namespace engine
