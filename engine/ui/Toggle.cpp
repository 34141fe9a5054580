/*
 * Holds an on/off state whose changes pass through Set: it stores the state, shows or hides the
 * graphic, lets the group switch the others off, and last tells the listeners. Clicks add two
 * checks before that, interactability and the group's rule. Template loading writes the state
 * directly, with no events.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/template/JsonRead.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
// Silences this toggle alone: others in the group that go off as a result still notify.
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    ShowGraphic();
    // The group call below runs other toggles' listeners, which may destroy this one; the
    // reference tells whether it is still there to notify.
    Ref<Toggle> self(this);
    if (on && group_) group_->NotifyToggleOn(*this);
    if (notify && self) onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic() {
    if (graphic) graphic->SetEnabled(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    group_ = group;
    // A toggle that joins while on takes over, switching off whichever member was on before.
    if (group && isOn_) group->NotifyToggleOn(*this);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    // The toggle that is on in a group that must keep one on stays on.
    if (isOn_ && group_ && !group_->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

bool Toggle::ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) {
    if (key == "isOn") return json::Read(value, isOn_);
    if (key == "graphic" || key == "group") return KeepLink(key, value);
    return Selectable::ReadProperty(key, value, assets);
}

void Toggle::ResolveLinks(const GameObject& root) {
    Selectable::ResolveLinks(root);
    if (GameObject* g = LinkTarget("graphic", *gameObject(), root)) graphic = g->GetComponent<Graphic>();
    if (GameObject* g = LinkTarget("group", *gameObject(), root)) group_ = g->GetComponent<ToggleGroup>();
    ShowGraphic();
}

void Toggle::RemapRefs(const CloneMap& map) {
    Selectable::RemapRefs(map);
    graphic = map.Remap(graphic);
    group_ = map.Remap(group_);
}

}  // namespace engine
