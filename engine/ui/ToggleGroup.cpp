/*
 * Finds a group's toggles by searching the whole hierarchy it stands in, then queries them or
 * switches them off. A toggle that turns on calls NotifyToggleOn, which turns the others off
 * through their own setters; going off does not call back into the group, so the exchange ends
 * there.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/core/GameObject.h"
#include "engine/template/JsonRead.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"

namespace engine {

bool ToggleGroup::ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) {
    if (key == "allowSwitchOff") return json::Read(value, allowSwitchOff);
    if (key == "enabled") return ReadEnabledProperty(*this, key, value);
    return Behaviour::ReadProperty(key, value, assets);
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
    // Members are found from the group's root, so a group needs no list that a clone would have to rebuild.
    const GameObject* root = gameObject();
    while (root->parent()) root = root->parent();
    std::vector<Toggle*> out;
    for (Toggle* t : root->GetComponentsInChildren<Toggle>(true))
        if (t->group() == this) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : Toggles())
        if (t->isOn()) return true;
    return false;
}

void ToggleGroup::SetAllTogglesOff() {
    // Works even when allowSwitchOff is false, as that rule is checked in the toggle's click
    // handler.
    for (Toggle* t : Toggles()) t->SetIsOnWithoutNotify(false);
}

void ToggleGroup::NotifyToggleOn(Toggle& on) {
    // Held as references because SetIsOn runs listeners, and one of them may destroy a toggle
    // later in the list.
    std::vector<Ref<Toggle>> others;
    for (Toggle* t : Toggles())
        if (t != &on) others.emplace_back(t);
    for (auto& t : others)
        if (t) t->SetIsOn(false);
}

}  // namespace engine
