// RectRef: a weak handle to a UI object's RectTransform (transforms are not Objects, so the
// handle goes through the object that owns the transform and reads null once it is gone).
//
//   scroll->content = contentObj->rectTransform();
//   if (scroll->content) scroll->content->SetAnchoredPosition({0, 0});
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"

namespace engine {

class CloneMap;

class RectRef {
public:
    RectRef() = default;
    RectRef(std::nullptr_t) {}
    RectRef(RectTransform* rt) : obj_(rt ? &rt->gameObject() : nullptr) {}
    RectRef(GameObject* obj) : obj_(obj) {}

    RectTransform* Get() const { return obj_ ? obj_->rectTransform() : nullptr; }
    RectTransform* operator->() const { return Get(); }
    RectTransform& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    GameObject* gameObject() const { return obj_.Get(); }
    // Instantiate: the copy's transform when it points into the cloned subtree.
    void Remap(const CloneMap& map) { obj_ = map.Remap(obj_); }

    friend bool operator==(const RectRef& a, const RectRef& b) { return a.Get() == b.Get(); }

private:
    Ref<GameObject> obj_;
};

}  // namespace engine
