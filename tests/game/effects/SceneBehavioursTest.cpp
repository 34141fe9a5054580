/*
 * Runs the small scene behaviours through real host frames and checks the transform helpers by
 * direct calls. A behaviour acts when the host steps, so a test places its objects, steps, and
 * then reads the transforms or the active flag. References to other objects are also tested after
 * their target is destroyed. One test builds the behaviours from a JSON template to check that
 * type names, fields and reference paths reach the components.
 */
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "EffectsFixture.h"
#include "core/GameComponents.h"
#include "effects/SceneBehaviours.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/core/AssetResolver.h"
#include "engine/core/RectTransform.h"
#include "engine/template/Template.h"
#include "util/TransformExtension.h"

namespace {

class SceneBehavioursTest : public EffectsFixture {
protected:
    // Makes an object without a parent, so its local and world positions are the same.
    engine::GameObject* Placed(const char* name, glm::vec3 at) {
        engine::GameObject* obj = engine::GameObject::Create(name);
        obj->transform().SetPosition(at);
        return obj;
    }
};

TEST_F(SceneBehavioursTest, DistanceWatcherHidesItsObjectWithinTheSquareRootOfTwo) {
    struct Case {
        float distance;
        bool stays;
    };
    // The limit lies at a squared distance of 2: 1.5 gives 2.25 and stays visible, 1.4 gives 1.96
    // and is hidden.
    for (const Case& c : {Case{1.5f, true}, Case{1.4f, false}, Case{0.0f, false}, Case{5.0f, true}}) {
        engine::GameObject* watched = Placed("Watched", {1, 1, 0});
        engine::GameObject* reference = Placed("Reference", {1, 1 + c.distance, 0});
        watched->AddComponent<DistanceWatcher>()->reference = reference;
        host_.Step();
        EXPECT_EQ(watched->activeSelf(), c.stays) << c.distance;
    }
    // At (9, 9) the reference is far outside the limit, so the orphan can be hidden only because
    // that reference no longer exists.
    engine::GameObject* orphan = Placed("Orphan", {0, 0, 0});
    engine::GameObject* gone = Placed("Gone", {9, 9, 0});
    orphan->AddComponent<DistanceWatcher>()->reference = gone;
    engine::GameObject::DestroyImmediate(gone);
    host_.Step();
    EXPECT_FALSE(orphan->activeSelf());
}

TEST_F(SceneBehavioursTest, PositionFollowerKeepsToItsReferenceWhileItExists) {
    engine::GameObject* leader = Placed("Leader", {2, 3, 0});
    engine::GameObject* follower = Placed("Follower", {0, 0, 0});
    follower->AddComponent<PositionFollower>()->reference = leader;
    host_.Step();
    EXPECT_EQ(follower->transform().position(), glm::vec3(2, 3, 0));
    leader->transform().SetPosition({-1, 4, 0});
    host_.Step();
    EXPECT_EQ(follower->transform().position(), glm::vec3(-1, 4, 0));
    // Without its leader the follower keeps the last position instead of jumping to the origin.
    engine::GameObject::DestroyImmediate(leader);
    host_.Step();
    EXPECT_EQ(follower->transform().position(), glm::vec3(-1, 4, 0));
}

TEST_F(SceneBehavioursTest, WheelTurnsAFixedAnglePerFrame) {
    engine::GameObject* obj = Placed("Wheel", {0, 0, 0});
    obj->AddComponent<Wheel>()->speed = 2.0f;
    struct Case {
        int frames;
        float degrees;  // one second at 60 and at 30 frames a second
    };
    // The speed is degrees per frame and is not scaled by time: at speed 2, 60 frames turn 120
    // degrees and 30 frames turn 60.
    for (const Case& c : {Case{60, 120.0f}, Case{30, 60.0f}}) {
        // Back to no rotation, so that each case measures only its own frames.
        obj->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        host_.Step(c.frames);
        const float turned = glm::degrees(glm::angle(obj->transform().localRotation()));
        EXPECT_NEAR(turned, c.degrees, 0.01f);
        // The angle above has no direction; this shows that the turn is about z and positive.
        EXPECT_NEAR(obj->transform().localEulerAngles().z, c.degrees, 0.01f);
    }
}

TEST_F(SceneBehavioursTest, CtrlCameraDirectTurnsATenthOfADegreePerPixel) {
    engine::GameObject* obj = Placed("Camera", {0, 0, 0});
    auto* ctrl = obj->AddComponent<CtrlCameraDirect>();
    // Gives the component a frame before the input starts.
    host_.Step();
    EXPECT_EQ(ctrl->GetDirect(), glm::vec3(0.0f));
    host_.Drag({500, 500}, {600, 500}, 0.2f);  // right: about y
    // 100 pixels at a tenth of a degree each.
    EXPECT_NEAR(obj->transform().localEulerAngles().y, 10.0f, 1e-3f);
    EXPECT_NEAR(ctrl->GetDirect().y, 10.0f, 1e-3f);
    // Clears the turn about y, so that the tilt can be read from x alone.
    obj->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    host_.Drag({500, 500}, {500, 550}, 0.2f);  // up: tilts down about x
    // 50 pixels up tilt by -5 degrees, which the Euler angles report in the range 0 to 360 as 355.
    EXPECT_NEAR(obj->transform().localEulerAngles().x, 360.0f - 5.0f, 1e-2f);
    host_.MoveTo(800, 900);  // no button held: nothing
    EXPECT_NEAR(obj->transform().localEulerAngles().x, 355.0f, 1e-2f);
}

TEST_F(SceneBehavioursTest, TemplatesNameTheBehavioursAndLinkTheirReferences) {
    // Parsing looks components up by type name, so the game's own types have to be registered
    // first.
    RegisterGameComponents();
    // The two paths reach the same object in different ways: "../Target" goes up from the follower
    // to its parent, "/Target" starts at the root of the template.
    const char* json = R"({"name": "Toy", "children": [
        {"name": "Target", "transform": {"position": [3, 0, 0]}},
        {"name": "Spinner", "components": [{"type": "Wheel", "speed": 4.5}]},
        {"name": "Follower", "components": [{"type": "PositionFollower", "reference": "../Target"}]},
        {"name": "Watcher", "components": [{"type": "DistanceWatcher", "reference": "/Target"}]}]})";
    // The template names no assets, so a resolver that finds none is enough.
    engine::NullAssetResolver resolver;
    auto tpl = engine::Template::Parse(json, resolver, "test");
    ASSERT_TRUE(tpl);
    engine::GameObject* toy = tpl->Instantiate(nullptr);
    EXPECT_FLOAT_EQ(toy->Find("Spinner")->GetComponent<Wheel>()->speed, 4.5f);
    EXPECT_EQ(toy->Find("Follower")->GetComponent<PositionFollower>()->reference.Get(), toy->Find("Target"));
    EXPECT_EQ(toy->Find("Watcher")->GetComponent<DistanceWatcher>()->reference.Get(), toy->Find("Target"));
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error), 0);
}

