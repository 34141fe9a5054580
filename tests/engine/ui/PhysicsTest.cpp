/*
 * Checks 2D point and ray queries, and 3D rays from the camera, against colliders placed in world
 * space without a canvas. One test covers which of several overlapping colliders wins, the other
 * how scale and rotation change a collider's shape. Both query right after changing the scene,
 * with no host step in between.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/testing/Host.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Collider2D.h"
#include "engine/ui/Physics.h"

using engine::GameObject;

namespace {

class PhysicsTest : public ::testing::Test {
protected:
    engine::testing::Host host{engine::testing::HostOptions{.canvas = false, .eventSystem = false}};

    GameObject* Box(const char* name, glm::vec3 pos, glm::vec2 size) {
        auto* o = GameObject::Create(name);
        o->transform().SetPosition(pos);
        o->AddComponent<engine::BoxCollider2D>()->size = size;
        return o;
    }
};

TEST_F(PhysicsTest, RaycastPicksTheTopMostCollider) {
    GameObject* back = Box("Back", {0, 0, 0}, {4, 4});
    GameObject* later = Box("Later", {0.5f, 0, 0}, {2, 2});
    // Same plane: the later one is drawn over the earlier one.
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0.2f, 0})->gameObject(), later);
    // Nearer the camera (smaller z) wins over hierarchy order.
    GameObject* front = Box("Front", {0, 0, -1}, {1, 1});
    // A zero direction makes this ray a point test at the origin, where all three boxes overlap.
    EXPECT_EQ(engine::Physics2D::Raycast({0, 0}, {0, 0}).gameObject(), front);
    // Only the 4x4 box reaches this far: the second spans x -0.5..1.5 and y -1..1.
    EXPECT_EQ(engine::Physics2D::OverlapPoint({-1.5f, 1.5f})->gameObject(), back);
    EXPECT_EQ(engine::Physics2D::OverlapPoint({3, 3}), nullptr);

    engine::Camera* cam = engine::Camera::main();
    engine::RaycastHit hit;
    // The middle of the screen looks at the world origin.
    ASSERT_TRUE(engine::Physics::Raycast(cam->ScreenPointToRay({960, 540, 0}), hit));
    EXPECT_EQ(hit.gameObject(), front);
    EXPECT_NEAR(hit.point.z, -1.0f, 1e-4f);

    front->SetActive(false);
    // At 108 pixels per unit this is world x = 0.2, inside both remaining boxes, so the later one
    // must win.
    ASSERT_TRUE(engine::Physics::Raycast(cam->ScreenPointToRay({960 + 0.2f * 108, 540, 0}), hit));
    EXPECT_EQ(hit.gameObject(), later);
}

TEST_F(PhysicsTest, ShapesFollowTheirTransform) {
    auto* circle = GameObject::Create("Circle");
    circle->transform().SetPosition({2, 1, 0});
    circle->transform().SetLocalScale({2, 2, 1});
    circle->AddComponent<engine::CircleCollider2D>()->radius = 0.5f;
    // Scale 2 turns radius 0.5 into 1, so at y = 1 the circle spans x 1..3.
    EXPECT_NE(engine::Physics2D::OverlapPoint({2.9f, 1}), nullptr);
    EXPECT_EQ(engine::Physics2D::OverlapPoint({3.1f, 1}), nullptr);

    GameObject* box = Box("Rotated", {0, 0, 0}, {4, 0.5f});
    // Turned upright, the 4x0.5 box is 0.5 wide and 4 tall.
    box->transform().SetLocalEulerAngles({0, 0, 90});
    EXPECT_NE(engine::Physics2D::OverlapPoint({0, 1.9f}), nullptr);
    EXPECT_EQ(engine::Physics2D::OverlapPoint({1.9f, 0}), nullptr);

    auto hit = engine::Physics2D::Raycast({-5, 1}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject(), box);
    // The ray meets the left side at x = -0.25, before the circle at x = 1: 5 - 0.25 = 4.75.
    EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);
}

}  // namespace
