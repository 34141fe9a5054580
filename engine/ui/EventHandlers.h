// Pointer event handlers: a component implements the ones it wants and the EventSystem finds
// it on the object under the pointer or the nearest parent that has one.
//
//   class Piece : public engine::Behaviour, public engine::IPointerClickHandler {
//       void OnPointerClick(engine::PointerEventData& e) override { ... }
//   };
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

struct PointerEventData {
    glm::vec2 position{0.0f};  // screen pixels, origin bottom left
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f};                  // since the last event of this press
    Ref<GameObject> pointerCurrentRaycast;  // the top-most target under the pointer now
    Ref<GameObject> rawPointerPress;        // the top-most target when the press began
    Ref<GameObject> pointerPress;           // the object that took the press
    Ref<GameObject> pointerDrag;            // the object that takes the drag
    bool eligibleForClick = false;
    bool dragging = false;
    int button = 0;
    int pointerId = 0;  // the finger: 0 is the mouse or the first finger
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace engine
