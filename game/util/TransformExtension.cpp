/*
 * Resets and re-parents objects and copies UI layout by calling the setters of the engine's
 * transforms. The functions hold no state of their own. Where just some components of a vector
 * change, they read it, edit it and write it back whole. A null new parent is not filtered out
 * here but handed to the engine.
 */
#include "util/TransformExtension.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

void TransformExtension::ChangeParent(engine::GameObject* obj, engine::GameObject* newParent, bool resetMat) {
    if (!obj) return;
    obj->SetParent(newParent, true);
    // The reset has to come after SetParent, which rewrites the local values to keep the world
    // position and would undo an earlier reset.
    if (!resetMat) return;
    obj->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    obj->transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    obj->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
}

void TransformExtension::Reset(engine::GameObject* obj) {
    if (!obj) return;
    obj->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    // glm::quat takes w first, so this is the identity rotation.
    obj->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    obj->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
}

void UiRectExtension::CopyPositionFrom(engine::RectTransform* target, const engine::RectTransform* source) {
    if (!target || !source) return;
    target->SetPivot(source->pivot());
    target->SetAnchorMax(source->anchorMax());
    target->SetAnchorMin(source->anchorMin());
    target->SetOffsetMax(source->offsetMax());
    target->SetOffsetMin(source->offsetMin());
    target->SetSizeDelta(source->sizeDelta());
    target->SetAnchoredPosition(source->anchoredPosition());
    // Goes last and brings the z that the 2D position lacks.
    target->SetAnchoredPosition3D(source->anchoredPosition3D());
}

void UiRectExtension::Reset(engine::RectTransform* rect, bool x, bool y, bool z) {
    if (!rect) return;
    glm::vec3 p = rect->anchoredPosition3D();
    if (x) p.x = 0.0f;
    if (y) p.y = 0.0f;
    if (z) p.z = 0.0f;
    rect->SetAnchoredPosition3D(p);
}

void UiRectExtension::SetFullRect(engine::RectTransform* rect) {
    if (!rect) return;
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    // Read after the anchors and position are set, so x and y keep their new values and just z is
    // cleared.
    glm::vec3 p = rect->localPosition();
    rect->SetLocalPosition({p.x, p.y, 0.0f});
    rect->SetLocalScale({1.0f, 1.0f, 1.0f});
}

void UiRectExtension::SetLocalPositionZ(engine::GameObject* obj, float z) {
    if (!obj) return;
    glm::vec3 p = obj->transform().localPosition();
    obj->transform().SetLocalPosition({p.x, p.y, z});
}
