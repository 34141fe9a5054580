/*
 * Derives a UI object's rectangle and position from its anchors each time they are asked for; no
 * result is cached. rect() asks ParentRect(), which calls the parent's rect(), so a read climbs
 * until it meets a non-UI parent or the root. The setters solve the same equations backwards and
 * store only anchoredPosition_ and sizeDelta_.
 */
#include "engine/core/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {

void RectTransform::CopyFrom(const Transform& other) {
    Transform::CopyFrom(other);
    if (auto* rt = dynamic_cast<const RectTransform*>(&other)) {
        anchorMin_ = rt->anchorMin_;
        anchorMax_ = rt->anchorMax_;
        pivot_ = rt->pivot_;
        anchoredPosition_ = rt->anchoredPosition_;
        sizeDelta_ = rt->sizeDelta_;
    } else {
        // A plain Transform has no anchors, so its local position is taken as the anchored
        // position and the other fields stay as they are.
        anchoredPosition_ = other.localPosition();
    }
}

Rect RectTransform::ParentRect() const {
    GameObject* p = owner_->parent();
    if (!p) return {};
    if (auto* prt = p->rectTransform()) return prt->rect();
    return {};
}

Rect RectTransform::rect() const {
    Rect parent = ParentRect();
    glm::vec2 size = (anchorMax_ - anchorMin_) * parent.size() + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::AnchorReference() const {
    Rect parent = ParentRect();
    glm::vec2 boxMin = parent.min() + anchorMin_ * parent.size();
    glm::vec2 boxMax = parent.min() + anchorMax_ * parent.size();
    return boxMin + (boxMax - boxMin) * pivot_;
}

glm::vec3 RectTransform::localPosition() const {
    glm::vec2 p = AnchorReference() + glm::vec2(anchoredPosition_.x, anchoredPosition_.y);
    return {p.x, p.y, anchoredPosition_.z};
}

void RectTransform::SetLocalPosition(const glm::vec3& p) {
    glm::vec2 ref = AnchorReference();
    anchoredPosition_ = {p.x - ref.x, p.y - ref.y, p.z};
}

glm::vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
glm::vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }

void RectTransform::SetOffsetMin(glm::vec2 v) {
    // Must be read before sizeDelta_ changes, because it is computed from it; this is the edge
    // that stays put.
    glm::vec2 max = offsetMax();
    sizeDelta_ = max - v;
    glm::vec2 ap = v + sizeDelta_ * pivot_;
    SetAnchoredPosition(ap);
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    glm::vec2 min = offsetMin();
    sizeDelta_ = v - min;
    glm::vec2 ap = min + sizeDelta_ * pivot_;
    SetAnchoredPosition(ap);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect parent = ParentRect();
    int a = axis == 0 ? 0 : 1;
    // For size 300 with anchors 0 and 1 in a parent 200 wide, this stores 100.
    sizeDelta_[a] = size - (anchorMax_[a] - anchorMin_[a]) * parent.size()[a];
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) const {
    Rect r = rect();
    out[0] = TransformPoint({r.x, r.y, 0});
    out[1] = TransformPoint({r.x, r.y + r.height, 0});
    out[2] = TransformPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = TransformPoint({r.x + r.width, r.y, 0});
}

}  // namespace engine
