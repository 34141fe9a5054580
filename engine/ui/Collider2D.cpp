/*
 * Answers whether a point or a ray touches a flat box or circle, for picking. The base class turns
 * a 3D ray into one point on the shape's plane and passes it to the virtual OverlapPoint, so a
 * shape supplies just its 2D tests. The box works in local space, where rotation and scale drop
 * out, and the circle in world space with one scaled radius. Nothing is cached: each query reads
 * the transform anew.
 */
#include "engine/ui/Collider2D.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/template/JsonRead.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Graphic.h"

namespace engine {

glm::vec3 Collider2D::WorldCenter() const {
    return transform().TransformPoint({offset.x, offset.y, 0.0f});
}

// The plane is the one of constant world z through the centre. From z = -10 with direction z = 1
// and the centre at z = 0, t is 10. A plane behind the origin gives no hit.
std::optional<float> Collider2D::IntersectRay(const Ray& ray) const {
    float planeZ = WorldCenter().z;
    glm::vec3 hit = ray.origin;
    float t = 0.0f;
    // A ray that runs along the plane has no single crossing, so it counts just when its origin
    // lies in the plane; the origin is then the tested point, at distance 0.
    if (std::abs(ray.direction.z) > 1e-6f) {
        t = (planeZ - ray.origin.z) / ray.direction.z;
        if (t < 0.0f) return std::nullopt;
        hit = ray.GetPoint(t);
    } else if (std::abs(ray.origin.z - planeZ) > 1e-4f) {
        return std::nullopt;
    }
    if (!OverlapPoint({hit.x, hit.y})) return std::nullopt;
    return t;
}

bool Collider2D::ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) {
    if (key == "offset") return json::Read(value, offset);
    if (key == "layer") return json::Read(value, layer);
    if (key == "isTrigger") return json::Read(value, isTrigger);
    if (key == "enabled") return ReadEnabledProperty(*this, key, value);
    return Behaviour::ReadProperty(key, value, assets);
}

// The point takes the centre's z to lie in the shape's plane before it goes to local space. Edges
// count as inside.
bool BoxCollider2D::OverlapPoint(glm::vec2 world) const {
    glm::vec3 p = transform().InverseTransformPoint({world.x, world.y, WorldCenter().z});
    glm::vec2 d = glm::vec2(p) - offset;
    return std::abs(d.x) <= size.x * 0.5f && std::abs(d.y) <= size.y * 0.5f;
}

// Both ends of a one-unit step are transformed, so `direction` must have length 1 for the result
// to be a world distance. For an unscaled 2x2 box at the origin, a ray from (-5, 0) along (1, 0)
// enters x at 4 and leaves at 6, so the result is 4. An origin inside gives 0, because tMin starts
// there.
std::optional<float> BoxCollider2D::IntersectRay2D(glm::vec2 origin, glm::vec2 direction) const {
    // Slab test in local space; the local distance scales back along the transformed direction.
    float z = WorldCenter().z;
    glm::vec2 o = glm::vec2(transform().InverseTransformPoint({origin.x, origin.y, z})) - offset;
    glm::vec2 e =
        glm::vec2(transform().InverseTransformPoint({origin.x + direction.x, origin.y + direction.y, z})) -
        offset;
    glm::vec2 d = e - o;
    float tMin = 0.0f, tMax = 1e30f;
    for (int a = 0; a < 2; ++a) {
        float half = size[a] * 0.5f;
        // Parallel to this pair of sides: dividing by d would blow up, and the ray either stays
        // between them or misses.
        if (std::abs(d[a]) < 1e-9f) {
            if (std::abs(o[a]) > half) return std::nullopt;
            continue;
        }
        float t1 = (-half - o[a]) / d[a], t2 = (half - o[a]) / d[a];
        tMin = std::max(tMin, std::min(t1, t2));
        tMax = std::min(tMax, std::max(t1, t2));
        if (tMin > tMax) return std::nullopt;
    }
    return tMin;  // d is one world unit long, so local t is the world distance
}

bool BoxCollider2D::ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) {
    if (key == "size") return json::Read(value, size);
    return Collider2D::ReadProperty(key, value, assets);
}

// The absolute values keep the radius positive under a mirrored scale: radius 0.5 at scale (2, -3)
// gives 1.5.
float CircleCollider2D::WorldRadius() const {
    glm::vec3 s = transform().lossyScale();
    return radius * std::max(std::abs(s.x), std::abs(s.y));
}

bool CircleCollider2D::OverlapPoint(glm::vec2 world) const {
    glm::vec2 d = world - glm::vec2(WorldCenter());
    float r = WorldRadius();
    return glm::dot(d, d) <= r * r;
}

std::optional<float> CircleCollider2D::IntersectRay2D(glm::vec2 origin, glm::vec2 direction) const {
    glm::vec2 c = glm::vec2(WorldCenter());
    float r = WorldRadius();
    glm::vec2 oc = origin - c;
    if (glm::dot(oc, oc) <= r * r) return 0.0f;
    // The nearer root of t² + 2bt + |oc|² - r² = 0, which holds for a unit direction. From (-5, 0)
    // along (1, 0) to a unit circle at the origin, b = -5, disc = 1 and t = 4.
    float b = glm::dot(oc, direction);
    float disc = b * b - (glm::dot(oc, oc) - r * r);
    if (disc < 0.0f) return std::nullopt;
    float t = -b - std::sqrt(disc);
    // The origin is outside here, so a negative root means the circle lies behind it.
    if (t < 0.0f) return std::nullopt;
    return t;
}

bool CircleCollider2D::ReadProperty(std::string_view key, const nlohmann::json& value,
                                    AssetResolver& assets) {
    if (key == "radius") return json::Read(value, radius);
    return Collider2D::ReadProperty(key, value, assets);
}

}  // namespace engine
