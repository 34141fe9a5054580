/*
 * Checks the scene helpers of myHelp on a headless host: cloning, clearing children, relative
 * positions, flights and UI coordinates. Objects are created in the host's scene, mostly below one
 * root, and the host is stepped where a helper finishes its work in a later frame. Several helpers
 * are also given null, which they must tolerate.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/testing/Host.h"
#include "engine/ui/Camera.h"
#include "util/myHelp.h"

namespace {

class SceneHelpTest : public ::testing::Test {
protected:
    // Members are initialised in the order of declaration, so the host must stay above root_,
    // whose object is created while the host exists.
    engine::testing::Host host_;
    engine::GameObject* root_ = engine::GameObject::Create("Root");
};

TEST_F(SceneHelpTest, CloneUnderParentKeepsLocalValuesAndActivates) {
    auto tpl = engine::GameObject::CreateDetached("Card");
    // The template is inactive, so an active clone shows that the helper switched it on.
    tpl->SetActive(false);
    tpl->transform().SetLocalPosition({1, 2, 0});
    // The offset tells local from world placement: if the clone kept its world position, its local
    // x would become 1 - 10 = -9.
    root_->transform().SetLocalPosition({10, 0, 0});
    engine::GameObject* clone = myHelp::CloneAndSetParent(tpl.get(), root_);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->parent(), root_);
    EXPECT_TRUE(clone->activeSelf());
    EXPECT_EQ(clone->transform().localPosition(), glm::vec3(1, 2, 0));
    EXPECT_EQ(myHelp::CloneAndSetParent(nullptr, root_), nullptr);
    EXPECT_EQ(myHelp::CloneAndSetParent(tpl.get(), nullptr), nullptr);
    // Each null argument has its own message, so each message appears once.
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "CloneTarget为空"), 1);
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "parent为空"), 1);
}

TEST_F(SceneHelpTest, ClearChildsWaitsForTheFrameEndAndImmediateDoesNot) {
    for (int i = 0; i < 3; ++i) engine::GameObject::Create("c" + std::to_string(i), root_);
    myHelp::ClearChilds(root_);
    // The children still count until the frame ends. Code that refills the parent in the same
    // frame sees old and new children together unless it uses the immediate variant.
    EXPECT_EQ(root_->childCount(), 3);
    host_.Step();
    EXPECT_EQ(root_->childCount(), 0);
    for (int i = 0; i < 3; ++i) engine::GameObject::Create("c" + std::to_string(i), root_);
    myHelp::ClearChildsImmediate(root_);
    EXPECT_EQ(root_->childCount(), 0);
    myHelp::ClearChilds(nullptr);
    myHelp::ClearChildsImmediate(nullptr);
}

// The result is (1, 0, 0) + (0, 2, 0) = (1, 2, 0). A true transform would scale the grandchild's
// offset to 3, turn it by 90 degrees and give (0, 5, 0).
TEST_F(SceneHelpTest, RelativePositionSumsLocalPositionsIgnoringRotationAndScale) {
    engine::GameObject* child = engine::GameObject::Create("child", root_);
    child->transform().SetLocalPosition({0, 2, 0});
    child->transform().SetLocalEulerAngles({0, 0, 90});
    child->transform().SetLocalScale({3, 3, 3});
    engine::GameObject* grandchild = engine::GameObject::Create("grandchild", child);
    grandchild->transform().SetLocalPosition({1, 0, 0});
    EXPECT_EQ(myHelp::GetRelativePosByOtherObj(grandchild, root_), glm::vec3(1, 2, 0));
    EXPECT_EQ(myHelp::GetRelativePosByOtherObj(nullptr, root_), glm::vec3(0));
    EXPECT_EQ(myHelp::GetChildObjWithName(root_, "child"), child);
    // The search covers direct children and does not descend to the grandchild.
    EXPECT_EQ(myHelp::GetChildObjWithName(root_, "grandchild"), nullptr);
}

TEST_F(SceneHelpTest, FlyObj2DArrivesAtTheTargetAndReportsItOnce) {
    engine::GameObject* coin = engine::GameObject::Create("coin");
    int arrivals = 0;
    glm::vec3 at(0);
    myHelp::FlyObj2D(
        coin, {3, 1, 0}, [&](glm::vec3 p) { ++arrivals, at = p; }, 0.5f);
    // Twice the flight time of 0.5 seconds, so a second arrival report would be noticed.
    host_.StepSeconds(1.0f);
    EXPECT_EQ(arrivals, 1);
    EXPECT_NEAR(at.x, 3.0f, 1e-3);
    EXPECT_NEAR(at.y, 1.0f, 1e-3);
}

TEST_F(SceneHelpTest, UIPositionOfTheScreenCentreIsZero) {
    // The pixel (960, 540) is the middle of a 1920 by 1080 screen. It is taken through the camera
    // to a world point first because GetUIPosition is given a world position.
    const glm::vec3 centre = host_.camera()->ScreenToWorldPoint({960, 540, 10});
    EXPECT_NEAR(myHelp::GetUIPosition(centre).x, 0.0f, 1e-3);
    EXPECT_NEAR(myHelp::GetUIPosition(centre).y, 0.0f, 1e-3);
}

}  // namespace
