/*
 * Exercises the object tree: reparenting, path lookup, sibling order, cloning, component search,
 * adding components by registered name, and switching to a rect transform. A test builds a small
 * tree in its own Runtime, acts on it through GameObject and then reads the tree back. Calls that
 * can't be carried out return null or leave the tree as it was, and the refused cycle and the
 * unknown component name must also log one error each. The GameObject pointers held here don't own
 * anything: objects belong to the tree and go with the runtime.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "Recorder.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"

using engine::GameObject;

namespace {

// Compares axis by axis, so each component may be off by just under eps. Turning by 90 degrees
// leaves small rounding errors that an exact == would reject.
bool Near(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

// The log capture is declared first, so it is already listening when the runtime is built and is
// destroyed after it.
class Hierarchy : public ::testing::Test {
protected:
    engine::LogCapture logs;
    engine::Runtime runtime;
};

struct ReparentCase {
    bool worldPositionStays;
    glm::vec3 expectedLocal;
    glm::vec3 expectedWorld;
};

// Obj starts at world (1, 0, 0). Keeping the world position, its offset from the parent is (-9, 0,
// 0), which turned back by 90 degrees is (0, 9, 0) and divided by scale 2 is (0, 4.5, 0). Keeping
// the local position, (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0) and moved to (10, 2,
// 0).
TEST_F(Hierarchy, SetParentKeepsWorldOrLocalValues) {
    // The new parent sits at (10, 0, 0), turned 90 degrees about z and scaled 2.
    const ReparentCase cases[] = {
        {true, {0.0f, 4.5f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {false, {1.0f, 0.0f, 0.0f}, {10.0f, 2.0f, 0.0f}},
    };
    for (const ReparentCase& c : cases) {
        GameObject* parent = GameObject::Create("Parent");
        parent->transform().SetLocalPosition({10, 0, 0});
        parent->transform().SetLocalEulerAngles({0, 0, 90});
        parent->transform().SetLocalScale(glm::vec3(2.0f));
        GameObject* obj = GameObject::Create("Obj");
        obj->transform().SetLocalPosition({1, 0, 0});
        obj->transform().SetLocalScale(glm::vec3(4.0f));

        obj->SetParent(parent, c.worldPositionStays);
        SCOPED_TRACE(c.worldPositionStays ? "world stays" : "local stays");
        EXPECT_EQ(obj->parent(), parent);
        EXPECT_TRUE(Near(obj->transform().localPosition(), c.expectedLocal));
        EXPECT_TRUE(Near(obj->transform().position(), c.expectedWorld));
        // World scale 4 survives because the local scale drops to 2 under a parent of scale 2.
        // With local values kept, 2 * 4 gives 8.
        EXPECT_TRUE(Near(obj->transform().lossyScale(), glm::vec3(c.worldPositionStays ? 4.0f : 8.0f)));
        EXPECT_NEAR(obj->transform().eulerAngles().z, c.worldPositionStays ? 0.0f : 90.0f, 1e-3f);
        // Takes Obj along with it, so the next case starts without leftovers.
        GameObject::DestroyImmediate(parent);
    }
}

// B is a child of A, so putting A under B would close a loop. The call is refused with one error
// and A stays a root.
TEST_F(Hierarchy, SetParentToNullMakesASceneRootAndRefusesCycles) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a);
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "descendant"), 1);
    // A null parent moves B to the end of the scene's root list, after A, hence index 1.
    b->SetParent(nullptr);
    EXPECT_EQ(runtime.scene().rootCount(), 2);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
}

// Find on an object takes a path relative to it, without its own name, while the scene's Find and
// Path() start with the root's name.
TEST_F(Hierarchy, FindWalksPathsThroughInactiveChildren) {
    GameObject* root = GameObject::Create("Canvas");
    GameObject* clone = GameObject::Create("UIClone", root);
    GameObject* window = GameObject::Create("UIMain", clone);
    GameObject* button = GameObject::Create("BtnStart", window);
    // Only the window's own flag changes. The button keeps activeSelf true but is inactive in the
    // hierarchy because of its parent.
    window->SetActive(false);
    EXPECT_EQ(root->Find("UIClone/UIMain/BtnStart"), button);
    EXPECT_EQ(runtime.scene().Find("Canvas/UIClone/UIMain"), window);
    EXPECT_EQ(GameObject::FindInScene("Canvas"), root);
    EXPECT_EQ(root->Find("UIClone/Missing"), nullptr);
    EXPECT_EQ(button->Path(), "Canvas/UIClone/UIMain/BtnStart");
    EXPECT_FALSE(button->activeInHierarchy());
    EXPECT_TRUE(button->activeSelf());
}

// The order goes from a b c to c a b, then c b a, then b c a. Index 99 is past the end and is
// clamped to the last place, 2.
TEST_F(Hierarchy, SiblingIndexMovesAndClamps) {
    GameObject* p = GameObject::Create("P");
    GameObject* a = GameObject::Create("a", p);
    GameObject* b = GameObject::Create("b", p);
    GameObject* c = GameObject::Create("c", p);
    c->SetSiblingIndex(0);
    EXPECT_EQ(p->GetChild(0), c);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    a->SetSiblingIndex(99);
    EXPECT_EQ(p->GetChild(2), a);
    b->SetAsFirstSibling();
    EXPECT_EQ(p->GetChild(0), b);
    EXPECT_EQ(p->GetChild(1), c);
}

// Holds one reference of each kind a clone has to sort out: an object inside the cloned tree, an
// object outside it, and a component inside it.
struct Linker : engine::ClonableComponent<Linker, engine::Component> {
    engine::Ref<GameObject> inside;
    engine::Ref<GameObject> outside;
    engine::Ref<Linker> sibling;
    // Remap returns the copy for something that was cloned and the same reference for anything
    // else. Every Ref field has to go through it: one left out would still point into the original
    // tree.
    void RemapRefs(const engine::CloneMap& map) override {
        inside = map.Remap(inside);
        outside = map.Remap(outside);
        sibling = map.Remap(sibling);
    }
};

TEST_F(Hierarchy, InstantiateRemapsInternalRefsAndKeepsExternalOnes) {
    GameObject* external = GameObject::Create("External");
    // The third argument gives the object a RectTransform, which the size set below needs.
    GameObject* original = GameObject::Create("Card", nullptr, true);
    GameObject* face = GameObject::Create("Face", original);
    face->SetActive(false);
    original->rectTransform()->SetSizeDelta({30, 40});
    auto* link = original->AddComponent<Linker>();
    auto* faceLink = face->AddComponent<Linker>();
    link->inside = face;
    link->outside = external;
    link->sibling = faceLink;

    GameObject* parent = GameObject::Create("Parent");
    GameObject* copy = GameObject::Instantiate(*original, parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), parent);
    GameObject* copyFace = copy->Find("Face");
    ASSERT_NE(copyFace, nullptr);
    // The names are copied too, so finding "Face" isn't enough: it has to be a different object
    // from the original's.
    EXPECT_NE(copyFace, face);
    EXPECT_FALSE(copyFace->activeSelf());
    ASSERT_NE(copy->rectTransform(), nullptr);
    EXPECT_EQ(copy->rectTransform()->sizeDelta(), glm::vec2(30, 40));

    auto* copyLink = copy->GetComponent<Linker>();
    EXPECT_EQ(copyLink->inside.Get(), copyFace);
    EXPECT_EQ(copyLink->outside.Get(), external);
    // A component reference has to land on the matching component of the copied child, not just on
    // some Linker.
    EXPECT_EQ(copyLink->sibling.Get(), copyFace->GetComponent<Linker>());
}

// Deep is active itself but sits under an inactive parent, so the default search skips it. Passing
// true includes inactive objects.
TEST_F(Hierarchy, ComponentsInChildrenHonourInactive) {
    GameObject* root = GameObject::Create("Root");
    GameObject* hidden = GameObject::Create("Hidden", root);
    hidden->SetActive(false);
    auto* deep = GameObject::Create("Deep", hidden)->AddComponent<Linker>();
    EXPECT_EQ(root->GetComponentInChildren<Linker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Linker>(true), deep);
    EXPECT_TRUE(root->GetComponentsInChildren<Linker>().empty());
    EXPECT_EQ(root->GetComponentsInChildren<Linker>(true).size(), 1u);
}

struct Named : engine::Behaviour {};

// The string form of AddComponent can only make types registered beforehand. An unknown name adds
// nothing, returns null and logs one error that contains the name.
TEST_F(Hierarchy, RegistryMakesComponentsByNameAndNamesThem) {
    engine::ComponentRegistry::Register<Named>("Named");
    GameObject* obj = GameObject::Create("Obj");
    engine::Component* c = obj->AddComponent("Named");
    ASSERT_NE(dynamic_cast<Named*>(c), nullptr);
    EXPECT_EQ(c->TypeName(), "Named");
    EXPECT_EQ(obj->AddComponent("NoSuchClass"), nullptr);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "NoSuchClass"), 1);
}

// The object is created without a rect transform and gets one afterwards. Position and scale must
// carry over, and the returned reference must be the transform that rectTransform() gives from
// then on.
TEST_F(Hierarchy, EnsureRectTransformKeepsLocalValues) {
    GameObject* parent = GameObject::Create("P", nullptr, true);
    GameObject* obj = GameObject::Create("O", parent);
    obj->transform().SetLocalPosition({3, 4, 5});
    obj->transform().SetLocalScale({2, 2, 2});
    engine::RectTransform& rt = obj->EnsureRectTransform();
    EXPECT_EQ(obj->rectTransform(), &rt);
    EXPECT_TRUE(Near(rt.localPosition(), {3, 4, 5}));
    EXPECT_TRUE(Near(rt.localScale(), {2, 2, 2}));
}

}  // namespace
