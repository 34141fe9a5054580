/*
 * Creates, finds and removes objects in the scene tree. Cloning and creation attach the new object
 * to its parent first and then adjust its transform or active state. Removal comes in a deferred
 * and an immediate form, whose loops differ because only the immediate one shrinks the child list
 * while it runs.
 */
#include "util/SceneHelp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

engine::GameObject* SceneHelp::CloneAndSetParent(const engine::GameObject* cloneTarget,
                                                 engine::GameObject* parent) {
    if (!cloneTarget) {
        engine::Log::Error("CloneTarget为空");
        return nullptr;
    }
    if (!parent) {
        engine::Log::Error("parent为空");
        return nullptr;
    }
    engine::GameObject* clone = engine::GameObject::Instantiate(*cloneTarget, parent);
    // Lets an inactive object serve as the template: its clones still come out active.
    clone->SetActive(true);
    return clone;
}

engine::GameObject* SceneHelp::CloneAndSetParent(const engine::GameObject& cloneTarget,
                                                 engine::GameObject& parent, const glm::vec3& position,
                                                 const glm::quat& rotation, const glm::vec3& scale,
                                                 bool isLocalPos) {
    engine::GameObject* clone = engine::GameObject::Instantiate(cloneTarget, &parent);
    engine::Transform& t = clone->transform();
    t.SetLocalRotation(rotation);
    t.SetLocalScale(scale);
    if (isLocalPos)
        t.SetLocalPosition(position);
    else
        t.SetPosition(position);
    return clone;
}

engine::GameObject* SceneHelp::createGameObject(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* obj = engine::GameObject::Create(name, parent);
    engine::Transform& t = obj->transform();
    t.SetLocalPosition(glm::vec3(0.0f));
    // glm::quat takes w first, so this is the identity rotation.
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalScale(glm::vec3(1.0f));
    return obj;
}

engine::GameObject* SceneHelp::GetChildObjWithName(const engine::GameObject* parent,
                                                   const std::string& name) {
    if (!parent) return nullptr;
    // Looks at direct children only and returns the first match, so later children with the same
    // name are not reached.
    for (const auto& child : parent->children())
        if (child->name() == name) return child.get();
    return nullptr;
}

void SceneHelp::ClearChilds(engine::GameObject* obj) {
    if (obj) DelAllChild(*obj);
}

void SceneHelp::ClearChildsImmediate(engine::GameObject* obj) {
    if (!obj) return;
    // Each removal moves the rest down, so index 0 is always the next one. Counting down from the
    // initial number also bounds the loop if children are added meanwhile or one fails to leave.
    for (int count = obj->childCount(); count > 0 && obj->childCount() > 0; --count)
        engine::GameObject::DestroyImmediate(obj->GetChild(0));
}

void SceneHelp::DelAllChild(engine::GameObject& obj) {
    // Indexing upwards relies on Destroy being deferred: the list keeps its length during the
    // loop. With immediate removal every second child would be skipped.
    for (int i = 0; i < obj.childCount(); ++i) engine::GameObject::Destroy(obj.GetChild(i));
}

glm::vec3 SceneHelp::GetRelativePosByOtherObj(const engine::GameObject* obj,
                                              const engine::GameObject* ancestor) {
    if (!obj || !ancestor) return glm::vec3(0.0f);
    glm::vec3 sum(0.0f);
    // If ancestor is not above obj, the walk runs to the root and sums the whole chain. Offsets of
    // (1, 0, 0) and (2, 0, 0) below the ancestor give (3, 0, 0).
    for (const engine::GameObject* at = obj; at && at != ancestor; at = at->parent())
        sum += at->transform().localPosition();
    return sum;
}
