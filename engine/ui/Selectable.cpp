/*
 * Turns a control's interactable and pressed flags into one tint on a graphic. Pointer, enable and
 * SetInteractable calls finish in ApplyTint, which works the colour out afresh from the flags.
 * Template loading fills plain values in ReadProperty and the graphic in ResolveLinks; neither
 * applies the tint, so it shows from the next ApplyTint.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/template/JsonRead.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    // Ends a press under way, so the control does not come back pressed when it is made
    // interactable again.
    if (!on) pressed_ = false;
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled();
}

Graphic* Selectable::TintTarget() const {
    if (targetGraphic) return targetGraphic.Get();
    return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr;
}

void Selectable::ApplyTint() {
    Graphic* g = TintTarget();
    if (!g) return;
    // Disabled wins over pressed. The multiplier scales alpha too: 0.5 takes the default disabled
    // alpha from 128/255 to about 0.25.
    glm::vec4 c = !interactable_ ? colors.disabledColor : pressed_ ? colors.pressedColor : colors.normalColor;
    g->tint = c * colors.colorMultiplier;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // No interactable check here, unlike OnPointerDown: a release must clear the press whatever
    // the state is by then.
    pressed_ = false;
    ApplyTint();
}

void Selectable::OnEnable() {
    ApplyTint();
}

void Selectable::OnDisable() {
    pressed_ = false;
    ApplyTint();
}

bool Selectable::ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) {
    if (key == "interactable") return json::Read(value, interactable_);
    if (key == "normalColor") return json::Read(value, colors.normalColor);
    if (key == "pressedColor") return json::Read(value, colors.pressedColor);
    if (key == "disabledColor") return json::Read(value, colors.disabledColor);
    if (key == "colorMultiplier") return json::Read(value, colors.colorMultiplier);
    if (key == "targetGraphic") return KeepLink(key, value);
    if (key == "enabled") return ReadEnabledProperty(*this, key, value);
    return Behaviour::ReadProperty(key, value, assets);
}

void Selectable::ResolveLinks(const GameObject& root) {
    if (GameObject* t = LinkTarget("targetGraphic", *gameObject(), root))
        targetGraphic = t->GetComponent<Graphic>();
}

void Selectable::RemapRefs(const CloneMap& map) {
    targetGraphic = map.Remap(targetGraphic);
}

}  // namespace engine
