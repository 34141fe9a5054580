/*
 * Moves a content rectangle behind a view, either by dragging or by a normalized position. Both
 * routes end in MoveContent, which applies the axis switches, keeps the content over the view and
 * notifies listeners. Limits are worked out from bounds in the view's local space, while drags are
 * measured in the space of the content's parent. Template links must be resolved, or the content
 * set by code, before anything moves.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/template/JsonRead.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiGraphics.h"

namespace engine {

namespace {
const char* const kMovementNames[] = {"Unrestricted", "Elastic", "Clamped"};
}

RectTransform* ScrollRect::View() const {
    return viewport ? viewport.Get() : gameObject()->rectTransform();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    Rect r = View()->rect();
    return {r.min(), r.max()};
}

// The corners go through world space into the view's space, so they compare directly with
// ViewBounds even if the content is scaled. Callers must first make sure that content and the view
// exist.
ScrollRect::Bounds ScrollRect::ContentBounds() const {
    glm::vec3 corners[4];
    content->GetWorldCorners(corners);
    // Starts inside out, so the first corner sets both ends.
    Bounds b{glm::vec2(1e30f), glm::vec2(-1e30f)};
    for (const auto& c : corners) {
        glm::vec2 p(View()->InverseTransformPoint(c));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

glm::vec2 ScrollRect::normalizedPosition() const {
    if (!content || !View()) return glm::vec2(0.0f);
    Bounds c = ContentBounds(), v = ViewBounds();
    glm::vec2 out{0.0f};
    for (int a = 0; a < 2; ++a) {
        float room = (c.max[a] - c.min[a]) - (v.max[a] - v.min[a]);
        // For a view spanning 0..100 and content spanning -200..100, room is 200 and the result is
        // (0 + 200) / 200 = 1, the top edge. Content with no room to scroll reports 0.
        out[a] = room > 0.0001f ? (v.min[a] - c.min[a]) / room : 0.0f;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
    if (!content || !View()) return;
    Bounds c = ContentBounds(), v = ViewBounds();
    glm::vec2 shift{0.0f};
    for (int a = 0; a < 2; ++a) {
        float room = (c.max[a] - c.min[a]) - (v.max[a] - v.min[a]);
        if (room <= 0.0f) continue;
        // The inverse of normalizedPosition: with the view's minimum at 0 and room 200, p 0.25
        // puts the content's minimum at -50. The shift is then the distance from where it is now.
        float wantedMin = v.min[a] - std::clamp(p[a], 0.0f, 1.0f) * room;
        shift[a] = wantedMin - c.min[a];
    }
    MoveContent(content->anchoredPosition() + shift);
}

void ScrollRect::MoveContent(glm::vec2 anchoredPosition) {
    glm::vec2 old = content->anchoredPosition();
    glm::vec2 next = old;
    if (horizontal) next.x = anchoredPosition.x;
    if (vertical) next.y = anchoredPosition.y;
    // Applied before the limits are checked, because ContentBounds measures the content where it
    // currently stands.
    content->SetAnchoredPosition(next);
    if (movementType != MovementType::Unrestricted) {
        Bounds c = ContentBounds(), v = ViewBounds();
        glm::vec2 fix{0.0f};
        for (int a = 0; a < 2; ++a) {
            if (c.max[a] - c.min[a] <= v.max[a] - v.min[a]) {
                fix[a] = old[a] - next[a];  // content smaller than the view does not move
            } else if (c.min[a] > v.min[a]) {
                // With the view at 0..100 and content at 20..320, a gap of 20 shows, so the
                // content goes back by 20. The next branch closes a gap at the other end in the
                // same way.
                fix[a] = v.min[a] - c.min[a];
            } else if (c.max[a] < v.max[a]) {
                fix[a] = v.max[a] - c.max[a];
            }
        }
        content->SetAnchoredPosition(next + fix);
    }
    // Compares the final position, so a drag pushed fully back by the limits raises no event.
    if (content->anchoredPosition() != old) onValueChanged.Invoke(normalizedPosition());
}

glm::vec2 ScrollRect::PointerInContentParent(glm::vec2 screen) const {
    // The parent's space holds still while the content moves; measured in the content's own space,
    // the pointer would shift with every step of the drag. A content without a parent has only its
    // own space to use.
    GameObject* parent = content.gameObject()->parent();
    return ScreenToLocalPoint(parent ? *parent : *content.gameObject(), screen);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    // Leaving dragging_ false here makes the later OnDrag calls do nothing.
    if (!content || !isActiveAndEnabled()) return;
    dragging_ = true;
    // The drag starts where the press was, so the threshold distance is not lost.
    dragStartPointer_ = PointerInContentParent(e.pressPosition);
    dragStartContent_ = content->anchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    glm::vec2 now = PointerInContentParent(e.position);
    // Uses the whole distance since the press rather than adding steps, so clamped moves build up
    // no drift and the content meets the pointer again when it returns from past the edge.
    MoveContent(dragStartContent_ + (now - dragStartPointer_));
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

bool ScrollRect::ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) {
    if (key == "horizontal") return json::Read(value, horizontal);
    if (key == "vertical") return json::Read(value, vertical);
    if (key == "movementType") return json::ReadEnum(value, kMovementNames, movementType);
    if (key == "content" || key == "viewport") return KeepLink(key, value);
    if (key == "enabled") return ReadEnabledProperty(*this, key, value);
    return Behaviour::ReadProperty(key, value, assets);
}

void ScrollRect::ResolveLinks(const GameObject& root) {
    // A link that finds no target leaves the reference as it was, so one set by code survives.
    if (GameObject* t = LinkTarget("content", *gameObject(), root)) content = t;
    if (GameObject* t = LinkTarget("viewport", *gameObject(), root)) viewport = t;
    ClearLinks();
}

void ScrollRect::RemapRefs(const CloneMap& map) {
    content.Remap(map);
    viewport.Remap(map);
}

}  // namespace engine