TEST_F(SceneBehavioursTest, TransformExtensionReparentsAndResets) {
    engine::GameObject* parent = Placed("Parent", {10, 0, 0});
    // The offset and scale make local and world positions differ. Keeping the world position (1,
    // 2, 0) takes a local one of (-4.5, 1, 0), so a plain change of parent would be noticed.
    parent->transform().SetLocalScale({2, 2, 2});
    engine::GameObject* obj = Placed("Obj", {1, 2, 0});
    obj->transform().SetLocalEulerAngles({0, 0, 30});
    TransformExtension::ChangeParent(obj, parent, false);
    EXPECT_EQ(obj->parent(), parent);
    EXPECT_NEAR(glm::distance(obj->transform().position(), glm::vec3(1, 2, 0)), 0.0f, 1e-5f);
    // With true the local values are reset instead of the world position being kept.
    TransformExtension::ChangeParent(obj, nullptr, true);
    EXPECT_EQ(obj->parent(), nullptr);
    EXPECT_EQ(obj->transform().localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(obj->transform().localScale(), glm::vec3(1.0f));
    obj->transform().SetLocalPosition({4, 4, 4});
    obj->transform().SetLocalScale({3, 3, 3});
    TransformExtension::Reset(obj);
    EXPECT_EQ(obj->transform().localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(obj->transform().localScale(), glm::vec3(1.0f));
    EXPECT_NEAR(glm::angle(obj->transform().localRotation()), 0.0f, 1e-6f);
    TransformExtension::ChangeParent(nullptr, parent, true);  // nothing to do
    TransformExtension::Reset(nullptr);
}

TEST_F(SceneBehavioursTest, UiRectExtensionCopiesResetsAndStretches) {
    engine::GameObject* a = engine::GameObject::Create("A", uiClone_, true);
    engine::GameObject* b = engine::GameObject::Create("B", uiClone_, true);
    engine::RectTransform* source = a->rectTransform();
    // The values differ from one another, so a property copied into the wrong place shows up.
    source->SetAnchorMin({0.1f, 0.2f});
    source->SetAnchorMax({0.1f, 0.2f});
    source->SetPivot({0, 1});
    source->SetSizeDelta({300, 200});
    source->SetAnchoredPosition3D({5, 6, 7});
    // The target comes first, the source second.
    UiRectExtension::CopyPositionFrom(b->rectTransform(), source);
    EXPECT_EQ(b->rectTransform()->pivot(), source->pivot());
    EXPECT_EQ(b->rectTransform()->anchorMin(), source->anchorMin());
    EXPECT_EQ(b->rectTransform()->sizeDelta(), source->sizeDelta());
    EXPECT_EQ(b->rectTransform()->anchoredPosition3D(), glm::vec3(5, 6, 7));

    // The three flags choose x, y and z; an axis that is not chosen keeps its value, here 6 and 7.
    UiRectExtension::Reset(source, true, false, false);
    EXPECT_EQ(source->anchoredPosition3D(), glm::vec3(0, 6, 7));
    UiRectExtension::Reset(source, false, true, true);
    EXPECT_EQ(source->anchoredPosition3D(), glm::vec3(0, 0, 0));

    // A depth of -3 and a scale of 2 are set so that SetFullRect() has something to clear.
    UiRectExtension::SetLocalPositionZ(b, -3.0f);
    EXPECT_FLOAT_EQ(b->transform().localPosition().z, -3.0f);
    b->transform().SetLocalScale({2, 2, 2});
    UiRectExtension::SetFullRect(b->rectTransform());
    EXPECT_EQ(b->rectTransform()->anchorMin(), glm::vec2(0, 0));
    EXPECT_EQ(b->rectTransform()->anchorMax(), glm::vec2(1, 1));
    // With the anchors on the parent's corners the size is relative to the parent, so zero means
    // exactly as large.
    EXPECT_EQ(b->rectTransform()->sizeDelta(), glm::vec2(0, 0));
    EXPECT_EQ(b->rectTransform()->anchoredPosition(), glm::vec2(0, 0));
    EXPECT_FLOAT_EQ(b->transform().localPosition().z, 0.0f);
    EXPECT_EQ(b->transform().localScale(), glm::vec3(1.0f));
}

}  // namespace
