/*
 * Moves a value through one private setter, Set, which clamps it, redraws the fill and handle, and
 * then notifies if asked. Pointer presses and drags reach it through FollowPointer, which turns a
 * screen point into a fraction of the slider's width. Template loading stores the raw value first
 * and clamps it once the links are resolved.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/template/JsonRead.h"
#include "engine/ui/UiGraphics.h"

namespace engine {

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    // In a range of 10 to 20, 15 gives 0.5. An empty or inverted range gives 0 instead of dividing
    // by zero.
    return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0f;
}

void Slider::Set(float v, bool notify) {
    // std::clamp needs its low bound not above its high one, so an inverted range settles on
    // minValue.
    const float clamped = maxValue > minValue ? std::clamp(v, minValue, maxValue) : minValue;
    const bool changed = clamped != value_;
    value_ = clamped;
    // Runs even when the value is unchanged, because the public limits may have moved since the
    // last call.
    ShowValue();
    if (notify && changed) onValueChanged.Invoke(value_);
}

void Slider::ShowValue() {
    const float t = normalizedValue();
    if (fillRect) {
        fillRect->SetAnchorMin({0.0f, fillRect->anchorMin().y});
        fillRect->SetAnchorMax({t, fillRect->anchorMax().y});
    }
    if (handleRect) {
        handleRect->SetAnchorMin({t, handleRect->anchorMin().y});
        handleRect->SetAnchorMax({t, handleRect->anchorMax().y});
    }
}

void Slider::FollowPointer(glm::vec2 screen) {
    RectTransform* rt = gameObject()->rectTransform();
    if (!rt || !IsInteractable()) return;
    const Rect r = rt->rect();
    if (r.width <= 0.0f) return;
    // With r.x = -100 and a width of 200, a local x of 50 gives 150 / 200 = 0.75. Points past
    // either end stop at 0 or 1.
    const float t = std::clamp((ScreenToLocalPoint(*gameObject(), screen).x - r.x) / r.width, 0.0f, 1.0f);
    SetValue(minValue + t * (maxValue - minValue));
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    FollowPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    FollowPointer(e.position);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    ShowValue();
}

bool Slider::ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) {
    if (key == "minValue") return json::Read(value, minValue);
    if (key == "maxValue") return json::Read(value, maxValue);
    // Stored unclamped, since minValue and maxValue may be read after it; ResolveLinks passes it
    // through Set without notifying.
    if (key == "value") return json::Read(value, value_);
    if (key == "fillRect" || key == "handleRect") return KeepLink(key, value);
    return Selectable::ReadProperty(key, value, assets);
}

void Slider::ResolveLinks(const GameObject& root) {
    Selectable::ResolveLinks(root);
    if (GameObject* g = LinkTarget("fillRect", *gameObject(), root)) fillRect = g;
    if (GameObject* g = LinkTarget("handleRect", *gameObject(), root)) handleRect = g;
    Set(value_, false);
}

void Slider::RemapRefs(const CloneMap& map) {
    Selectable::RemapRefs(map);
    fillRect.Remap(map);
    handleRect.Remap(map);
}

}  // namespace engine
