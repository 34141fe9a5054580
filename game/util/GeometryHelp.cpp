/*
 * Stateless vector maths for headings, facing and line distances. Ground-plane functions use x and
 * z and ignore y, except that angleAB divides by the full 3D distance; LookAt2D works in x and y
 * and builds on the unsigned angle between two vectors.
 */
#include "util/GeometryHelp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"

namespace {
constexpr float kRadToDeg = 57.29578f;
}

float GeometryHelp::angleAB(const engine::GameObject& a, const engine::GameObject& b) {
    const glm::vec3 pa = a.transform().position();
    const glm::vec3 pb = b.transform().position();
    const float theta = std::acos((pb.z - pa.z) / glm::distance(pa, pb));
    // acos covers only 0..pi, so a target on the negative x side is mirrored into the other half
    // turn: b at (-1, 0, 0) from the origin gives 2pi - pi/2 = 3pi/2.
    return pb.x < pa.x ? 2.0f * std::numbers::pi_v<float> - theta : theta;
}

float GeometryHelp::GetAngleY(const glm::vec3& a, const glm::vec3& b) {
    if (b.z == a.z) return 90.0f;
    // atan only spans -90..90, so the branches below restore the quadrant: an offset of x = 1, z =
    // -1 gives -45 + 180 = 135.
    const float phi = std::atan((b.x - a.x) / (b.z - a.z)) * 180.0f / std::numbers::pi_v<float>;
    if (b.z > a.z) return b.x <= a.x ? phi + 360.0f : phi;
    return phi + 180.0f;
}

float GeometryHelp::GetAngle(const glm::vec3& start, const glm::vec3& end) {
    const float dx = end.x - start.x;
    const float dz = end.z - start.z;
    if (dx > 0.0f) return std::atan(dz / dx) * kRadToDeg;
    if (dx < 0.0f) return (std::atan(dz / dx) + std::numbers::pi_v<float>)*kRadToDeg;
    return dz >= 0.0f ? 0.0f : 180.0f;
}

float GeometryHelp::GetAngleByTwoVector(const glm::vec3& a, const glm::vec3& b) {
    // Rounding can push the dot product of two parallel unit vectors just above 1, where acos
    // gives NaN, hence the cap. Neither vector may have zero length.
    return std::acos(std::min(glm::dot(glm::normalize(a), glm::normalize(b)), 1.0f)) * kRadToDeg;
}

void GeometryHelp::LookAt2D(engine::GameObject* obj, engine::GameObject* target) {
    if (!obj || !target) return;
    const glm::vec3 o = obj->transform().position();
    const glm::vec3 t = target->transform().position();
    const float angle = GetAngleByTwoVector({t.x - o.x, t.y - o.y, 0.0f}, {0.0f, 1.0f, 0.0f});
    // The angle from the up axis has no sign, so the side is taken from x: a target up and to the
    // right at (1, 1) gives 45 and a z rotation of -45.
    obj->transform().SetEulerAngles({0.0f, 0.0f, t.x > o.x ? -angle : angle});
}

float GeometryHelp::Distancd2D(const glm::vec2& a, const glm::vec2& b) {
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

float GeometryHelp::DistancePosToVector(const glm::vec3& point, const glm::vec3& direction,
                                        const glm::vec3& pointOnLine) {
    // The cross product's length is the distance times the direction's length; dividing by the
    // latter lets callers pass a direction that is not normalized.
    return glm::length(glm::cross(direction, point - pointOnLine)) / glm::length(direction);
}

float GeometryHelp::DistancePosToPosByVector(const glm::vec3& pointOnLine, const glm::vec3& target,
                                             const glm::vec3& direction) {
    const float along = glm::distance(pointOnLine, target);
    const float d = DistancePosToVector(target, direction, pointOnLine);
    // Pythagoras: a target 5 away and 3 off the line has its foot 4 along it. The max keeps a
    // rounding error from feeding sqrt a negative number.
    return std::sqrt(std::max(0.0f, along * along - d * d));
}

int GeometryHelp::LeftOrRight(const glm::vec3& direction, const glm::vec3& pointOnLine,
                              const glm::vec3& target) {
    const float crossY = direction.z * (target.x - pointOnLine.x) - direction.x * (target.z - pointOnLine.z);
    return crossY > 0.0f ? 1 : -1;
}

double GeometryHelp::CubicEaseOut(double t, double b, double c, double d) {
    const double u = t / d - 1.0;
    return c * (u * u * u + 1.0) + b;
}
