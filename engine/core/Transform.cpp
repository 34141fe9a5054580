/*
 * Stores local values and derives world values on demand by walking up the parents, so nothing is
 * cached and a parent's change shows at the next read. World setters go the other way: they
 * convert the value into the parent's space and store the local result. An object without a parent
 * uses its local values as world values.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Unity reports Euler angles in [0, 360).
glm::vec3 Wrap360(glm::vec3 degrees) {
    // Turns -90 into 270 and 360 into 0. Values within rounding distance of 360 become 0 as well,
    // so a tiny negative angle does not read as a full turn.
    for (int i = 0; i < 3; ++i) {
        float d = std::fmod(degrees[i], 360.0f);
        if (d < 0.0f) d += 360.0f;
        if (d > 359.9995f) d = 0.0f;
        degrees[i] = d;
    }
    return degrees;
}

glm::quat FromEuler(const glm::vec3& degrees) {
    return glm::quat(glm::radians(degrees));
}

}  // namespace

void Transform::CopyFrom(const Transform& other) {
    // Read through the virtual getter, so a source that computes its position passes on the
    // computed value.
    localPosition_ = other.localPosition();
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
}

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

glm::vec3 Transform::localEulerAngles() const {
    return Wrap360(glm::degrees(glm::eulerAngles(localRotation_)));
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = FromEuler(degrees);
}

glm::vec3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition()) : localPosition();
}

void Transform::SetPosition(const glm::vec3& world) {
    Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

glm::quat Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const glm::quat& world) {
    Transform* p = parent();
    // Solves world = parent * local for local; normalizing keeps rounding errors from building up.
    localRotation_ = p ? glm::normalize(glm::inverse(p->rotation()) * world) : world;
}

glm::vec3 Transform::eulerAngles() const {
    return Wrap360(glm::degrees(glm::eulerAngles(rotation())));
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(FromEuler(degrees));
}

glm::vec3 Transform::lossyScale() const {
    Transform* p = parent();
    // Multiplied axis by axis, so shear from a rotated child under an uneven scale is not
    // represented.
    return p ? p->lossyScale() * localScale_ : localScale_;
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    // Applied right to left: scale, rotation, translation. With scale 2, a 90 degree turn about z
    // and position (5,0,0), the point (1,0,0) becomes (2,0,0), (0,2,0), then (5,2,0).
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition()) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    Transform* p = parent();
    return p ? p->LocalToWorldMatrix() * local : local;
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    // Needs a nonzero scale on every axis up the chain, since a zero scale has no inverse.
    return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

}  // namespace engine
