// RectTransform: the Transform of a UI object, placed by anchors inside its parent's rectangle.
//
// For each axis, with the parent's rectangle P (its own rect(), or empty at the parent's origin
// when the parent is not a UI object):
//   anchor box  = [P.min + anchorMin * P.size, P.min + anchorMax * P.size]
//   size        = (anchorMax - anchorMin) * P.size + sizeDelta
//   localPos    = lerp(anchor box, pivot) + anchoredPosition     (z = anchoredPosition3D.z)
//   offsetMin   = anchoredPosition - sizeDelta * pivot
//   offsetMax   = anchoredPosition + sizeDelta * (1 - pivot)
// rect() is the object's own rectangle in its local space: x = -pivot.x * width, and so on.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Transform.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Transform {
public:
    explicit RectTransform(GameObject& owner) : Transform(owner) {}
    void CopyFrom(const Transform& other) override;

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 anchoredPosition() const { return {anchoredPosition_.x, anchoredPosition_.y}; }
    glm::vec3 anchoredPosition3D() const { return anchoredPosition_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(glm::vec2 v) { anchorMin_ = v; }
    void SetAnchorMax(glm::vec2 v) { anchorMax_ = v; }
    // Changes the pivot keeping anchoredPosition (the rectangle moves, as in the usual editors).
    void SetPivot(glm::vec2 v) { pivot_ = v; }
    void SetAnchoredPosition(glm::vec2 v) { anchoredPosition_ = {v.x, v.y, anchoredPosition_.z}; }
    void SetAnchoredPosition3D(glm::vec3 v) { anchoredPosition_ = v; }
    void SetSizeDelta(glm::vec2 v) { sizeDelta_ = v; }

    glm::vec2 offsetMin() const;
    glm::vec2 offsetMax() const;
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);

    // Own rectangle in local space (see the header note).
    Rect rect() const;
    // The parent's rectangle in the parent's local space (empty at the origin for a non-UI parent).
    Rect ParentRect() const;
    // Size along one axis set directly (keeps anchors; adjusts sizeDelta).
    void SetSizeWithCurrentAnchors(int axis, float size);
    // The four corners in world space: bottom left, top left, top right, bottom right.
    void GetWorldCorners(glm::vec3 out[4]) const;

    glm::vec3 localPosition() const override;
    void SetLocalPosition(const glm::vec3& p) override;

private:
    glm::vec2 AnchorReference() const;

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec3 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace engine
