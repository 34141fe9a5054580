// TransformExtension and UiRectExtension: resetting and re-parenting objects and copying UI
// layout. A missing object is no action.
//
//   TransformExtension::ChangeParent(card, hand, true);    // under `hand`, local values reset
//   UiRectExtension::SetFullRect(panel->rectTransform());  // stretched over its parent
#pragma once

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

class TransformExtension {
public:
    TransformExtension() = delete;
    // Keeps the world position; with resetMat, then local scale 1, rotation and position 0.
    static void ChangeParent(engine::GameObject* obj, engine::GameObject* newParent, bool resetMat);
    static void Reset(engine::GameObject* obj);
};

class UiRectExtension {
public:
    UiRectExtension() = delete;
    // Pivot, anchors, offsets, size delta and the 3D anchored position, from source to target.
    static void CopyPositionFrom(engine::RectTransform* target, const engine::RectTransform* source);
    // Zeroes the anchored position's components whose flag is set.
    static void Reset(engine::RectTransform* rect, bool x, bool y, bool z);
    static void SetFullRect(engine::RectTransform* rect);
    static void SetLocalPositionZ(engine::GameObject* obj, float z);
};
