// ScrollRect: a viewport over a larger content that the pointer drags along the allowed axes.
//
//   auto* sv = list->GetComponent<engine::ScrollRect>();
//   sv->content = list->Find("Viewport/Content")->rectTransform();
//   sv->SetNormalizedPosition({0, 1});   // x 0 = left edge shown, y 1 = top edge shown
//   sv->onValueChanged.AddListener([](glm::vec2 pos) { ... });
//
// The content moves through its anchoredPosition; its parent is expected to be the viewport
// (or share its scale). Clamped (and Elastic, treated as Clamped) keeps the content covering
// the viewport; a drag stops where it is released (no inertia).
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/template/TemplateLinks.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectRef.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ScrollRect : public ClonableComponent<ScrollRect, Behaviour>,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public TemplateLinks {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectRef content;
    RectRef viewport;  // this object's rectangle when unset
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    UiEvent<glm::vec2> onValueChanged;

    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
    bool dragging() const { return dragging_; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    bool ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) override;
    void ResolveLinks(const GameObject& templateRoot) override;
    void RemapRefs(const CloneMap& map) override;

private:
    struct Bounds {
        glm::vec2 min, max;
    };
    RectTransform* View() const;
    // Content and view rectangles in the view's local space.
    Bounds ContentBounds() const;
    Bounds ViewBounds() const;
    void MoveContent(glm::vec2 anchoredPosition);
    glm::vec2 PointerInContentParent(glm::vec2 screen) const;

    bool dragging_ = false;
    glm::vec2 dragStartPointer_{0.0f};
    glm::vec2 dragStartContent_{0.0f};
};

}  // namespace engine
