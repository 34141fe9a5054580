// Slider: a value between minValue and maxValue, set by pressing or dragging along its width.
// The fill stretches from the left edge to the value; the handle stands at the value.
//
//   slider->onValueChanged.AddListener([](float v) { audio.SetMusicVolume(v); });
//   slider->SetValueWithoutNotify(0.5f);
//   slider->fillRect = obj->Find("Fill")->rectTransform();
//
// Template properties: minValue, maxValue, value, fillRect and handleRect (links), and those of
// Selectable (interactable, targetGraphic, colours).
#pragma once

#include "engine/ui/RectRef.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Slider : public ClonableComponent<Slider, Selectable>, public IDragHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    RectRef fillRect;
    RectRef handleRect;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamped into [minValue, maxValue]; notifies when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as a fraction of the range, 0 at minValue.
    float normalizedValue() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEnable() override;
    bool ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) override;
    void ResolveLinks(const GameObject& templateRoot) override;
    void RemapRefs(const CloneMap& map) override;

private:
    void Set(float v, bool notify);
    void FollowPointer(glm::vec2 screen);
    void ShowValue();

    float value_ = 0.0f;
};

}  // namespace engine
