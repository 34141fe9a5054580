// GeometryHelp: angles and distances on the ground plane and the screen plane (reached as
// myHelp::GetAngleByTwoVector and so on). Angles are degrees unless a name says otherwise.
//
//   float turn = myHelp::GetAngleByTwoVector(dir, {0, 1, 0});
//   myHelp::LookAt2D(arrow, target);   // the arrow's up axis points at the target
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class GameObject;
}

class GeometryHelp {
public:
    // Radians from +z around y, measured through the full 3D distance.
    static float angleAB(const engine::GameObject& a, const engine::GameObject& b);
    static float GetAngleY(const glm::vec3& a, const glm::vec3& b);
    static float GetAngle(const glm::vec3& start, const glm::vec3& end);
    // The unsigned angle between two directions, 0..180.
    static float GetAngleByTwoVector(const glm::vec3& a, const glm::vec3& b);
    static void LookAt2D(engine::GameObject* obj, engine::GameObject* target);
    static bool IsSamePos(const glm::vec2& a, const glm::vec2& b) { return a.x == b.x && a.y == b.y; }
    static float Distancd2D(const glm::vec2& a, const glm::vec2& b);
    // Distance from `point` to the line through `pointOnLine` along `direction`.
    static float DistancePosToVector(const glm::vec3& point, const glm::vec3& direction,
                                     const glm::vec3& pointOnLine);
    // Distance along the line from `pointOnLine` to the foot of the perpendicular from `target`.
    static float DistancePosToPosByVector(const glm::vec3& pointOnLine, const glm::vec3& target,
                                          const glm::vec3& direction);
    // +1 when `target` lies on the positive side of the ground-plane line, else -1.
    static int LeftOrRight(const glm::vec3& direction, const glm::vec3& pointOnLine, const glm::vec3& target);
    static double CubicEaseOut(double t, double b, double c, double d);
};
